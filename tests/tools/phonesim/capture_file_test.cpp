// The capture file reader: the bytes of a captured reply, the files it refuses and why, and the
// line ends an lf-only capture is played back with.
#include "capture_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using phonesim::CapturedExchange;
using phonesim::parseCapture;
using phonesim::rebuiltReply;

std::string entry(const std::string& id, const std::string& command) {
    return R"({"id": ")" + id + R"(", "area": "phonebook", "commands": [)" + command + "]}";
}

// A reply with a control byte and an 8-bit character, as the corpus stores them.
const std::string kCommand =
    R"({"send": "AT+CPBR=1", "reply": "AT+CPBR=1\r\r\n+CPBR: 1,\"\u000e\u00a1\"\r\nOK\r\n",
        "reply_hex": "41542B435042523D310D0D0A2B435042523A20312C220EA1220D0A4F4B0D0A",
        "echo": true, "line_ends": "crlf"})";

TEST(CaptureFile, GivesTheCapturedBytesOfEachCommand) {
    const auto capture = parseCapture(
        "[" + entry("other", kCommand) + "," + entry("wanted", kCommand) + "]", "wanted");
    EXPECT_EQ(capture.id, "wanted");
    ASSERT_EQ(capture.exchanges.size(), 1u);
    EXPECT_EQ(capture.exchanges[0].command, "AT+CPBR=1");
    EXPECT_EQ(capture.exchanges[0].reply,
              std::string("AT+CPBR=1\r\r\n+CPBR: 1,\"\x0E\xA1\"\r\nOK\r\n"))
        << "one byte per character";
}

TEST(CaptureFile, RefusesWhatIsNotInTheFormatNamingTheProblem) {
    auto with = [](const std::string& from, const std::string& to) {
        std::string command = kCommand;
        command.replace(command.find(from), from.size(), to);
        return "[" + entry("x", command) + "]";
    };
    const struct {
        std::string json;
        const char* says;
    } cases[] = {
        {"[{", "not a capture file: [json.exception.parse_error"},
        {R"({"id": "x"})", "not a capture file: the file must be a JSON array of captures"},
        {R"([{"area": "sms", "commands": []}])", "capture 1: \"id\" is missing"},
        {R"([{"id": "x", "area": "sms", "commands": []}])",
         "capture 1 (\"x\"): \"commands\" is empty"},
        {R"([{"id": "x", "area": "mms", "commands": []}])",
         "capture 1 (\"x\"): \"area\" is \"mms\", not one of identification, phonebook"},
        {with("\"reply_hex\": \"41", "\"reply_hex\": \"40"),
         "capture 1 (\"x\"), command 1: \"reply\" and \"reply_hex\" hold different bytes"},
        {with("\\u00a1", "\\u0100"), "command 1: \"reply\" holds a character above U+00FF"},
        {with("0EA122", "0EA12"), "\"reply_hex\" is not an even number of hex digits"},
        {with("\"echo\": true", "\"echo\": 1"), "command 1: \"echo\" must be true or false"},
        {with("\"crlf\"", "\"cr\""), "\"line_ends\" is \"cr\", not one of lf-only, crlf, wire"},
        {with("\"send\": \"AT+CPBR=1\"", "\"send\": \"AT+CPBR=1\\r\""),
         "\"send\" must be one command line without its CR"},
        {"[" + entry("x", kCommand + "," + kCommand) + "]", "\"AT+CPBR=1\" is captured twice"},
        {"[" + entry("x", kCommand) + "," + entry("x", kCommand) + "]",
         "the id \"x\" is used twice"},
        {"[" + entry("b", kCommand) + "," + entry("a", kCommand) + "]",
         "no capture \"wanted\"; the file holds a, b"},
        {"[]", "no capture \"x\"; the file holds none"},
    };
    for (const auto& c : cases) {
        try {
            parseCapture(c.json, c.json.find("\"a\"") != std::string::npos ? "wanted" : "x");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << e.what() << "\nfor: " << c.json;
        }
    }
}

TEST(CaptureFile, RebuildsTheLineEndsOfAnLfOnlyReplyAsTheWireCapturesShowThem) {
    const struct {
        CapturedExchange exchange;
        std::string sent;
    } cases[] = {
        {{"AT+CPBR=16", "AT+CPBR=16\n+CPBR: 16,\"\",,\"00\"\nOK\n", true, true},
         "AT+CPBR=16\r\r\n+CPBR: 16,\"\",,\"00\"\r\n\r\nOK\r\n"},
        {{"AT+CMGR=0", "AT+CMGR=0\n+CMGR: 0,23\n0791\nOK\n\n", true, true},
         "AT+CMGR=0\r\r\n+CMGR: 0,23\r\n0791\r\n\r\nOK\r\n"},
        {{"AT+CSCS?", "+CSCS: \"GSM\"\nOK\n", false, true}, "\r\n+CSCS: \"GSM\"\r\n\r\nOK\r\n"},
        {{"ATE0", "ATE0\nOK\n", true, true}, "ATE0\r\r\nOK\r\n"},
        {{"AT+CGMM", "AT+CGMM\r\r\n MODEM \r\n\r\nOK\r\n", true, false},
         "AT+CGMM\r\r\n MODEM \r\n\r\nOK\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rebuiltReply(c.exchange), c.sent) << c.exchange.reply;
    }
}

// The corpus the suite carries is in the format; its lf-only replies come back with CR LF.
TEST(CaptureFile, ReadsEveryCaptureOfTheCorpus) {
    const std::filesystem::path file =
        std::filesystem::path(TELVANE_CAPTURES_DIR) / "at-replies.json";
    std::ifstream in(file);
    const auto corpus = nlohmann::json::parse(in);
    ASSERT_EQ(corpus.size(), 24u);
    for (const auto& entry : corpus) {
        const std::string id = entry.at("id");
        SCOPED_TRACE(id);
        const auto capture = phonesim::loadCapture(file, id);
        ASSERT_EQ(capture.exchanges.size(), entry.at("commands").size());
        for (const CapturedExchange& exchange : capture.exchanges) {
            const std::string sent = rebuiltReply(exchange);
            EXPECT_TRUE(sent.ends_with("OK\r\n")) << sent;
            for (std::size_t lf = sent.find('\n'); exchange.lfOnly && lf != std::string::npos;
                 lf = sent.find('\n', lf + 1)) {
                EXPECT_EQ(sent[lf - 1], '\r') << sent;
            }
        }
    }
    try {
        phonesim::loadCapture(file, "no-such-capture");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": no capture \"no-such-capture\"; "
                                                              "the file holds huawei-creg",
                                              0),
                  0u)
            << e.what();
    }
}

} // namespace

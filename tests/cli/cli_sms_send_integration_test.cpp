// telvane-cli send-sms against telvane-phonesim over the Nokia buses and AT: the PDUs the phone
// recorded, decoded by the library and by gnokii, give the typed text with the concatenation
// header.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gammu.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
constexpr const char* kGnokii = "/usr/bin/gnokii";
constexpr const char* kPython = "/usr/bin/python3";

// 200 characters of the GSM alphabet: two concatenated parts of 153 and 47.
const std::string kLongText =
    "Dear Sam, the train from Leeds is late again, so I will be at the station at 18:45 instead "
    "of 18:10. Could you wait by the cafe? Bring the blue umbrella; it is raining here (a lot!!) "
    "See you soon, Kim";

// A Cyrillic greeting and a letter outside the GSM alphabet: UCS-2.
const std::string kUnicodeText = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, Zo\xC3\xAB!";

struct Bus {
    const char* protocol;
    const char* connection;
    const char* phone;
    const char* firstCentre; // the number of the phone file's first SMS centre set
};

const Bus kBuses[] = {
    {"fbus", "fbus", "demo.json", "+447958879879"},
    {"mbus", "mbus", "demo.json", "+447958879879"},
    {"at", "at", "modem.json", "+447785016005"},
};

struct SendingPhone {
    explicit SendingPhone(const Bus& bus, bool refuseSend = false)
        : connection(bus.connection), sim{{.phoneFile = PhoneFile(bus.phone, refuseSend),
                                           .protocol = bus.protocol,
                                           .recordFile = dir.path() / "record"}} {}

    std::filesystem::path PhoneFile(const std::string& name, bool refuseSend) {
        if (!refuseSend)
            return phonesim_test::shippedPhone(name);
        std::ifstream in(phonesim_test::shippedPhone(name));
        nlohmann::json phone = nlohmann::json::parse(in, nullptr, true, true); // comments allowed
        phone["faults"]["refuseSend"] = true;
        const auto path = dir.path() / name;
        std::ofstream(path) << phone.dump();
        return path;
    }

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", connection});
        return RunBinary(args, config, work);
    }

    std::vector<nlohmann::json> Events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : sim.records())
            if (r.at("event") == event)
                out.push_back(r);
        return out;
    }

    std::string connection;
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
};

std::vector<unsigned char> Bytes(const std::string& hex) {
    std::vector<unsigned char> bytes;
    std::string digits;
    for (const char c : hex)
        if (c != ' ')
            digits.push_back(c);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string Utf8(const unsigned char* text) {
    std::vector<char> out(UnicodeLength(text) * 4 + 1, '\0');
    EncodeUTF8(out.data(), text);
    return out.data();
}

// One recorded PDU as the library's decoder reads it.
struct DecodedPart {
    std::string smsc, number, text;
    GSM_Coding_Type coding;
    GSM_UDH udh;
    int id, part, parts;
    bool reportRequested;
};

DecodedPart Decode(const std::string& hex) {
    const std::vector<unsigned char> pdu = Bytes(hex);
    GSM_SMSMessage sms;
    std::memset(&sms, 0, sizeof sms);
    size_t end = 0;
    EXPECT_EQ(GSM_DecodePDUFrame(nullptr, &sms, pdu.data(), pdu.size(), &end, TRUE), ERR_NONE)
        << hex;
    EXPECT_EQ(end, pdu.size()) << hex;
    EXPECT_EQ(sms.PDU, SMS_Submit) << hex;
    return {Utf8(sms.SMSC.Number),
            Utf8(sms.Number),
            Utf8(sms.Text),
            sms.Coding,
            sms.UDH.Type,
            sms.UDH.ID8bit,
            sms.UDH.PartNumber,
            sms.UDH.AllParts,
            (pdu[1u + pdu[0]] & 0x20) != 0};
}

TEST(CliSendSms, ALongTextGoesAsTwoConcatenatedPartsOnEveryBus) {
    ASSERT_EQ(kLongText.size(), 200u);
    for (const Bus& bus : kBuses) {
        SendingPhone phone(bus);
        const CliResult result = phone.Run({"send-sms", "+447700900123", kLongText});
        EXPECT_EQ(result.code, 0) << bus.protocol << result.err;
        EXPECT_EQ(result.out, "Sent to +447700900123 as 2 parts:\n"
                              "Part 1: message reference 1\n"
                              "Part 2: message reference 2\n")
            << bus.protocol;
        EXPECT_EQ(result.err, "") << bus.protocol;
        const auto sent = phone.Events("sms-send");
        ASSERT_EQ(sent.size(), 2u) << bus.protocol;
        std::string text;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sent[i].at("reference"), i + 1) << bus.protocol;
            const DecodedPart part = Decode(sent[i].at("pdu"));
            EXPECT_EQ(part.smsc, bus.firstCentre) << bus.protocol;
            EXPECT_EQ(part.number, "+447700900123") << bus.protocol;
            EXPECT_EQ(part.coding, SMS_Coding_Default_No_Compression) << bus.protocol;
            EXPECT_EQ(part.udh, UDH_ConcatenatedMessages) << bus.protocol;
            EXPECT_EQ(part.part, i + 1) << bus.protocol;
            EXPECT_EQ(part.parts, 2) << bus.protocol;
            EXPECT_FALSE(part.reportRequested) << bus.protocol;
            text += part.text;
        }
        EXPECT_EQ(Decode(sent[0].at("pdu")).id, Decode(sent[1].at("pdu")).id) << bus.protocol;
        EXPECT_EQ(text, kLongText) << bus.protocol;
        // The user data header as 03.40 writes it: IEI 00, three octets, the reference,
        // 2 parts, the part's number.
        const auto id = static_cast<unsigned char>(Decode(sent[0].at("pdu")).id);
        for (unsigned char number = 1; number <= 2; ++number) {
            const std::vector<unsigned char> pdu = Bytes(sent[number - 1].at("pdu"));
            const std::vector<unsigned char> header{0x05, 0x00, 0x03, id, 0x02, number};
            EXPECT_TRUE(std::search(pdu.begin(), pdu.end(), header.begin(), header.end()) !=
                        pdu.end())
                << bus.protocol << " part " << int{number};
        }
    }
}

// gnokii's decoder, an independent one, reads the recorded PDUs (served by a modem stand-in,
// gnokii_reads_pdus.py) as two linked parts whose texts give the typed text.
TEST(CliSendSms, GnokiiReadsTheTwoPartsAsTheTypedText) {
    if (!std::filesystem::exists(kGnokii))
        GTEST_SKIP() << "gnokii is not installed (Debian package gnokii-cli)";
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "Python is not installed (Debian package python3)";
    for (const Bus& bus : kBuses) {
        SendingPhone phone(bus);
        const CliResult result = phone.Run({"send-sms", "+447700900123", kLongText});
        EXPECT_EQ(result.code, 0) << bus.protocol << result.err;
        const auto sent = phone.Events("sms-send");
        ASSERT_EQ(sent.size(), 2u) << bus.protocol;
        const CliResult read =
            RunProgram({kPython, TELVANE_TEST_DATA "/../cli/gnokii_reads_pdus.py", kGnokii,
                        sent[0].at("pdu"), sent[1].at("pdu")},
                       phone.work.Path(), {{"LC_ALL", "C"}});
        ASSERT_EQ(read.code, 0) << bus.protocol << read.out << read.err;
        // Each message: its heading, the recipient and the centre, its part, its text.
        std::string text;
        for (const char* part : {"1", "2"}) {
            const auto at = read.out.find(std::string(part) + ". MO Message (Unsent)\n");
            const std::string linked = "Linked (" + std::string(part) + "/2):\n";
            const auto start = read.out.find(linked, at);
            ASSERT_NE(at, std::string::npos) << bus.protocol << read.out;
            ASSERT_NE(start, std::string::npos) << bus.protocol << read.out;
            EXPECT_THAT(read.out.substr(at, start - at),
                        HasSubstr("\nRecipient: +447700900123 Msg Center: " +
                                  std::string(bus.firstCentre) + "\n"))
                << bus.protocol;
            const auto textStart = start + linked.size();
            text += read.out.substr(textStart, read.out.find('\n', textStart) - textStart);
        }
        EXPECT_EQ(text, kLongText) << bus.protocol << read.out;
    }
}

TEST(CliSendSms, AUnicodeTextWithACentreAndADeliveryReport) {
    for (const Bus& bus : {kBuses[0], kBuses[2]}) {
        SendingPhone phone(bus);
        const CliResult result = phone.Run(
            {"send-sms", "--smsc", "+393359609600", "--report", "07700900606", kUnicodeText});
        EXPECT_EQ(result.code, 0) << bus.protocol << result.err;
        EXPECT_EQ(result.out, "Sent to 07700900606 as 1 part, delivery report requested:\n"
                              "Part 1: message reference 1\n")
            << bus.protocol;
        const auto sent = phone.Events("sms-send");
        ASSERT_EQ(sent.size(), 1u) << bus.protocol;
        const DecodedPart part = Decode(sent[0].at("pdu"));
        EXPECT_EQ(part.smsc, "+393359609600") << bus.protocol;
        EXPECT_EQ(part.number, "07700900606") << bus.protocol;
        EXPECT_EQ(part.coding, SMS_Coding_Unicode_No_Compression) << bus.protocol;
        EXPECT_EQ(part.udh, UDH_NoUDH) << bus.protocol;
        EXPECT_TRUE(part.reportRequested) << bus.protocol;
        EXPECT_EQ(part.text, kUnicodeText) << bus.protocol;
    }
}

TEST(CliSendSms, APhoneThatRefusesSendingFailsTheFirstPartAndSendsNoMore) {
    for (const Bus& bus : {kBuses[0], kBuses[2]}) {
        SendingPhone phone(bus, true);
        const CliResult result = phone.Run({"send-sms", "+447700900123", kLongText});
        EXPECT_EQ(result.code, 1) << bus.protocol;
        EXPECT_EQ(result.out, "") << bus.protocol;
        EXPECT_THAT(result.err, HasSubstr("Part 1 of 2 was not sent: the phone refused it (error "
                                          "38).\nNo part of the message was sent."))
            << bus.protocol;
        EXPECT_THAT(phone.Events("sms-send"), IsEmpty()) << bus.protocol;
        EXPECT_EQ(phone.Events("sms-send-refused").size(), 1u) << bus.protocol;
    }
}

TEST(CliSendSms, TheTextFromStdinLosesOnlyItsLastLineEnd) {
    for (const std::vector<std::string>& text : {std::vector<std::string>{"-"}, {}}) {
        SendingPhone phone(kBuses[0]);
        std::ofstream(phone.work.File("message.txt")) << "Line one\nLine two\n";
        std::vector<std::string> command = {"/bin/sh",
                                            "-c",
                                            "exec \"$0\" \"$@\" < message.txt",
                                            TELVANE_BIN_DIR "/telvane-cli",
                                            "--port",
                                            phone.sim.slavePath(),
                                            "--connection",
                                            "fbus",
                                            "send-sms",
                                            "+447700900123"};
        command.insert(command.end(), text.begin(), text.end());
        const CliResult result = RunProgram(command, phone.work.Path(),
                                            {{"XDG_CONFIG_HOME", phone.config.Path()},
                                             {"XDG_STATE_HOME", phone.work.Path()},
                                             {"LC_ALL", "C"}});
        EXPECT_EQ(result.code, 0) << result.err;
        const auto sent = phone.Events("sms-send");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Decode(sent[0].at("pdu")).text, "Line one\nLine two");
    }
}

TEST(CliSendSms, ARefusedMessageNeverConnects) {
    SendingPhone phone(kBuses[0]);
    const CliResult result = phone.Run({"send-sms", "0770-900", "Hello"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "The number \"0770-900\" is not a phone number: it may hold only "
                          "digits, with a + in front.\n\n");
    EXPECT_THAT(phone.sim.records(), IsEmpty());
}

} // namespace

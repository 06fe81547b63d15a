// The AT phone's line: command lines from bytes in any pieces, connections, and the fault
// switches applied per command line.
#include "at_session.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using phonesim::AtPhone;
using phonesim::AtSession;
using Clock = std::chrono::steady_clock;

std::string phoneWith(const std::string& faults) {
    return R"({"identity": {"model": "NHM-6", "imei": "350612204175382"},
               "memories": {"SM": {"size": 10, "entries": [
                 {"location": 1, "name": "Alice", "number": "+447700900101"}]}},
               "faults": )" +
           faults + "}";
}

struct Line {
    explicit Line(const std::string& faults = "{}")
        : phone(phonesim::parsePhoneDescription(phoneWith(faults)), record),
          session(phone, record) {}

    // Types `bytes` and returns what the phone sends within `wait`.
    std::string type(const std::string& bytes, std::chrono::milliseconds wait = {}) {
        session.receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, now);
        now += wait;
        const auto out = session.takeDue(now);
        return std::string(out.begin(), out.end());
    }

    phonesim::RecordLog record;
    AtPhone phone;
    AtSession session;
    Clock::time_point now = Clock::now();
};

TEST(AtSession, TakesCommandLinesInAnyPieces) {
    Line line;
    EXPECT_EQ(line.type("A"), "");
    EXPECT_EQ(line.type("T+CG"), "");
    EXPECT_EQ(line.type("SN\r"), "AT+CGSN\r\r\n350612204175382\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("\x1B\r\nAT\r"), "AT\r\r\nOK\r\n") << "ESC and empty lines say nothing";
    EXPECT_EQ(line.type("hello\r"), "") << "a line that is no command is ignored";
}

TEST(AtSession, EveryReplyWaitsThePhonesReplyDelay) {
    phonesim::RecordLog record;
    AtPhone phone(
        phonesim::parsePhoneDescription(R"({"identity": {"model": "M"}, "replyDelayMs": 30})"),
        record);
    AtSession session(phone, record);
    auto now = Clock::now();
    const auto type = [&](const std::string& bytes, int waitMs) {
        session.receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, now);
        now += std::chrono::milliseconds(waitMs);
        const auto out = session.takeDue(now);
        return std::string(out.begin(), out.end());
    };
    EXPECT_EQ(type("AT\r", 29), "");
    EXPECT_EQ(type("", 1), "AT\r\r\nOK\r\n");
    EXPECT_EQ(type("ATE0\rAT\r", 30), "ATE0\r\r\nOK\r\n\r\nOK\r\n") << "each from its own command";
}

TEST(AtSession, StopsAfterTheRequestsOfAConnection) {
    Line line(R"({"stopAfterRequests": 2})");
    EXPECT_NE(line.type("AT\r"), "");
    EXPECT_NE(line.type("AT\r"), "");
    EXPECT_EQ(line.type("AT\r"), "");
    EXPECT_EQ(line.type("\x1B\rAT\r"), "AT\r\r\nOK\r\n") << "a new connection is answered";
}

TEST(AtSession, HoldsAReplyUntilTheAwaitedCommand) {
    Line line(R"({"lateReply": {"match": "AT+CPBR", "until": "AT+CGSN", "count": 1}})");
    EXPECT_EQ(line.type("AT+CPBR=1\r"), "");
    EXPECT_EQ(line.type("AT\r"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CGSN\r"),
              "AT+CPBR=1\r\r\n+CPBR: 1,\"+447700900101\",145,\"Alice\"\r\n\r\nOK\r\n"
              "AT+CGSN\r\r\n350612204175382\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CPBR=2\r"), "AT+CPBR=2\r\r\nOK\r\n") << "count: one held";
}

TEST(AtSession, DelaysGarblesAndCutsMatchingReplies) {
    Line line(R"({"lateReply": {"delayMs": 500, "match": "AT+CGSN"},
                  "badChecksum": {"match": "at+cpbr", "count": 1},
                  "shortReply": {"match": "AT", "length": 4, "count": 1}})");
    EXPECT_EQ(line.type("ATE0\r"), "ATE0") << "cut to four bytes";
    EXPECT_EQ(line.type("AT+CGSN\r", std::chrono::milliseconds(499)), "");
    EXPECT_EQ(line.type("", std::chrono::milliseconds(1)), "\r\n350612204175382\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CPBR=1\r"),
              "\r\n+CPBR: 1,\"+447700900101\",145,\"Alice\"\r\n\r\n\x15K\r\n")
        << "the result code's first byte garbled";
    EXPECT_EQ(line.type("AT+CPBR=1\r"),
              "\r\n+CPBR: 1,\"+447700900101\",145,\"Alice\"\r\n\r\nOK\r\n");
}

TEST(AtSession, PullsTheCableOnceAndPutsNoiseBeforeReplies) {
    Line line(R"({"unplugAfterRequests": 1, "garbage": {"seed": 3, "maxBytes": 2}})");
    const std::string first = line.type("AT\r");
    EXPECT_TRUE(first.ends_with("AT\r\r\nOK\r\n")) << first;
    EXPECT_GE(first.size(), std::string("AT\r\r\nOK\r\n").size() + 1);
    EXPECT_LE(first.size(), std::string("AT\r\r\nOK\r\n").size() + 2);
    EXPECT_FALSE(line.session.takeUnplug());

    EXPECT_EQ(line.type("AT+CGSN\r"), "") << "pulled at the second request";
    EXPECT_TRUE(line.session.takeUnplug());
    EXPECT_FALSE(line.session.takeUnplug());
    EXPECT_TRUE(line.type("\x1B\rAT\r").ends_with("AT\r\r\nOK\r\n"));
    EXPECT_TRUE(line.type("AT\r").ends_with("AT\r\r\nOK\r\n")) << "once per run";
}

} // namespace

// A reply replayed from a capture keeps the line ends it was captured with; the switches still
// find its result code and its bytes.
TEST(AtSession, FaultsReachACannedReplyAsTheTablesOwn) {
    Line line(R"({"badChecksum": {"match": "AT+CGMM", "count": 1},
                  "shortReply": {"match": "AT+CSCS?", "length": 9, "count": 1}})");
    line.phone.setCannedReply("AT+CGMM", "AT+CGMM\nAAB-1022041-BV\nOK\n\n");
    line.phone.setCannedReply("AT+CSCS?", "+CSCS: \"GSM\"\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CGMM\r"), "AT+CGMM\nAAB-1022041-BV\n\x15K\n\n");
    EXPECT_EQ(line.type("AT+CGMM\r"), "AT+CGMM\nAAB-1022041-BV\nOK\n\n");
    EXPECT_EQ(line.type("AT+CSCS?\r"), "+CSCS: \"G");
    EXPECT_EQ(line.type("AT+CSCS?\r"), "+CSCS: \"GSM\"\r\n\r\nOK\r\n");
}

// The line faults of a real modem's port, each on the table's replies and a captured one.
TEST(AtSession, NoEchoLeavesTheEchoOutWhateverAteSays) {
    Line line(R"({"noEcho": true})");
    line.phone.setCannedReply("AT+CGMM", "AT+CGMM\nAAB-1022041-BV\nOK\n");
    EXPECT_EQ(line.type("ATE1\r"), "\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CGSN\r"), "\r\n350612204175382\r\n\r\nOK\r\n");
    EXPECT_EQ(line.type("AT+CGMM\r"), "AAB-1022041-BV\nOK\n");

    Line some(R"({"noEcho": {"match": "AT+CGSN"}})");
    EXPECT_EQ(some.type("AT+CGSN\r"), "\r\n350612204175382\r\n\r\nOK\r\n");
    EXPECT_EQ(some.type("AT\r"), "AT\r\r\nOK\r\n") << "only the matching commands";
}

TEST(AtSession, LineEndsAreOneByteOnly) {
    Line cr(R"({"lineEnds": "cr"})");
    EXPECT_EQ(cr.type("AT+CGSN\r"), "AT+CGSN\r\r350612204175382\r\rOK\r");
    Line lf(R"({"lineEnds": {"end": "lf", "match": "AT+CGSN"}})");
    EXPECT_EQ(lf.type("AT+CGSN\r"), "AT+CGSN\r\n350612204175382\n\nOK\n");
    EXPECT_EQ(lf.type("AT\r"), "AT\r\r\nOK\r\n");
}

TEST(AtSession, UnsolicitedCodesBeforeInsideAndAfterAReply) {
    Line line(R"({"unsolicited": {"before": ["+CREG: 1"], "inside": ["RING"],
                                  "after": ["+CMTI: \"SM\",3"], "match": "AT+CPBR", "count": 2}})");
    line.phone.setCannedReply("AT+CGMM", "AT+CGMM\nAAB-1022041-BV\nOK\n");
    EXPECT_EQ(line.type("AT+CPBR=1\r"),
              "\r\n+CREG: 1\r\nAT+CPBR=1\r\r\n+CPBR: 1,\"+447700900101\",145,\"Alice\"\r\n"
              "\r\nRING\r\n\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n");
    EXPECT_EQ(line.type("AT+CPBR=2\r"),
              "\r\n+CREG: 1\r\nAT+CPBR=2\r\r\n\r\nRING\r\nOK\r\n\r\n+CMTI: \"SM\",3\r\n")
        << "no answer lines: before the result code";
    EXPECT_EQ(line.type("AT+CPBR=2\r"), "AT+CPBR=2\r\r\nOK\r\n") << "count 2";
    EXPECT_EQ(line.type("AT+CGMM\r"), "AT+CGMM\nAAB-1022041-BV\nOK\n");

    Line lf(R"({"unsolicited": {"inside": ["RING"]}, "lineEnds": "lf"})");
    EXPECT_EQ(lf.type("AT+CGSN\r"), "AT+CGSN\r\n350612204175382\n\nRING\n\nOK\n")
        << "in the phone's line ends";
}

TEST(AtSession, SplitWritesSendAReplyInPiecesApart) {
    Line line(R"({"splitWrites": {"bytes": 4, "pauseMs": 10, "match": "AT+CGSN"}})");
    const std::string whole = "AT+CGSN\r\r\n350612204175382\r\n\r\nOK\r\n";
    std::string got = line.type("AT+CGSN\r");
    EXPECT_EQ(got, "AT+C") << "the first piece at once";
    for (std::size_t piece = 1; got.size() < whole.size(); ++piece) {
        ASSERT_LT(piece, 20u);
        EXPECT_EQ(line.type("", std::chrono::milliseconds(9)), "") << "not before its pause";
        const std::string next = line.type("", std::chrono::milliseconds(1));
        EXPECT_EQ(next, whole.substr(got.size(), 4));
        got += next;
    }
    EXPECT_EQ(got, whole);
    EXPECT_EQ(line.type("AT\r"), "AT\r\r\nOK\r\n") << "only the matching commands";

    Line all(R"({"splitWrites": {"bytes": 20, "pauseMs": 10}})");
    EXPECT_EQ(all.type("AT+CGSN\r"), "AT+CGSN\r\r\n3506122041");
    EXPECT_EQ(all.type("AT\r"), "") << "the next reply waits for the last piece";
    EXPECT_EQ(all.type("", std::chrono::milliseconds(10)), "75382\r\n\r\nOK\r\nAT\r\r\nOK\r\n");
}

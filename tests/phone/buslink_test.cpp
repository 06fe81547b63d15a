// The own Nokia bus link on a scripted serial port: start-up, framing, waiting, the test mode.
#include "ScriptedSerialPort.h"
#include "phone/TestModeLink.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telvane::nokia;

struct Link {
    ScriptedSerialPort* port;
    TestModeLink link;
    Link() : Link(std::make_unique<ScriptedSerialPort>()) {}
    explicit Link(std::unique_ptr<ScriptedSerialPort> p) : port(p.get()), link(std::move(p)) {}
};

// The phone's test-mode answers: 64 → ok, 7E → the page text, anything else: silence.
std::vector<Bytes> TestModeAnswers(ScriptedPhone& phone, const PeerMessage& message,
                                   const std::string& page) {
    if (message.type != 0x40 || message.payload.size() < 3)
        return {};
    if (message.payload[2] == 0x64)
        return {phone.Reply(0x40, {0x01, 0x00, 0x64, 0x01, 0x00, 0x10})};
    if (message.payload[2] == 0x7E) {
        Bytes body = {0x01, 0x00, 0x7E, message.payload[3]};
        body.insert(body.end(), page.begin(), page.end());
        body.push_back(0x00);
        return {phone.Reply(0x40, body)};
    }
    return {};
}

struct Capture {
    std::vector<Bytes> bodies;
    GSM_Error answer = ERR_NONE;
};

GSM_Error CaptureReply(const std::uint8_t* body, std::size_t length, std::uint8_t, void* context) {
    auto* capture = static_cast<Capture*>(context);
    capture->bodies.emplace_back(body, body + length);
    return capture->answer;
}

const Bytes kResultsRequest = {0x00, 0x01, 0xCF};
const std::vector<RawReplyRow> kResultsRows = {{CaptureReply, 0x40, 2, 0xCF, 95}};

} // namespace

TEST(BusLinkStartUp, EachConnectionTypeBringsTheBusUpItsWay) {
    struct Row {
        std::string connection;
        std::vector<std::string> events;
    };
    const std::vector<std::string> bursts = {"write 33", "sleep 1000", "write 250", "sleep 1000"};
    auto fbus = std::vector<std::string>{"open /dev/ttyX", "speed 115200 N", "lines 1 0"};
    fbus.insert(fbus.end(), bursts.begin(), bursts.end());
    auto dlr3 = std::vector<std::string>{
        "open /dev/ttyX", "lines 0 0", "sleep 1000", "lines 1 1", "sleep 1000",
        "speed 19200 N",  "write 4",   "write 6",    "write 14",  "speed 115200 N"};
    dlr3.insert(dlr3.end(), bursts.begin(), bursts.end());
    const Row rows[] = {
        {"fbus", fbus},
        {"dlr3", dlr3},
        {"mbus", {"open /dev/ttyX", "speed 9600 O", "lines 0 1", "sleep 200"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.connection);
        Link l;
        ASSERT_EQ(l.link.Open("/dev/ttyX", row.connection, 3), ERR_NONE);
        EXPECT_EQ(l.port->events, row.events);
        EXPECT_TRUE(l.link.IsOpen());
    }
}

TEST(BusLinkStartUp, FbusSyncBurstsAndDlr3AtSwitch) {
    Link l;
    ScriptedPhone cable(*l.port, false);
    // The cable answers each AT command.
    l.port->onWrite = [&](const Bytes& bytes) {
        if (bytes.size() > 2 && bytes[0] == 'A')
            l.port->Deliver({'O', 'K', '\r', '\n'});
    };
    ASSERT_EQ(l.link.Open("/dev/ttyX", "dlr3", 3), ERR_NONE);
    const auto& w = l.port->writes;
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(std::string(w[0].begin(), w[0].end()), "AT\r\n");
    EXPECT_EQ(std::string(w[1].begin(), w[1].end()), "AT&F\r\n");
    EXPECT_EQ(std::string(w[2].begin(), w[2].end()), "AT*NOKIAFBUS\r\n");
    Bytes burstA(32, 0x55);
    burstA.push_back(0xC1);
    EXPECT_EQ(w[3], burstA);
    EXPECT_EQ(w[4], Bytes(250, 0x55));
}

TEST(BusLinkStartUp, UnsupportedConnectionsAndDeviceErrors) {
    const std::pair<std::string, GSM_Error> rows[] = {
        {"infrared", ERR_NOTSUPPORTED},
        {"irda", ERR_NOTSUPPORTED},
        {"at19200", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"fbus-nodtr", ERR_UNKNOWNCONNECTIONTYPESTRING},
    };
    for (const auto& [connection, error] : rows) {
        SCOPED_TRACE(connection);
        Link l;
        EXPECT_EQ(l.link.Open("/dev/ttyX", connection, 3), error);
        EXPECT_TRUE(l.port->events.empty()); // the device is not touched
        EXPECT_FALSE(l.link.IsOpen());
    }
    Link busy;
    busy.port->openResult = ERR_DEVICELOCKED;
    EXPECT_EQ(busy.link.Open("/dev/ttyX", "fbus", 3), ERR_DEVICELOCKED);
    EXPECT_FALSE(busy.link.IsOpen());
    EXPECT_EQ(busy.link.WriteFrame({0x00}, 0x40), ERR_NOTCONNECTED);
}

TEST(BusLinkTestMode, NetmonitorPageOverEachBus) {
    struct Row {
        std::string connection;
        bool echo;
    };
    const Row buses[] = {{"fbus", false}, {"dlr3", false}, {"mbus", true}};
    const std::pair<int, std::uint8_t> numbers[] = {{1, 0x01}, {499, 0xF3}, {-13, 0xF3}, {0, 0x00}};
    for (const Row& bus : buses) {
        SCOPED_TRACE(bus.connection);
        Link l;
        ScriptedPhone phone(*l.port, bus.connection == "mbus", bus.echo);
        phone.respond = [&](const PeerMessage& m) {
            return TestModeAnswers(phone, m, "CH:  45 -72dBm");
        };
        ASSERT_EQ(l.link.Open("/dev/ttyX", bus.connection, 3), ERR_NONE);
        for (const auto& [number, byte] : numbers) {
            SCOPED_TRACE(number);
            phone.messages.clear();
            phone.acks.clear();
            char page[kNetmonitorPageSize];
            std::memset(page, 'z', sizeof page);
            ASSERT_EQ(l.link.NetmonitorPage(number, page), ERR_NONE);
            // Byte 3 of the reply repeats the page; page 0 thus reads as a reply without text.
            EXPECT_STREQ(page, byte == 0 ? "" : "CH:  45 -72dBm");
            EXPECT_EQ(phone.messages, (std::vector<PeerMessage>{{0x40, {0x00, 0x01, 0x64, 0x01}},
                                                                {0x40, {0x00, 0x01, 0x7E, byte}}}));
            // Every reply frame is acknowledged.
            EXPECT_EQ(phone.acks.size(), 2u);
        }
    }
}

TEST(BusLinkTestMode, PageTextLimitsAndModeReplies) {
    struct Row {
        const char* what;
        Bytes reply;
        std::string text;
    };
    Bytes longPage = {0x01, 0x00, 0x7E, 0x05};
    longPage.insert(longPage.end(), 120, 'p');
    longPage.push_back(0x00);
    const Row rows[] = {
        {"mode switch: byte 3 zero", {0x01, 0x00, 0x7E, 0x00, 'x', 'y', 0x00}, ""},
        {"longer than the buffer", longPage, std::string(99, 'p')},
        {"unterminated", {0x01, 0x00, 0x7E, 0x05, 'a', 'b'}, "ab"},
        {"header only", {0x01, 0x00, 0x7E, 0x05}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Link l;
        ScriptedPhone phone(*l.port, false);
        phone.respond = [&](const PeerMessage& m) -> std::vector<Bytes> {
            if (m.payload[2] == 0x64)
                return {phone.Reply(0x40, {0x01, 0x00, 0x64, 0x01})};
            return {phone.Reply(0x40, row.reply)};
        };
        ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 3), ERR_NONE);
        char page[kNetmonitorPageSize];
        std::memset(page, 'z', sizeof page);
        ASSERT_EQ(l.link.NetmonitorPage(243, page), ERR_NONE);
        EXPECT_EQ(std::string(page), row.text);
    }
}

TEST(BusLinkWait, OnlyMatchingRowsOfTheAwaitedRequestEndTheWait) {
    Link l;
    ScriptedPhone phone(*l.port, false);
    Capture capture;
    phone.respond = [&](const PeerMessage&) {
        return std::vector<Bytes>{
            phone.Reply(0x41, {0x01, 0x00, 0xCF, 0x01, 0x00}), // another type
            phone.Reply(0x40, {0x01, 0x00, 0xCE}),             // another command
            phone.Reply(0x40, {0x01, 0x00}),                   // too short for byte 2
            phone.Reply(0x40, {0x01, 0x00, 0xCF, 0x01, 0xFE}), // the results
        };
    };
    ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 3), ERR_NONE);
    EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 95, kResultsRows, &capture),
              ERR_NONE);
    EXPECT_EQ(capture.bodies, (std::vector<Bytes>{{0x01, 0x00, 0xCF, 0x01, 0xFE}}));
    EXPECT_EQ(phone.messages, (std::vector<PeerMessage>{{0x40, kResultsRequest}}));

    // The same reply awaited under another request identifier never ends the wait.
    capture.bodies.clear();
    EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 96, kResultsRows, &capture),
              ERR_TIMEOUT);
    EXPECT_TRUE(capture.bodies.empty());
}

TEST(BusLinkWait, SilenceCostsEveryAttemptAndALateReplyIsFound) {
    struct Row {
        int attempts;
        int answerOnSend; // 0: never
        GSM_Error result;
        std::size_t sends;
    };
    const Row rows[] = {{3, 0, ERR_TIMEOUT, 3},
                        {3, 2, ERR_NONE, 2},
                        {1, 2, ERR_TIMEOUT, 1},
                        {0, 0, ERR_TIMEOUT, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attempts * 10 + row.answerOnSend);
        Link l;
        ScriptedPhone phone(*l.port, false);
        Capture capture;
        phone.respond = [&](const PeerMessage&) -> std::vector<Bytes> {
            if (static_cast<int>(phone.messages.size()) != row.answerOnSend)
                return {};
            return {phone.Reply(0x40, {0x01, 0x00, 0xCF, 0x00})};
        };
        ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", row.attempts), ERR_NONE);
        const auto start = l.port->clock;
        EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 95, kResultsRows, &capture),
                  row.result);
        EXPECT_EQ(phone.messages.size(), row.sends);
        if (row.result == ERR_TIMEOUT) {
            EXPECT_GE(l.port->clock - start, std::chrono::seconds(4) * row.sends);
        }
    }
}

TEST(BusLinkWait, HandlerThatDeclinesKeepsTheWaitGoing) {
    Link l;
    ScriptedPhone phone(*l.port, false);
    Capture capture;
    capture.answer = ERR_UNKNOWNRESPONSE;
    phone.respond = [&](const PeerMessage&) {
        return std::vector<Bytes>{phone.Reply(0x40, {0x01, 0x00, 0xCF, 0x00})};
    };
    ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 2), ERR_NONE);
    EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 95, kResultsRows, &capture),
              ERR_TIMEOUT);
    EXPECT_EQ(capture.bodies.size(), 2u);
}

TEST(BusLinkWait, MultiFrameGarbledAndJunkReplies) {
    Bytes longBody = {0x01, 0x00, 0xCF, 0x17};
    for (int i = 0; i < 150; ++i)
        longBody.push_back(static_cast<std::uint8_t>(i));
    Link l;
    ScriptedPhone phone(*l.port, false);
    Capture capture;
    phone.respond = [&](const PeerMessage&) -> std::vector<Bytes> {
        Bytes garbled = phone.Reply(0x40, {0x01, 0x00, 0xCF, 0x00});
        garbled.back() ^= 0x01;
        if (phone.messages.size() == 1)
            return {Bytes(40, 0x55), garbled, {0x20, 0x1E, 0x1E, 0x00}};
        return {phone.Reply(0x40, longBody)};
    };
    ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 3), ERR_NONE);
    EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 95, kResultsRows, &capture),
              ERR_NONE);
    EXPECT_EQ(capture.bodies, std::vector<Bytes>{longBody});
    EXPECT_EQ(phone.messages.size(), 2u);
    // Both frames of the long reply are acknowledged, with their sequence numbers.
    ASSERT_EQ(phone.acks.size(), 2u);
    EXPECT_EQ(phone.acks[0][0], 0x40);
    EXPECT_EQ(phone.acks[1][0], 0x40);
    EXPECT_NE(phone.acks[0][1], phone.acks[1][1]);
}

TEST(BusLinkWrite, AMessageWithoutReplyIsDoneWhenThePhoneAcksIt) {
    const std::pair<std::string, bool> buses[] = {{"fbus", false}, {"mbus", true}};
    const Bytes selfTests = {0x00, 0x01, 0xCE, 0x1D, 0xFE, 0x23, 0x00, 0x00};
    for (const auto& [connection, mbus] : buses) {
        SCOPED_TRACE(connection);
        Link l;
        ScriptedPhone phone(*l.port, mbus, /*echo=*/mbus);
        phone.ackFrame = [](std::uint8_t, std::uint8_t) { return true; };
        ASSERT_EQ(l.link.Open("/dev/ttyX", connection, 3), ERR_NONE);
        const auto before = l.port->clock;
        EXPECT_EQ(l.link.WriteFrame(selfTests, 0x40), ERR_NONE);
        EXPECT_LT(l.port->clock - before, std::chrono::seconds(1));
        EXPECT_EQ(phone.messages, (std::vector<PeerMessage>{{0x40, selfTests}}));
        l.link.Close();
        EXPECT_EQ(l.port->events.back(), "close");
        EXPECT_FALSE(l.link.IsOpen());
    }
}

TEST(BusLinkWrite, AnUnacknowledgedMessageIsSentAgainUntilTheAttemptsRunOut) {
    // What the phone acks of the last frame of each send.
    enum class Ack { None, Right, OtherType, OtherSequence };
    Bytes longBody = {0x00, 0x01, 0xCE};
    longBody.resize(130, 0x11); // two frames: only the ack of the last one counts
    struct Row {
        const char* what;
        Bytes body;
        std::vector<Ack> perSend;
        GSM_Error result;
        int sends;
    };
    const Bytes shortBody = {0x00, 0x01, 0xCE};
    const Row rows[] = {
        {"never acked", shortBody, {Ack::None, Ack::None, Ack::None}, ERR_TIMEOUT, 3},
        {"acked on the second send", shortBody, {Ack::None, Ack::Right}, ERR_NONE, 2},
        {"acks naming another frame",
         shortBody,
         {Ack::OtherType, Ack::OtherSequence, Ack::None},
         ERR_TIMEOUT,
         3},
        {"only the first frame acked", longBody, {Ack::None, Ack::None, Ack::None}, ERR_TIMEOUT, 3},
        {"both frames acked", longBody, {Ack::Right}, ERR_NONE, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Link l;
        FbusDecoder decoder(kAddressPhone, kFbusAddressPc);
        int sends = 0;
        l.port->onWrite = [&](const Bytes& bytes) {
            decoder.feed(bytes);
            while (auto frame = decoder.nextFrame()) {
                if (frame->isFirstOfMessage())
                    ++sends;
                std::uint8_t type = frame->type;
                std::uint8_t sequence = frame->sequence & 0x07;
                if (frame->framesToGo == 1) {
                    const Ack ack = row.perSend.at(static_cast<std::size_t>(sends - 1));
                    if (ack == Ack::None)
                        continue;
                    if (ack == Ack::OtherType)
                        type = 0x41;
                    if (ack == Ack::OtherSequence)
                        sequence = (sequence + 1) & 0x07;
                }
                // 1E 0C 00 7F 00 02 <type> <sequence> and the two checksums.
                Bytes ack = {0x1E, 0x0C, 0x00, 0x7F, 0x00, 0x02, type, sequence};
                ack.push_back(0x1E ^ 0x00 ^ 0x00 ^ type);
                ack.push_back(0x0C ^ 0x7F ^ 0x02 ^ sequence);
                l.port->Deliver(ack);
            }
        };
        ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 3), ERR_NONE);
        const auto before = l.port->clock;
        EXPECT_EQ(l.link.WriteFrame(row.body, 0x40), row.result);
        EXPECT_EQ(sends, row.sends);
        if (row.result == ERR_TIMEOUT) {
            EXPECT_GE(l.port->clock - before, std::chrono::seconds(2) * row.sends);
        }
    }
}

TEST(BusLinkWrite, FramesOnTheWire) {
    // The first message after start-up: sequence 0x40 on FBUS, 0x01 on MBUS.
    Link fbus;
    ScriptedPhone fbusPhone(*fbus.port, false);
    fbusPhone.ackFrame = [](std::uint8_t, std::uint8_t) { return true; };
    ASSERT_EQ(fbus.link.Open("/dev/ttyX", "fbus", 1), ERR_NONE);
    fbus.link.WriteFrame({0x00, 0x01, 0x64, 0x01}, 0x40);
    Bytes expected = {0x1E, 0x00, 0x0C, 0x40, 0x00, 0x06, 0x00, 0x01, 0x64, 0x01, 0x01, 0x40};
    const FbusChecksums sums = fbusChecksums(expected);
    expected.push_back(sums.even);
    expected.push_back(sums.odd);
    EXPECT_EQ(fbus.port->writes.back(), expected);

    Link mbus;
    ScriptedPhone mbusPhone(*mbus.port, true);
    mbusPhone.ackFrame = [](std::uint8_t, std::uint8_t) { return true; };
    ASSERT_EQ(mbus.link.Open("/dev/ttyX", "mbus", 1), ERR_NONE);
    mbus.link.WriteFrame({0x00, 0x01, 0xCF}, 0x40);
    Bytes frame = {0x1F, 0x00, 0x10, 0x40, 0x00, 0x03, 0x00, 0x01, 0xCF, 0x01};
    frame.push_back(mbusChecksum(frame));
    EXPECT_EQ(mbus.port->writes.back(), frame);
}

TEST(BusLinkAbort, AnAbortEndsTheStartUpWhereItIsAndWritesNothingMore) {
    struct Row {
        const char* connection;
        std::vector<std::string> events; // the abort comes with the first write
    };
    const Row rows[] = {
        {"fbus", {"open /dev/ttyX", "speed 115200 N", "lines 1 0", "write 33", "close"}},
        {"dlr3",
         {"open /dev/ttyX", "lines 0 0", "sleep 1000", "lines 1 1", "sleep 1000", "speed 19200 N",
          "write 4", "speed 115200 N", "close"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.connection);
        Link l;
        l.port->onWrite = [&](const Bytes&) { l.link.Abort(); };
        EXPECT_EQ(l.link.Open("/dev/ttyX", row.connection, 3), ERR_ABORTED);
        EXPECT_EQ(l.port->events, row.events);
        EXPECT_FALSE(l.link.IsOpen());

        // Until it is rearmed, the link opens nothing; then it starts as ever.
        l.port->onWrite = nullptr;
        EXPECT_EQ(l.link.Open("/dev/ttyX", row.connection, 3), ERR_ABORTED);
        l.link.Rearm();
        EXPECT_EQ(l.link.Open("/dev/ttyX", row.connection, 3), ERR_NONE);
    }
}

TEST(BusLinkAbort, AnAbortEndsTheWaitAtOnceWithoutSendingAgain) {
    Link l;
    ScriptedPhone phone(*l.port, false);
    Capture capture;
    // The phone acks the request and keeps its answer; meanwhile the user cancels.
    phone.respond = [&](const PeerMessage&) -> std::vector<Bytes> {
        l.link.Abort();
        return {};
    };
    ASSERT_EQ(l.link.Open("/dev/ttyX", "fbus", 3), ERR_NONE);
    const auto start = l.port->clock;
    EXPECT_EQ(l.link.SendFrameAndWait(kResultsRequest, 0x40, 4, 95, kResultsRows, &capture),
              ERR_ABORTED);
    EXPECT_EQ(phone.messages, (std::vector<PeerMessage>{{0x40, kResultsRequest}}));
    EXPECT_LT(l.port->clock - start, std::chrono::seconds(1)) << "on the port's own clock";
    EXPECT_EQ(l.link.WriteFrame({0x00, 0x01, 0x64, 0x01}, 0x40), ERR_ABORTED);
    EXPECT_EQ(phone.messages.size(), 1u) << "nothing more is written";
}

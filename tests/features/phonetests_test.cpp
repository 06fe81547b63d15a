// The phone tests against the scripted binding: the run, the reconnect bound, the results reply.
#include "PhoneTestNames.h"
#include "features/TestResults.h"
#include "features/phonetests.h"
#include "phone/LastPhoneResult.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A binding whose connects answer from a queue and take time on a fake clock.
struct PowerCyclingBinding : ScriptedBinding {
    std::deque<GSM_Error> connectResults;
    std::chrono::steady_clock::time_point clock{};
    std::chrono::seconds connectCost{8};

    GSM_Error InitConnection(int attempts) override {
        // A reconnect loop that never lets the clock move ends here instead of hanging.
        if (CountCalls("InitConnection") > 1000)
            clock += std::chrono::hours(1);
        if (!connectResults.empty()) {
            initResult = connectResults.front();
            connectResults.pop_front();
        }
        clock += connectCost;
        return ScriptedBinding::InitConnection(attempts);
    }
};

const std::string kWarning = "Warning! During the tests your phone will be switched off temporary. "
                             "It's normally.\nDo you want to continue?";

struct PhoneTestsFixture : ::testing::Test, FeatureHarness<PowerCyclingBinding> {
    PhoneTestsTiming timing;
    std::vector<Bytes> written;
    std::vector<Bytes> sent;
    std::vector<RawReplyRow> rows;
    int repliesAfter = 0;                         // sends without an answer before the reply
    std::vector<std::chrono::milliseconds> waits; // what the run slept, in order

    void SetUp() override {
        g_strTestResults.clear();
        timing.now = [this] { return phone.clock; };
        timing.sleep = [this](std::chrono::milliseconds duration) {
            waits.push_back(duration);
            phone.clock += duration;
        };
        phone.enableTestCommands = [](std::uint8_t value) {
            return value == 1 ? ERR_NONE : ERR_BUG;
        };
        phone.writeFrame = [this](const Bytes& frame, std::uint8_t type) {
            written.push_back(frame);
            return type == 0x40 ? ERR_NONE : ERR_BUG;
        };
        Reply({0x01, 0x00, 0xCF, 0x03, 0x00, 0xFE, 0xFF});
    }

    // The phone's results reply, handed to the rows in force the way the link does.
    void Reply(Bytes body) {
        phone.sendFrameAndWait = [this, body](const Bytes& frame, std::uint8_t type, int timeout,
                                              int requestId, const std::vector<RawReplyRow>& table,
                                              void* context) {
            sent.push_back(frame);
            rows = table;
            if (type != 0x40 || timeout != 4 || static_cast<int>(sent.size()) <= repliesAfter)
                return ERR_TIMEOUT;
            for (const RawReplyRow& row : table)
                if (row.msgType == 0x40 && row.requestId == requestId &&
                    body[static_cast<std::size_t>(row.byteIndex)] == row.value &&
                    row.handler(body.data(), body.size(), 0x40, context) == ERR_NONE)
                    return ERR_NONE;
            return ERR_TIMEOUT;
        };
    }

    std::string Results() { return RunPhoneTests(ctx, timing); }
};

const std::string kThreeResults = "Unknown(00)\t\t: done, result OK\n"
                                  "MCU ROM checksum\t\t: done, result NOT OK\n"
                                  "MCU RAM interface\t\t: not done, result unknown\n";

} // namespace

TEST(ParsePhoneTestsReply, LinesPerResultByte) {
    struct Row {
        const char* what;
        Bytes body;
        std::string text;
    };
    const Row rows[] = {
        {"no tests", {0x01, 0x00, 0xCF, 0x00}, ""},
        {"header only", {0x01, 0x00, 0xCF}, ""},
        {"each result kind",
         {0x01, 0x00, 0xCF, 0x04, 0x00, 0xFE, 0xFF, 0x05},
         kThreeResults + "MCU RAM component\t\t: result unknown(5)\n"},
        {"short reply",
         {0x01, 0x00, 0xCF, 0x09, 0x00, 0xFE},
         "Unknown(00)\t\t: done, result OK\nMCU ROM checksum\t\t: done, result NOT OK\n"},
        {"odd values",
         {0x01, 0x00, 0xCF, 0x02, 0x01, 0xFD},
         "Unknown(00)\t\t: result unknown(1)\nMCU ROM checksum\t\t: result unknown(253)\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_strTestResults = "stale";
        EXPECT_EQ(ParsePhoneTestsReply(row.body.data(), row.body.size(), 0x40, nullptr), ERR_NONE);
        EXPECT_EQ(g_strTestResults, row.text);
    }
}

TEST(ParsePhoneTestsReply, TwentyThreeResultsNameEveryIndex) {
    Bytes body = {0x01, 0x00, 0xCF, 23};
    body.resize(4 + 23, 0x00);
    ParsePhoneTestsReply(body.data(), body.size(), 0x40, nullptr);
    std::string expected;
    for (const std::string_view name : kExpectedTestNames)
        expected += std::string(name) + "\t\t: done, result OK\n";
    expected += "Unknown(22)\t\t: done, result OK\n";
    EXPECT_EQ(g_strTestResults, expected);
}

TEST_F(PhoneTestsFixture, FullRunThroughThePowerCycle) {
    prompts.answers.push_back(MessageAnswer::Yes);
    RunPhoneTests(ctx);

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, kWarning);
    EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(pane.text, WithCarriageReturns("\nTest results:\n" + kThreeResults));
    EXPECT_EQ(written, (std::vector<Bytes>{{0x00, 0x01, 0xCE, 0x1D, 0xFE, 0x23, 0x00, 0x00}}));
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x00, 0x01, 0xCF}}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].handler, &ParsePhoneTestsReply);
    EXPECT_EQ(rows[0].msgType, 0x40);
    EXPECT_EQ(rows[0].byteIndex, 2);
    EXPECT_EQ(rows[0].value, 0xCF);
    EXPECT_EQ(rows[0].requestId, 95);
    EXPECT_EQ(phone.calls, (std::vector<std::string>{
                               "Configure", "InitConnection", "EnableTestCommands", "WriteFrame",
                               "TerminateConnection", "Configure", "InitConnection",
                               "SendFrameAndWait", "TerminateConnection"}));
    EXPECT_EQ(status.events, (std::vector<std::string>{
                                 "P 0 100", "M Connecting...", "M Power off...", "M Power on...",
                                 "M Test executing...", "P -1 -1", "M Ready"}));
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(PhoneTestsFixture, ResultsRequestIsSentUntilAnsweredAtMostTenTimes) {
    repliesAfter = 3;
    EXPECT_EQ(Results(), kThreeResults);
    EXPECT_EQ(sent.size(), 4u);

    sent.clear();
    repliesAfter = 100;
    EXPECT_EQ(Results(), "");
    EXPECT_EQ(sent.size(), 10u);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(status.LastMessage(), "Ready");
}

TEST_F(PhoneTestsFixture, SecondRunWithoutReplyAppendsNothing) {
    RunPhoneTests(ctx);
    ASSERT_FALSE(pane.text.empty());
    const std::string first = pane.text;
    repliesAfter = 100;
    RunPhoneTests(ctx);
    EXPECT_EQ(pane.text, first);
    EXPECT_EQ(g_strTestResults, "");
}

TEST_F(PhoneTestsFixture, DecliningOrNoPaneLeavesThePhoneUntouched) {
    prompts.answers.push_back(MessageAnswer::No);
    RunPhoneTests(ctx);
    ctx.textPane = nullptr;
    RunPhoneTests(ctx);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{kWarning, kWarning}));
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_TRUE(status.events.empty());
}

TEST_F(PhoneTestsFixture, UnsuitablePhoneEndsSilently) {
    const std::pair<std::string, std::string> rows[] = {{"6610", "fbus"}, {"3310", "at19200"}};
    for (const auto& [model, connection] : rows) {
        SCOPED_TRACE(model + "/" + connection);
        phone.calls.clear();
        status.events.clear();
        phone.modelData.model = model;
        options.SetConnection(connection);
        EXPECT_EQ(Results(), "");
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(phone.calls,
                  (std::vector<std::string>{"Configure", "InitConnection", "TerminateConnection"}));
        EXPECT_EQ(status.events, (std::vector<std::string>{"P 0 100", "M Connecting...", "P -1 -1",
                                                           "M Query failed"}));
    }
}

TEST_F(PhoneTestsFixture, FailedEnableOrWriteEndsTheRunAtTheError) {
    struct Row {
        const char* what;
        GSM_Error enable;
        GSM_Error write;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"enable",
         ERR_TIMEOUT,
         ERR_NONE,
         {"P 0 100", "M Connecting...", "P -1 -1", "M Query failed"}},
        {"write",
         ERR_NONE,
         ERR_DEVICEWRITEERROR,
         {"P 0 100", "M Connecting...", "M Power off...", "P -1 -1", "M Query failed"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        prompts.boxes.clear();
        status.events.clear();
        phone.calls.clear();
        phone.enableTestCommands = [&row](std::uint8_t) { return row.enable; };
        phone.writeFrame = [&row](const Bytes&, std::uint8_t) { return row.write; };
        EXPECT_EQ(Results(), "");
        const GSM_Error failed = row.enable != ERR_NONE ? row.enable : row.write;
        EXPECT_EQ(g_lastPhoneResult, failed);
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{std::string(GSM_ErrorString(failed)) + "\n"});
        EXPECT_EQ(status.events, row.events);
        EXPECT_EQ(phone.CountCalls("InitConnection"), 1);
        EXPECT_EQ(phone.CountCalls("SendFrameAndWait"), 0);
        EXPECT_FALSE(phone.IsConnected());
    }
}

TEST_F(PhoneTestsFixture, PhoneThatComesBackWithinTheBoundIsFound) {
    phone.connectResults = {ERR_NONE, ERR_TIMEOUT, ERR_TIMEOUT, ERR_DEVICEOPENERROR, ERR_NONE};
    EXPECT_EQ(Results(), kThreeResults);
    EXPECT_EQ(phone.CountCalls("InitConnection"), 5);
    EXPECT_TRUE(prompts.boxes.empty()); // the reconnects report nothing
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{1s, 1s, 1s, 1ms}))
        << "a pause after each failed attempt, then the short wait before the results";
}

TEST_F(PhoneTestsFixture, PhoneThatNeverComesBackEndsAtTheBound) {
    phone.connectResults = {ERR_NONE};
    phone.connectCost = 5s;
    for (int i = 0; i < 100; ++i)
        phone.connectResults.push_back(ERR_TIMEOUT);
    EXPECT_EQ(Results(), "");
    // 5 s per attempt and a pause of 1 s between attempts, within 60 s.
    const int reconnects = phone.CountCalls("InitConnection") - 1;
    EXPECT_GE(reconnects, 10);
    EXPECT_LE(reconnects, 11);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"The phone did not answer after the tests."});
    EXPECT_EQ(phone.CountCalls("SendFrameAndWait"), 0);
    EXPECT_EQ(status.events.back(), "M Query failed");
    EXPECT_EQ(status.progress.back(), (RecordingStatus::Progress{-1, -1}));
}

TEST_F(PhoneTestsFixture, APhoneThatHasGoneIsAskedForAboutOnceASecond) {
    // The device vanished with the phone: every connect fails at once.
    phone.connectResults = {ERR_NONE};
    phone.connectCost = 0s;
    for (int i = 0; i < 200; ++i)
        phone.connectResults.push_back(ERR_DEVICENOTEXIST);
    EXPECT_EQ(Results(), "");
    const int reconnects = phone.CountCalls("InitConnection") - 1;
    EXPECT_GE(reconnects, 60);
    EXPECT_LE(reconnects, 61);
    EXPECT_EQ(waits.size(), static_cast<std::size_t>(reconnects - 1));
    EXPECT_TRUE(std::all_of(waits.begin(), waits.end(), [](auto wait) { return wait == 1s; }));
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"The phone did not answer after the tests."});
}

TEST_F(PhoneTestsFixture, ACancelWhileThePhoneIsOffEndsTheRunWithoutWaitingForIt) {
    CancelToken token;
    link.SetCancelToken(&token);
    phone.connectResults = {ERR_NONE, ERR_TIMEOUT, ERR_TIMEOUT};
    for (int i = 0; i < 100; ++i)
        phone.connectResults.push_back(ERR_TIMEOUT);
    // The user cancels during the pause after the second attempt to reach the phone again.
    timing.sleep = [&](std::chrono::milliseconds) {
        if (phone.CountCalls("InitConnection") == 3)
            token.Cancel();
    };
    EXPECT_EQ(Results(), "");
    EXPECT_EQ(phone.CountCalls("InitConnection"), 3) << "no connect after the cancel";
    EXPECT_EQ(phone.CountCalls("SendFrameAndWait"), 0);
    EXPECT_TRUE(prompts.boxes.empty()) << "no \"did not answer\" box";
    EXPECT_EQ(status.events,
              (std::vector<std::string>{"P 0 100", "M Connecting...", "M Power off...",
                                        "M Power on...", "P -1 -1", "M Cancelled"}));
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(PhoneTestsFixture, ACancelWhileWaitingForTheResultsAsksNoMore) {
    CancelToken token;
    link.SetCancelToken(&token);
    repliesAfter = 100;
    const auto unanswered = phone.sendFrameAndWait;
    phone.sendFrameAndWait = [&](const Bytes& frame, std::uint8_t type, int timeout, int id,
                                 const std::vector<RawReplyRow>& table, void* context) {
        token.Cancel();
        return unanswered(frame, type, timeout, id, table, context);
    };
    EXPECT_EQ(Results(), "");
    EXPECT_EQ(phone.CountCalls("SendFrameAndWait"), 1);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(status.events.back(), "M Cancelled");
    EXPECT_EQ(phone.calls.back(), "TerminateConnection");
    EXPECT_FALSE(phone.IsConnected());
}

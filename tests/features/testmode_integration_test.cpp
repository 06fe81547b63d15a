// Netmonitor and phone tests end to end: the real binding and bus link against telvane-phonesim.
#include "PhoneTestNames.h"
#include "SimulatorHarness.h"
#include "features/netmonitor.h"
#include "features/phonetests.h"
#include "phone/LastPhoneResult.h"
#include "phone/PhoneConnection.h"
#include "phone/SerialPort.h"
#include "support/Recorders.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using phonesim_test::SimulatedPhoneFixture;

struct TestModeOnSimulator : ::testing::TestWithParam<std::string>, SimulatorHarness {
    TestModeOnSimulator()
        : SimulatorHarness(phonesim_test::shippedPhone("demo.json"), GetParam()) {}
};

std::string Expected(const std::string& text) {
    return WithCarriageReturns(text);
}

} // namespace

TEST_P(TestModeOnSimulator, NetmonitorPageText) {
    prompts.inputs.push_back("1");
    RunNetMonitor(ctx);
    EXPECT_EQ(pane.text, Expected("\nNetMonitor test #1:\n0051 -67 05\nxxxx 14 3  \nCRX  100 TS\n"
                                  "6 0 N 10 25"));
    EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes[0].text;
    EXPECT_EQ(status.events,
              (std::vector<std::string>{"P 0 100", "M Connecting...", "P -1 -1", "M Ready"}));
    EXPECT_EQ(TestModeRequests(), (std::vector<std::string>{"40: 00 01 64 01", "40: 00 01 7E 01"}));
    EXPECT_TRUE(DeviceIsFree());
}

TEST_P(TestModeOnSimulator, ModeCommands) {
    OnEnableLimitedNetmonitor(ctx);
    OnEnableFullNetmonitor(ctx);
    OnDisableNetmonitor(ctx);
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{"Limited netmonitor activated.",
                                        "Full netmonitor activated.", "Netmonitor deactivated."}));
    EXPECT_TRUE(std::all_of(prompts.boxes.begin(), prompts.boxes.end(),
                            [](const auto& box) { return box.icon == MessageIcon::Information; }));
    EXPECT_EQ(TestModeRequests(),
              (std::vector<std::string>{"40: 00 01 64 01", "40: 00 01 7E F2", "40: 00 01 64 01",
                                        "40: 00 01 7E F3", "40: 00 01 64 01", "40: 00 01 7E F1"}));
    EXPECT_TRUE(DeviceIsFree());
}

TEST_P(TestModeOnSimulator, SelfTestsThroughThePowerCycle) {
    prompts.answers.push_back(MessageAnswer::Yes);
    RunPhoneTests(ctx);

    std::string results;
    for (int i = 0; i < 22; ++i)
        results +=
            std::string(kExpectedTestNames[i]) + (i == 6    ? "\t\t: done, result NOT OK\n"
                                                  : i == 20 ? "\t\t: not done, result unknown\n"
                                                            : "\t\t: done, result OK\n");
    EXPECT_EQ(pane.text, Expected("\nTest results:\n" + results));
    ASSERT_EQ(prompts.boxes.size(), 1u); // the warning only
    EXPECT_EQ(status.events, (std::vector<std::string>{
                                 "P 0 100", "M Connecting...", "M Power off...", "M Power on...",
                                 "M Test executing...", "P -1 -1", "M Ready"}));
    const std::vector<std::string> requests = TestModeRequests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0], "40: 00 01 64 01");
    EXPECT_EQ(requests[1], "40: 00 01 CE 1D FE 23 00 00");
    EXPECT_EQ(requests.back(), "40: 00 01 CF");
    const auto records = sim.sim.records();
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const auto& r) { return r.at("event") == "self-test-start"; }),
              1)
        << "the phone ran its tests";
    EXPECT_TRUE(DeviceIsFree());
}

INSTANTIATE_TEST_SUITE_P(Buses, TestModeOnSimulator, ::testing::Values("fbus", "dlr3", "mbus"));

TEST(TestModeFaults, FailedPageRequestEndsAtTheErrorAndFreesTheDevice) {
    phonesim_test::TempDir dir;
    const auto file = phonesim_test::writePhoneVariant(
        dir.path(), "demo.json", {{"faults", {{"badChecksum", {{"match", "40:7E"}}}}}});
    SimulatorHarness h(file, "fbus");
    OnEnableFullNetmonitor(h.ctx);
    EXPECT_EQ(h.prompts.Texts(), std::vector<std::string>{h.phone.ErrorString(ERR_TIMEOUT) + "\n"});
    EXPECT_EQ(h.status.events, (std::vector<std::string>{"P 0 100", "M Connecting...", "P -1 -1",
                                                         "M Query failed"}));
    EXPECT_TRUE(h.DeviceIsFree());
}

TEST(TestModeFaults, ShortResultsReplyListsTheResultsItHolds) {
    phonesim_test::TempDir dir;
    const auto file = phonesim_test::writePhoneVariant(
        dir.path(), "demo.json",
        {{"faults",
          {{"powerCycleSeconds", 1}, {"shortReply", {{"match", "40:CF"}, {"length", 7}}}}}});
    SimulatorHarness h(file, "fbus");
    EXPECT_EQ(RunPhoneTests(h.ctx, PhoneTestsTiming{}),
              "Unknown(00)\t\t: done, result OK\nMCU ROM checksum\t\t: done, result OK\n"
              "MCU RAM interface\t\t: done, result OK\n");
    EXPECT_TRUE(h.prompts.boxes.empty());
    EXPECT_TRUE(h.DeviceIsFree());
}

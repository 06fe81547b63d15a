// libgammu connects to the simulator over each of its Nokia bus drivers: fbus, dlr3, mbus.
#include "connected_phone.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace phonesim_test {
namespace {

class EveryBus : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryBus, ConnectsAndReads) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"), GetParam());
    ASSERT_EQ(phone.connect(), ERR_NONE);
    GSM_StateMachine* s = phone.gammu.get();

    char model[GSM_MAX_INFO_LENGTH + 1] = {};
    ASSERT_EQ(GSM_GetModel(s, model), ERR_NONE);
    EXPECT_STREQ(model, "NHM-6");

    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = 2;
    ASSERT_EQ(GSM_GetMemory(s, &entry), ERR_NONE);
    ASSERT_GE(entry.EntriesNum, 2);
    EXPECT_EQ(utf8(entry.Entries[0].Text), "Bob Carter");

    // A long message: more than one FBUS frame; one MBUS frame.
    GSM_MultiSMSMessage sms{};
    sms.SMS[0].Location = 6;
    ASSERT_EQ(GSM_GetSMS(s, &sms), ERR_NONE);
    EXPECT_TRUE(utf8(sms.SMS[0].Text).starts_with("Directions: leave the motorway"));

    GSM_DateTime set{};
    set.Year = 2025;
    set.Month = 2;
    set.Day = 3;
    set.Hour = 4;
    set.Minute = 5;
    ASSERT_EQ(GSM_SetDateTime(s, &set), ERR_NONE);
    GSM_DateTime back{};
    ASSERT_EQ(GSM_GetDateTime(s, &back), ERR_NONE);
    EXPECT_EQ((std::vector<int>{back.Year, back.Month, back.Day, back.Hour, back.Minute}),
              (std::vector<int>{2025, 2, 3, 4, 5}));

    ASSERT_EQ(phone.gammu.disconnect(), ERR_NONE);
    EXPECT_EQ(phone.connect(), ERR_NONE) << "the device is free again after a disconnect";
}

INSTANTIATE_TEST_SUITE_P(Phonesim, EveryBus, ::testing::Values("fbus", "dlr3", "mbus"));

TEST(Dlr3Bus, AnswersTheAtSwitchBeforeFbus) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"), "dlr3");
    ASSERT_EQ(phone.connect(), ERR_NONE);
    std::vector<std::string> commands;
    for (const auto& r : phone.sim.records()) {
        if (r["event"] == "at-command") {
            commands.push_back(r["command"]);
        }
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"AT", "AT&F", "AT*NOKIAFBUS"}));
}

int exclusiveFlag(int fd) {
    int flag = -1;
    return ioctl(fd, TIOCGEXCL, &flag) == 0 ? flag : -1;
}

TEST(PhonesimDevice, ClearsTheExclusiveModeAClientLeftBehind) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"));
    const int client = open(phone.sim.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(client, 0);
    ASSERT_EQ(ioctl(client, TIOCEXCL), 0) << "as libgammu does at open";
    ASSERT_EQ(exclusiveFlag(client), 1);
    close(client);

    // Root may reopen an exclusive tty; other users could not until the simulator clears it.
    const int probe = open(phone.sim.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    int flag = exclusiveFlag(probe);
    for (int attempt = 0; attempt < 100 && flag != 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flag = exclusiveFlag(probe);
    }
    close(probe);
    EXPECT_EQ(flag, 0);
}

} // namespace
} // namespace phonesim_test

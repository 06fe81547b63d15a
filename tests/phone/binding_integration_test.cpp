// The real binding and connection against libgammu 1.42: missing devices, a silent terminal,
// a device another program holds, connection names, the debug log in the state folder, and
// libgammu's dummy phone.
#include "phone/ConnectionDiagnostics.h"
#include "phone/LastPhoneResult.h"
#include "phone/PhoneConnection.h"
#include "support/DummyPhone.h"
#include "support/HoldingChild.h"
#include "support/Recorders.h"
#include "support/ScopedEnv.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
std::string ErrorText(GSM_Error e) {
    return std::string(GSM_ErrorString(e)) + "\n";
}

struct RealLink : ::testing::Test {
    TempDir state;
    ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
    GammuBinding phone;
    ProgramOptions options;
    ScriptedPrompts prompts;
    PhoneConnection link{phone, options, prompts};

    void Use(const std::string& port, const std::string& connection) {
        ASSERT_TRUE(options.SetPort(port));
        ASSERT_TRUE(options.SetConnection(connection));
    }
};

// A pseudo-terminal nobody answers on.
struct SilentTerminal {
    int master = -1;
    std::string slave;
    SilentTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave = ptsname(master);
    }
    ~SilentTerminal() { close(master); }
};
} // namespace

TEST_F(RealLink, MissingDeviceShowsTheLibraryTextAndDisconnectCallsNothing) {
    Use("/dev/ttyTV9", "fbus");
    EXPECT_FALSE(link.ConnectPhone(true));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ErrorText(g_lastPhoneResult)});
    EXPECT_EQ(g_lastPhoneResult, ERR_DEVICENOTEXIST);
    EXPECT_TRUE(link.DisconnectPhone());
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(RealLink, ConnectWithoutReportingReturnsTrueWithTheRealResult) {
    Use("/dev/ttyTV9", "fbus");
    EXPECT_TRUE(link.ConnectPhone(false));
    EXPECT_EQ(g_lastPhoneResult, ERR_DEVICENOTEXIST);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(RealLink, UnknownAndProxyConnectionTypesGiveTheUnknownConnectionText) {
    for (const char* connection : {"carrier-pigeon", "proxyfbus", "PROXYat"}) {
        SCOPED_TRACE(connection);
        prompts.boxes.clear();
        Use("/bin/true", connection);
        EXPECT_FALSE(link.ConnectPhone(true));
        EXPECT_EQ(g_lastPhoneResult, ERR_UNKNOWNCONNECTIONTYPESTRING);
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{ErrorText(ERR_UNKNOWNCONNECTIONTYPESTRING)});
    }
}

TEST_F(RealLink, SilentPhoneTimesOutAndLeavesTheDeviceFree) {
    SilentTerminal pty;
    Use(pty.slave, "fbus");
    EXPECT_FALSE(link.ConnectPhone(true));
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ErrorText(ERR_TIMEOUT)});
    EXPECT_TRUE(link.DisconnectPhone());
    // The device can be opened again: the second attempt gets as far as waiting for the phone.
    EXPECT_TRUE(link.ConnectPhone(false));
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
}

TEST_F(RealLink, DummyPhoneAnswersEveryReadTheFeaturesUse) {
    DummyPhoneFolder folder("dummy-basic");
    Use(folder.Path(), "none");
    ASSERT_TRUE(link.ConnectPhone(true)) << prompts.Texts().front();

    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = 1;
    ASSERT_EQ(phone.GetMemory(&entry), ERR_NONE);
    bool foundName = false;
    for (int i = 0; i < entry.EntriesNum; ++i)
        if (entry.Entries[i].EntryType == PBK_Text_Name)
            foundName = phone.DecodeUnicode(entry.Entries[i].Text) == "Alice";
    EXPECT_TRUE(foundName);
    entry.Location = 2;
    EXPECT_EQ(phone.GetMemory(&entry), ERR_EMPTY);
    // The driver's walk gives the same entry, then nothing more.
    GSM_MemoryEntry next{};
    next.MemoryType = MEM_SM;
    ASSERT_EQ(phone.GetNextMemory(&next, true), ERR_NONE);
    EXPECT_EQ(next.Location, 1);
    EXPECT_EQ(phone.GetNextMemory(&next, false), ERR_EMPTY);

    GSM_SMSFolders folders{};
    ASSERT_EQ(phone.GetSMSFolders(&folders), ERR_NONE);
    EXPECT_GE(folders.Number, 1);

    GSM_MultiSMSMessage sms{};
    ASSERT_EQ(phone.GetNextSMS(&sms, true), ERR_NONE);
    EXPECT_EQ(phone.DecodeUnicode(sms.SMS[0].Text), "Hello world");
    EXPECT_EQ(phone.DecodeUnicode(sms.SMS[0].Number), "555");
    EXPECT_EQ(phone.GetNextSMS(&sms, false), ERR_EMPTY);

    GSM_SMSC smsc{};
    smsc.Location = 1;
    ASSERT_EQ(phone.GetSMSC(&smsc), ERR_NONE);
    EXPECT_FALSE(phone.DecodeUnicode(smsc.Name).empty());

    GSM_WAPBookmark bookmark{};
    bookmark.Location = 1;
    ASSERT_EQ(phone.GetWAPBookmark(&bookmark), ERR_NONE);
    EXPECT_FALSE(phone.DecodeUnicode(bookmark.Address).empty());

    GSM_DateTime clock{};
    ASSERT_EQ(phone.GetDateTime(&clock), ERR_NONE);
    EXPECT_GE(clock.Year, 2000);
    EXPECT_FALSE(phone.DateTimeText(clock, false).empty());

    char text[GSM_MAX_INFO_LENGTH + 1] = {};
    ASSERT_EQ(phone.GetManufacturer(text), ERR_NONE);
    EXPECT_STREQ(text, "Gammu");
    ASSERT_EQ(phone.GetIMEI(text), ERR_NONE);
    EXPECT_STREQ(text, "999999999999999");
    for (auto read :
         {&PhoneBinding::GetOriginalIMEI, &PhoneBinding::GetHardware, &PhoneBinding::GetProductCode,
          &PhoneBinding::GetManufactureMonth, &PhoneBinding::GetSIMIMSI}) {
        std::memset(text, 0, sizeof text);
        EXPECT_EQ((phone.*read)(text), ERR_NONE);
        EXPECT_GT(std::strlen(text), 0u);
    }
    EXPECT_FALSE(phone.FirmwareVersion().empty());
    EXPECT_FALSE(phone.ModelCode().empty());

    GSM_SignalQuality signal{};
    ASSERT_EQ(phone.GetSignalQuality(&signal), ERR_NONE);
    EXPECT_EQ(signal.SignalPercent, 42);
    GSM_BatteryCharge battery{};
    ASSERT_EQ(phone.GetBatteryCharge(&battery), ERR_NONE);
    EXPECT_EQ(battery.BatteryPercent, 100);
    GSM_NetworkInfo network{};
    ASSERT_EQ(phone.GetNetworkInfo(&network), ERR_NONE);
    EXPECT_STREQ(network.NetworkCode, "999 99");
    EXPECT_EQ(phone.NetworkName("999 99"), "GammuTel");
    EXPECT_EQ(phone.NetworkName("999 01"), "") << "a code the library's table lacks";

    EXPECT_TRUE(link.DisconnectPhone());
    EXPECT_FALSE(phone.IsConnected());
    EXPECT_EQ(prompts.boxes.size(), 0u);
}

// In the user's state folder, readable by the user alone: it holds phonebook and messages.
TEST_F(RealLink, DebugLogHoldsOnlyTheLastConnectionInTheStateFolder) {
    DummyPhoneFolder first("dummy-basic");
    DummyPhoneFolder second("dummy-basic");
    Use(first.Path(), "none");
    ASSERT_TRUE(link.ConnectPhone(true));
    link.DisconnectPhone();
    Use(second.Path(), "none");
    ASSERT_TRUE(link.ConnectPhone(true));
    link.DisconnectPhone();
    const std::string path = state.File("telvane/log.txt");
    const std::string log = ReadFileBytes(path);
    EXPECT_NE(log.find(second.Path()), std::string::npos);
    EXPECT_EQ(log.find(first.Path()), std::string::npos);
    struct stat folder {};
    struct stat file {};
    ASSERT_EQ(stat(state.File("telvane").c_str(), &folder), 0);
    ASSERT_EQ(stat(path.c_str(), &file), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
}

// The library itself refused to connect without its log ("Can't open specified file").
TEST_F(RealLink, WithoutAPlaceForTheLogTheConnectionGoesOnAndSaysWhyOnce) {
    WriteFileBytes(state.File("telvane"), "a file where the folder would be");
    std::vector<std::string> notices;
    link.SetNotice([&](const std::string& line) { notices.push_back(line); });
    DummyPhoneFolder folder("dummy-basic");
    Use(folder.Path(), "none");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(link.ConnectPhone(true)) << prompts.Texts().front();
        EXPECT_TRUE(link.DisconnectPhone());
    }
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(notices,
              std::vector<std::string>{"Cannot open " + state.File("telvane/log.txt") + ": " +
                                       std::strerror(ENOTDIR) + "; going on without the log"});
}

TEST_F(RealLink, FailedConnectAfterASuccessfulOneReportsNothingSpurious) {
    DummyPhoneFolder folder("dummy-basic");
    Use(folder.Path(), "none");
    ASSERT_TRUE(link.ConnectPhone(true));
    ASSERT_TRUE(link.DisconnectPhone());
    Use("/dev/ttyTV9", "fbus");
    EXPECT_FALSE(link.ConnectPhone(true));
    EXPECT_TRUE(link.DisconnectPhone());
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(RealLink, DeviceLockedByAnotherProgramIsLeftAsItWas) {
    PseudoTerminal terminal;
    HoldingChild holder(terminal.slave, HoldingChild::How::Flock);
    ASSERT_TRUE(holder.Ready());
    Use(terminal.slave, "fbus");
    SystemDeviceProbe probe;
    link.SetDiagnostics([&probe](GSM_Error error, const PhoneConfig& config) {
        return DiagnoseConnection(error, config, probe);
    });
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        prompts.boxes.clear();
        EXPECT_FALSE(link.ConnectPhone(true));
        EXPECT_EQ(g_lastPhoneResult, ERR_DEVICEOPENERROR);
        // libgammu 1.42 keeps the descriptor whose flock failed, in exclusive mode.
        EXPECT_TRUE(OwnDescriptorsOn(terminal.slave).empty());
        EXPECT_FALSE(probe.Hold(terminal.slave).exclusive);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_THAT(prompts.boxes[0].text,
                    StartsWith(ErrorText(ERR_DEVICEOPENERROR) + "The device " + terminal.slave +
                               " is in use by another program, which holds a lock on it (flock). "
                               "It is open in "));
        // A parallel test that reopens a pseudo-terminal path it used before may hold it too.
        EXPECT_THAT(prompts.boxes[0].text,
                    HasSubstr("tv-holder (PID " + std::to_string(holder.Pid()) + ")"));
    }
}

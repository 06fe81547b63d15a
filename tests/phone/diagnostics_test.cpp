// The diagnostic line after the library's text, from a scripted view of the machine.
#include "phone/ConnectionDiagnostics.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
struct FakeProbe : IDeviceProbe {
    bool exists = true, terminal = true, modemManager = false;
    int openError = 0;
    DeviceOwnership ownership{true, S_IFCHR | 0660, "root", "dialout", false, false};
    DeviceHold hold;
    std::vector<SerialDevice> devices;
    bool Exists(const std::string&) override { return exists; }
    bool IsTerminal(const std::string&) override { return terminal; }
    int OpenError(const std::string&) override { return openError; }
    DeviceOwnership Ownership(const std::string&) override { return ownership; }
    DeviceHold Hold(const std::string&) override { return hold; }
    bool ModemManagerRunning() override { return modemManager; }
    std::vector<SerialDevice> SerialDevices() override { return devices; }
};

PhoneConfig Config(const std::string& device, const std::string& connection = "fbus") {
    PhoneConfig config;
    config.device = device;
    config.connection = connection;
    return config;
}

FakeProbe With(void (*change)(FakeProbe&)) {
    FakeProbe probe;
    change(probe);
    return probe;
}
} // namespace

TEST(ConnectionDiagnostics, ExplainsWhatTheLibraryTextLeavesOpen) {
    struct Case {
        const char* name;
        GSM_Error error;
        FakeProbe probe;
        std::string line;
    };
    const std::string busy = "The device /dev/ttyUSB3 is in use by another program";
    const Case cases[] = {
        {"missing, none found", ERR_DEVICENOTEXIST, With([](FakeProbe& p) { p.exists = false; }),
         "The device /dev/ttyUSB3 does not exist. No serial devices were found on this computer."},
        {"missing, others listed", ERR_DEVICENOTEXIST, With([](FakeProbe& p) {
             p.exists = false;
             p.devices = {{"/dev/ttyACM0", "", "", ""},
                          {"/dev/ttyUSB0", "/dev/serial/by-id/usb-Prolific-if00-port0",
                           "Prolific Technology, Inc.", "PL2303 Serial Port"}};
         }),
         "The device /dev/ttyUSB3 does not exist. Serial devices on this computer: /dev/ttyACM0, "
         "/dev/ttyUSB0 (Prolific Technology, Inc. PL2303 Serial Port)."},
        {"not a terminal", ERR_DEVICEOPENERROR, With([](FakeProbe& p) { p.terminal = false; }),
         "/dev/ttyUSB3 is not a serial device."},
        {"not a terminal, timeout", ERR_TIMEOUT, With([](FakeProbe& p) { p.terminal = false; }),
         "/dev/ttyUSB3 is not a serial device."},
        {"open error, no reason", ERR_DEVICEOPENERROR, FakeProbe{}, ""},
        {"silent phone", ERR_TIMEOUT, FakeProbe{},
         "Check the cable, that the phone is on, and that the connection type \"fbus\" fits the "
         "phone."},
        {"wrong protocol", ERR_UNKNOWNRESPONSE, FakeProbe{},
         "The connection type \"fbus\" may not fit the phone."},
        {"nothing to add", ERR_NOTSUPPORTED, FakeProbe{}, ""},
        // A busy device: the lock, the exclusive mode and who holds it.
        {"busy, nothing known", ERR_DEVICEBUSY, FakeProbe{}, busy + "."},
        {"open error, EBUSY", ERR_DEVICEOPENERROR, With([](FakeProbe& p) {
             p.openError = EBUSY;
             p.hold.exclusive = true;
         }),
         busy + ", which holds it for its exclusive use (TIOCEXCL)."},
        // libgammu opens a device another program holds an flock on, then reports a plain open
        // error when its own flock fails.
        {"open error, flock", ERR_DEVICEOPENERROR, With([](FakeProbe& p) {
             p.hold.flocked = true;
             p.hold.holders = {{4242, "minicom"}};
         }),
         busy + ", which holds a lock on it (flock). It is open in minicom (PID 4242)."},
        {"locked, both, two holders", ERR_DEVICELOCKED, With([](FakeProbe& p) {
             p.hold = {true, true, {{17, "gammu"}, {4242, "minicom"}}};
         }),
         busy + ", which holds it for its exclusive use (TIOCEXCL) and a lock on it (flock). It "
                "is open in gammu (PID 17), minicom (PID 4242)."},
        {"busy, ModemManager", ERR_DEVICEBUSY, With([](FakeProbe& p) { p.modemManager = true; }),
         busy + ". The ModemManager service is running and may be probing the port."},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiagnoseConnection(c.error, Config("/dev/ttyUSB3"), c.probe), c.line);
    }
}

TEST(ConnectionDiagnostics, NoPermissionSuggestsOnlyWhatTheModeBitsAllow) {
    struct Case {
        const char* name;
        mode_t mode;
        bool userInGroup;
        bool sessionInGroup;
        std::string remedy;
    };
    const Case cases[] = {
        {"crw-rw----, not in the group", 0660, false, false,
         " It belongs to the group \"dialout\"; ask to be added to it."},
        {"crw-rw----, joined after login", 0660, true, false,
         " You were added to its group \"dialout\" after this session began; log out and in "
         "again."},
        {"crw-rw----, in the group", 0660, true, true, ""},
        {"crw-------", 0600, false, false, " Only its owner, \"root\", may open it."},
        {"crw-r-----", 0640, true, true, " Only its owner, \"root\", may open it."},
        {"crw----rw-", 0606, false, false, ""},
        {"c---------", 0000, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.ownership.mode = S_IFCHR | c.mode;
        probe.ownership.userInGroup = c.userInGroup;
        probe.ownership.sessionInGroup = c.sessionInGroup;
        const std::string line = "You have no permission to use /dev/ttyUSB3." + c.remedy;
        EXPECT_EQ(DiagnoseConnection(ERR_DEVICENOPERMISSION, Config("/dev/ttyUSB3"), probe), line);
        probe.openError = EACCES;
        EXPECT_EQ(DiagnoseConnection(ERR_DEVICEOPENERROR, Config("/dev/ttyUSB3"), probe), line);
    }
}

TEST(ConnectionDiagnostics, SaysNothingForTheDummyPhone) {
    FakeProbe probe;
    probe.exists = false;
    EXPECT_EQ(DiagnoseConnection(ERR_DEVICENOTEXIST, Config("/tmp/x", "none"), probe), "");
}

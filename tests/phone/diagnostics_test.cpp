// The diagnostic line after the library's text, from a scripted view of the machine.
#include "phone/ConnectionDiagnostics.h"
#include "support/DummyPhone.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {
struct FakeProbe : IDeviceProbe {
    bool exists = true, terminal = true, modemManager = false;
    std::string group = "dialout";
    std::vector<std::string> devices;
    bool Exists(const std::string&) override { return exists; }
    bool IsTerminal(const std::string&) override { return terminal; }
    int openError = 0;
    int OpenError(const std::string&) override { return openError; }
    std::string OwningGroup(const std::string&) override { return group; }
    bool ModemManagerRunning() override { return modemManager; }
    std::vector<std::string> SerialDevices() override { return devices; }
};

PhoneConfig Config(const std::string& device, const std::string& connection = "fbus") {
    PhoneConfig config;
    config.device = device;
    config.connection = connection;
    return config;
}
} // namespace

TEST(ConnectionDiagnostics, ExplainsWhatTheLibraryTextLeavesOpen) {
    struct Case {
        const char* name;
        GSM_Error error;
        FakeProbe probe;
        std::string line;
    };
    FakeProbe missing;
    missing.exists = false;
    FakeProbe missingWithOthers = missing;
    missingWithOthers.devices = {"/dev/ttyACM0", "/dev/ttyUSB0"};
    FakeProbe notTerminal;
    notTerminal.terminal = false;
    FakeProbe heldExclusively;
    heldExclusively.openError = EBUSY;
    FakeProbe forbidden;
    forbidden.openError = EACCES;
    FakeProbe busyWithModemManager;
    busyWithModemManager.modemManager = true;
    const Case cases[] = {
        {"missing, none found", ERR_DEVICENOTEXIST, missing,
         "The device /dev/ttyUSB3 does not exist. No serial devices were found on this computer."},
        {"missing, others listed", ERR_DEVICENOTEXIST, missingWithOthers,
         "The device /dev/ttyUSB3 does not exist. Serial devices on this computer: /dev/ttyACM0, "
         "/dev/ttyUSB0."},
        {"not a terminal", ERR_DEVICEOPENERROR, notTerminal,
         "/dev/ttyUSB3 is not a serial device."},
        {"not a terminal, timeout", ERR_TIMEOUT, notTerminal,
         "/dev/ttyUSB3 is not a serial device."},
        {"open error, held", ERR_DEVICEOPENERROR, heldExclusively,
         "The device /dev/ttyUSB3 is in use by another program."},
        {"open error, forbidden", ERR_DEVICEOPENERROR, forbidden,
         "You have no permission to use /dev/ttyUSB3. It belongs to the group \"dialout\"; ask to "
         "be "
         "added to it."},
        {"open error, no reason", ERR_DEVICEOPENERROR, FakeProbe{}, ""},
        {"busy", ERR_DEVICEBUSY, FakeProbe{},
         "The device /dev/ttyUSB3 is in use by another program."},
        {"busy, ModemManager", ERR_DEVICEBUSY, busyWithModemManager,
         "The device /dev/ttyUSB3 is in use by another program. The ModemManager service is "
         "running and may "
         "be probing the port."},
        {"no permission", ERR_DEVICENOPERMISSION, FakeProbe{},
         "You have no permission to use /dev/ttyUSB3. It belongs to the group \"dialout\"; ask to "
         "be added to it."},
        {"silent phone", ERR_TIMEOUT, FakeProbe{},
         "Check the cable, that the phone is on, and that the connection type \"fbus\" fits the "
         "phone."},
        {"wrong protocol", ERR_UNKNOWNRESPONSE, FakeProbe{},
         "The connection type \"fbus\" may not fit the phone."},
        {"nothing to add", ERR_NOTSUPPORTED, FakeProbe{}, ""},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DiagnoseConnection(c.error, Config("/dev/ttyUSB3"), c.probe), c.line);
    }
}

TEST(ConnectionDiagnostics, SaysNothingForTheDummyPhone) {
    FakeProbe probe;
    probe.exists = false;
    EXPECT_EQ(DiagnoseConnection(ERR_DEVICENOTEXIST, Config("/tmp/x", "none"), probe), "");
}

TEST(SystemDeviceProbe, TellsFilesFromTerminals) {
    TempDir dir;
    WriteFileBytes(dir.File("plain"), "x");
    SystemDeviceProbe probe;
    EXPECT_TRUE(probe.Exists(dir.File("plain")));
    EXPECT_FALSE(probe.IsTerminal(dir.File("plain")));
    EXPECT_FALSE(probe.Exists(dir.File("missing")));
    EXPECT_TRUE(probe.IsTerminal("/dev/ptmx"));
    EXPECT_FALSE(probe.OwningGroup("/dev/null").empty());
    for (const auto& device : probe.SerialDevices())
        EXPECT_EQ(device.rfind("/dev/", 0), 0u);
}

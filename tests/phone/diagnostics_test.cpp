// The diagnostic line after the library's text, from a scripted view of the machine.
#include "phone/ConnectionDiagnostics.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {
// A debug log of libgammu 1.42 as the AT driver writes it (textall) for a phone that answers
// AT+CSCS? without echoing it.
constexpr const char* kUnechoedLog = R"(SENDING frame type 0x00/length 0x09/9
41A|54T|2B+|43C|53S|43C|53S|3F?|0D                              AT+CSCS?.       
1 "+CSCS: "GSM""
2 "OK"
Checking line: OK
AT reply state: 1
RECEIVED frame type 0x00/length 0x14/20
2B+|43C|53S|43C|53S|3A:|20 |22"|47G|53S|4DM|22"|0D |0A |0D |0A  +CSCS: "GSM"....
4FO|4BK|0D |0A                                                  OK..            

UNKNOWN frame. Please report the error, see <https://wammu.eu/support/bugs/>. Thank you
LAST SENT frame type 0x00/length 9
41A|54T|2B+|43C|53S|43C|53S|3F?|0D                              AT+CSCS?.       
RECEIVED frame type 0x00/length 0x14/20
2B+|43C|53S|43C|53S|3A:|20 |22"|47G|53S|4DM|22"|0D |0A |0D |0A  +CSCS: "GSM"....
4FO|4BK|0D |0A                                                  OK..            

Init:GSM_TryGetModel failed with error TIMEOUT[14]: No response in specified timeout.
)";

// Frames the library took for no request that are no reply without echo: one with its echo, a
// late one (the echo of the command before) and an unsolicited code.
constexpr const char* kEchoedLog = R"(Frame not request now. Please report the error
LAST SENT frame type 0x00/length 10
41A|54T|2B+|4DM|4FO|44D|45E|3D=|322|0D                          AT+MODE=2.      
RECEIVED frame type 0x00/length 0x13/19
41A|54T|2B+|4DM|4FO|44D|45E|3D=|322|0D |0D |0A |45E|52R|52R|4FO AT+MODE=2...ERRO
52R|0D |0A                                                      R..             

Phone does not support enabled echo, it can not work with Gammu!
UNKNOWN frame. Please report the error, see <https://wammu.eu/support/bugs/>. Thank you
LAST SENT frame type 0x00/length 10
41A|54T|2B+|43C|50P|42B|52R|3D=|355|0D                          AT+CPBR=5.      
RECEIVED frame type 0x00/length 0x12/18
41A|54T|2B+|43C|50P|42B|52R|3D=|344|0D |0D |0A |0D |0A |4FO|4BK AT+CPBR=4.....OK
0D |0A                                                          ..              
UNKNOWN frame. Please report the error, see <https://wammu.eu/support/bugs/>. Thank you
LAST SENT frame type 0x00/length 10
41A|54T|2B+|43C|50P|42B|52R|3D=|355|0D                          AT+CPBR=5.      
RECEIVED frame type 0x00/length 0x0A/10
5E^|52R|53S|53S|49I|3A:|311|388|0D |0A                          ^RSSI:18..      
)";

std::string WithLog(const char* text) {
    const std::string path = testing::TempDir() + "diagnostics-log-" + std::to_string(getpid());
    std::ofstream(path) << text;
    return path;
}
} // namespace

// A timeout over AT after the phone answered without its echo is no cable fault: the debug
// log says which command it answered so.
TEST(ConnectionDiagnostics, ATimeoutAfterARepliesWithoutEchoSaysSo) {
    FakeProbe probe;
    PhoneConfig config = Config("/dev/ttyUSB3", "at");
    config.logFile = WithLog(kUnechoedLog);
    EXPECT_EQ(DiagnoseConnection(ERR_TIMEOUT, config, probe),
              "The phone answered AT+CSCS? without echoing the command (see the debug log " +
                  config.logFile +
                  "); the library takes no reply that does not begin with the echo.");

    const std::string cable = "Check the cable, that the phone is on, and that the connection "
                              "type \"at\" fits the phone.";
    config.logFile = WithLog(kEchoedLog);
    EXPECT_EQ(DiagnoseConnection(ERR_TIMEOUT, config, probe), cable);
    config.logFile = testing::TempDir() + "no-such-log";
    EXPECT_EQ(DiagnoseConnection(ERR_TIMEOUT, config, probe), cable);
    config.logFile.clear();
    EXPECT_EQ(DiagnoseConnection(ERR_TIMEOUT, config, probe), cable);

    PhoneConfig fbus = Config("/dev/ttyUSB3", "fbus");
    fbus.logFile = WithLog(kUnechoedLog);
    EXPECT_EQ(DiagnoseConnection(ERR_TIMEOUT, fbus, probe),
              "Check the cable, that the phone is on, and that the connection type \"fbus\" fits "
              "the phone.")
        << "no echo on the Nokia buses";
}

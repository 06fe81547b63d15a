// Devices the phone cannot be reached through: missing, held by another program, forbidden, or
// not a terminal. telvane-cli is run as the user would run it, without root's rights where the
// case needs that.
#include "FaultHarness.h"

#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace fault_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A pseudo-terminal whose slave this test holds open.
struct HeldTerminal {
    int master = -1;
    int slave = -1;
    std::string path;
    HeldTerminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        path = ptsname(master);
        slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    }
    ~HeldTerminal() {
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    }
};

enum class Device { Missing, HeldExclusively, Locked, NoPermission, NullDevice, RegularFile };

struct DeviceFault {
    const char* name;
    Device device;
    bool withoutRoot; // root would open it anyway
    GSM_Error error;
    const char* diagnostic; // part of the line after the library's text; empty: none expected
};

std::ostream& operator<<(std::ostream& out, const DeviceFault& fault) {
    return out << fault.name;
}

const DeviceFault kDeviceFaults[] = {
    {"Missing", Device::Missing, false, ERR_DEVICENOTEXIST, "does not exist"},
    // libgammu 1.42 reports the EBUSY of an exclusive terminal as a plain open error.
    {"HeldExclusively", Device::HeldExclusively, true, ERR_DEVICEOPENERROR,
     "is in use by another program, which holds it for its exclusive use (TIOCEXCL)."},
    // Root's rights do not pass an flock; libgammu reports it as a plain open error.
    {"Locked", Device::Locked, false, ERR_DEVICEOPENERROR,
     "is in use by another program, which holds a lock on it (flock). It is open in "},
    {"NoPermission", Device::NoPermission, true, ERR_DEVICENOPERMISSION, "no permission to use"},
    {"NullDevice", Device::NullDevice, false, ERR_DEVICEOPENERROR, "is not a serial device"},
    {"RegularFile", Device::RegularFile, false, ERR_DEVICEOPENERROR, "is not a serial device"},
};

struct DeviceFaults : ::testing::TestWithParam<DeviceFault> {
    TempDir config;
    TempDir work;
    TempDir files;
    HeldTerminal terminal;

    // The port for the case; the device is set up as the case describes.
    std::string Prepare(Device device) {
        switch (device) {
        case Device::Missing:
            return "/dev/ttyTV9";
        case Device::HeldExclusively:
            // Anybody could open it, were it not held exclusively.
            chmod(terminal.path.c_str(), 0666);
            EXPECT_EQ(ioctl(terminal.slave, TIOCEXCL), 0);
            return terminal.path;
        case Device::Locked:
            EXPECT_EQ(flock(terminal.slave, LOCK_EX | LOCK_NB), 0);
            return terminal.path;
        case Device::NoPermission:
            chmod(terminal.path.c_str(), geteuid() == 0 ? 0600 : 0);
            return terminal.path;
        case Device::NullDevice:
            return "/dev/null";
        case Device::RegularFile:
            WriteFileBytes(files.File("f"), "");
            OpenToEverybody(files.Path());
            return files.File("f");
        }
        return {};
    }
};

TEST_P(DeviceFaults, ConnectionFailsWithTheLibrarysTextFirstAndNothingElseChanges) {
    const DeviceFault& fault = GetParam();
    ASSERT_FALSE(terminal.path.empty());
    if (fault.withoutRoot) {
        std::string reason;
        if (!CanRunAsNobody(reason))
            GTEST_SKIP() << reason;
        OpenToEverybody(config.Path());
        OpenToEverybody(work.Path());
    }
    const std::string port = Prepare(fault.device);
    ASSERT_LE(port.size(), 15u) << port;

    const CliResult result = RunBinary({"--port", port, "--verbose", "get", "SIM"}, config, work,
                                       {.asNobody = fault.withoutRoot});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "") << "nothing was read: no headings either";
    GammuBinding binding;
    const std::string box = "Connecting...\n" + binding.ErrorString(fault.error) + "\n";
    EXPECT_THAT(result.err, StartsWith("0%\n" + box)) << "the library's text comes first";
    if (*fault.diagnostic) {
        EXPECT_THAT(result.err, HasSubstr(fault.diagnostic));
    }
    EXPECT_THAT(result.err, HasSubstr("\nConnection failed\n"));
    if (fault.device == Device::Locked) {
        // This test is the other program.
        std::ifstream comm("/proc/self/comm");
        std::string command;
        std::getline(comm, command);
        EXPECT_THAT(result.err, HasSubstr(" It is open in " + command + " (PID " +
                                          std::to_string(getpid()) + ").\n"));
    }
    if (fault.device == Device::NoPermission && geteuid() == 0) {
        // crw------- root: the group may not open it either.
        EXPECT_THAT(result.err, HasSubstr("Only its owner, \"root\", may open it.\n"));
    }
    if (fault.device == Device::RegularFile) {
        EXPECT_EQ(ReadFileBytes(port), "") << "nothing was written into the file";
    }
    EXPECT_FALSE(std::filesystem::exists(config.File("telvane/settings.ini")));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceFaults, ::testing::ValuesIn(kDeviceFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

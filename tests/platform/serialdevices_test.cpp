// Serial devices from udev records, and the system probe on real files, pseudo-terminals and
// processes that hold them.
#include "platform/SerialDevices.h"
#include "support/DummyPhone.h"
#include "support/HoldingChild.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::Not;

namespace {
UdevTtyRecord Tty(const std::string& name, bool hasParent = true) {
    UdevTtyRecord record;
    record.sysName = name;
    record.devNode = "/dev/" + name;
    record.hasParent = hasParent;
    return record;
}

std::vector<std::string> KernelNames(const std::vector<SerialDevice>& devices) {
    std::vector<std::string> names;
    for (const SerialDevice& device : devices)
        names.push_back(device.kernelName);
    return names;
}
} // namespace

TEST(SerialDevicesFrom, KeepsTerminalsWithHardwareOrRfcommAndSortsThem) {
    UdevTtyRecord uart = Tty("ttyS0");
    uart.uartType = "4";
    UdevTtyRecord noUart = Tty("ttyS1");
    noUart.uartType = "0";
    UdevTtyRecord noNode = Tty("ttyUSB9");
    noNode.devNode.clear();
    const std::vector<UdevTtyRecord> records = {
        Tty("ttyUSB1"), Tty("tty0", false),    Tty("ptmx", false), uart,
        noUart,         Tty("rfcomm0", false), Tty("ttyACM0"),     noNode,
        Tty("ttyUSB0")};
    EXPECT_EQ(KernelNames(SerialDevicesFrom(records)),
              (std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyS0",
                                        "/dev/ttyUSB0", "/dev/ttyUSB1"}));
}

TEST(SerialDevicesFrom, TakesTheByIdLinkAndTheMakerAndModel) {
    // As udev's rules and hardware database leave a PL2303 adapter.
    UdevTtyRecord adapter = Tty("ttyUSB0");
    adapter.properties = {
        {"DEVLINKS",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 "
         "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"},
        {"ID_VENDOR_FROM_DATABASE", "Prolific Technology, Inc."},
        {"ID_MODEL_FROM_DATABASE", "PL2303 Serial Port / Mobile Action MA-8910P"}};
    adapter.usbMaker = "Prolific Technology Inc.";
    adapter.usbProduct = "USB-Serial Controller";
    // Without udev's database (no udevd): only the device's own strings, padded.
    UdevTtyRecord phone = Tty("ttyACM0");
    phone.usbMaker = "Nokia ";
    phone.usbProduct = " Nokia 6230i";
    UdevTtyRecord bare = Tty("ttyS4");

    const auto devices = SerialDevicesFrom({adapter, phone, bare});
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].kernelName, "/dev/ttyACM0");
    EXPECT_EQ(devices[0].byIdName, "");
    EXPECT_EQ(devices[0].Description(), "Nokia Nokia 6230i");
    EXPECT_EQ(devices[1].kernelName, "/dev/ttyS4");
    EXPECT_EQ(devices[1].Description(), "");
    EXPECT_EQ(devices[2].byIdName,
              "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0");
    EXPECT_EQ(devices[2].maker, "Prolific Technology, Inc.");
    EXPECT_EQ(devices[2].Description(),
              "Prolific Technology, Inc. PL2303 Serial Port / Mobile Action MA-8910P");
}

TEST(SystemDeviceProbe, FindsThisMachinesSerialDevicesThroughUdev) {
    // Whatever this machine has, also nothing: every entry is a device node that exists.
    SystemDeviceProbe probe;
    for (const SerialDevice& device : probe.SerialDevices()) {
        SCOPED_TRACE(device.kernelName);
        EXPECT_EQ(device.kernelName.rfind("/dev/", 0), 0u);
        EXPECT_TRUE(probe.Exists(device.kernelName));
        EXPECT_FALSE(
            std::regex_match(device.kernelName, std::regex("/dev/(tty[0-9]*|console|ptmx)")))
            << "no virtual terminal";
    }
}

TEST(SystemDeviceProbe, TellsFilesFromTerminalsAndReadsTheOwnership) {
    TempDir dir;
    WriteFileBytes(dir.File("plain"), "x");
    ASSERT_EQ(::chmod(dir.File("plain").c_str(), 0640), 0);
    SystemDeviceProbe probe;
    EXPECT_TRUE(probe.Exists(dir.File("plain")));
    EXPECT_FALSE(probe.IsTerminal(dir.File("plain")));
    EXPECT_FALSE(probe.Exists(dir.File("missing")));
    EXPECT_TRUE(probe.IsTerminal("/dev/ptmx"));

    const DeviceOwnership ownership = probe.Ownership(dir.File("plain"));
    ASSERT_TRUE(ownership.known);
    EXPECT_EQ(ownership.mode & 0777, 0640u);
    EXPECT_EQ(ownership.owner, std::string(getpwuid(geteuid())->pw_name));
    EXPECT_FALSE(ownership.group.empty());
    EXPECT_TRUE(ownership.sessionInGroup) << "a new file takes this process's group";
    EXPECT_FALSE(probe.Ownership(dir.File("missing")).known);
}

TEST(SystemDeviceProbe, TellsHowAnotherProcessHoldsADeviceAndNamesIt) {
    enum class Target { Terminal, File };
    struct Case {
        const char* name;
        Target target;
        HoldingChild::How how;
        bool exclusive;
        bool flocked;
    };
    const Case cases[] = {
        {"terminal, open", Target::Terminal, HoldingChild::How::Open, false, false},
        {"terminal, flock", Target::Terminal, HoldingChild::How::Flock, false, true},
        {"terminal, TIOCEXCL", Target::Terminal, HoldingChild::How::Exclusive, true, false},
        {"file, flock", Target::File, HoldingChild::How::Flock, false, true},
    };
    SystemDeviceProbe probe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal terminal;
        TempDir dir;
        WriteFileBytes(dir.File("file"), "");
        const std::string path = c.target == Target::Terminal ? terminal.slave : dir.File("file");
        ASSERT_FALSE(path.empty());
        int childPid = 0;
        {
            HoldingChild child(path, c.how);
            ASSERT_TRUE(child.Ready());
            childPid = child.Pid();
            const DeviceHold hold = probe.Hold(path);
            EXPECT_EQ(hold.exclusive, c.exclusive);
            EXPECT_EQ(hold.flocked, c.flocked);
            // A parallel test that reopens a pseudo-terminal path it used before may be there too.
            EXPECT_THAT(hold.holders, Contains(AllOf(Field(&ProcessRef::pid, child.Pid()),
                                                     Field(&ProcessRef::command, kHolderCommand))));
        }
        // Released: nothing holds it, and the probe left no lock behind.
        const DeviceHold free = probe.Hold(path);
        EXPECT_FALSE(free.flocked);
        EXPECT_THAT(free.holders, Not(Contains(Field(&ProcessRef::pid, childPid))));
        EXPECT_TRUE(OwnDescriptorsOn(path).empty());
    }
}

TEST(DeviceHolders, OwnDescriptorsAndFlockHolderFromProcLocks) {
    TempDir dir;
    WriteFileBytes(dir.File("file"), "");
    const int fd = ::open(dir.File("file").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_THAT(OwnDescriptorsOn(dir.File("file")), ElementsAre(fd));
    EXPECT_FALSE(FlockHolder(dir.File("file")));
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const auto locker = FlockHolder(dir.File("file"));
    ASSERT_TRUE(locker);
    EXPECT_EQ(locker->pid, static_cast<int>(::getpid()));
    EXPECT_TRUE(ProcessesHolding(dir.File("file")).empty()) << "this process is not listed";
    ::close(fd);
    EXPECT_TRUE(OwnDescriptorsOn(dir.File("file")).empty());
}

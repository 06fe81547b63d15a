// The system device probe.
#include "platform/SerialDevices.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string UserName(uid_t uid) {
    if (const struct passwd* pw = ::getpwuid(uid))
        return pw->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    if (const struct group* g = ::getgrgid(gid))
        return g->gr_name;
    return std::to_string(gid);
}

// Whether the group database makes the running user a member of gid.
bool UserListedIn(gid_t gid) {
    const struct passwd* pw = ::getpwuid(::geteuid());
    if (!pw)
        return false;
    const std::string name = pw->pw_name;
    const gid_t primary = pw->pw_gid;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0)
            return primary == gid;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool ProcessHasGroup(gid_t gid) {
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}
} // namespace

bool SystemDeviceProbe::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool SystemDeviceProbe::IsTerminal(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // Opening without waiting for carrier tells whether it is a terminal; when it cannot be
    // opened (busy, no permission) a character device is given the benefit of the doubt.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return true;
    const bool terminal = ::isatty(fd);
    ::close(fd);
    return terminal;
}

int SystemDeviceProbe::OpenError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

DeviceOwnership SystemDeviceProbe::Ownership(const std::string& path) {
    DeviceOwnership ownership;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return ownership;
    ownership.known = true;
    ownership.mode = st.st_mode;
    ownership.owner = UserName(st.st_uid);
    ownership.group = GroupName(st.st_gid);
    ownership.userInGroup = UserListedIn(st.st_gid);
    ownership.sessionInGroup = ProcessHasGroup(st.st_gid);
    return ownership;
}

DeviceHold SystemDeviceProbe::Hold(const std::string& path) {
    DeviceHold hold;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A terminal in exclusive mode refuses every opener without CAP_SYS_ADMIN.
    if (fd < 0 && errno == EBUSY)
        hold.exclusive = true;
    if (fd < 0 && errno != EBUSY)
        fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        int exclusive = 0;
        if (::isatty(fd) && ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
            hold.exclusive = true;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::flock(fd, LOCK_UN);
        else if (errno == EWOULDBLOCK)
            hold.flocked = true;
        ::close(fd);
    }
    const auto locker = FlockHolder(path);
    hold.flocked = hold.flocked || locker.has_value();
    hold.holders = ProcessesHolding(path);
    // Another user's descriptors are hidden, the lock's owner is not.
    if (hold.holders.empty() && locker && locker->pid != static_cast<int>(::getpid()))
        hold.holders.push_back(*locker);
    return hold;
}

bool SystemDeviceProbe::ModemManagerRunning() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (std::getline(comm, command) && command == "ModemManager")
            return true;
    }
    return false;
}

std::vector<SerialDevice> SystemDeviceProbe::SerialDevices() {
    LibudevSource udev;
    return SerialDevicesFrom(udev.TtyDevices());
}

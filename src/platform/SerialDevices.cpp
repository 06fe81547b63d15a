// The system device probe.
#include "platform/SerialDevices.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace fs = std::filesystem;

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

std::string SystemDeviceProbe::OwningGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    if (const struct group* g = ::getgrgid(st.st_gid))
        return g->gr_name;
    return std::to_string(st.st_gid);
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

std::vector<std::string> SystemDeviceProbe::SerialDevices() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0 ||
            name.rfind("rfcomm", 0) == 0) {
            found.push_back(entry.path().string());
        } else if (name.rfind("ttyS", 0) == 0) {
            // Legacy port nodes exist whether or not a UART is there; /sys tells the type.
            std::ifstream type("/sys/class/tty/" + name + "/type");
            int value = 0;
            if (type >> value && value != 0)
                found.push_back(entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

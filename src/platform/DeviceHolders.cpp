// Open descriptors from /proc/PID/fd, flock holders from /proc/locks.
#include "platform/DeviceHolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A device node is the device it stands for, wherever the node lives; a file is its inode.
struct FileIdentity {
    bool device = false;
    dev_t dev = 0;
    ino_t ino = 0;

    static std::optional<FileIdentity> Of(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return std::nullopt;
        FileIdentity id;
        id.device = S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
        id.dev = id.device ? st.st_rdev : st.st_dev;
        id.ino = id.device ? 0 : st.st_ino;
        return id;
    }
    bool operator==(const FileIdentity&) const = default;
};

std::optional<int> PidOf(const std::string& name) {
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(name);
}

std::string CommandOf(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    std::getline(comm, command);
    return command;
}

// The descriptors of one process's fd folder that are open on the file.
std::vector<int> DescriptorsOn(const fs::path& fdFolder, const FileIdentity& target) {
    std::vector<int> fds;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fdFolder, ec)) {
        const auto fd = PidOf(entry.path().filename().string());
        if (fd && FileIdentity::Of(entry.path().string()) == target)
            fds.push_back(*fd);
    }
    return fds;
}
} // namespace

std::vector<ProcessRef> ProcessesHolding(const std::string& path) {
    std::vector<ProcessRef> holders;
    const auto target = FileIdentity::Of(path);
    if (!target)
        return holders;
    const int self = static_cast<int>(::getpid());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const auto pid = PidOf(entry.path().filename().string());
        if (!pid || *pid == self || DescriptorsOn(entry.path() / "fd", *target).empty())
            continue;
        holders.push_back({*pid, CommandOf(*pid)});
    }
    std::sort(holders.begin(), holders.end(),
              [](const ProcessRef& a, const ProcessRef& b) { return a.pid < b.pid; });
    return holders;
}

std::optional<ProcessRef> FlockHolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF"; waiting requests carry "->".
    char file[64];
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        int pid = 0;
        if (!(fields >> number >> kind) || kind != "FLOCK")
            continue;
        if (fields >> mode >> access >> pid >> where && where == file && pid > 0)
            return ProcessRef{pid, CommandOf(pid)};
    }
    return std::nullopt;
}

std::vector<int> OwnDescriptorsOn(const std::string& path) {
    const auto target = FileIdentity::Of(path);
    return target ? DescriptorsOn("/proc/self/fd", *target) : std::vector<int>{};
}

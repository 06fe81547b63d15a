// The debug log's place in the per-user state folder.
#include "phone/DebugLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

bool Failed(std::string& reason, int error) {
    reason = std::strerror(error);
    return false;
}

bool IsFolder(const std::string& path) {
    struct stat entry {};
    return ::stat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

// Every folder of path from the root down, made when missing.
bool MakeFolders(const std::string& folder, std::string& reason) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!IsFolder(part) && ::mkdir(part.c_str(), kFolderMode) != 0)
            return Failed(reason, errno == EEXIST ? ENOTDIR : errno); // something else is there
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

std::string DebugLogPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state != nullptr && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/state";
    }
    return base + "/telvane/log.txt";
}

bool PrepareDebugLog(const std::string& path, std::string& reason) {
    reason.clear();
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        if (!MakeFolders(folder, reason))
            return false;
        struct stat entry {};
        if (::stat(folder.c_str(), &entry) != 0)
            return Failed(reason, errno);
        if (!S_ISDIR(entry.st_mode))
            return Failed(reason, ENOTDIR);
        if ((entry.st_mode & 07777) != kFolderMode && ::chmod(folder.c_str(), kFolderMode) != 0)
            return Failed(reason, errno);
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode);
    if (fd < 0)
        return Failed(reason, errno);
    struct stat entry {};
    int error = 0;
    if (::fstat(fd, &entry) != 0)
        error = errno;
    else if (!S_ISREG(entry.st_mode))
        reason = "Not a regular file";
    else if ((entry.st_mode & 07777) != kFileMode && ::fchmod(fd, kFileMode) != 0)
        error = errno;
    ::close(fd);
    if (error != 0)
        return Failed(reason, error);
    return reason.empty();
}

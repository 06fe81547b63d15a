// Reading a regular file, refusing anything else.
#include "platform/RegularFile.h"

#include "platform/ReplacingFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};
} // namespace

RegularFileBytes ReadRegularFile(const std::string& path, std::size_t limit) {
    RegularFileBytes result;
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(entry.st_mode)) {
        result.error = NotARegularFileReason(entry.st_mode);
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    const FileDescriptor file{fd};
    if (::fstat(fd, &entry) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(entry.st_mode)) { // replaced since the look above
        result.error = NotARegularFileReason(entry.st_mode);
        return result;
    }
    std::string bytes(limit, '\0');
    std::size_t count = 0;
    while (count < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + count, bytes.size() - count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = std::strerror(errno);
            return result;
        }
        if (n == 0)
            break;
        count += static_cast<std::size_t>(n);
    }
    bytes.resize(count);
    result.read = true;
    result.bytes = std::move(bytes);
    return result;
}

// The temporary-file-and-rename writer.
#include "platform/ReplacingFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SystemOutput : public IFileOutput {
public:
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
};

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets: that of the file replaced, else 0666 less the umask.
mode_t ModeFor(const std::string& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// What path names once symbolic links in its last component are followed, so that a link keeps
// pointing at the file that is replaced. A path that does not exist names itself.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(entry.st_size > 0 ? entry.st_size : 4096),
                           '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0)
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    return path; // a loop: the rename below fails with the system's reason
}

} // namespace

IFileOutput& SystemFileOutput() {
    static SystemOutput output;
    return output;
}

ReplacingFileWriter::ReplacingFileWriter(std::string path, IFileOutput& output)
    : m_path(std::move(path)), m_output(output) {}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
}

bool ReplacingFileWriter::Open() {
    m_path = FollowLinks(m_path);
    struct stat existing {};
    if (::stat(m_path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return Fail(NotARegularFileReason(existing.st_mode));
    std::string pattern = DirectoryOf(m_path) + "/." + NameOf(m_path) + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return OpenInPlace(error);
        return Fail(error);
    }
    m_tempPath = pattern;
    if (::fchmod(m_fd, ModeFor(m_path)) != 0)
        return Fail(errno);
    return true;
}

// The folder refused the temporary file; a regular file at the path that may be written is
// written over instead. Otherwise the folder's reason stands.
bool ReplacingFileWriter::OpenInPlace(int folderError) {
    struct stat entry {};
    if (::stat(m_path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return Fail(folderError);
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Fail(folderError);
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode)) {
        ::close(fd);
        return Fail(folderError);
    }
    m_fd = fd;
    m_inPlace = true;
    return true;
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
    if (m_fd < 0)
        return Fail(EBADF);
    while (!bytes.empty()) {
        const ssize_t written = m_output.Write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (written == 0)
            return Fail(EIO);
        m_written += written;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReplacingFileWriter::Commit() {
    if (m_fd < 0)
        return Fail(EBADF);
    // In place, what is left of a longer old content goes.
    if (m_inPlace && ::ftruncate(m_fd, m_written) != 0)
        return Fail(errno);
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    if (m_inPlace)
        return true;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        return Fail(errno);
    m_tempPath.clear();
    return true;
}

bool ReplacingFileWriter::Fail(int error) {
    return Fail(std::string(std::strerror(error)));
}

bool ReplacingFileWriter::Fail(const std::string& reason) {
    if (m_error.empty())
        m_error = reason;
    Discard();
    return false;
}

void ReplacingFileWriter::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

std::string NotARegularFileReason(mode_t mode) {
    return S_ISDIR(mode) ? std::strerror(EISDIR) : "Not a regular file";
}

bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error,
                        IFileOutput& output) {
    ReplacingFileWriter writer(path, output);
    const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
    error = writer.Error();
    return ok;
}

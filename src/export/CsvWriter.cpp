// CSV line formatting and the temporary-file-and-rename writer.
#include "export/CsvWriter.h"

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

} // namespace

IFileOutput& SystemFileOutput() {
    static SystemOutput output;
    return output;
}

std::string CsvField(std::string_view field, char separator) {
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += CsvField(fields[i], separator);
    }
    line += "\r\n";
    return line;
}

ReplacingFileWriter::ReplacingFileWriter(std::string path, IFileOutput& output)
    : m_path(std::move(path)), m_output(output) {}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
}

bool ReplacingFileWriter::Open() {
    std::string pattern = DirectoryOf(m_path) + "/." + NameOf(m_path) + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        return Fail(errno);
    m_tempPath = pattern;
    if (::fchmod(m_fd, ModeFor(m_path)) != 0)
        return Fail(errno);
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
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReplacingFileWriter::Commit() {
    if (m_fd < 0)
        return Fail(EBADF);
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        return Fail(errno);
    m_tempPath.clear();
    return true;
}

bool ReplacingFileWriter::Fail(int error) {
    if (m_error.empty())
        m_error = std::strerror(error);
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

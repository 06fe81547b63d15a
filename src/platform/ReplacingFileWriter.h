// The writer that replaces a file only once all of it is written, and its one seam for tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// The one system call the writer makes that tests need to fail: writing bytes to a descriptor.
class IFileOutput {
public:
    virtual ~IFileOutput() = default;
    // As write(2): the bytes written, or -1 with errno set.
    virtual ssize_t Write(int fd, const char* data, std::size_t size) = 0;
};
IFileOutput& SystemFileOutput();

// Writes a temporary file beside path and renames it over path once every byte is on disk; a
// symbolic link at path is followed, so the link stays and the file it points at is replaced.
// On failure the temporary file is removed, an existing file at path is left as it was, and
// false is returned with the system's reason in error.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::string path, IFileOutput& output = SystemFileOutput());
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    bool Open();
    bool Write(std::string_view bytes);
    bool Commit();
    const std::string& Error() const { return m_error; }

private:
    bool Fail(int error);
    void Discard();

    std::string m_path;
    std::string m_tempPath;
    IFileOutput& m_output;
    int m_fd = -1;
    std::string m_error;
};

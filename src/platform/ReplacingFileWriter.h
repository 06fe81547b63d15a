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

// Writes the new content of the file at path: Open, Write as often as needed, Commit.
//
// - Only a regular file is replaced: when path (its links followed) is a folder, a device, a FIFO
//   or a socket, Open fails with NotARegularFileReason and nothing is written. A rename would
//   put a plain file in its place.
// - Open makes a temporary file beside path (".<name>.XXXXXX" in the same folder, with the mode
//   of the file it replaces, else 0666 less the umask). A symbolic link at path is followed
//   first, so the link stays and the file it points at is replaced.
// - Write writes every byte (short writes are continued); Commit syncs and closes the file and
//   renames it over path. The file at path is replaced only when every step succeeded.
// - On failure the temporary file is removed, an existing file at path is left as it was, and
//   false is returned with the system's reason (strerror text) in Error(); the first failure's
//   reason is kept, and later calls fail at once.
// - Written in place: when the folder refuses a temporary file (no right to create one there)
//   but path is a regular file that may be written, the new content is written over it from
//   its start and the file is cut to its new length at Commit; InPlace() then says so. A
//   failure there is reported the same way, but the file may then hold part of the new
//   content.
//
// The object removes its temporary file when it is destroyed without a successful Commit.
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
    // Whether Open chose to write over the file itself (see above).
    bool InPlace() const { return m_inPlace; }

private:
    bool OpenInPlace(int folderError);
    bool Fail(int error);
    bool Fail(const std::string& reason);
    void Discard();

    std::string m_path;
    std::string m_tempPath;
    IFileOutput& m_output;
    int m_fd = -1;
    bool m_inPlace = false;
    off_t m_written = 0;
    std::string m_error;
};

// Why a file of mode cannot be read or replaced as a file: "Is a directory" for a folder, "Not a
// regular file" for anything else that is not a regular file.
std::string NotARegularFileReason(mode_t mode);

// Replaces the file at path with bytes through a ReplacingFileWriter; false with the system's
// reason in error when it could not.
bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error,
                        IFileOutput& output = SystemFileOutput());

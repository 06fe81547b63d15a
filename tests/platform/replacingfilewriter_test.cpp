// The writer that replaces a file only when all of it was written.
#include "platform/ReplacingFileWriter.h"
#include "support/DummyPhone.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes at most chunk bytes per call and fails with ENOSPC once budget bytes were taken.
class FailingOutput : public IFileOutput {
public:
    FailingOutput(std::size_t budget, std::size_t chunk) : m_budget(budget), m_chunk(chunk) {}
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        if (m_budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min({size, m_chunk, m_budget});
        m_budget -= n;
        return SystemFileOutput().Write(fd, data, n);
    }

private:
    std::size_t m_budget;
    std::size_t m_chunk;
};

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteAll(ReplacingFileWriter& writer, const std::vector<std::string>& parts) {
    if (!writer.Open())
        return false;
    for (const auto& part : parts)
        if (!writer.Write(part))
            return false;
    return writer.Commit();
}

TEST(ReplacingFileWriter, WritesANewFileAndReplacesAnOldOne) {
    TempDir dir;
    const std::string path = dir.File("out.csv");
    FailingOutput chunky(1000, 3); // short writes are continued
    ReplacingFileWriter first(path, chunky);
    ASSERT_TRUE(WriteAll(first, {"1;a\r\n", "2;b\r\n"})) << first.Error();
    EXPECT_EQ(ReadFileBytes(path), "1;a\r\n2;b\r\n");

    chmod(path.c_str(), 0640);
    ReplacingFileWriter second(path);
    ASSERT_TRUE(WriteAll(second, {"3;c\r\n"}));
    EXPECT_EQ(ReadFileBytes(path), "3;c\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.csv"});
}

TEST(ReplacingFileWriter, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    for (std::size_t budget : {0u, 1u, 5u, 9u}) {
        SCOPED_TRACE(budget);
        TempDir dir;
        const std::string path = dir.File("out.csv");
        WriteFileBytes(path, "old contents\r\n");
        FailingOutput failing(budget, 4);
        ReplacingFileWriter writer(path, failing);
        EXPECT_FALSE(WriteAll(writer, {"1;a\r\n", "2;b\r\n"}));
        EXPECT_EQ(writer.Error(), std::strerror(ENOSPC));
        EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"out.csv"});
    }
}

TEST(ReplacingFileWriter, AMissingFolderFailsAtOpen) {
    TempDir dir;
    ReplacingFileWriter writer(dir.File("no/such/out.csv"));
    EXPECT_FALSE(writer.Open());
    EXPECT_EQ(writer.Error(), std::strerror(ENOENT));
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), std::strerror(ENOENT)) << "the first reason is kept";
}

TEST(ReplacingFileWriter, AnUncommittedWriterLeavesNothingBehind) {
    TempDir dir;
    {
        ReplacingFileWriter writer(dir.File("out.csv"));
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("partial"));
    }
    EXPECT_TRUE(Entries(dir.Path()).empty());
}

TEST(ReplacingFileWriter, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0700), 0);
    WriteFileBytes(dir.File("real/target.csv"), "old\r\n");
    // A relative link to a relative link, as a user's dotfiles often are.
    ASSERT_EQ(symlink("real/target.csv", dir.File("hop").c_str()), 0);
    ASSERT_EQ(symlink("hop", dir.File("out.csv").c_str()), 0);
    ReplacingFileWriter writer(dir.File("out.csv"));
    ASSERT_TRUE(WriteAll(writer, {"new\r\n"})) << writer.Error();
    struct stat link {};
    ASSERT_EQ(lstat(dir.File("out.csv").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(ReadFileBytes(dir.File("real/target.csv")), "new\r\n");
    EXPECT_EQ(Entries(dir.File("real")), std::vector<std::string>{"target.csv"});
}

// A rename would put a plain file where the folder or the FIFO was: neither is touched, and
// nothing is left beside them.
TEST(ReplacingFileWriter, WhatIsNotARegularFileIsNotReplaced) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink("fifo", dir.File("link-to-fifo").c_str()), 0);
    const struct {
        std::string path;
        std::string reason;
        mode_t type;
    } cases[] = {
        {dir.File("folder"), std::strerror(EISDIR), S_IFDIR},
        {dir.File("fifo"), "Not a regular file", S_IFIFO},
        {dir.File("link-to-fifo"), "Not a regular file", S_IFIFO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(ReplaceFileContent(c.path, "1;a\r\n", error));
        EXPECT_EQ(error, c.reason);
        struct stat entry {};
        ASSERT_EQ(stat(c.path.c_str(), &entry), 0);
        EXPECT_EQ(entry.st_mode & S_IFMT, c.type);
    }
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"fifo", "folder", "link-to-fifo"}));
}

// Runs body in a child process without root's rights ("nobody" when this process is root, where
// a read-only folder would not stop it); the child's exit status, or -1.
int AsUnprivileged(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(126);
        }
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A folder nobody may add to, holding out.csv with the given mode and old content.
struct ReadOnlyFolder {
    TempDir dir;
    const std::string path = dir.File("out.csv");
    ino_t inode = 0;

    explicit ReadOnlyFolder(mode_t fileMode) {
        WriteFileBytes(path, "old contents, longer than the new\r\n");
        chmod(path.c_str(), fileMode);
        struct stat info {};
        stat(path.c_str(), &info);
        inode = info.st_ino;
        chmod(dir.Path().c_str(), 0555);
    }
    ~ReadOnlyFolder() { chmod(dir.Path().c_str(), 0700); }
};

// The outcome of a save in a child: 0 written in place, 1 written otherwise, 2 the failure
// matched expectedError, 3 another failure.
int SaveInChild(const std::string& path, IFileOutput& output, int expectedError) {
    ReplacingFileWriter writer(path, output);
    if (WriteAll(writer, {"1;a\r\n", "2;b\r\n"}))
        return writer.InPlace() ? 0 : 1;
    return writer.Error() == std::strerror(expectedError) ? 2 : 3;
}

TEST(ReplacingFileWriter, AWritableFileInAFolderWithoutRoomForATemporaryIsWrittenInPlace) {
    ReadOnlyFolder folder(0666);
    EXPECT_EQ(AsUnprivileged([&] { return SaveInChild(folder.path, SystemFileOutput(), 0); }), 0);
    EXPECT_EQ(ReadFileBytes(folder.path), "1;a\r\n2;b\r\n") << "the old tail is cut off";
    struct stat info {};
    ASSERT_EQ(stat(folder.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, folder.inode) << "the same file, not a new one";
    EXPECT_EQ(info.st_mode & 0777, 0666u);
    EXPECT_EQ(Entries(folder.dir.Path()), std::vector<std::string>{"out.csv"});
}

TEST(ReplacingFileWriter, InAFolderWithoutRoomWhatCannotBeWrittenGivesTheFoldersReason) {
    {
        SCOPED_TRACE("a file that may not be written");
        ReadOnlyFolder folder(0444);
        EXPECT_EQ(
            AsUnprivileged([&] { return SaveInChild(folder.path, SystemFileOutput(), EACCES); }),
            2);
        EXPECT_EQ(ReadFileBytes(folder.path), "old contents, longer than the new\r\n");
    }
    {
        SCOPED_TRACE("no file yet");
        ReadOnlyFolder folder(0666);
        const std::string fresh = folder.dir.File("new.csv");
        EXPECT_EQ(AsUnprivileged([&] { return SaveInChild(fresh, SystemFileOutput(), EACCES); }),
                  2);
        EXPECT_EQ(Entries(folder.dir.Path()), std::vector<std::string>{"out.csv"});
    }
    {
        SCOPED_TRACE("a full disk while writing in place");
        ReadOnlyFolder folder(0666);
        FailingOutput full(3, 100);
        EXPECT_EQ(AsUnprivileged([&] { return SaveInChild(folder.path, full, ENOSPC); }), 2);
        EXPECT_EQ(Entries(folder.dir.Path()), std::vector<std::string>{"out.csv"});
    }
}

} // namespace

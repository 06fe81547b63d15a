// The writer that replaces a file only when all of it was written.
#include "platform/ReplacingFileWriter.h"
#include "support/DummyPhone.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

} // namespace

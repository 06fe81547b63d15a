// The writer's data reach the disk before its rename: this program defines fsync, fdatasync and
// the rename calls itself, so the writer's calls come here, are recorded and are then made as
// system calls. A program of its own, so that no other test meets these definitions.
#include "platform/ReplacingFileWriter.h"
#include "support/DummyPhone.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// What happened to the files of one folder, in order; names relative to the folder.
struct CallLog {
    std::string folder;
    std::vector<std::string> events;

    // The name of the file under the folder; empty for any other file.
    std::string Name(const std::string& path) const {
        const std::string prefix = folder + "/";
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string{};
    }
    std::string NameOf(int fd) const {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        return length > 0 ? Name(std::string(target, static_cast<std::size_t>(length)))
                          : std::string{};
    }
    void Add(const std::string& what, const std::string& name) {
        if (!name.empty())
            events.push_back(what + " " + name);
    }
};
CallLog* g_log = nullptr;

void Synced(int fd) {
    if (g_log)
        g_log->Add("sync", g_log->NameOf(fd));
}

void Renamed(const char* from, const char* to) {
    if (g_log && from && to)
        g_log->Add("rename", g_log->Name(from) + " -> " + g_log->Name(to));
}

// Writes as the system does, and records which file each write went to.
class RecordingOutput : public IFileOutput {
public:
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        if (g_log)
            g_log->Add("write", g_log->NameOf(fd));
        return SystemFileOutput().Write(fd, data, size);
    }
};

} // namespace

extern "C" {
int fsync(int fd) {
    Synced(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
int fdatasync(int fd) {
    Synced(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
int rename(const char* from, const char* to) noexcept {
    Renamed(from, to);
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0u));
}
int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    Renamed(from, to);
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, 0u));
}
int renameat2(int fromDir, const char* from, int toDir, const char* to,
              unsigned int flags) noexcept {
    Renamed(from, to);
    return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
}

namespace {

struct WriterCalls : ::testing::TestWithParam<bool> {};

// The temporary file's random part as XXXXXX.
std::string Pattern(std::string event) {
    const std::string temp = ".out.csv.";
    for (std::size_t at = event.find(temp); at != std::string::npos; at = event.find(temp, at + 1))
        event.replace(at + temp.size(), 6, "XXXXXX");
    return event;
}

TEST_P(WriterCalls, TheTemporaryFileIsSyncedAfterItsLastWriteAndBeforeTheRename) {
    const bool replacing = GetParam();
    TempDir dir;
    const std::string path = dir.File("out.csv");
    if (replacing)
        WriteFileBytes(path, "old content\r\n");
    CallLog log{dir.Path(), {}};
    g_log = &log;
    RecordingOutput output;
    ReplacingFileWriter writer(path, output);
    const bool written = writer.Open() && writer.Write("Name;Number\r\n") &&
                         writer.Write("Ann;555\r\n") && writer.Commit();
    g_log = nullptr;
    ASSERT_TRUE(written) << writer.Error();
    EXPECT_EQ(ReadFileBytes(path), "Name;Number\r\nAnn;555\r\n");

    std::vector<std::string> seen;
    for (const std::string& event : log.events)
        seen.push_back(Pattern(event));
    EXPECT_EQ(seen, (std::vector<std::string>{"write .out.csv.XXXXXX", "write .out.csv.XXXXXX",
                                              "sync .out.csv.XXXXXX",
                                              "rename .out.csv.XXXXXX -> out.csv"}));
    // The file synced is the one renamed.
    ASSERT_EQ(log.events.size(), 4u);
    const std::string synced = log.events[2].substr(std::string("sync ").size());
    EXPECT_EQ(log.events[3], "rename " + synced + " -> out.csv");
}

INSTANTIATE_TEST_SUITE_P(NewAndExistingFile, WriterCalls, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Existing" : "New"; });

} // namespace

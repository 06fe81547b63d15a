// Save to file... where the file cannot be written: a missing or read-only folder, a full disk, a
// folder in the file's place. The old file stays as it was after every failure.
#include "FaultHarness.h"
#include "export/CsvExport.h"
#include "support/FullDisk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

using ::testing::IsEmpty;

constexpr const char* kOldFile = "1,old entry,5550000\r\n";
constexpr const char* kNewFile = "1,Ann,5550101\r\n3,\"Doe, John\",5550103\r\n";

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct CsvTarget {
    const char* name;
    const char* file; // inside the folder; link.csv is a symbolic link to old.csv
    bool readOnlyFolder;
    bool writableOldFile; // old.csv may be written by everybody
    int error;            // 0: the save succeeds and old.csv holds the new list
};

std::ostream& operator<<(std::ostream& out, const CsvTarget& target) {
    return out << target.name;
}

const CsvTarget kCsvTargets[] = {
    {"OverAnExistingFile", "old.csv", false, false, 0},
    {"ThroughASymbolicLink", "link.csv", false, false, 0},
    {"MissingFolder", "gone/old.csv", false, false, ENOENT},
    {"ReadOnlyFolder", "old.csv", true, false, EACCES},
    // No temporary file can be made beside it, so the file is written in place.
    {"WritableFileInAReadOnlyFolder", "old.csv", true, true, 0},
    {"FolderInTheFilesPlace", "folder.csv", false, false, EISDIR},
};

struct CsvFaults : ::testing::TestWithParam<CsvTarget> {
    DummyPhoneFolder phone{"dummy-cli"};
    TempDir config;
    TempDir work;
    TempDir target;
};

TEST_P(CsvFaults, SaveSaysWhyAndKeepsTheOldFile) {
    const CsvTarget& c = GetParam();
    if (c.readOnlyFolder) {
        std::string reason;
        if (!CanRunAsNobody(reason))
            GTEST_SKIP() << reason;
        for (const std::string& folder : {phone.Path(), config.Path(), work.Path()})
            OpenToEverybody(folder);
    }
    WriteFileBytes(target.File("old.csv"), kOldFile);
    chmod(target.File("old.csv").c_str(), c.writableOldFile ? 0666 : 0644);
    std::filesystem::create_symlink("old.csv", target.File("link.csv"));
    std::filesystem::create_directory(target.File("folder.csv"));
    WriteFileBytes(target.File("folder.csv/inside"), kOldFile);
    chmod(target.Path().c_str(), c.readOnlyFolder ? 0555 : 0755);
    const std::vector<std::string> before = Entries(target.Path());

    const std::string path = target.File(c.file);
    const CliResult result = RunBinary({"--port", phone.Path(), "--connection", "none",
                                        "--separator", ",", "save", "Phone Memory", path},
                                       config, work, {.asNobody = c.readOnlyFolder});
    chmod(target.Path().c_str(), 0700);

    EXPECT_THAT(result.out, IsEmpty());
    if (c.error == 0) {
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_THAT(result.err, IsEmpty());
        EXPECT_EQ(ReadFileBytes(target.File("old.csv")), kNewFile);
        EXPECT_TRUE(std::filesystem::is_symlink(target.File("link.csv")))
            << "a link keeps pointing at the file it names";
    } else {
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "Cannot save " + path + ": " + std::strerror(c.error) + "\n\n");
        EXPECT_EQ(ReadFileBytes(target.File("old.csv")), kOldFile);
        EXPECT_EQ(ReadFileBytes(target.File("folder.csv/inside")), kOldFile);
    }
    EXPECT_EQ(Entries(target.Path()), before) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Targets, CsvFaults, ::testing::ValuesIn(kCsvTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFullDisk, SaveSaysTheDiskIsFullAndKeepsTheOldFileWhereverTheWriteStops) {
    DummyPhoneFolder phone{"dummy-cli"};
    WindowCore window(phone.Path(), "none");
    window.options.listSeparator = ',';
    window.Get("Phone Memory");
    ASSERT_EQ(window.status.LastMessage(), "Ready");
    ASSERT_EQ(CsvLinesFor(window.view.Data(), "Phone Memory", ',').size(), 2u);

    TempDir target;
    const std::string path = target.File("phone.csv");
    const std::size_t size = std::strlen(kNewFile);
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
        SCOPED_TRACE(room);
        WriteFileBytes(path, kOldFile);
        window.prompts.boxes.clear();
        window.prompts.fileNames.push_back(path);
        FullDisk disk(room);
        SaveToFile(window.view.Context(), window.view.Data(), "Phone Memory", disk);
        EXPECT_EQ(window.prompts.Texts(),
                  std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(ENOSPC)});
        EXPECT_EQ(ReadFileBytes(path), kOldFile);
        EXPECT_EQ(Entries(target.Path()), std::vector<std::string>{"phone.csv"});
    }
    // With room enough, the same save replaces the old file.
    window.prompts.boxes.clear();
    window.prompts.fileNames.push_back(path);
    FullDisk roomy(size);
    SaveToFile(window.view.Context(), window.view.Data(), "Phone Memory", roomy);
    EXPECT_THAT(window.prompts.boxes, IsEmpty());
    EXPECT_EQ(ReadFileBytes(path), kNewFile);
}

} // namespace
} // namespace fault_test

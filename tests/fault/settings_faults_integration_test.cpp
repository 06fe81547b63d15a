// Settings files the program did not write, or not whole: what telvane-cli shows, and that a
// file it cannot read is never overwritten.
#include "FaultHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kDefaults = "port\tcom1:\nconnection\tfbus\nseparator\t,\n";
constexpr const char* kSaved = "port\t/dev/ttyUSB0\nconnection\tdlr3\nseparator\t,\n";

// The file as the program writes it for kSaved.
std::string SavedFile() {
    TempDir config;
    TempDir work;
    RunBinary({"--port", "/dev/ttyUSB0", "--connection", "dlr3", "options", "--save"}, config,
              work);
    return ReadFileBytes(config.File("telvane/settings.ini"));
}

struct SettingsFile {
    const char* name;
    std::string content;
    bool ours; // readable as a settings file: a save may replace it
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const SettingsFile& file) {
    return out << file.name;
}

std::vector<SettingsFile> Files() {
    const std::string saved = SavedFile();
    const std::size_t block = saved.find("Options=hex:");
    return {
        {"Empty", "", true, kDefaults},
        {"CutInTheOptionsValue", saved.substr(0, block + 12 + 41), false, kDefaults},
        {"CutAfterAKey", saved.substr(0, block), true, kDefaults},
        {"OptionsBlockTooLong", saved.substr(0, block + 112) + "00\n", true, kDefaults},
        {"HugeForeignFile", std::string(1 << 20, 'x') + "\n", false, kDefaults},
        {"NotOurs", "Name: Something else\n", false, kDefaults},
        {"AnotherProgramsKeys", "[Desktop Entry]\nName=Something else\n", true, kDefaults},
        {"Whole", saved, true, kSaved},
    };
}

struct SettingsFaults : ::testing::TestWithParam<SettingsFile> {
    TempDir config;
    TempDir work;
    std::string path = config.File("telvane/settings.ini");

    void SetUp() override {
        std::filesystem::create_directories(config.File("telvane"));
        WriteFileBytes(path, GetParam().content);
    }
};

TEST_P(SettingsFaults, OptionsFallBackToDefaultsAndAForeignFileIsKept) {
    const SettingsFile& file = GetParam();
    const CliResult shown = RunBinary({"options"}, config, work);
    EXPECT_EQ(shown.out, file.shown);
    if (file.ours) {
        EXPECT_THAT(shown.err, IsEmpty());
    } else {
        EXPECT_THAT(shown.err, StartsWith("Error during RegCreateKeyEx\n" + path + ":"));
        EXPECT_THAT(shown.err, EndsWith("\n\n"));
    }
    EXPECT_EQ(ReadFileBytes(path), file.content) << "reading never changes the file";

    const CliResult saved = RunBinary(
        {"--port", "/dev/ttyUSB0", "--connection", "dlr3", "options", "--save"}, config, work);
    if (file.ours) {
        EXPECT_EQ(saved.code, 0);
        EXPECT_THAT(saved.err, IsEmpty());
        EXPECT_EQ(RunBinary({"options"}, config, work).out, kSaved);
        if (file.content.find("Options=") == std::string::npos) {
            EXPECT_THAT(ReadFileBytes(path), StartsWith(file.content)) << "its lines are kept";
        }
    } else {
        EXPECT_EQ(saved.code, 1);
        EXPECT_THAT(saved.err, HasSubstr("The program options could not be saved"));
        EXPECT_THAT(saved.err, HasSubstr(path));
        EXPECT_EQ(ReadFileBytes(path), file.content) << "a file not ours is never overwritten";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFaults, ::testing::ValuesIn(Files()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

// The settings file as telvane-cli writes it, the README's separator example, and many saves
// at once.
#include "support/DummyPhone.h"
#include "support/run_binary.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using ::testing::IsEmpty;
using ::testing::MatchesRegex;

namespace {
struct SettingsFileFixture : ::testing::Test {
    TempDir config;
    TempDir work;
    std::string path = config.File("telvane/settings.ini");

    CliResult Cli(const std::vector<std::string>& args) { return RunBinary(args, config, work); }
};

// The ini example of the README, without the list item's indentation.
std::string ReadmeExample() {
    const std::string readme = ReadFileBytes(TELVANE_TEST_DATA "/../../README.md");
    const std::string open = "  ```ini\n";
    const auto begin = readme.find(open);
    const auto end = readme.find("  ```\n", begin + open.size());
    if (begin == std::string::npos || end == std::string::npos)
        return {};
    std::string example;
    std::size_t at = begin + open.size();
    while (at < end) {
        const auto lf = readme.find('\n', at);
        example += readme.substr(at + 2, lf - at - 2) + "\n";
        at = lf + 1;
    }
    return example;
}

// The hex of 16 or 32 bytes of text, zero-filled.
const std::string kPortUsb0 = "2f6465762f74747955534230" + std::string(8, '0');
const std::string kConnectionDlr3 = "646c7233" + std::string(56, '0');
} // namespace

TEST_F(SettingsFileFixture, TheReadmesExampleSetsTheSeparatorUntilOptionsAreSaved) {
    const std::string example = ReadmeExample();
    ASSERT_EQ(example, "[Control Panel\\International]\nsList = ;\n");
    std::filesystem::create_directories(config.File("telvane"));
    WriteFileBytes(path, example);
    EXPECT_EQ(Cli({"options"}).out, "port\tcom1:\nconnection\tfbus\nseparator\t;\n")
        << "sList over the locale";

    const CliResult saved =
        Cli({"--port=/dev/ttyUSB0", "--connection=dlr3", "--separator=,", "options", "--save"});
    EXPECT_EQ(saved.code, 0);
    EXPECT_THAT(saved.err, IsEmpty());
    EXPECT_EQ(ReadFileBytes(path), "[Control Panel\\International]\n"
                                   "sList = ;\n"
                                   "\n"
                                   "[Software\\Ombrel Software\\Telvane]\n"
                                   "Options=hex:2c00" +
                                       kPortUsb0 + kConnectionDlr3 + "\n");
    EXPECT_EQ(Cli({"options"}).out, "port\t/dev/ttyUSB0\nconnection\tdlr3\nseparator\t,\n")
        << "the saved block over sList";
}

TEST_F(SettingsFileFixture, AFirstSaveWritesTheKeysAndTheOptionsLine) {
    ASSERT_EQ(Cli({"-s", ";", "options", "--save"}).code, 0);
    EXPECT_EQ(ReadFileBytes(path), "# Telvane settings\n"
                                   "\n"
                                   "[Control Panel\\International]\n"
                                   "\n"
                                   "[Software\\Ombrel Software\\Telvane]\n"
                                   "Options=hex:3b00636f6d313a" +
                                       std::string(22, '0') + "66627573" + std::string(56, '0') +
                                       "\n");
}

TEST_F(SettingsFileFixture, FortySavesAtOnceAllSucceed) {
    constexpr int kRuns = 40;
    std::vector<std::unique_ptr<TempDir>> outputs;
    std::vector<ChildRun> runs;
    for (int i = 0; i < kRuns; ++i) {
        outputs.push_back(std::make_unique<TempDir>());
        runs.push_back(StartProgram(
            CliCommandLine({"--port", "/dev/ttyUSB" + std::to_string(i), "options", "--save"}),
            outputs.back()->Path(), {{"XDG_CONFIG_HOME", config.Path()}, {"LC_ALL", "C"}}));
    }
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(i);
        const CliResult result = FinishProgram(runs[static_cast<std::size_t>(i)]);
        EXPECT_EQ(result.code, 0);
        EXPECT_THAT(result.err, IsEmpty());
    }
    EXPECT_THAT(Cli({"options"}).out,
                MatchesRegex("port\t/dev/ttyUSB[0-9]+\nconnection\tfbus\nseparator\t,\n"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(config.File("telvane")))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"settings.ini"}) << "no temporary file is left";
}

// Ringtone files that are not ringtone texts: binary, empty, 1 MB, without a colon. Each is shown
// and saved, or refused, through telvane-cli; none is lost or crashes the program.
#include "FaultHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

using ::testing::IsEmpty;
using ::testing::StartsWith;

struct RingtoneFile {
    const char* name;
    std::string content;
    std::string shown; // stdout of "ringtone show"
    bool saved;        // "ringtone save" writes a MIDI file
};

std::ostream& operator<<(std::ostream& out, const RingtoneFile& file) {
    return out << file.name;
}

std::string Megabyte() {
    std::string text = "Big:d=4,o=5,b=100:";
    while (text.size() < (1u << 20))
        text += "c,";
    return text;
}

std::vector<RingtoneFile> Files() {
    using namespace std::string_literals;
    const std::string big = Megabyte();
    return {
        // NUL bytes show as blanks; the other bytes as they are.
        {"Binary", "ab\0\1\2\xff:d=4:c\0"s, "Ringtone Name\nab \1\2\xff\nab \1\2\xff:d=4:c "s,
         true},
        {"Empty", "", "", false},
        // The pane shows the first 5000 bytes; the name is parsed from the text as usual.
        {"OneMegabyte", big, "Ringtone Name\nBig\n" + big.substr(0, 5000), true},
        {"NoColon", "just some words", "Ringtone Name\njust some words\njust some words", true},
    };
}

struct RingtoneFaults : ::testing::TestWithParam<RingtoneFile> {
    TempDir config;
    TempDir work;
};

TEST_P(RingtoneFaults, IsShownAndSavedOrRefusedWithANote) {
    const RingtoneFile& file = GetParam();
    const std::string path = work.File("tone.rtx");
    WriteFileBytes(path, file.content);

    const CliResult shown = RunBinary({"ringtone", "show", path}, config, work);
    EXPECT_EQ(shown.code, 0);
    // Every output ends with a line end.
    const std::string shownText = file.shown;
    EXPECT_EQ(shown.out,
              shownText.empty() || shownText.back() == '\n' ? shownText : shownText + "\n");

    const std::string midi = work.File("tone.mid");
    const CliResult saved = RunBinary({"ringtone", "save", path, midi}, config, work);
    EXPECT_EQ(saved.code, 0);
    if (file.saved) {
        EXPECT_THAT(saved.err, IsEmpty());
        EXPECT_THAT(ReadFileBytes(midi), StartsWith("MThd"));
    } else {
        EXPECT_EQ(saved.err, "telvane-cli: " + path + " holds no ringtone text\n");
        EXPECT_FALSE(std::filesystem::exists(midi));
    }
    EXPECT_EQ(ReadFileBytes(path), file.content) << "the ringtone file is only read";
}

INSTANTIATE_TEST_SUITE_P(Files, RingtoneFaults, ::testing::ValuesIn(Files()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

// Ringtone files that are not ringtone texts: binary, empty, 1 MB, without a colon, not a
// regular file. Each is shown and saved, or refused, through telvane-cli; none is lost or
// crashes the program. Saves onto a full disk, and locations the phone does not have.
#include "FaultHarness.h"
#include "export/CsvExport.h"
#include "support/FullDisk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A FIFO would block the program for ever: none of these is opened.
TEST(RingtoneNotAFile, EndsAtOnceWithTheReason) {
    TempDir config;
    TempDir work;
    const std::string fifo = work.File("tone.rtx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should the program open the FIFO after all, this lets it go after a while.
    std::promise<void> done;
    auto unblock = std::async(std::launch::async, [&, finished = done.get_future()] {
        if (finished.wait_for(std::chrono::seconds(20)) == std::future_status::timeout)
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    });
    const std::pair<std::string, std::string> rows[] = {
        {fifo, "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {work.Path(), std::strerror(EISDIR)},
    };
    for (const auto& [path, reason] : rows) {
        SCOPED_TRACE(path);
        for (const char* command : {"show", "save"}) {
            std::vector<std::string> args{"ringtone", command, path};
            if (std::string(command) == "save")
                args.push_back(work.File("out.mid"));
            const CliResult result = RunBinary(args, config, work);
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.err, "Cannot open " + path + ": " + reason + "\n\n");
            EXPECT_FALSE(std::filesystem::exists(work.File("out.mid")));
        }
    }
    done.set_value();
}

// Nothing is sent: the location byte would have written another tune (300 became 44).
TEST(RingtoneLocation, OutsideOneTo255IsRefusedBeforeConnecting) {
    TempDir config;
    TempDir work;
    WriteFileBytes(work.File("tone.rtx"), "Tune:d=4:c");
    for (const char* location : {"256", "300", "99999999999"}) {
        SCOPED_TRACE(location);
        const CliResult result = RunBinary({"--port", "/dev/tvnoport", "--connection", "fbus",
                                            "ringtone", "send", work.File("tone.rtx"), location},
                                           config, work);
        EXPECT_EQ(result.code, 1);
        const std::string shown = location == std::string("99999999999") ? "2147483647" : location;
        EXPECT_EQ(result.err,
                  "Ringtone location " + shown + " is not between 1 and 255; nothing was sent.\n\n")
            << "no connection is tried";
    }
}

// libgammu alone reported success with an empty or cut file; each format now replaces the old
// file only when all of it was written.
TEST(RingtoneFullDisk, SaveSaysTheDiskIsFullAndKeepsTheOldFileWhereverTheWriteStops) {
    WindowCore window("/dev/tvnoport", "fbus");
    window.pane.text = "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g";
    TempDir target;
    for (const char* name : {"tone.rtx", "tone.mid", "tone.ott", "tone.imy", "tone.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = target.File(name);
        window.prompts.fileNames.push_back(path);
        SaveToFile(window.view.Context(), window.view.Data(), "Ringtones");
        ASSERT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
        const std::size_t size = ReadFileBytes(path).size();
        const std::string old = "the old file";
        for (const std::size_t room : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
            SCOPED_TRACE(room);
            WriteFileBytes(path, old);
            window.prompts.boxes.clear();
            window.prompts.fileNames.push_back(path);
            FullDisk disk(room);
            SaveToFile(window.view.Context(), window.view.Data(), "Ringtones", disk);
            EXPECT_EQ(
                window.prompts.Texts(),
                std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(ENOSPC)});
            EXPECT_EQ(ReadFileBytes(path), old);
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.Path()), {}), 1)
                << "no temporary file is left";
        }
        window.prompts.boxes.clear();
        window.prompts.fileNames.push_back(path);
        FullDisk roomy(size);
        SaveToFile(window.view.Context(), window.view.Data(), "Ringtones", roomy);
        EXPECT_TRUE(window.prompts.boxes.empty());
        EXPECT_EQ(ReadFileBytes(path).size(), size);
        std::filesystem::remove(path);
    }
}

} // namespace
} // namespace fault_test

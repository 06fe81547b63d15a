// Saving parsed ringtones through the real libgammu: each format whole, whatever the text.
#include "features/ringtones.h"
#include "phone/LastPhoneResult.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct SaveFixture : ::testing::Test, FeatureHarness<GammuBinding> {
    TempDir dir;
    const std::string tune = ReadFileBytes(std::string(TELVANE_TEST_DATA) + "/ringtones/tune.rtx");
    const std::string styles =
        ReadFileBytes(std::string(TELVANE_TEST_DATA) + "/ringtones/styles.rtx");

    std::string SaveAs(const std::string& name, const std::string& text) {
        SaveRingtoneFile(ctx, dir.File(name), text);
        EXPECT_TRUE(prompts.boxes.empty()) << prompts.boxes.front().text;
        EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
        return ReadFileBytes(dir.File(name));
    }
};

void ExpectSameNotes(const GSM_Ringtone& a, const GSM_Ringtone& b) {
    ASSERT_EQ(a.NoteTone.NrCommands, b.NoteTone.NrCommands);
    for (int i = 0; i < a.NoteTone.NrCommands; ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        const GSM_RingNote& x = a.NoteTone.Commands[i].Note;
        const GSM_RingNote& y = b.NoteTone.Commands[i].Note;
        EXPECT_EQ(x.Note, y.Note);
        EXPECT_EQ(x.Duration, y.Duration);
        EXPECT_EQ(x.DurationSpec, y.DurationSpec);
        EXPECT_EQ(x.Style, y.Style);
        EXPECT_EQ(x.Tempo, y.Tempo);
        if (x.Note != Note_Pause) {
            EXPECT_EQ(x.Scale, y.Scale);
        }
    }
}

TEST_F(SaveFixture, EachFormatBeginsAsItMust) {
    const struct {
        const char* name;
        std::string start;
    } rows[] = {
        {"tone.mid", "MThd"},
        {"tone.imy", "BEGIN:IMELODY"},
        {"tone.ime", "BEGIN:IMELODY"},
        {"tone.wav", "RIFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bytes = SaveAs(row.name, tune);
        EXPECT_EQ(bytes.substr(0, row.start.size()), row.start);
        if (row.start == "RIFF") {
            EXPECT_EQ(bytes.substr(8, 4), "WAVE");
            EXPECT_GT(bytes.size(), 44u) << "a header and samples";
        }
    }
}

// Nokia Smart Messaging: command length 2, ringing tone programming, sound.
TEST_F(SaveFixture, OttIsASmartMessagingRingtone) {
    const std::string bytes = SaveAs("tone.ott", tune);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x02);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x4A);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]) & 0xFE, 0x3A);
}

TEST_F(SaveFixture, RtttlReopensToTheSameNotes) {
    for (const std::string* text : {&tune, &styles}) {
        const std::string bytes = SaveAs("again.rtx", *text);
        EXPECT_EQ(LoadRingtoneText(dir.File("again.rtx")), bytes);
        auto original = NewNoteRingtone();
        auto reopened = NewNoteRingtone();
        ParseRingtoneText(*text, *original);
        ParseRingtoneText(bytes, *reopened);
        EXPECT_EQ(std::string(DecodeUnicodeString(reopened->Name)),
                  std::string(DecodeUnicodeString(original->Name)));
        ExpectSameNotes(*original, *reopened);
    }
}

// The library looks for the lower-case names: an upper-case .MID passes our check but is
// written as ringtone text.
TEST_F(SaveFixture, UpperCaseExtensionIsWrittenAsRingtoneText) {
    const std::string bytes = SaveAs("TONE.MID", tune);
    EXPECT_EQ(bytes.substr(0, 5), "Tune:");
}

TEST_F(SaveFixture, AMissingFolderSaysWhy) {
    const std::string path = dir.File("gone/tone.mid");
    SaveRingtoneFile(ctx, path, tune);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(ENOENT)});
}

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What each format must hold to be whole, and the tempo it was written with.
void ExpectWhole(const std::string& name, const std::string& bytes, int tempo) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    const std::string extension = name.substr(name.rfind('.'));
    if (extension == ".mid") {
        ASSERT_GE(bytes.size(), 30u);
        EXPECT_EQ(bytes.substr(0, 14), std::string("MThd\0\0\0\x06\0\0\0\x01\0\x20", 14));
        EXPECT_EQ(bytes.substr(14, 4), "MTrk");
        EXPECT_EQ(BigEndian(bytes, 18, 4), bytes.size() - 22) << "the track's length";
        EXPECT_TRUE(EndsWith(bytes, std::string("\0\xFF\x2F\0", 4))) << "the track's end";
        EXPECT_EQ(bytes.substr(22, 4), std::string("\0\xFF\x51\x03", 4));
        EXPECT_EQ(BigEndian(bytes, 26, 3), 60000000u / tempo) << "microseconds per quarter";
    } else if (extension == ".imy") {
        EXPECT_EQ(bytes.rfind("BEGIN:IMELODY\r\nVERSION:1.2\r\n", 0), 0u);
        EXPECT_NE(bytes.find("\r\nBEAT:" + std::to_string(tempo) + "\r\n"), std::string::npos);
        EXPECT_TRUE(EndsWith(bytes, "\r\nEND:IMELODY\r\n"));
    } else if (extension == ".wav") {
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(bytes.substr(36, 4), "data");
        EXPECT_EQ(LittleEndian32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(LittleEndian32(bytes, 40), bytes.size() - 44);
    } else if (extension == ".ott") {
        EXPECT_EQ(bytes.substr(0, 2), "\x02\x4A");
    } else {
        EXPECT_NE(bytes.find(",b=" + std::to_string(tempo) + ":"), std::string::npos) << bytes;
    }
}

// The MIDI writer divides by the tempo (a tempo of 0 stopped the program with SIGFPE); every
// format is written whole with the default tempo when the text gives none, and within 25 to 900
// beats per minute otherwise.
TEST_F(SaveFixture, EveryFormatIsWrittenWholeWhateverTheTempo) {
    const std::pair<std::string, int> texts[] = {
        {"Zero:d=4,o=5,b=0:c,d,e", 63},   {"Empty:b=:c,p,d", 63}, {"Bare:d=8,b,o=6:c,8e", 63},
        {"Negative:b=-100:c,d", 63},      {"Slow:b=1:c,d", 25},   {"Fast:b=2147483647:c,d", 900},
        {"Quick:d=4,o=5,b=240:c,d", 240},
    };
    for (const auto& [text, tempo] : texts) {
        SCOPED_TRACE(text);
        for (const char* name : {"t.rtx", "t.mid", "t.ott", "t.imy", "t.wav"})
            ExpectWhole(name, SaveAs(name, text), tempo);
    }
}

// Python's wave module reads the whole file: libgammu alone wrote chunk sizes of one byte.
TEST_F(SaveFixture, AWavFileReadsWholeWithAnotherReader) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed (scripts/install-deps.sh installs it)";
    SaveAs("tune.wav", tune);
    const std::string command =
        "python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); "
        "n = w.getnframes(); print(w.getnchannels(), w.getsampwidth(), w.getframerate(), n, "
        "len(w.readframes(n)))' " +
        dir.File("tune.wav");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[200] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_TRUE(read);
    // Mono, 16 bits, 44100 Hz; each 1/128 of a whole note lasts 630 samples: the tune's notes
    // last 32 + 16 + 16 + 16 + 16 of them.
    EXPECT_STREQ(line, "1 2 44100 60480 120960\n");
}

// Every sample read back by Python's wave module: a sine within the 16-bit range, never a jump of
// a wrapped sample (32575 to -32426), for the shipped tunes and the fuzz corpora's, long notes
// included.
TEST_F(SaveFixture, WavSamplesNeverWrapAround) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed (scripts/install-deps.sh installs it)";
    const std::filesystem::path source =
        std::filesystem::path(TELVANE_TEST_DATA).parent_path().parent_path();
    std::vector<std::string> saved;
    for (const auto& folder : {source / "tests/data/ringtones", source / "fuzz/corpus/ringtone",
                               source / "fuzz/corpus/ringtone_save"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            auto ringtone = NewNoteRingtone();
            const std::string text = RingtoneTextFromBytes(ReadFileBytes(entry.path().string()));
            if (ParseRingtoneText(text, *ringtone) != ERR_NONE)
                continue; // not a tune: nothing to save
            const std::string name =
                folder.filename().string() + "-" + entry.path().stem().string() + ".wav";
            SaveAs(name, text);
            saved.push_back(dir.File(name));
        }
    }
    ASSERT_GE(saved.size(), 15u);
    std::string command =
        "python3 -c 'import sys, wave, array\n"
        "for path in sys.argv[1:]:\n"
        "    w = wave.open(path)\n"
        "    s = array.array(\"h\", w.readframes(w.getnframes()))\n"
        "    step = max((abs(a - b) for a, b in zip(s, s[1:])), default=0)\n"
        "    peak = max((abs(x) for x in s), default=0)\n"
        "    print(\"ok\" if step < 20000 and peak < 32000 else path, step, peak)\n'";
    for (const std::string& path : saved)
        command += " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[400] = {};
    std::size_t read = 0;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        ++read;
        EXPECT_EQ(std::string(line).substr(0, 3), "ok ") << line;
    }
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(read, saved.size());
}

// The program writes the file the library's own save writes under the same name (a WAV with
// its sizes corrected), so the library's choice of format by name holds.
TEST_F(SaveFixture, TheFileIsTheOneTheLibraryWritesUnderTheSameName) {
    TempDir library;
    auto ringtone = NewNoteRingtone();
    ParseRingtoneText(styles, *ringtone);
    for (const char* name : {"t.rtx", "t.mid", "t.ott", "t.imy", "t.ime", "t.wav", "T.MID", "T.Mid",
                             "a.wav.mid", "a.ott.wav", "a.mid.imy"}) {
        SCOPED_TRACE(name);
        std::string byName = library.File(name);
        auto copy = std::make_unique<GSM_Ringtone>(*ringtone);
        ASSERT_EQ(GSM_SaveRingtoneFile(byName.data(), copy.get()), ERR_NONE);
        std::string expected = ReadFileBytes(byName);
        std::string ours = SaveAs(name, styles);
        if (expected.rfind("RIFF", 0) == 0) {
            // The samples are rendered here (the library's wrap around); header and length are
            // the library's.
            ASSERT_EQ(ours.size(), expected.size());
            ours.replace(4, 4, expected, 4, 4);
            ours.replace(40, 4, expected, 40, 4);
            EXPECT_EQ(ours.substr(0, 44), expected.substr(0, 44));
            continue;
        }
        EXPECT_EQ(ours, expected);
    }
}

TEST_F(SaveFixture, AnUnknownNameIsRefusedWithTheNotImplementedText) {
    SaveRingtoneFile(ctx, dir.File("tone.txt"), tune);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{std::string(GSM_ErrorString(ERR_NOTIMPLEMENTED)) + "\n"});
    EXPECT_EQ(ReadFileBytes(dir.File("tone.txt")), "");
}

} // namespace

// Saving parsed ringtones through the real libgammu: the files each format must begin with.
#include "features/ringtones.h"
#include "phone/LastPhoneResult.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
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

TEST_F(SaveFixture, AMissingFolderShowsTheLibrarysCannotOpenText) {
    SaveRingtoneFile(ctx, dir.File("gone/tone.mid"), tune);
    EXPECT_EQ(g_lastPhoneResult, ERR_CANTOPENFILE);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{std::string(GSM_ErrorString(ERR_CANTOPENFILE)) + "\n"});
}

TEST_F(SaveFixture, AnUnknownNameIsRefusedWithTheNotImplementedText) {
    SaveRingtoneFile(ctx, dir.File("tone.txt"), tune);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{std::string(GSM_ErrorString(ERR_NOTIMPLEMENTED)) + "\n"});
    EXPECT_EQ(ReadFileBytes(dir.File("tone.txt")), "");
}

} // namespace

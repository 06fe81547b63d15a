// Ringtone files in, the ringtone write to the phone and the ringtone save, against doubles.
#include "features/ringtones.h"
#include "phone/LastPhoneResult.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string NameOf(const GSM_Ringtone& ringtone) {
    std::string name;
    for (std::size_t i = 0; ringtone.Name[i] != 0 || ringtone.Name[i + 1] != 0; i += 2)
        name += static_cast<char>(ringtone.Name[i + 1]);
    return name;
}

// The scripted binding with the two ringtone library functions observed instead of run.
class RingtoneBinding : public ScriptedBinding {
public:
    GSM_Error convertResult = ERR_NONE;
    GSM_Error saveResult = ERR_NONE;
    std::vector<std::string> savedPaths;
    std::string savedName;
    int savedNotes = -1;

    GSM_Error RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                              GSM_RingtoneFormat format) override {
        calls.push_back("RingtoneConvert");
        EXPECT_EQ(format, RING_NOTETONE);
        EXPECT_EQ(src->Format, RING_NOTETONE);
        if (convertResult == ERR_NONE)
            std::memcpy(dest, src, sizeof(GSM_Ringtone));
        return convertResult;
    }
    GSM_Error SaveRingtoneFile(const std::string& fileName, GSM_Ringtone* ringtone) override {
        calls.push_back("SaveRingtoneFile");
        savedPaths.push_back(fileName);
        savedName = NameOf(*ringtone);
        savedNotes = ringtone->NoteTone.NrCommands;
        return saveResult;
    }
};

struct RingtoneFixture : ::testing::Test, FeatureHarness<RingtoneBinding> {
    TempDir dir;
};

constexpr const char* kTune = "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g";

TEST(RingtoneTextFromBytes, NulBytesAndCarriageReturn) {
    const struct {
        std::string bytes;
        std::string text;
    } rows[] = {
        {"Tune:d=4:c", "Tune:d=4:c"},
        {std::string("a\0b\0c", 5), "a b c"},
        {std::string("a\0b\r\nc\0d", 8), "a b\r\nc"},
        {std::string("\r\0x", 3), "\r"},
        {std::string("ab\0", 3), "ab "},
        {"lines\nwithout CR\n", "lines\nwithout CR\n"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RingtoneTextFromBytes(row.bytes), row.text);
}

TEST_F(RingtoneFixture, LoadReadsAtMost5000RawBytes) {
    WriteFileBytes(dir.File("long.rtx"), std::string(6000, 'a'));
    EXPECT_EQ(LoadRingtoneText(dir.File("long.rtx")), std::string(5000, 'a'));
    WriteFileBytes(dir.File("crlf.rtx"), "Tune:d=4:c\r\n");
    EXPECT_EQ(LoadRingtoneText(dir.File("crlf.rtx")), "Tune:d=4:c\r\n");
}

TEST_F(RingtoneFixture, UnreadableFilesGiveTheSystemsReason) {
    const RingtoneFileText missing = ReadRingtoneFile(dir.File("missing.rtx"));
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(missing.error, std::strerror(ENOENT));
    const RingtoneFileText folder = ReadRingtoneFile(dir.Path());
    EXPECT_FALSE(folder.read);
    EXPECT_EQ(folder.error, std::strerror(EISDIR));
    EXPECT_EQ(LoadRingtoneText(dir.File("missing.rtx")), "");
}

TEST_F(RingtoneFixture, OpenAppendsTheTextAndAsksForTheList) {
    WriteFileBytes(dir.File("tune.rtx"), std::string(kTune) + "\n");
    pane.text = "earlier\r\n";
    prompts.fileNames.push_back(dir.File("tune.rtx"));

    EXPECT_TRUE(OpenRingtoneFile(ctx, view, "Ringtones"));

    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const FileDialogRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Open File");
    EXPECT_EQ(request.filter, "RTTL Files (*.rtx) |*.rtx|All Files (*.*) |*.*||");
    EXPECT_EQ(request.initialName, "");
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_TRUE(request.hideReadOnly);
    EXPECT_EQ(view.m_strRingtone, std::string(kTune) + "\n");
    EXPECT_EQ(pane.text, "earlier\r\n" + std::string(kTune) + "\r\n");
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(phone.calls.empty());
}

TEST_F(RingtoneFixture, OpenDoesNothingElsewhereOrWhenCancelled) {
    view.m_strRingtone = "kept";
    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "ringtones"));
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "Ringtones")); // dialog cancelled
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(view.m_strRingtone, "kept");
    EXPECT_EQ(pane.text, "");
}

TEST_F(RingtoneFixture, OpenOfAnUnreadableFileReportsPathAndReason) {
    view.m_strRingtone = "earlier";
    pane.text = "pane";
    const std::string path = dir.File("missing.rtx");
    prompts.fileNames.push_back(path);

    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "Ringtones"));

    EXPECT_EQ(view.m_strRingtone, "");
    EXPECT_EQ(pane.text, "pane");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Cannot open " + path + ": " + std::strerror(ENOENT));
}

TEST_F(RingtoneFixture, OpenOfAnEmptyFileOrWithoutPaneShowsNothing) {
    WriteFileBytes(dir.File("empty.rtx"), "");
    WriteFileBytes(dir.File("tune.rtx"), kTune);
    prompts.fileNames = {dir.File("empty.rtx"), dir.File("tune.rtx")};
    view.m_strRingtone = "earlier";
    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "Ringtones"));
    EXPECT_EQ(view.m_strRingtone, "");

    ctx.textPane = nullptr;
    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "Ringtones"));
    EXPECT_EQ(view.m_strRingtone, kTune);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(RingtoneFixture, SendWritesTheParsedRingtoneToTheLocation) {
    int lengthPassed = -1;
    phone.setRingtone = [&](GSM_Ringtone* ringtone, int* length) {
        lengthPassed = *length;
        EXPECT_EQ(ringtone->Location, 4);
        EXPECT_EQ(ringtone->Format, RING_NOTETONE);
        EXPECT_EQ(NameOf(*ringtone), "Tune");
        EXPECT_EQ(ringtone->NoteTone.NrCommands, 5);
        EXPECT_EQ(ringtone->NoteTone.Commands[3].Note.Note, Note_Ais);
        return ERR_NONE;
    };

    SendRingtone(ctx, kTune, 4);

    EXPECT_EQ(phone.calls, (std::vector<std::string>{"Configure", "InitConnection", "SetRingtone",
                                                     "TerminateConnection"}));
    EXPECT_EQ(lengthPassed, 0);
    EXPECT_EQ(status.messages, (std::vector<std::string>{"Connecting...", "Ready"}));
    for (const auto& progress : status.progress)
        EXPECT_EQ(progress.position, -1) << "the indicator is never shown";
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
}

TEST_F(RingtoneFixture, SendToLocationZeroDoesNothing) {
    SendRingtone(ctx, kTune, 0);
    EXPECT_TRUE(phone.calls.empty());
    EXPECT_TRUE(status.events.empty());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(RingtoneFixture, SendFailures) {
    const struct {
        const char* label;
        GSM_Error connect;
        GSM_Error write;
        std::vector<std::string> calls;
        GSM_Error reported;
        std::string lastMessage;
        GSM_Error lastResult; // after a failed connect, that of the disconnect
    } rows[] = {
        {"connection failed",
         ERR_DEVICEOPENERROR,
         ERR_NONE,
         {"Configure", "InitConnection", "TerminateConnection"},
         ERR_DEVICEOPENERROR,
         "Connection failed",
         ERR_NONE},
        {"ringtone refused",
         ERR_NONE,
         ERR_NOTSUPPORTED,
         {"Configure", "InitConnection", "SetRingtone", "TerminateConnection"},
         ERR_NOTSUPPORTED,
         "Query failed",
         ERR_NOTSUPPORTED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        RingtoneBinding phone;
        ScriptedPrompts boxes;
        PhoneConnection connection{phone, options, boxes};
        RecordingStatus bar;
        FeatureContext context{connection, bar, boxes, options, &pane};
        phone.initResult = row.connect;
        phone.setRingtone = [&](GSM_Ringtone*, int*) { return row.write; };

        SendRingtone(context, kTune, 4);

        EXPECT_EQ(phone.calls, row.calls);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, phone.ErrorString(row.reported) + "\n");
        EXPECT_EQ(bar.LastMessage(), row.lastMessage);
        EXPECT_EQ(bar.progress.back().position, -1);
        EXPECT_EQ(g_lastPhoneResult, row.lastResult);
    }
}

TEST_F(RingtoneFixture, SaveAcceptsTheKnownExtensionsInAnyCase) {
    for (const char* name : {"a.rtx", "a.RTX", "a.mid", "a.MID", "a.Ott", "a.imy", "a.IME", "a.wav",
                             "/x/y.z/tone.Wav"}) {
        SCOPED_TRACE(name);
        phone.calls.clear();
        phone.savedPaths.clear();
        SaveRingtoneFile(ctx, name, kTune);
        EXPECT_EQ(phone.calls, (std::vector<std::string>{"RingtoneConvert", "SaveRingtoneFile"}));
        EXPECT_EQ(phone.savedPaths, std::vector<std::string>{name});
        EXPECT_EQ(phone.savedName, "Tune");
        EXPECT_EQ(phone.savedNotes, 5);
    }
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(status.events.empty());
}

TEST_F(RingtoneFixture, SaveUnderAnUnknownNameIsRefused) {
    for (const char* name : {"tone.txt", "tone", "", "mid", ".mid.txt", "tone.midi"}) {
        SCOPED_TRACE(name);
        prompts.boxes.clear();
        SaveRingtoneFile(ctx, name, kTune);
        EXPECT_TRUE(phone.calls.empty());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, phone.ErrorString(ERR_NOTIMPLEMENTED) + "\n");
        EXPECT_EQ(g_lastPhoneResult, ERR_NOTIMPLEMENTED);
    }
}

TEST_F(RingtoneFixture, SaveReportsConversionAndFileErrors) {
    phone.convertResult = ERR_NOTIMPLEMENTED;
    SaveRingtoneFile(ctx, "a.mid", kTune);
    EXPECT_EQ(phone.calls, std::vector<std::string>{"RingtoneConvert"});
    phone.convertResult = ERR_NONE;
    phone.saveResult = ERR_CANTOPENFILE;
    SaveRingtoneFile(ctx, "a.mid", kTune);
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{phone.ErrorString(ERR_NOTIMPLEMENTED) + "\n",
                                        phone.ErrorString(ERR_CANTOPENFILE) + "\n"}));
    EXPECT_EQ(g_lastPhoneResult, ERR_CANTOPENFILE);
    EXPECT_TRUE(status.events.empty());
}

} // namespace

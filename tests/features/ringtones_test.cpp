// Ringtone files in, the ringtone write to the phone and the ringtone save, against doubles.
#include "features/ringtones.h"
#include "phone/LastPhoneResult.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/FullDisk.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
    GSM_Error renderResult = ERR_NONE;
    std::string rendered = "the file the library made";
    std::vector<std::string> savedPaths;
    std::string savedName;
    int savedNotes = -1;
    std::vector<int> savedTempos;

    GSM_Error RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                              GSM_RingtoneFormat format) override {
        calls.push_back("RingtoneConvert");
        EXPECT_EQ(format, RING_NOTETONE);
        EXPECT_EQ(src->Format, RING_NOTETONE);
        if (convertResult == ERR_NONE)
            std::memcpy(dest, src, sizeof(GSM_Ringtone));
        return convertResult;
    }
    GSM_Error RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                std::string& bytes) override {
        calls.push_back("RingtoneFileBytes");
        savedPaths.push_back(fileName);
        savedName = NameOf(*ringtone);
        savedNotes = ringtone->NoteTone.NrCommands;
        savedTempos.clear();
        for (int i = 0; i < ringtone->NoteTone.NrCommands; ++i)
            savedTempos.push_back(ringtone->NoteTone.Commands[i].Note.Tempo);
        bytes = renderResult == ERR_NONE ? rendered : "";
        return renderResult;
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

TEST_F(RingtoneFixture, OpenDeletesThePanesSelectionThenAppendsTheTextAndAsksForTheList) {
    WriteFileBytes(dir.File("tune.rtx"), std::string(kTune) + "\n");
    pane.text = "earlier selected\r\n";
    pane.selectionStart = 7;
    pane.selectionLength = 9; // " selected"
    prompts.fileNames.push_back(dir.File("tune.rtx"));

    EXPECT_TRUE(OpenRingtoneFile(ctx, view, "Ringtones"));

    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const FileDialogRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Open File");
    EXPECT_EQ(request.filter,
              "RTTL Files (*.rtx *.rtttl *.txt) |*.rtx;*.rtttl;*.txt|All Files (*) |*||");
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

TEST_F(RingtoneFixture, SaveAcceptsTheKnownExtensionsInAnyCaseAndWritesWhatTheLibraryMade) {
    std::filesystem::create_directory(dir.File("y.z"));
    for (const char* name :
         {"a.rtx", "a.RTX", "a.mid", "a.MID", "a.Ott", "a.imy", "a.IME", "a.wav", "y.z/tone.Wav"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        phone.calls.clear();
        phone.savedPaths.clear();
        SaveRingtoneFile(ctx, path, kTune);
        EXPECT_EQ(phone.calls, (std::vector<std::string>{"RingtoneConvert", "RingtoneFileBytes"}));
        EXPECT_EQ(phone.savedPaths, std::vector<std::string>{path});
        EXPECT_EQ(phone.savedName, "Tune");
        EXPECT_EQ(phone.savedNotes, 5);
        EXPECT_EQ(ReadFileBytes(path), phone.rendered);
    }
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(status.events.empty());
}

TEST_F(RingtoneFixture, SaveUnderAnUnknownNameIsRefused) {
    for (const char* name : {"tone.txt", "tone", "", "mid", ".mid.txt", "tone.midi"}) {
        SCOPED_TRACE(name);
        prompts.boxes.clear();
        SaveRingtoneFile(ctx, dir.File(name), kTune);
        EXPECT_TRUE(phone.calls.empty());
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, phone.ErrorString(ERR_NOTIMPLEMENTED) + "\n");
        EXPECT_EQ(g_lastPhoneResult, ERR_NOTIMPLEMENTED);
    }
}

TEST_F(RingtoneFixture, SaveReportsLibraryAndFileErrorsAndKeepsTheOldFile) {
    const std::string path = dir.File("a.mid");
    WriteFileBytes(path, "old tune");
    phone.convertResult = ERR_NOTIMPLEMENTED;
    SaveRingtoneFile(ctx, path, kTune);
    EXPECT_EQ(phone.calls, std::vector<std::string>{"RingtoneConvert"});
    phone.convertResult = ERR_NONE;
    phone.renderResult = ERR_MOREMEMORY;
    SaveRingtoneFile(ctx, path, kTune);
    EXPECT_EQ(g_lastPhoneResult, ERR_MOREMEMORY);
    phone.renderResult = ERR_NONE;
    const std::string missing = dir.File("gone/a.mid");
    SaveRingtoneFile(ctx, missing, kTune);
    FullDisk full(3);
    SaveRingtoneFile(ctx, path, kTune, full);
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{phone.ErrorString(ERR_NOTIMPLEMENTED) + "\n",
                                        phone.ErrorString(ERR_MOREMEMORY) + "\n",
                                        "Cannot save " + missing + ": " + std::strerror(ENOENT),
                                        "Cannot save " + path + ": " + std::strerror(ENOSPC)}));
    EXPECT_EQ(ReadFileBytes(path), "old tune");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file is left";
    EXPECT_TRUE(status.events.empty());
}

TEST(PlayableTempo, NoneOrNegativeIsTheDefaultAndTheRestIsHeldInRange) {
    const std::pair<int, int> rows[] = {{0, 63},    {-1, 63},      {INT_MIN, 63}, {1, 25},
                                        {24, 25},   {25, 25},      {125, 125},    {900, 900},
                                        {901, 900}, {INT_MAX, 900}};
    for (const auto& [tempo, played] : rows)
        EXPECT_EQ(PlayableTempo(tempo), played) << tempo;
}

// The library's writers and its phone drivers divide by the tempo: each gets one it can use.
TEST_F(RingtoneFixture, SaveAndSendGiveTheLibraryAPlayableTempo) {
    const std::pair<const char*, int> rows[] = {
        {"T:b=0:c,d", 63},  {"T:b=:c,d", 63},  {"T:b:c,d", 63},       {"T:d=4,b,o=5:c,d", 63},
        {"T:b=-7:c,d", 63}, {"T:b=3:c,d", 25}, {"T:b=5000:c,d", 900}, {"T:b=125:c,d", 125},
    };
    for (const auto& [text, tempo] : rows) {
        SCOPED_TRACE(text);
        SaveRingtoneFile(ctx, dir.File("t.mid"), text);
        EXPECT_EQ(phone.savedTempos, (std::vector<int>{tempo, tempo}));

        std::vector<int> sent;
        phone.setRingtone = [&](GSM_Ringtone* ringtone, int*) {
            for (int i = 0; i < ringtone->NoteTone.NrCommands; ++i)
                sent.push_back(ringtone->NoteTone.Commands[i].Note.Tempo);
            return ERR_NONE;
        };
        SendRingtone(ctx, text, 3);
        EXPECT_EQ(sent, (std::vector<int>{tempo, tempo}));
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(RingtoneFixture, SendOutsideTheRingtoneLocationsIsRefused) {
    for (const int location : {-1, 256, 300, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(location);
        prompts.boxes.clear();
        SendRingtone(ctx, kTune, location);
        EXPECT_TRUE(phone.calls.empty()) << "nothing is sent";
        EXPECT_TRUE(status.events.empty());
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{"Ringtone location " + std::to_string(location) +
                                           " is not between 1 and 255; nothing was sent."});
    }
    prompts.boxes.clear();
    std::vector<int> locations;
    phone.setRingtone = [&](GSM_Ringtone* ringtone, int*) {
        locations.push_back(ringtone->Location);
        return ERR_NONE;
    };
    SendRingtone(ctx, kTune, 1);
    SendRingtone(ctx, kTune, 255);
    EXPECT_EQ(locations, (std::vector<int>{1, 255}));
    EXPECT_TRUE(prompts.boxes.empty());
}

// None of these is opened: a FIFO would block the program until something writes to it.
TEST_F(RingtoneFixture, WhatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = dir.File("tune.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.File("link.rtx");
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const struct {
        std::string path;
        std::string reason;
    } rows[] = {
        {fifo, "Not a regular file"},
        {link, "Not a regular file"},
        {"/dev/null", "Not a regular file"},
        {dir.Path(), std::strerror(EISDIR)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        auto reading = std::async(std::launch::async, [&] { return ReadRingtoneFile(row.path); });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked open go before failing.
            close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
            FAIL() << "the read blocked";
        }
        const RingtoneFileText read = reading.get();
        EXPECT_FALSE(read.read);
        EXPECT_EQ(read.error, row.reason);
    }
    view.m_strRingtone = "earlier";
    prompts.fileNames.push_back(fifo);
    EXPECT_FALSE(OpenRingtoneFile(ctx, view, "Ringtones"));
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Cannot open " + fifo + ": Not a regular file"});
    EXPECT_EQ(view.m_strRingtone, "");
}

} // namespace

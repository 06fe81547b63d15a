// BackUpPhone against a small scripted phone: one connection, the status, the files, the summary,
// a node refused or failed, a phone that stops answering, a stop request, a full disk.
#include "backup/BackupFolder.h"
#include "backup/BackupSummary.h"
#include "backup/PhoneBackup.h"
#include "phone/LogoFiles.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/FullDisk.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedBinding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Contact {
    std::string name, number;
};

// A Nokia 3310 holding a contact in the phone memory, two on the SIM, an own number, one dialled
// call, a calendar note, an SMS centre set, one message, its alarm, its clock and two profiles;
// it has no bookmarks and no WAP settings.
class SmallPhone : public ScriptedBinding {
public:
    std::map<GSM_MemoryType, std::map<int, Contact>> memories{
        {MEM_ME, {{1, {"Mum", "01632960481"}}}},
        {MEM_SM, {{1, {"Alice", "+447700900101"}}, {3, {"Bob", "+447700900202"}}}},
        {MEM_ON, {{1, {"Me", "+447700900999"}}}},
        {MEM_DC, {{1, {"", "+447700900777"}}}},
    };
    std::map<GSM_MemoryType, int> sizes{{MEM_ME, 10}, {MEM_SM, 10}, {MEM_ON, 2},
                                        {MEM_DC, 10}, {MEM_RC, 10}, {MEM_MC, 10}};
    // Set: answers the read of that memory's location instead of the phone.
    std::function<std::optional<GSM_Error>(GSM_MemoryType, int)> memoryFault;

    SmallPhone() {
        getManufacturer = [](char* v) { return Copy(v, "Nokia"); };
        getIMEI = [](char* v) { return Copy(v, "350612204175382"); };
        getMemoryStatus = [this](GSM_MemoryStatus* status) {
            if (status->MemoryType == MEM_ME)
                return ERR_NOTSUPPORTED; // read over its fixed run of locations
            const int used = static_cast<int>(memories[status->MemoryType].size());
            status->MemoryUsed = used;
            status->MemoryFree = sizes[status->MemoryType] - used;
            return ERR_NONE;
        };
        getMemory = [this](GSM_MemoryEntry* entry) {
            if (memoryFault)
                if (const auto fault = memoryFault(entry->MemoryType, entry->Location))
                    return *fault;
            if (entry->Location > sizes[entry->MemoryType])
                return ERR_INVALIDLOCATION;
            const auto& memory = memories[entry->MemoryType];
            const auto it = memory.find(entry->Location);
            if (it == memory.end())
                return ERR_EMPTY;
            if (!it->second.name.empty())
                AddTextEntry(entry, PBK_Text_Name, it->second.name);
            AddTextEntry(entry, PBK_Number_General, it->second.number);
            if (entry->MemoryType == MEM_DC) {
                GSM_SubMemoryEntry& date = entry->Entries[entry->EntriesNum++];
                std::memset(&date, 0, sizeof date);
                date.EntryType = PBK_Date;
                date.Date = Clock();
            }
            return ERR_NONE;
        };
        getSMSC = [](GSM_SMSC* smsc) {
            if (smsc->Location != 1)
                return ERR_INVALIDLOCATION;
            SetUnicode(smsc->Name, "Home");
            SetUnicode(smsc->Number, "+447958879879");
            smsc->Format = SMS_FORMAT_Text;
            smsc->Validity.Relative = SMS_VALID_1_Day;
            return ERR_NONE;
        };
        getSMSFolders = [](GSM_SMSFolders* folders) {
            folders->Number = 1;
            SetUnicode(folders->Folder[0].Name, "Inbox");
            return ERR_NONE;
        };
        getNextSMS = [](GSM_MultiSMSMessage* sms, bool start) {
            if (!start)
                return ERR_EMPTY;
            std::memset(sms, 0, sizeof *sms);
            GSM_SMSMessage& part = sms->SMS[sms->Number++];
            part.PDU = SMS_Deliver;
            part.Coding = SMS_Coding_Default_No_Compression;
            part.State = SMS_Read;
            part.UDH.Type = UDH_NoUDH;
            part.Location = 1;
            part.Folder = 1;
            SetUnicode(part.Number, "+447700900101");
            SetUnicode(part.SMSC.Number, "+447958879879");
            SetUnicode(part.Text, "Hello");
            part.Length = 5;
            part.DateTime = Clock();
            return ERR_NONE;
        };
        getDateTime = [](GSM_DateTime* dt) {
            *dt = Clock();
            return ERR_NONE;
        };
        getNextCalendar = [](GSM_CalendarEntry* note, bool start) {
            if (!start)
                return ERR_INVALIDLOCATION;
            note->Location = 1;
            note->Type = GSM_CAL_MEETING;
            note->EntriesNum = 2;
            note->Entries[0].EntryType = CAL_START_DATETIME;
            note->Entries[0].Date = Clock();
            note->Entries[0].Date.Day = 7;
            note->Entries[0].Date.Hour = 9;
            note->Entries[0].Date.Minute = 30;
            note->Entries[1].EntryType = CAL_TEXT;
            SetUnicode(note->Entries[1].Text, "Dentist");
            return ERR_NONE;
        };
        getAlarm = [](GSM_Alarm* alarm) {
            alarm->DateTime.Hour = 7;
            alarm->DateTime.Minute = 5;
            alarm->Repeating = true;
            return ERR_NONE;
        };
        getProfile = [](GSM_Profile* profile) {
            if (profile->Location > 2)
                return ERR_INVALIDLOCATION;
            SetUnicode(reinterpret_cast<unsigned char*>(profile->Name), "General");
            profile->DefaultName = true;
            profile->Active = profile->Location == 1;
            profile->FeaturesNumber = 1;
            profile->FeatureID[0] = Profile_CallAlert;
            profile->FeatureValue[0] =
                profile->Location == 1 ? PROFILE_CALLALERT_RINGING : PROFILE_CALLALERT_OFF;
            return ERR_NONE;
        };
        // A startup logo with its two corners set and a welcome note; no operator logo.
        getBitmap = [](GSM_Bitmap* bitmap) {
            if (bitmap->Type == GSM_WelcomeNote_Text) {
                SetUnicode(bitmap->Text, "Welcome");
                return ERR_NONE;
            }
            if (bitmap->Type != GSM_StartupLogo)
                return ERR_NOTSUPPORTED;
            bitmap->BitmapWidth = 84;
            bitmap->BitmapHeight = 48;
            GSM_SetPointBitmap(bitmap, 0, 0);
            GSM_SetPointBitmap(bitmap, 83, 47);
            return ERR_NONE;
        };
    }

    // The library's date texts depend on the locale; these show the fields.
    std::string DateTimeText(const GSM_DateTime& dt, bool) override {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", dt.Year, dt.Month, dt.Day,
                      dt.Hour, dt.Minute);
        return text;
    }
    bool DecodeMultiPartSMS(GSM_MultiSMSMessage*) override { return false; }

    static GSM_DateTime Clock() {
        GSM_DateTime dt{};
        dt.Year = 2024;
        dt.Month = 5;
        dt.Day = 6;
        dt.Hour = 9;
        dt.Minute = 41;
        return dt;
    }

private:
    static GSM_Error Copy(char* value, const char* text) {
        std::strcpy(value, text);
        return ERR_NONE;
    }
};

constexpr std::time_t kStarted = 1798107302;  // 2026-12-24 10:15:02 UTC
constexpr std::time_t kFinished = 1798107400; // 2026-12-24 10:16:40 UTC
constexpr const char* kFolderName = "Nokia 3310 2026-12-24 10-15-02";

struct BackupFixture : ::testing::Test {
    ScopedEnv zone{"TZ", "UTC"};
    TempDir state;
    ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
    FeatureHarness<SmallPhone> h;
    TempDir parent;

    void SetUp() override {
        tzset();
        h.options.SetPort("/dev/ttyUSB0");
        h.options.SetConnection("fbus");
    }
    void TearDown() override { tzset(); }

    BackupResult Run(IFileOutput& output = SystemFileOutput(), std::function<bool()> stop = {}) {
        BackupRequest request;
        request.parent = parent.Path();
        request.started = kStarted;
        request.clock = [] { return kFinished; };
        request.stop = std::move(stop);
        request.output = &output;
        return BackUpPhone(h.ctx, h.view, request);
    }
    std::string Folder() const { return parent.File(kFolderName); }
    std::string File(const std::string& name) const { return ReadFileBytes(Folder() + "/" + name); }
    // Every name in the backup's folder, hidden ones too.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<std::string> NodeLines(const BackupResult& result) const {
        std::vector<std::string> lines;
        for (const NodeBackup& node : result.nodes)
            lines.push_back(NodeLine(node));
        return lines;
    }
};

std::string Text(GSM_Error error) {
    return GSM_ErrorString(error);
}

const std::set<std::string> kAllFiles = {
    "information.csv",  "phone-memory.vcf", "phone-memory.csv",  "sim.vcf",
    "sim.csv",          "own.vcf",          "own.csv",           "dialed.csv",
    "received.csv",     "missing.csv",      "smsc-settings.csv", "messages.smsbackup",
    "sms-messages.csv", "date-time.csv",    "summary.txt",       "calendar.ics",
    "calendar.csv",     "alarm.csv",        "profiles.csv",      "startup.nsl",
    "startup.bmp",      "startup.csv"};

} // namespace

TEST_F(BackupFixture, EveryNodeIsReadOnceOverOneConnectionIntoANewFolder) {
    const BackupResult result = Run();

    EXPECT_EQ(h.phone.CountCalls("InitConnection"), 1);
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
    EXPECT_EQ(h.phone.replyAttempts, std::vector<int>{1}) << "location reads send again themselves";
    EXPECT_EQ(h.phone.CountCalls("GetDateTime"), 1);
    EXPECT_EQ(h.phone.CountCalls("GetManufacturer"), 1);
    EXPECT_THAT(h.BoxTexts(), IsEmpty()) << "nothing is asked or shown on the way";

    std::vector<std::string> messages;
    for (const std::string& m : h.status.messages)
        messages.push_back(m);
    EXPECT_THAT(messages,
                ElementsAre("Backing up Information (1 of 17)...",
                            "Backing up Phone Memory (2 of 17)...", "Backing up SIM (3 of 17)...",
                            "Backing up Own (4 of 17)...", "Backing up Dialed (5 of 17)...",
                            "Backing up Received (6 of 17)...", "Backing up Missing (7 of 17)...",
                            "Backing up Calendar (8 of 17)...", "Backing up Settings (9 of 17)...",
                            "Backing up Bookmarks (10 of 17)...",
                            "Backing up Startup (11 of 17)...", "Backing up Operator (12 of 17)...",
                            "Backing up SMSC Settings (13 of 17)...",
                            "Backing up SMS Messages (14 of 17)...",
                            "Backing up Alarm (15 of 17)...", "Backing up Date Time (16 of 17)...",
                            "Backing up Profiles (17 of 17)...", "Ready"));
    // Each node's own progress: SIM's bound is its 10 locations, and it stops after location 3.
    const auto sim =
        std::find(h.status.events.begin(), h.status.events.end(), "M Backing up SIM (3 of 17)...");
    ASSERT_NE(sim, h.status.events.end());
    EXPECT_THAT(std::vector<std::string>(sim + 1, sim + 6),
                ElementsAre("P 0 100", "P 10 -1", "P 20 -1", "P 30 -1", "P -1 -1"));
    EXPECT_EQ(h.status.events.back(), "M Ready");

    EXPECT_EQ(result.folder, Folder());
    EXPECT_EQ(Files(), kAllFiles);
    EXPECT_EQ(File("summary.txt"), result.summary);
    EXPECT_EQ(result.summary, "Telvane backup\n"
                              "Model: Nokia3310 (NHM-5)\n"
                              "Firmware: V 06.39\n"
                              "Firmware date: 20-05-02\n"
                              "IMEI: 350612204175382\n"
                              "Connection: fbus on /dev/ttyUSB0\n"
                              "Folder: " +
                                  Folder() +
                                  "\n"
                                  "Started: 2026-12-24 10:15:02\n"
                                  "Finished: 2026-12-24 10:16:40\n"
                                  "\n"
                                  "Information: 4\n"
                                  "Phone Memory: 1\n"
                                  "SIM: 2\n"
                                  "Own: 1\n"
                                  "Dialed: 1\n"
                                  "Received: 0\n"
                                  "Missing: 0\n"
                                  "Calendar: 1\n"
                                  "Settings: not supported: " +
                                  Text(ERR_NOTSUPPORTED) +
                                  "\n"
                                  "Bookmarks: not supported: " +
                                  Text(ERR_NOTSUPPORTED) +
                                  "\n"
                                  "Startup: 2\n"
                                  "Operator: not supported: " +
                                  Text(ERR_NOTSUPPORTED) +
                                  "\n"
                                  "SMSC Settings: 1\n"
                                  "SMS Messages: 1\n"
                                  "Alarm: 1\n"
                                  "Date Time: 1\n"
                                  "Profiles: 2\n");
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Complete);

    // The lists other programs read, and the CSV forms of the lists "Save to file..." lacks.
    EXPECT_EQ(File("sim.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alice\r\nFN:Alice\r\n"
                               "TEL;TYPE=VOICE:+447700900101\r\nX-GAMMU-LOCATION:1\r\n"
                               "X-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n"
                               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bob\r\nFN:Bob\r\n"
                               "TEL;TYPE=VOICE:+447700900202\r\nX-GAMMU-LOCATION:3\r\n"
                               "X-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n");
    EXPECT_EQ(File("sim.csv"), "1,Alice,+447700900101\r\n3,Bob,+447700900202\r\n");
    EXPECT_EQ(File("information.csv"), "Model,Nokia3310 (NHM-5)\r\nFirmware,V 06.39\r\n"
                                       "Firmware date,20-05-02\r\nIMEI,350612204175382\r\n");
    EXPECT_EQ(File("dialed.csv"), "1,,+447700900777,2024-05-06 09:41\r\n");
    EXPECT_EQ(File("received.csv"), "");
    EXPECT_EQ(File("date-time.csv"), "2024-05-06 09:41\r\n");
    EXPECT_EQ(File("smsc-settings.csv"), "1,Home,+447958879879,,Text,24 hours\r\n");
    EXPECT_THAT(File("messages.smsbackup"), ::testing::HasSubstr("Text00 = 00480065006C006C006F"));
    EXPECT_EQ(File("calendar.csv"), "1,Meeting,2024-05-07 09:30,,Dentist,,\r\n");
    EXPECT_THAT(File("calendar.ics"), ::testing::HasSubstr("DTSTART:20240507T093000\r\n"));
    EXPECT_THAT(File("calendar.ics"), ::testing::HasSubstr("SUMMARY:Dentist\r\n"));
    EXPECT_EQ(File("alarm.csv"), "1,07:05,Yes,\r\n");
    EXPECT_EQ(File("profiles.csv"), "1,General (active),Ringing,,,,,,,,,\r\n"
                                    "2,Silent (default name),Off,,,,,,,,,\r\n");
    EXPECT_EQ(File("startup.csv"), "Startup logo,84 x 48,\r\nWelcome note,,Welcome\r\n");
    // The logo files hold the phone's pixels: the library's reader finds the two corners.
    for (const char* name : {"startup.nsl", "startup.bmp"}) {
        SCOPED_TRACE(name);
        auto bitmaps = std::make_unique<GSM_MultiBitmap>();
        ASSERT_EQ(ReadLogoBytes(File(name), *bitmaps), ERR_NONE);
        GSM_Bitmap& logo = bitmaps->Bitmap[0];
        ASSERT_EQ(logo.BitmapWidth, 84u);
        ASSERT_EQ(logo.BitmapHeight, 48u);
        int set = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 84; ++x)
                set += GSM_IsPointBitmap(&logo, x, y) ? 1 : 0;
        EXPECT_EQ(set, 2);
        EXPECT_TRUE(GSM_IsPointBitmap(&logo, 0, 0));
        EXPECT_TRUE(GSM_IsPointBitmap(&logo, 83, 47));
    }

    // The view holds what the backup read.
    EXPECT_EQ(h.view.m_arrSMS.size(), 1u);
    EXPECT_EQ(h.view.m_arrSMSC.size(), 1u);
    EXPECT_EQ(h.view.m_strDateTimeText, "2024-05-06 09:41");
    EXPECT_EQ(h.view.m_Information.m_strIMEI, "350612204175382");
    // Each node keeps its own list.
    ASSERT_EQ(h.view.PhoneBook("SIM").size(), 2u);
    EXPECT_EQ(h.view.PhoneBook("SIM")[1]->m_strName, "Bob");
    ASSERT_EQ(h.view.PhoneBook("Dialed").size(), 1u);
    EXPECT_EQ(h.view.PhoneBook("Dialed")[0]->m_strNumber, "+447700900777");
    EXPECT_THAT(h.view.PhoneBook("Missing"), IsEmpty());

    EXPECT_EQ(BackupReport(result),
              "The backup is in " + Folder() + ".\n\n" +
                  result.summary.substr(result.summary.find("Information: 4")));
}

TEST_F(BackupFixture, TheIdentificationOfAnEarlierPhoneIsNotTakenForThisOnes) {
    h.view.m_Information.m_strSIMIMSI = "234150000000001";
    Run();
    EXPECT_EQ(h.view.m_Information.m_strSIMIMSI, "");
    EXPECT_THAT(File("information.csv"), ::testing::Not(::testing::HasSubstr("SIM IMSI")));
}

TEST_F(BackupFixture, AFailedReadKeepsWhatCameBeforeItAndTheNextNodeConnectsAfresh) {
    h.phone.memoryFault = [](GSM_MemoryType memory, int location) -> std::optional<GSM_Error> {
        if (memory == MEM_SM && location == 3)
            return ERR_UNKNOWNRESPONSE;
        return std::nullopt;
    };
    const BackupResult result = Run();
    EXPECT_EQ(NodeLines(result)[2], "SIM: 1, then failed: " + Text(ERR_UNKNOWNRESPONSE));
    EXPECT_EQ(NodeLines(result)[3], "Own: 1");
    EXPECT_EQ(h.phone.CountCalls("InitConnection"), 2) << "the failure closed the link";
    EXPECT_EQ(File("sim.csv"), "1,Alice,+447700900101\r\n");
    EXPECT_THAT(File("sim.vcf"), ::testing::HasSubstr("N:Alice"));
    EXPECT_EQ(result.stoppedAt, "");
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Incomplete);
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST_F(BackupFixture, APhoneThatStopsAnsweringEndsTheBackupAtThatNode) {
    h.phone.memoryFault = [](GSM_MemoryType memory, int location) -> std::optional<GSM_Error> {
        if (memory == MEM_SM && location == 2)
            return ERR_TIMEOUT;
        return std::nullopt;
    };
    const BackupResult result = Run();
    EXPECT_EQ(result.stoppedAt, "SIM");
    EXPECT_EQ(result.stopReason, Text(ERR_TIMEOUT));
    EXPECT_THAT(NodeLines(result),
                ElementsAre("Information: 4", "Phone Memory: 1",
                            "SIM: 1, then failed: " + Text(ERR_TIMEOUT), "Own: not read",
                            "Dialed: not read", "Received: not read", "Missing: not read",
                            "Calendar: not read", "Settings: not read", "Bookmarks: not read",
                            "Startup: not read", "Operator: not read", "SMSC Settings: not read",
                            "SMS Messages: not read", "Alarm: not read", "Date Time: not read",
                            "Profiles: not read"));
    EXPECT_EQ(h.phone.CountCalls("InitConnection"), 1);
    EXPECT_EQ(h.phone.CountCalls("GetMemoryStatus"), 2) << "nothing asked after the SIM";
    EXPECT_EQ(Files(),
              (std::set<std::string>{"information.csv", "phone-memory.vcf", "phone-memory.csv",
                                     "sim.vcf", "sim.csv", "summary.txt"}));
    EXPECT_THAT(File("summary.txt"), ::testing::EndsWith("Profiles: not read\nStopped at SIM: " +
                                                         Text(ERR_TIMEOUT) + "\n"));
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Incomplete);
}

TEST_F(BackupFixture, AMemoryReadToItsLastLocationIsWhole) {
    const BackupResult result = Run();
    // The phone memory (without a status) holds 10 locations; the reader asks for 100, and
    // location 11 answers "invalid location". The registers are read up to their used count.
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 11 + 3 + 1 + 1);
    EXPECT_EQ(NodeLines(result)[1], "Phone Memory: 1");
    EXPECT_EQ(NodeLines(result)[4], "Dialed: 1");
    EXPECT_EQ(result.nodes[1].outcome, NodeOutcome::Read);
    EXPECT_EQ(result.nodes[6].outcome, NodeOutcome::Read);
    // An error of another kind there is a failure.
    h.phone.memoryFault = [](GSM_MemoryType memory, int location) -> std::optional<GSM_Error> {
        if (memory == MEM_ME && location == 11)
            return ERR_UNKNOWN;
        return std::nullopt;
    };
    const BackupResult second = Run();
    EXPECT_EQ(NodeLines(second)[1], "Phone Memory: 1, then failed: " + Text(ERR_UNKNOWN));
}

TEST_F(BackupFixture, AnAlarmTheLibraryCannotReadOverAtIsToldAndIsNoFailure) {
    // Over AT libgammu 1.42 answers "empty" for a +CALA reply it cannot read.
    h.phone.getAlarm = [](GSM_Alarm*) { return ERR_EMPTY; };
    struct Case {
        const char* connection;
        const char* line;
        bool file;
    };
    const Case cases[] = {
        {"fbus", "Alarm: 0", true},
        {"at",
         "Alarm: not supported: The phone's alarm could not be read: libgammu 1.42 reads an "
         "AT phone's alarm only as \"+CALA: <time>\" or in five fields, and takes any other "
         "answer for no alarm. The phone may have an alarm set.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connection);
        h.options.SetConnection(c.connection);
        const BackupResult result = Run();
        const auto lines = NodeLines(result);
        const auto alarm = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("Alarm:");
        });
        ASSERT_NE(alarm, lines.end());
        EXPECT_EQ(*alarm, c.line);
        EXPECT_EQ(JudgeBackup(result), BackupVerdict::Complete);
        EXPECT_EQ(h.status.LastMessage(), "Ready");
        EXPECT_EQ(Files().count("alarm.csv"), c.file ? 1u : 0u);
        EXPECT_THAT(h.BoxTexts(), IsEmpty()) << "the note goes into the summary";
        std::filesystem::remove_all(Folder());
    }
}

TEST_F(BackupFixture, AStopRequestEndsTheBackupBetweenTwoNodes) {
    int asked = 0;
    const BackupResult result = Run(SystemFileOutput(), [&] { return ++asked > 3; });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.stoppedAt, "Own");
    EXPECT_EQ(result.stopReason, "Cancelled");
    EXPECT_THAT(NodeLines(result)[2], "SIM: 2");
    EXPECT_THAT(NodeLines(result)[3], "Own: not read");
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
    EXPECT_TRUE(Files().count("sim.vcf"));
    EXPECT_FALSE(Files().count("own.vcf"));
    EXPECT_THAT(File("summary.txt"), ::testing::EndsWith("Stopped at Own: Cancelled\n"));
}

TEST_F(BackupFixture, ACancelDuringANodeEndsTheBackupAfterTheLibraryCallInProgress) {
    CancelToken token;
    h.link.SetCancelToken(&token);
    std::vector<int> simAsked;
    h.phone.memoryFault = [&](GSM_MemoryType memory, int location) -> std::optional<GSM_Error> {
        if (memory == MEM_SM) {
            simAsked.push_back(location);
            if (location == 2)
                token.Cancel();
        }
        return std::nullopt;
    };
    const BackupResult result = Run();
    EXPECT_THAT(simAsked, ElementsAre(1, 2)) << "nothing asked after the call in progress";
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.stoppedAt, "SIM");
    EXPECT_EQ(result.stopReason, "Cancelled");
    EXPECT_THAT(NodeLines(result),
                ElementsAre("Information: 4", "Phone Memory: 1", "SIM: 1, then failed: Cancelled",
                            "Own: not read", "Dialed: not read", "Received: not read",
                            "Missing: not read", "Calendar: not read", "Settings: not read",
                            "Bookmarks: not read", "Startup: not read", "Operator: not read",
                            "SMSC Settings: not read", "SMS Messages: not read", "Alarm: not read",
                            "Date Time: not read", "Profiles: not read"));
    EXPECT_EQ(File("sim.csv"), "1,Alice,+447700900101\r\n") << "what was read is written";
    EXPECT_FALSE(Files().count("own.csv"));
    EXPECT_THAT(File("summary.txt"), ::testing::EndsWith("Stopped at SIM: Cancelled\n"));
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Incomplete);
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
    EXPECT_FALSE(h.phone.IsConnected());
}

TEST_F(BackupFixture, APhoneThatCannotBeReachedLeavesNoFolder) {
    h.phone.initResult = ERR_DEVICENOTEXIST;
    const BackupResult result = Run();
    EXPECT_EQ(result.folder, "");
    EXPECT_TRUE(std::filesystem::is_empty(parent.Path()));
    EXPECT_EQ(result.stoppedAt, "Information");
    EXPECT_EQ(result.stopReason, Text(ERR_DEVICENOTEXIST));
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Nothing);
    EXPECT_THAT(BackupReport(result),
                ::testing::StartsWith("Nothing was backed up.\n\n"
                                      "Information: failed: " +
                                      Text(ERR_DEVICENOTEXIST) + "\nPhone Memory: not read\n"));
    EXPECT_EQ(h.phone.CountCalls("InitConnection"), 1);
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Connection failed");
}

TEST_F(BackupFixture, AFullDiskEndsTheBackupWithCannotSaveAndLeavesNoPartOfAFile) {
    // Room for the identification and the phone memory's vCard, not for its CSV.
    const std::size_t room = std::string("Model,Nokia3310 (NHM-5)\r\nFirmware,V 06.39\r\n"
                                         "Firmware date,20-05-02\r\nIMEI,350612204175382\r\n")
                                 .size() +
                             std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Mum\r\nFN:Mum\r\n"
                                         "TEL;TYPE=VOICE:01632960481\r\nX-GAMMU-LOCATION:1\r\n"
                                         "X-GAMMU-MEMORY:ME\r\nEND:VCARD\r\n")
                                 .size() +
                             5;
    FullDisk disk(room);
    const BackupResult result = Run(disk);
    const std::string error =
        "Cannot save " + Folder() + "/phone-memory.csv: " + std::strerror(ENOSPC);
    EXPECT_EQ(result.saveError, error);
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{error});
    EXPECT_EQ(result.stoppedAt, "Phone Memory");
    EXPECT_EQ(Files(), (std::set<std::string>{"information.csv", "phone-memory.vcf"}))
        << "no temporary file, no summary that did not fit";
    EXPECT_THAT(File("phone-memory.vcf"), ::testing::EndsWith("END:VCARD\r\n"));
    EXPECT_EQ(h.phone.CountCalls("GetMemoryStatus"), 1)
        << "the phone memory's: the SIM was not read";
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Incomplete);
}

TEST_F(BackupFixture, AFolderThatCannotBeWrittenIsToldBeforeThePhoneIsAsked) {
    const std::string missing = parent.File("gone");
    BackupRequest request;
    request.parent = missing;
    const BackupResult result = BackUpPhone(h.ctx, h.view, request);
    const std::string error = "Cannot save " + missing + ": " + std::strerror(ENOENT);
    EXPECT_EQ(h.BoxTexts(), std::vector<std::string>{error});
    EXPECT_EQ(result.stopReason, error);
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_EQ(JudgeBackup(result), BackupVerdict::Nothing);
}

TEST_F(BackupFixture, AFolderThatExistsIsNeverWrittenInto) {
    std::filesystem::create_directory(Folder());
    WriteFileBytes(Folder() + "/sim.csv", "an earlier backup");
    const BackupResult result = Run();
    EXPECT_EQ(result.folder, Folder() + " (2)");
    EXPECT_EQ(File("sim.csv"), "an earlier backup");
    EXPECT_EQ(ReadFileBytes(result.folder + "/sim.csv"),
              "1,Alice,+447700900101\r\n3,Bob,+447700900202\r\n");
}

TEST(BackupFolderName, ThePhoneAndTheTimeAsOneSafeFileName) {
    const ScopedEnv zone("TZ", "UTC");
    tzset();
    const std::pair<std::string, std::string> rows[] = {
        {"Nokia 3330", "Nokia 3330 2026-12-24 10-15-02"},
        {"", "Phone 2026-12-24 10-15-02"},
        {"..", "Phone 2026-12-24 10-15-02"},
        {"../etc/passwd", "_etc_passwd 2026-12-24 10-15-02"},
        {"A\\B:C*D?E\"F<G>H|I\x01J", "A_B_C_D_E_F_G_H_I_J 2026-12-24 10-15-02"},
        {" Wavecom  MULTIBAND  900E ", "Wavecom MULTIBAND 900E 2026-12-24 10-15-02"},
        {".hidden", "hidden 2026-12-24 10-15-02"},
    };
    for (const auto& [phone, name] : rows)
        EXPECT_EQ(BackupFolderName(phone, kStarted), name) << phone;
    // Long names are cut, never inside a character.
    std::string longName;
    for (int i = 0; i < 150; ++i)
        longName += "\xc3\xa9"; // é
    EXPECT_EQ(SafeFileName(longName).size(), 200u);
    EXPECT_EQ(SafeFileName(longName + "x").size(), 200u);
    EXPECT_EQ(SafeFileName("x" + longName).size(), 199u);
    tzset();
}

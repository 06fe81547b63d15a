// RestorePhone against a scripted SIM: the vCards read by the real library, the plan, the
// question about occupied locations, a read-back that differs, a cancel in the middle; the
// calendar file as the exporter writes it, read by the library and added note by note.
#include "backup/PhoneRestore.h"
#include "export/CalendarExport.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/ScriptedBinding.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct Contact {
    std::string name, number;
};

// A SIM of ten locations; what it is sent is what it holds, unless `stores` says otherwise.
class Sim : public ScriptedBinding {
public:
    std::map<int, Contact> held;
    std::function<void(int)> duringWrite; // the location being written
    std::function<bool(int)> silentAt;    // the phone does not answer the write there
    std::function<std::string(const std::string&)> stores = [](const std::string& s) { return s; };

    Sim() {
        getMemoryStatus = [this](GSM_MemoryStatus* status) {
            if (status->MemoryType != MEM_SM)
                return ERR_NOTSUPPORTED;
            status->MemoryUsed = static_cast<int>(held.size());
            status->MemoryFree = 10 - status->MemoryUsed;
            return ERR_NONE;
        };
        getMemory = [this](GSM_MemoryEntry* entry) {
            const auto it = held.find(entry->Location);
            if (entry->MemoryType != MEM_SM)
                return ERR_NOTSUPPORTED;
            if (it == held.end())
                return entry->Location > 10 ? ERR_INVALIDLOCATION : ERR_EMPTY;
            AddTextEntry(entry, PBK_Text_Name, it->second.name);
            AddTextEntry(entry, PBK_Number_General, it->second.number);
            return ERR_NONE;
        };
        setMemory = [this](GSM_MemoryEntry* entry) {
            if (duringWrite)
                duringWrite(entry->Location);
            if (silentAt && silentAt(entry->Location))
                return ERR_TIMEOUT;
            Contact c;
            for (int i = 0; i < entry->EntriesNum; ++i) {
                const std::string text = DecodeUnicode(entry->Entries[i].Text);
                if (entry->Entries[i].EntryType == PBK_Text_Name)
                    c.name = stores(text);
                else
                    c.number = text;
            }
            held[entry->Location] = c;
            return ERR_NONE;
        };
        // Messages: an inbox and an outbox; a save goes to the next location.
        getSMSFolders = [](GSM_SMSFolders* folders) {
            folders->Number = 2;
            SetUnicode(folders->Folder[0].Name, "Inbox");
            SetUnicode(folders->Folder[1].Name, "Outbox");
            return ERR_NONE;
        };
        addSMS = [this](GSM_SMSMessage* sms) {
            const std::string text = DecodeUnicode(sms->Text);
            if (refuseSave && refuseSave(text))
                return ERR_FULL;
            sms->Location = ++lastSaved;
            saved[sms->Location] = *sms;
            savedFolders.push_back(sms->Folder);
            return ERR_NONE;
        };
        getSMS = [this](GSM_MultiSMSMessage* sms) {
            const auto it = saved.find(sms->SMS[0].Location);
            if (it == saved.end())
                return ERR_EMPTY;
            sms->SMS[0] = it->second;
            if (readsBack)
                readsBack(sms->SMS[0]);
            return ERR_NONE;
        };
        getNextSMS = [this](GSM_MultiSMSMessage* sms, bool start) {
            const auto it = start ? saved.begin() : saved.upper_bound(sms->SMS[0].Location);
            if (it == saved.end())
                return ERR_EMPTY;
            sms->Number = 1;
            sms->SMS[0] = it->second;
            return ERR_NONE;
        };
        // The calendar: notes in the order added, renumbered from 1 as a Nokia DCT3 phone does.
        getNextCalendar = [this](GSM_CalendarEntry* note, bool start) {
            if (noCalendar != ERR_NONE)
                return noCalendar;
            const std::size_t next = start ? 1 : static_cast<std::size_t>(note->Location) + 1;
            if (next > notes.size())
                return ERR_EMPTY;
            *note = notes[next - 1];
            note->Location = static_cast<int>(next);
            return ERR_NONE;
        };
        addCalendar = [this](GSM_CalendarEntry* note) {
            if (noCalendar != ERR_NONE || noCalendarAdd != ERR_NONE)
                return noCalendar != ERR_NONE ? noCalendar : noCalendarAdd;
            notes.push_back(*note);
            if (storesNote)
                storesNote(notes.back());
            if (duringAdd)
                duringAdd(static_cast<int>(notes.size()));
            return ERR_NONE;
        };
    }
    std::vector<GSM_CalendarEntry> notes;
    GSM_Error noCalendar = ERR_NONE;    // what a phone without a calendar answers
    GSM_Error noCalendarAdd = ERR_NONE; // what a phone that only lists its notes answers an add
    std::function<void(GSM_CalendarEntry&)> storesNote;
    std::function<void(int)> duringAdd; // the location the note went to
    std::map<int, GSM_SMSMessage> saved;
    std::vector<int> savedFolders;
    int lastSaved = 0;
    std::function<bool(const std::string&)> refuseSave; // by the message's text
    std::function<void(GSM_SMSMessage&)> readsBack;
};

struct RestoreTest : ::testing::Test {
    FeatureHarness<Sim> h;
    TempDir folder;
    CancelToken token;

    RestoreTest() {
        h.link.SetCancelToken(&token);
        // As "Back Up Phone" writes them: each card with its location.
        std::ofstream(folder.Path() + "/sim.vcf")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alice\r\nFN:Alice\r\nTEL;TYPE=VOICE:+441\r\n"
               "X-GAMMU-LOCATION:1\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bob\r\nFN:Bob\r\nTEL;TYPE=VOICE:+442\r\n"
               "X-GAMMU-LOCATION:2\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Carol\r\nFN:Carol\r\nTEL;TYPE=VOICE:+443\r\n"
               "X-GAMMU-LOCATION:5\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n";
    }

    RestoreResult Run(std::optional<bool> replace = false) {
        RestoreRequest request;
        request.folder = folder.Path();
        request.replace = replace;
        request.confirmed = true;
        return RestorePhone(h.ctx, request);
    }

    std::vector<std::string> Outcomes(const RestoreResult& result) const {
        std::vector<std::string> out;
        for (const RestoreItem& item : result.items)
            out.push_back(std::to_string(item.location) + " " + item.name + " " +
                          std::to_string(static_cast<int>(item.outcome)) + " " + item.reason);
        return out;
    }
};

constexpr int kWritten = static_cast<int>(RestoreOutcome::Written);
constexpr int kSkipped = static_cast<int>(RestoreOutcome::Skipped);
constexpr int kFailed = static_cast<int>(RestoreOutcome::Failed);
constexpr int kPlanned = static_cast<int>(RestoreOutcome::Planned);

std::string Row(int location, const char* name, int outcome, const std::string& reason = "") {
    return std::to_string(location) + " " + name + " " + std::to_string(outcome) + " " + reason;
}

} // namespace

TEST_F(RestoreTest, EachEntryGoesBackToItsLocationAndAnOccupiedOneIsAskedAbout) {
    h.phone.held = {{2, {"Other", "+449"}}, {5, {"Carol", "+443"}}};
    h.prompts.answers = {MessageAnswer::No};
    const RestoreResult result = Run(std::nullopt);
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
    EXPECT_EQ(h.prompts.boxes[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_THAT(h.prompts.boxes[0].text,
                HasSubstr("SIM: 3 entries in sim.vcf: 1 into empty locations, 1 into an "
                          "occupied location (2), 1 already on the phone\n"));
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kSkipped,
                                "occupied on the phone: the phone holds \"Other\" (+449) there"),
                            Row(5, "Carol", kSkipped, "already on the phone")));
    EXPECT_EQ(h.phone.held.at(2).name, "Other");
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST_F(RestoreTest, CancelAtTheQuestionWritesNothing) {
    h.phone.held = {{2, {"Other", "+449"}}};
    h.prompts.answers = {MessageAnswer::Cancel};
    const RestoreResult result = Run(std::nullopt);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(h.phone.CountCalls("SetMemory"), 0);
    EXPECT_THAT(result.summary, HasSubstr("Nothing was written."));
}

TEST_F(RestoreTest, AReadBackThatDiffersFailsThatEntryAndTheRestoreGoesOn) {
    h.phone.stores = [](const std::string& name) { return name == "Bob" ? "Bo" : name; };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kFailed,
                                "SIM location 2 holds \"Bo\" (+442) after the write of \"Bob\" "
                                "(+442)."),
                            Row(5, "Carol", kWritten)));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
    EXPECT_THAT(h.prompts.boxes, IsEmpty());
}

// The write under way and its read-back end as one step; the next entry is not begun.
TEST_F(RestoreTest, ACancelDuringAWriteListsWhatWasWrittenAndAsksNothingMore) {
    std::size_t callsAtCancel = 0;
    h.phone.duringWrite = [&](int location) {
        if (location == 2) {
            token.Cancel();
            callsAtCancel = h.phone.calls.size();
        }
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result), ElementsAre(Row(1, "Alice", kWritten), Row(2, "Bob", kWritten),
                                              Row(5, "Carol", kPlanned)));
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary, HasSubstr("SIM 5 \"Carol\" (+443): not written\n"));
    const std::vector<std::string> after(
        h.phone.calls.begin() + static_cast<std::ptrdiff_t>(callsAtCancel), h.phone.calls.end());
    EXPECT_THAT(after, ElementsAre("GetMemory", "TerminateConnection"));
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

// A phone that stops answering the write during a cancel: the cancel takes effect at the first
// timeout, without the write's resends.
TEST_F(RestoreTest, ACancelDuringAWriteThePhoneDoesNotAnswerEndsAtTheFirstTimeout) {
    h.phone.silentAt = [&](int location) {
        if (location == 2)
            token.Cancel();
        return location == 2;
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kFailed,
                                "cancelled during the write: whether the phone took it is not "
                                "known"),
                            Row(5, "Carol", kPlanned)));
    EXPECT_EQ(h.phone.CountCalls("SetMemory"), 2);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
}

TEST_F(RestoreTest, AFolderWithoutThePhonebooksIsRefusedBeforeThePhoneIsAsked) {
    std::filesystem::remove(folder.Path() + "/sim.vcf");
    const RestoreResult result = Run();
    EXPECT_THAT(
        h.prompts.Texts(),
        ElementsAre(folder.Path() +
                    " is not a folder that \"Back Up Phone\" wrote: "
                    "phone-memory.vcf, sim.vcf, messages.smsbackup and calendar.ics are missing."));
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Nothing);
}

namespace {
// Three messages as "Back Up Phone" saves them: two received, one sent.
struct RestoreMessagesTest : RestoreTest {
    RestoreMessagesTest() {
        std::filesystem::remove(folder.Path() + "/sim.vcf");
        std::ofstream(folder.Path() + "/messages.smsbackup")
            << "[SMSBackup000]\nPDU = Deliver\nDateTime = 20261224T013505Z\n"
               "SMSC = \"+4790002100\"\nState = Read\nNumber = \"555\"\n"
               "Text00 = 00480065006C006C006F00200077006F0072006C0064\n"
               "Coding = Default_No_Compression\nFolder = 1\nLength = 11\n\n"
               "[SMSBackup001]\nPDU = Submit\nSMSC = \"+4790002100\"\nState = Sent\n"
               "Number = \"+441\"\nText00 = 00430061006C006C0020006D0065\n"
               "Coding = Default_No_Compression\nFolder = 2\nLength = 7\n\n"
               "[SMSBackup002]\nPDU = Deliver\nDateTime = 20261225T100000Z\n"
               "SMSC = \"+4790002100\"\nState = UnRead\nNumber = \"+442\"\n"
               "Text00 = 0054006800690072006400200061006E00640020006C006F006E00670065"
               "00720020007400680061006E0020007400680069007200740079002000630068006100720073\n"
               "Coding = Default_No_Compression\nFolder = 7\nLength = 34\n";
    }

    std::vector<std::string> Messages(const RestoreResult& result) const {
        std::vector<std::string> out;
        for (const RestoreItem& item : result.items)
            if (item.node == "SMS Messages")
                out.push_back(item.folder + " " + std::to_string(item.location) + " " +
                              item.number + " " + item.name + " " +
                              std::to_string(static_cast<int>(item.outcome)) + " " + item.reason);
        return out;
    }
};
} // namespace

TEST_F(RestoreMessagesTest, ARefusedMessageIsListedWithTheLibrarysTextAndTheNextIsWritten) {
    h.phone.refuseSave = [](const std::string& text) { return text == "Hello world"; };
    const RestoreResult result = Run();
    EXPECT_THAT(result.plan, HasSubstr("SMS Messages: 3 messages in messages.smsbackup: 2 into "
                                       "Inbox, 1 into Outbox\n"));
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 0 555 Hello world 3 Memory full.", "Outbox 1 +441 Call me 1 ",
                            "Inbox 2 +442 Third and longer than thirty... 1 "));
    // A folder the phone lacks (7) gives way to the inbox of a received message.
    EXPECT_THAT(h.phone.savedFolders, ElementsAre(2, 1));
    EXPECT_EQ(h.phone.saved.at(2).State, SMS_UnRead);
    EXPECT_EQ(h.phone.saved.at(2).DateTime.Day, 25);
    EXPECT_THAT(result.summary, HasSubstr("Written: 2, skipped: 0, failed: 1\n"));
    EXPECT_THAT(result.summary,
                HasSubstr("SMS Messages Inbox \"Hello world\" (555): failed: Memory full.\n"
                          "SMS Messages Outbox 1 \"Call me\" (+441): written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

TEST_F(RestoreMessagesTest, AReadBackThatDiffersFailsThatMessage) {
    h.phone.readsBack = [&](GSM_SMSMessage& sms) {
        if (sms.Location == 1)
            SetUnicode(sms.Number, "+449");
        if (sms.Location == 2)
            SetUnicode(sms.Text, "Call");
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 3 SMS Messages location 1 holds \"Hello "
                            "world\" (+449) after the write of \"Hello world\" (555).",
                            "Outbox 2 +441 Call me 3 SMS Messages location 2 holds \"Call\" "
                            "(+441) after the write of \"Call me\" (+441).",
                            "Inbox 3 +442 Third and longer than thirty... 1 "));
}

TEST_F(RestoreMessagesTest, CancelBetweenMessagesLeavesTheRestUnwritten) {
    h.phone.readsBack = [&](GSM_SMSMessage& sms) {
        if (sms.Location == 1)
            token.Cancel();
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 1 ", "Outbox 0 +441 Call me 0 ",
                            "Inbox 0 +442 Third and longer than thirty... 0 "));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary, HasSubstr("SMS Messages Outbox \"Call me\" (+441): not written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

// The message being saved is read back before the cancel ends the restore.
TEST_F(RestoreMessagesTest, ACancelDuringASaveReadsThatMessageBackAndSavesNoMore) {
    h.phone.refuseSave = [&](const std::string& text) {
        if (text == "Call me")
            token.Cancel();
        return false;
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 1 ", "Outbox 2 +441 Call me 1 ",
                            "Inbox 0 +442 Third and longer than thirty... 0 "));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 2);
    EXPECT_EQ(h.phone.CountCalls("GetSMS"), 2);
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary,
                HasSubstr("Written: 2, skipped: 0, failed: 0\nStopped: Cancelled\n"));
}

TEST_F(RestoreMessagesTest, ADryRunPlansTheMessagesAndSavesNone) {
    RestoreRequest request;
    request.folder = folder.Path();
    request.dryRun = true;
    const RestoreResult result = RestorePhone(h.ctx, request);
    EXPECT_THAT(result.summary, HasSubstr("SMS Messages: 3 messages in messages.smsbackup"));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 0);
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
}

TEST_F(RestoreMessagesTest, APhoneThatStopsAnsweringEndsTheRestore) {
    h.phone.addSMS = [](GSM_SMSMessage*) { return ERR_TIMEOUT; };
    const RestoreResult result = Run();
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 1);
    EXPECT_FALSE(result.stopReason.empty());
    EXPECT_THAT(Messages(result)[1], HasSubstr(" 0 "));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

namespace {
GSM_DateTime At(int year, int month, int day, int hour, int minute) {
    GSM_DateTime dt{};
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    return dt; // Timezone 0, as a Nokia DCT3 phone gives it
}

struct NoteRow {
    GSM_CalendarNoteType type;
    GSM_DateTime start;
    std::optional<GSM_DateTime> alarm;
    const char* text;
    const char* phone = nullptr;
};

// A note as the n6110 driver reads it from the phone.
GSM_CalendarEntry PhoneNote(const NoteRow& row) {
    GSM_CalendarEntry note{};
    note.Type = row.type;
    auto add = [&](GSM_CalendarType type) -> GSM_SubCalendarEntry& {
        GSM_SubCalendarEntry& sub = note.Entries[note.EntriesNum++];
        sub.EntryType = type;
        return sub;
    };
    add(CAL_START_DATETIME).Date = row.start;
    if (row.alarm)
        add(CAL_TONE_ALARM_DATETIME).Date = *row.alarm;
    if (row.type == GSM_CAL_BIRTHDAY) {
        add(CAL_REPEAT_FREQUENCY).Number = 1;
        add(CAL_REPEAT_DAY).Number = row.start.Day;
        add(CAL_REPEAT_MONTH).Number = row.start.Month;
    }
    SetUnicode(add(CAL_TEXT).Text, row.text);
    if (row.phone)
        SetUnicode(add(CAL_PHONE).Text, row.phone);
    return note;
}

// The demo phone's calendar, a birthday whose alarm rings on the day and a reminder whose alarm
// is 90 minutes before.
const NoteRow kNotes[] = {
    {GSM_CAL_MEETING, At(2024, 5, 7, 9, 30), At(2024, 5, 7, 9, 15), "Team meeting"},
    {GSM_CAL_CALL, At(2024, 5, 7, 18, 0), std::nullopt, "Call Mum", "01632960481"},
    {GSM_CAL_REMINDER, At(2024, 5, 10, 8, 0), std::nullopt, "Pay the rent"},
    {GSM_CAL_BIRTHDAY, At(2024, 6, 12, 0, 0), At(2024, 6, 11, 20, 0), "Jo's birthday"},
    {GSM_CAL_BIRTHDAY, At(2024, 7, 1, 0, 0), At(2024, 7, 1, 9, 0), "Sam's birthday"},
    {GSM_CAL_REMINDER, At(2024, 5, 14, 10, 30), At(2024, 5, 14, 9, 0), "Dentist at 10:30"},
};

std::string DateText(const GSM_DateTime& dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dt.Year, dt.Month, dt.Day,
                  dt.Hour, dt.Minute, dt.Second);
    return text;
}

// What a note sent to the phone holds: type, start, alarm, repeat, text, number.
std::string Described(const GSM_CalendarEntry& note) {
    std::string start, alarm, every, text, phone;
    for (int i = 0; i < note.EntriesNum; ++i) {
        const GSM_SubCalendarEntry& sub = note.Entries[i];
        switch (sub.EntryType) {
        case CAL_START_DATETIME:
            start = " start " + DateText(sub.Date);
            break;
        case CAL_TONE_ALARM_DATETIME:
        case CAL_SILENT_ALARM_DATETIME:
            alarm += " alarm " + DateText(sub.Date);
            break;
        case CAL_REPEAT_FREQUENCY:
            every = " every " + std::to_string(sub.Number);
            break;
        case CAL_TEXT:
            text = " \"" + std::string(DecodeUnicodeString(sub.Text)) + "\"";
            break;
        case CAL_PHONE:
            phone = " (" + std::string(DecodeUnicodeString(sub.Text)) + ")";
            break;
        default:
            break;
        }
    }
    return std::to_string(static_cast<int>(note.Type)) + start + alarm + every + text + phone;
}

// The demo phone's notes, saved by "Back Up Phone" as calendar.ics; no phonebook.
struct RestoreCalendarTest : RestoreTest {
    RestoreCalendarTest() {
        std::filesystem::remove(folder.Path() + "/sim.vcf");
        RecordArray<CCalendarNote> records;
        for (const NoteRow& row : kNotes) {
            auto record = std::make_unique<CCalendarNote>();
            record->m_nLocation = static_cast<int>(records.size()) + 1;
            record->m_entry = PhoneNote(row);
            record->m_entry.Location = record->m_nLocation;
            records.push_back(std::move(record));
        }
        std::string text, error;
        EXPECT_TRUE(CalendarText(records, CalendarFileFormat::ICalendar, text, error)) << error;
        std::ofstream(folder.Path() + "/calendar.ics", std::ios::binary) << text;
    }

    std::vector<std::string> Notes(const RestoreResult& result) const {
        std::vector<std::string> out;
        for (const RestoreItem& item : result.items)
            if (item.node == "Calendar")
                out.push_back(std::to_string(item.location) + " " + item.when + " " + item.name +
                              " " + std::to_string(static_cast<int>(item.outcome)) + " " +
                              item.reason);
        return out;
    }

    std::vector<std::string> Added() const {
        std::vector<std::string> out;
        for (const GSM_CalendarEntry& note : h.phone.notes)
            out.push_back(Described(note));
        return out;
    }
};

const char* const kAddedNotes[] = {
    "3 start 2024-05-07 09:30:00 alarm 2024-05-07 09:15:00 \"Team meeting\"",
    "2 start 2024-05-07 18:00:00 \"Call Mum\" (01632960481)",
    "1 start 2024-05-10 08:00:00 \"Pay the rent\"",
    "4 start 2024-06-12 00:00:00 alarm 2024-06-11 20:00:00 every 1 \"Jo's birthday\"",
    "4 start 2024-07-01 00:00:00 alarm 2024-07-01 09:00:00 every 1 \"Sam's birthday\"",
    "1 start 2024-05-14 10:30:00 alarm 2024-05-14 09:00:00 \"Dentist at 10:30\"",
};
} // namespace

TEST_F(RestoreCalendarTest, EachNoteGoesBackAsThePhoneHeldItTimesTypesAlarmsAndRepeat) {
    const RestoreResult result = Run();
    EXPECT_EQ(result.plan, "Calendar: 6 notes in calendar.ics: 6 to add\n");
    EXPECT_THAT(Added(), ::testing::ElementsAreArray(kAddedNotes));
    EXPECT_THAT(Notes(result),
                ElementsAre("1 Meeting 2024-05-07 09:30, alarm 2024-05-07 09:15 Team meeting 1 ",
                            "2 Call 2024-05-07 18:00 Call Mum 1 ",
                            "3 Reminder 2024-05-10 08:00 Pay the rent 1 ",
                            "4 Birthday 2024-06-12, alarm 2024-06-11 20:00 Jo's birthday 1 ",
                            "5 Birthday 2024-07-01, alarm 2024-07-01 09:00 Sam's birthday 1 ",
                            "6 Reminder 2024-05-14 10:30, alarm 2024-05-14 09:00 Dentist at "
                            "10:30 1 "));
    EXPECT_THAT(result.summary,
                HasSubstr("Written: 6, skipped: 0, failed: 0\n\n"
                          "Calendar 1 Meeting 2024-05-07 09:30, alarm 2024-05-07 09:15 \"Team "
                          "meeting\": written\n"
                          "Calendar 2 Call 2024-05-07 18:00 \"Call Mum\" (01632960481): "
                          "written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST_F(RestoreCalendarTest, ANoteThePhoneHoldsIsSkippedAndASecondRestoreAddsNothing) {
    // The phone holds the call already, and a reminder of the same text on another day.
    h.phone.notes = {PhoneNote(kNotes[1]),
                     PhoneNote({GSM_CAL_REMINDER, At(2024, 5, 11, 8, 0), {}, "Pay the rent"})};
    const RestoreResult first = Run();
    EXPECT_EQ(first.plan, "Calendar: 6 notes in calendar.ics: 5 to add, 1 already on the phone\n");
    EXPECT_THAT(Notes(first)[1], ::testing::EndsWith(" 2 already on the phone"));
    EXPECT_THAT(first.summary, HasSubstr("Calendar 1 Call 2024-05-07 18:00 \"Call Mum\" "
                                         "(01632960481): skipped: already on the phone\n"));
    EXPECT_EQ(h.phone.CountCalls("AddCalendar"), 5);
    EXPECT_EQ(h.phone.notes.size(), 7u);

    const RestoreResult second = Run();
    EXPECT_EQ(second.plan, "Calendar: 6 notes in calendar.ics: 0 to add, 6 already on the phone\n");
    EXPECT_EQ(h.phone.CountCalls("AddCalendar"), 5);
    EXPECT_EQ(h.phone.notes.size(), 7u);
    EXPECT_EQ(JudgeRestore(second), RestoreVerdict::Complete);
}

TEST_F(RestoreCalendarTest, AReadBackThatDiffersFailsThatNoteWithBothAndTheNextIsAdded) {
    h.phone.storesNote = [](GSM_CalendarEntry& note) {
        if (DecodeUnicodeString(note.Entries[2].Text) == std::string("Team meeting"))
            SetUnicode(note.Entries[2].Text, "Team meet");
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Notes(result)[0],
                ::testing::EndsWith(
                    " 3 Calendar location 1 holds Meeting 2024-05-07 09:30, alarm 2024-05-07 "
                    "09:15 \"Team meet\" after the write of Meeting 2024-05-07 09:30, alarm "
                    "2024-05-07 09:15 \"Team meeting\"."));
    EXPECT_THAT(Notes(result)[1], ::testing::StartsWith("2 Call 2024-05-07 18:00 Call Mum 1 "));
    EXPECT_EQ(h.phone.CountCalls("AddCalendar"), 6);
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

TEST_F(RestoreCalendarTest, APhoneWithoutACalendarSkipsTheNotesAndTheContactsAreWritten) {
    for (const GSM_Error answer : {ERR_NOTSUPPORTED, ERR_NOTIMPLEMENTED}) {
        SCOPED_TRACE(answer);
        FeatureHarness<Sim> fresh;
        fresh.phone.noCalendar = answer;
        std::ofstream(folder.Path() + "/sim.vcf")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alice\r\nFN:Alice\r\nTEL;TYPE=VOICE:+441\r\n"
               "X-GAMMU-LOCATION:1\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n";
        RestoreRequest request;
        request.folder = folder.Path();
        request.confirmed = true;
        request.replace = false;
        const RestoreResult result = RestorePhone(fresh.ctx, request);
        const std::string reason =
            "the phone has no calendar (" + fresh.phone.ErrorString(answer) + ")";
        EXPECT_EQ(result.plan, "SIM: 1 entries in sim.vcf: 1 into empty locations\n"
                               "Calendar: 6 notes in calendar.ics: none added: " +
                                   reason + "\n");
        EXPECT_EQ(fresh.phone.held.at(1).name, "Alice");
        EXPECT_EQ(fresh.phone.CountCalls("AddCalendar"), 0);
        EXPECT_THAT(result.summary,
                    HasSubstr("Written: 1, skipped: 6, failed: 0\n\nSIM 1 \"Alice\" (+441): "
                              "written\nCalendar Meeting 2024-05-07 09:30, alarm 2024-05-07 09:15 "
                              "\"Team meeting\": skipped: " +
                              reason + "\n"));
        EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
    }
}

TEST_F(RestoreCalendarTest, CancelBetweenNotesLeavesTheRestUnwritten) {
    h.phone.duringAdd = [&](int location) {
        if (location == 2)
            token.Cancel();
    };
    const RestoreResult result = Run();
    EXPECT_EQ(h.phone.CountCalls("AddCalendar"), 2);
    const std::vector<std::string> notes = Notes(result);
    EXPECT_EQ(notes[0], "1 Meeting 2024-05-07 09:30, alarm 2024-05-07 09:15 Team meeting 1 ");
    // The note under way is found again before the restore stops.
    EXPECT_EQ(notes[1], "2 Call 2024-05-07 18:00 Call Mum 1 ");
    EXPECT_EQ(notes[2], "0 Reminder 2024-05-10 08:00 Pay the rent 0 ");
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary,
                HasSubstr("Calendar Reminder 2024-05-10 08:00 \"Pay the rent\": not written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

TEST_F(RestoreMessagesTest, ASecondRestoreSavesNoMessageTwice) {
    // The phone holds the first message, but unread: that one is another message.
    const RestoreResult first = Run();
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 3);
    h.phone.saved.at(1).State = SMS_UnRead;
    // A sent message is read without a date; the SMS backup reader dates it when it reads it.
    h.phone.saved.at(2).DateTime = GSM_DateTime{};
    const RestoreResult second = Run();
    EXPECT_THAT(second.plan, HasSubstr("SMS Messages: 3 messages in messages.smsbackup: 1 into "
                                       "Inbox, 2 already on the phone\n"));
    EXPECT_THAT(Messages(second), ElementsAre("Inbox 4 555 Hello world 1 ",
                                              "Outbox 2 +441 Call me 2 already on the phone",
                                              "Inbox 3 +442 Third and longer than thirty... 2 "
                                              "already on the phone"));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 4);
    EXPECT_THAT(second.summary,
                HasSubstr("SMS Messages Outbox 2 \"Call me\" (+441): skipped: already on the "
                          "phone\n"));
    EXPECT_EQ(h.phone.CountCalls("GetNextCalendar"), 0) << "a folder without calendar.ics";
    EXPECT_EQ(JudgeRestore(second), RestoreVerdict::Complete);
}

TEST_F(RestoreMessagesTest, AReceivedMessageIsTheSameAtTheSameInstantInTheZoneThePhoneGives) {
    Run();
    // 20261225T100000Z as a phone an hour east of UTC holds it, and the same digits an hour
    // later: the first is the backup's message, the second another one.
    GSM_DateTime& east = h.phone.saved.at(3).DateTime;
    east.Hour = 11;
    east.Timezone = 3600;
    GSM_DateTime& later = h.phone.saved.at(1).DateTime;
    later = {.Timezone = 3600,
             .Second = 5,
             .Minute = 35,
             .Hour = 1,
             .Day = 24,
             .Month = 12,
             .Year = 2026};
    const RestoreResult second = Run();
    EXPECT_THAT(Messages(second), ElementsAre("Inbox 4 555 Hello world 1 ",
                                              "Outbox 2 +441 Call me 2 already on the phone",
                                              "Inbox 3 +442 Third and longer than thirty... 2 "
                                              "already on the phone"));
}

TEST_F(RestoreCalendarTest, APhoneThatListsNotesButAddsNoneIsAskedOnceAndTheRestoreGoesOn) {
    h.phone.noCalendarAdd = ERR_NOTIMPLEMENTED;
    const RestoreResult result = Run();
    EXPECT_EQ(h.phone.CountCalls("AddCalendar"), 1);
    const std::string reason =
        "the phone adds no calendar notes (" + h.phone.ErrorString(ERR_NOTIMPLEMENTED) + ")";
    for (const std::string& note : Notes(result))
        EXPECT_THAT(note, ::testing::EndsWith(" 2 " + reason));
    EXPECT_THAT(result.summary, HasSubstr("Written: 0, skipped: 6, failed: 0\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
}

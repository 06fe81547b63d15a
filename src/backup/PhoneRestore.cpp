// The restore's run: the folder's vCards and SMS backup read by the library, the phone's memories
// and message folders read over one held connection, the plan, the question, then the writes,
// each read back.
#include "backup/PhoneRestore.h"

#include "export/UtcTime.h"
#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "features/RawEnum.h"
#include "features/calendar.h"
#include "features/contacts.h"
#include "features/phonebook.h"
#include "features/sms.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace {
constexpr const char* kCancelled = "Cancelled";
constexpr const char* kMessagesNode = "SMS Messages";
constexpr const char* kMessagesFile = "messages.smsbackup";
constexpr const char* kCalendarNode = "Calendar";
constexpr const char* kCalendarFile = "calendar.ics";
constexpr const char* kAlreadyThere = "already on the phone";

struct RestoredMemory {
    std::string_view node;
    std::string_view file;
    GSM_MemoryType memory;
};
constexpr std::array kMemories = {
    RestoredMemory{"Phone Memory", "phone-memory.vcf", MEM_ME},
    RestoredMemory{"SIM", "sim.vcf", MEM_SM},
};
// What else a backup folder holds, so that one without vCards is still told apart.
constexpr std::array<std::string_view, 1> kOtherBackupFiles = {"summary.txt"};

// A reader's message box becomes the entry's reason; nothing is asked.
class CollectingPrompts : public UnattendedPrompts {
public:
    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons,
                             MessageIcon) override {
        if (m_first.empty())
            m_first = text;
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
    // The first box's text on one line; cleared.
    std::string Take() {
        std::string text = std::exchange(m_first, {});
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

private:
    std::string m_first;
};

// Status texts of the steps give way to the restore's own; progress shows.
class QuietStatus : public IStatusSink {
public:
    void SetProgress(int, int) override {}
    void SetMessageText(const std::string& text, int pane) override {
        if (pane == 0)
            m_last = text;
    }
    const std::string& Last() const { return m_last; }

private:
    std::string m_last;
};

struct Entry {
    std::unique_ptr<GSM_MemoryEntry> entry;
    std::string name;
    std::string number;
};

// A memory's entries as the vCard gave them, with the location each names (0: none).
struct MemoryPlan {
    const RestoredMemory* memory = nullptr;
    std::vector<Entry> entries;
    bool locationsKnown = false;
};

// A copy of the library's entry without its pictures, whose buffers go with the backup.
Entry CopyEntry(PhoneBinding& phone, const GSM_MemoryEntry& from, GSM_MemoryType memory) {
    Entry e;
    e.entry = std::make_unique<GSM_MemoryEntry>();
    std::memset(e.entry.get(), 0, sizeof *e.entry);
    e.entry->MemoryType = memory;
    e.entry->Location = from.Location;
    const int count = std::clamp(from.EntriesNum, 0, GSM_PHONEBOOK_ENTRIES);
    for (int i = 0; i < count; ++i) {
        // The library fills the picture only for a photo; every other entry's is left as it was.
        if (from.Entries[i].EntryType == PBK_Photo)
            continue;
        GSM_SubMemoryEntry& sub = e.entry->Entries[e.entry->EntriesNum++];
        sub = from.Entries[i];
        sub.Picture = GSM_BinaryPicture{};
    }
    const auto record = MakePhonebookRecord(phone, *e.entry, e.entry->Location, {});
    e.name = record->m_strName;
    e.number = record->m_strNumber;
    return e;
}

// A message's text as the summary shows it: its first words, or what an 8-bit part holds.
std::string FirstWords(PhoneBinding& phone, const GSM_SMSMessage& sms) {
    if (sms.Coding == SMS_Coding_8bit)
        return "(8-bit data, " + std::to_string(sms.Length) + " bytes)";
    std::string text = phone.DecodeUnicode(sms.Text);
    std::replace(text.begin(), text.end(), '\n', ' ');
    constexpr std::size_t kShown = 30;
    if (text.size() > kShown) {
        std::size_t cut = text.rfind(' ', kShown);
        if (cut == std::string::npos || cut == 0) {
            cut = kShown;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut; // not inside a UTF-8 sequence
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// Whether a message read back holds what was saved: the number and the text (8-bit: its bytes).
bool SameMessage(PhoneBinding& phone, const GSM_SMSMessage& saved, const GSM_SMSMessage& read) {
    if (phone.DecodeUnicode(saved.Number) != phone.DecodeUnicode(read.Number))
        return false;
    if (saved.Coding == SMS_Coding_8bit)
        return read.Coding == SMS_Coding_8bit && read.Length == saved.Length &&
               std::memcmp(read.Text, saved.Text, static_cast<std::size_t>(saved.Length)) == 0;
    return phone.DecodeUnicode(saved.Text) == phone.DecodeUnicode(read.Text);
}

// Whether two messages are one: the number, the text, the state and a received one's instant
// (the SMS backup holds it in UTC, the phone in its own zone; the backup reader dates a message
// without a date at the time of reading, so a sent one's is not compared).
bool SameHeldMessage(PhoneBinding& phone, const GSM_SMSMessage& backup,
                     const GSM_SMSMessage& held) {
    if (backup.State != held.State || !SameMessage(phone, backup, held))
        return false;
    if (backup.PDU != SMS_Deliver)
        return true;
    const GSM_DateTime a = InUtc(backup.DateTime).value_or(backup.DateTime);
    const GSM_DateTime b = InUtc(held.DateTime).value_or(held.DateTime);
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
           a.Minute == b.Minute && a.Second == b.Second;
}

// Whether text holds more than blanks but not marker (in any case): the library reads such a
// file as one without entries, and a restore from it would write nothing and call that done.
bool HoldsTextWithout(const std::string& text, std::string_view marker) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find(marker) == std::string::npos &&
           upper.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool IsDateEntry(int type) {
    switch (type) {
    case CAL_START_DATETIME:
    case CAL_END_DATETIME:
    case CAL_TONE_ALARM_DATETIME:
    case CAL_SILENT_ALARM_DATETIME:
    case CAL_LAST_MODIFIED:
    case CAL_REPEAT_STARTDATE:
    case CAL_REPEAT_STOPDATE:
        return true;
    default:
        return false;
    }
}

bool IsTextEntry(int type) {
    switch (type) {
    case CAL_TEXT:
    case CAL_DESCRIPTION:
    case CAL_LOCATION:
    case CAL_PHONE:
    case CAL_LUID:
        return true;
    default:
        return false;
    }
}

// A note as the library's iCalendar reader gave it, each entry with only what its type uses:
// the reader leaves the previous note's dates and texts in the entries it fills. One alarm (the
// reader adds the trigger's after AALARM's), a call's number back from its description (where
// the iCalendar writer puts it), and a birthday's yearly repeat, as the phone's driver reads it.
std::unique_ptr<GSM_CalendarEntry> CleanNote(const GSM_CalendarEntry& from) {
    auto note = std::make_unique<GSM_CalendarEntry>();
    std::memset(note.get(), 0, sizeof *note);
    note->Type = from.Type;
    bool alarm = false, phone = false, repeat = false;
    int description = -1, start = -1;
    const int count = std::clamp(from.EntriesNum, 0, GSM_CALENDAR_ENTRIES);
    for (int i = 0; i < count; ++i) {
        const GSM_SubCalendarEntry& sub = from.Entries[i];
        const int type = RawEnumValue(sub.EntryType);
        if (type == CAL_TONE_ALARM_DATETIME || type == CAL_SILENT_ALARM_DATETIME) {
            if (alarm)
                continue;
            alarm = true;
        }
        const int at = note->EntriesNum++;
        GSM_SubCalendarEntry& to = note->Entries[at];
        to.EntryType = sub.EntryType;
        if (IsDateEntry(type))
            to.Date = sub.Date;
        else if (IsTextEntry(type))
            std::memcpy(to.Text, sub.Text, sizeof to.Text);
        else
            to.Number = sub.Number;
        phone = phone || type == CAL_PHONE;
        repeat = repeat || (type >= CAL_REPEAT_DAYOFWEEK && type <= CAL_REPEAT_COUNT);
        if (type == CAL_DESCRIPTION && description < 0)
            description = at;
        if (type == CAL_START_DATETIME && start < 0)
            start = at;
    }
    if (RawEnumValue(note->Type) == GSM_CAL_CALL && !phone && description >= 0)
        note->Entries[description].EntryType = CAL_PHONE;
    if (RawEnumValue(note->Type) == GSM_CAL_BIRTHDAY && !repeat && start >= 0 &&
        note->EntriesNum + 3 <= GSM_CALENDAR_ENTRIES) {
        const GSM_DateTime date = note->Entries[start].Date;
        for (const auto& [type, number] :
             {std::pair{CAL_REPEAT_FREQUENCY, 1}, std::pair{CAL_REPEAT_DAY, date.Day},
              std::pair{CAL_REPEAT_MONTH, date.Month}}) {
            GSM_SubCalendarEntry& to = note->Entries[note->EntriesNum++];
            to.EntryType = type;
            to.Number = number;
        }
    }
    return note;
}

// What the restore compares of a note.
struct NoteFields {
    int type = 0;
    const GSM_DateTime* start = nullptr;
    const GSM_DateTime* alarm = nullptr;
    std::string text;
    std::string phone;
};

NoteFields FieldsOf(PhoneBinding& phone, const GSM_CalendarEntry& note) {
    NoteFields fields;
    fields.type = RawEnumValue(note.Type);
    const int count = std::clamp(note.EntriesNum, 0, GSM_CALENDAR_ENTRIES);
    for (int i = 0; i < count; ++i) {
        const GSM_SubCalendarEntry& sub = note.Entries[i];
        switch (RawEnumValue(sub.EntryType)) {
        case CAL_START_DATETIME:
            if (!fields.start)
                fields.start = &sub.Date;
            break;
        case CAL_TONE_ALARM_DATETIME:
        case CAL_SILENT_ALARM_DATETIME:
            if (!fields.alarm)
                fields.alarm = &sub.Date;
            break;
        case CAL_TEXT:
            if (fields.text.empty())
                fields.text = phone.DecodeUnicode(sub.Text);
            break;
        case CAL_PHONE:
            if (fields.phone.empty())
                fields.phone = phone.DecodeUnicode(sub.Text);
            break;
        default:
            break;
        }
    }
    return fields;
}

bool SameDate(const GSM_DateTime* a, const GSM_DateTime* b, bool withTime) {
    if (!a || !b)
        return a == b;
    if (a->Year != b->Year || a->Month != b->Month || a->Day != b->Day)
        return false;
    return !withTime || (a->Hour == b->Hour && a->Minute == b->Minute && a->Second == b->Second);
}

// The same note: type, start and text; whole, the alarm and a call's number too. A birthday's
// time of day is none (the iCalendar file gives it as a date).
bool SameNote(const NoteFields& a, const NoteFields& b, bool whole) {
    if (a.type != b.type || a.text != b.text ||
        !SameDate(a.start, b.start, a.type != GSM_CAL_BIRTHDAY))
        return false;
    return !whole || (SameDate(a.alarm, b.alarm, true) && a.phone == b.phone);
}

std::string DateText(const GSM_DateTime& dt, bool withTime) {
    char text[40];
    if (!withTime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", dt.Year, dt.Month, dt.Day);
    else if (dt.Second != 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dt.Year, dt.Month, dt.Day,
                      dt.Hour, dt.Minute, dt.Second);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", dt.Year, dt.Month, dt.Day,
                      dt.Hour, dt.Minute);
    return text;
}

// "Meeting 2024-05-07 09:30, alarm 2024-05-07 09:15"
std::string WhenText(const CCalendarNote& record, const NoteFields& fields) {
    std::string text = record.m_strType;
    if (fields.start)
        text += " " + DateText(*fields.start, fields.type != GSM_CAL_BIRTHDAY);
    if (fields.alarm)
        text += ", alarm " + DateText(*fields.alarm, true);
    return text;
}

// A note as the summary names it: when, "text" and a call's number.
std::string NoteText(PhoneBinding& phone, const GSM_CalendarEntry& note) {
    CCalendarNote record;
    DecodeCalendarNote(phone, note, record);
    const NoteFields fields = FieldsOf(phone, note);
    return WhenText(record, fields) + " \"" + fields.text + "\"" +
           (fields.phone.empty() ? "" : " (" + fields.phone + ")");
}

bool IsLinkLost(GSM_Error result) {
    return (result >= ERR_DEVICEOPENERROR && result <= ERR_TIMEOUT) || result == ERR_NOTCONNECTED;
}

class Restore {
public:
    Restore(FeatureContext& ctx, const RestoreRequest& request)
        : m_ctx(ctx), m_request(request),
          m_link(ctx.phone(), ctx.options, m_prompts), m_inner{m_link, m_status, m_prompts,
                                                               ctx.options, ctx.textPane} {
        m_link.SetDiagnostics(ctx.link.Diagnostics());
        m_link.SetCancelToken(ctx.link.Token());
    }

    RestoreResult Run() {
        if (!LoadFolder()) {
            m_ctx.prompts.MessageBox(m_result.refusal, MessageButtons::Ok, MessageIcon::None);
            return std::move(m_result);
        }
        {
            ConnectionHold hold(m_link, 1);
            m_ctx.status.SetProgress(0, 100);
            m_ctx.status.SetMessageText("Connecting...", 0);
            if (ReadPhone() && Ask())
                Write();
        }
        m_result.summary = Summary();
        Finish();
        return std::move(m_result);
    }

private:
    // The folder's vCards; false with the refusal when it holds none of a backup's files or one
    // cannot be read.
    bool LoadFolder() {
        namespace fs = std::filesystem;
        const fs::path folder(m_request.folder);
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            m_result.refusal =
                "Cannot restore from " + m_request.folder + ": " +
                (fs::exists(folder, error) ? "it is not a folder" : "there is no such folder") +
                ".";
            return false;
        }
        std::vector<std::string> missing;
        bool any = false;
        for (const RestoredMemory& memory : kMemories) {
            const fs::path file = folder / memory.file;
            if (!fs::is_regular_file(file, error)) {
                missing.emplace_back(memory.file);
                continue;
            }
            any = true;
            if (!LoadVCards(memory, file.string()))
                return false;
        }
        if (fs::is_regular_file(folder / kMessagesFile, error)) {
            if (!LoadMessages((folder / kMessagesFile).string()))
                return false;
            any = true;
        }
        // Older backups have no calendar file.
        if (fs::is_regular_file(folder / kCalendarFile, error)) {
            if (!LoadCalendar((folder / kCalendarFile).string()))
                return false;
            any = true;
        }
        if (!any) {
            bool otherFiles = false;
            for (const std::string_view name : kOtherBackupFiles)
                otherFiles = otherFiles || fs::is_regular_file(folder / name, error);
            m_result.refusal =
                m_request.folder +
                (otherFiles ? " holds nothing a restore puts back"
                            : " is not a folder that \"Back Up Phone\" wrote") +
                ": phone-memory.vcf, sim.vcf, messages.smsbackup and calendar.ics are "
                "missing.";
            return false;
        }
        return true;
    }

    // The notes of calendar.ics as the library's iCalendar reader gives them.
    bool LoadCalendar(const std::string& path) {
        auto backup = std::make_unique<GSM_Backup>();
        GSM_ClearBackup(backup.get());
        const GSM_Error error = GSM_ReadBackupFile(path.c_str(), backup.get(), GSM_Backup_ICS);
        if (error == ERR_NONE)
            for (std::size_t i = 0; backup->Calendar[i] != nullptr; ++i)
                m_notes.push_back(CleanNote(*backup->Calendar[i]));
        GSM_FreeBackup(backup.get());
        if (error != ERR_NONE) {
            m_notes.clear();
            m_result.refusal = "Cannot read " + path + ": " + m_ctx.phone().ErrorString(error);
            return false;
        }
        if (m_notes.empty()) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (HoldsTextWithout(text.str(), "BEGIN:VCALENDAR")) {
                m_result.refusal = "Cannot read " + path + ": it holds no iCalendar.";
                return false;
            }
        }
        m_hasCalendar = true;
        return true;
    }

    bool LoadMessages(const std::string& path) {
        m_messages.reset(new GSM_SMS_Backup);
        std::memset(m_messages.get(), 0, sizeof *m_messages);
        const GSM_Error error = GSM_ReadSMSBackupFile(path.c_str(), m_messages.get());
        if (error != ERR_NONE) {
            m_messages.reset();
            m_result.refusal = "Cannot read " + path + ": " + m_ctx.phone().ErrorString(error);
            return false;
        }
        return true;
    }

    // Each message into the folder it was read from when the phone has it, else its inbox
    // (received) or outbox (sent and unsent ones).
    void PlanMessages() {
        if (!m_messages)
            return;
        for (std::size_t i = 0; m_messages->SMS[i] != nullptr; ++i) {
            GSM_SMSMessage& sms = *m_messages->SMS[i];
            int folder = sms.Folder;
            if (folder < 1 || (m_folders.Number > 0 && folder > m_folders.Number))
                folder = sms.PDU == SMS_Deliver || sms.PDU == SMS_Status_Report ? 1 : 2;
            RestoreItem item;
            item.node = kMessagesNode;
            item.name = FirstWords(m_ctx.phone(), sms);
            item.number = m_ctx.phone().DecodeUnicode(sms.Number);
            item.folder = folder <= m_folders.Number
                              ? m_ctx.phone().DecodeUnicode(m_folders.Folder[folder - 1].Name)
                              : "folder " + std::to_string(folder);
            if (sms.PDU == SMS_Status_Report) {
                item.outcome = RestoreOutcome::Skipped;
                item.reason = "a delivery report: the library saves none on a phone";
            } else if (HeldMessage* held = FindHeldMessage(sms, folder)) {
                held->matched = true;
                item.location = held->part.Location;
                item.outcome = RestoreOutcome::Skipped;
                item.reason = kAlreadyThere;
            }
            m_messageFolders.push_back(folder);
            m_messageItems.push_back(m_result.items.size());
            m_result.items.push_back(item);
        }
    }

    struct HeldMessage {
        GSM_SMSMessage part;
        bool matched = false; // a message of the backup is this one
    };

    HeldMessage* FindHeldMessage(const GSM_SMSMessage& sms, int folder) {
        for (HeldMessage& held : m_heldMessages)
            if (!held.matched && held.part.Folder == folder &&
                SameHeldMessage(m_ctx.phone(), sms, held.part))
                return &held;
        return nullptr;
    }

    // The messages the phone holds, so that none is saved twice; false when the phone was lost.
    // A phone that does not list its messages gets every message of the backup.
    bool ReadHeldMessages() {
        RecordArray<CSMS> held;
        m_prompts.Take();
        ReadSMS(m_inner, held);
        const std::string reason = m_prompts.Take();
        if (m_status.Last() != "Ready" &&
            (m_ctx.Cancelled() || m_status.Last() == "Connection failed" ||
             IsLinkLost(g_lastPhoneResult) || g_lastPhoneResult == ERR_ABORTED)) {
            m_result.connectFailed = m_status.Last() == "Connection failed";
            m_result.cancelled = m_ctx.Cancelled();
            m_result.stopReason = m_result.cancelled ? kCancelled : reason;
            m_result.plan = "The phone's " + std::string(kMessagesNode) +
                            " could not be read: " + m_result.stopReason + "\n";
            return false;
        }
        for (const auto& record : held)
            for (const GSM_SMSMessage& part : record->m_parts)
                m_heldMessages.push_back({part, false});
        return true;
    }

    // The phone's calendar, so that no note is added twice; false when the phone was lost. A
    // phone without a calendar, or whose calendar cannot be read, gets none of the notes.
    bool ReadHeldNotes() {
        if (!m_hasCalendar || m_notes.empty())
            return true;
        m_heldNotes.clear();
        m_prompts.Take();
        ReadCalendar(m_inner, m_heldNotes);
        const std::string reason = m_prompts.Take();
        if (m_status.Last() == "Ready")
            return true;
        const GSM_Error result = g_lastPhoneResult;
        if (m_ctx.Cancelled() || m_status.Last() == "Connection failed" || IsLinkLost(result) ||
            result == ERR_ABORTED) {
            m_result.connectFailed = m_status.Last() == "Connection failed";
            m_result.cancelled = m_ctx.Cancelled();
            m_result.stopReason = m_result.cancelled ? kCancelled : reason;
            m_result.plan = "The phone's " + std::string(kCalendarNode) +
                            " could not be read: " + m_result.stopReason + "\n";
            return false;
        }
        m_heldNotes.clear();
        const std::string text = reason.empty() ? m_ctx.phone().ErrorString(result) : reason;
        m_noCalendar = result == ERR_NOTSUPPORTED || result == ERR_NOTIMPLEMENTED
                           ? "the phone has no calendar (" + text + ")"
                           : "the phone's calendar could not be read: " + text;
        return true;
    }

    // Each note added unless the phone holds it already (the same type, start and text).
    void PlanNotes() {
        std::vector<bool> matched(m_heldNotes.size(), false);
        for (const auto& note : m_notes) {
            PhoneBinding& phone = m_ctx.phone();
            CCalendarNote record;
            DecodeCalendarNote(phone, *note, record);
            const NoteFields fields = FieldsOf(phone, *note);
            RestoreItem item;
            item.node = kCalendarNode;
            item.name = fields.text;
            item.number = fields.phone;
            item.when = WhenText(record, fields);
            if (!m_noCalendar.empty()) {
                item.outcome = RestoreOutcome::Skipped;
                item.reason = m_noCalendar;
            } else {
                for (std::size_t i = 0; i < m_heldNotes.size(); ++i) {
                    if (matched[i] ||
                        !SameNote(FieldsOf(phone, m_heldNotes[i]->m_entry), fields, false))
                        continue;
                    matched[i] = true;
                    item.location = m_heldNotes[i]->m_nLocation;
                    item.outcome = RestoreOutcome::Skipped;
                    item.reason = kAlreadyThere;
                    break;
                }
            }
            m_noteItems.push_back(m_result.items.size());
            m_result.items.push_back(item);
        }
    }

    // The phone's message folders; false when the phone was not reached.
    bool ReadFolders() {
        std::memset(&m_folders, 0, sizeof m_folders);
        if (!m_messages || m_messages->SMS[0] == nullptr)
            return true;
        m_prompts.Take();
        if (!m_link.ConnectPhone(true, 1)) {
            m_result.connectFailed = true;
            m_result.cancelled = m_ctx.Cancelled();
            m_result.stopReason = m_result.cancelled ? kCancelled : m_prompts.Take();
            m_result.plan = "The phone's " + std::string(kMessagesNode) +
                            " could not be read: " + m_result.stopReason + "\n";
            return false;
        }
        const GSM_Error result = m_ctx.phone().GetSMSFolders(&m_folders);
        if (result != ERR_NONE) {
            std::memset(&m_folders, 0, sizeof m_folders);
            if (IsLinkLost(result) || result == ERR_ABORTED) {
                m_result.cancelled = m_ctx.Cancelled();
                m_result.stopReason =
                    m_result.cancelled ? kCancelled : m_ctx.phone().ErrorString(result);
                m_result.plan = "The phone's " + std::string(kMessagesNode) +
                                " could not be read: " + m_result.stopReason + "\n";
                return false;
            }
        }
        m_folders.Number = std::clamp(m_folders.Number, 0, GSM_MAX_SMS_FOLDERS);
        return ReadHeldMessages();
    }

    bool LoadVCards(const RestoredMemory& memory, const std::string& path) {
        auto backup = std::make_unique<GSM_Backup>();
        GSM_ClearBackup(backup.get());
        const GSM_Error error = GSM_ReadBackupFile(path.c_str(), backup.get(), GSM_Backup_VCard);
        if (error != ERR_NONE) {
            GSM_FreeBackup(backup.get());
            m_result.refusal = "Cannot read " + path + ": " + m_ctx.phone().ErrorString(error);
            return false;
        }
        MemoryPlan plan;
        plan.memory = &memory;
        for (GSM_MemoryEntry** list : {backup->PhonePhonebook, backup->SIMPhonebook})
            for (std::size_t i = 0; list[i] != nullptr; ++i)
                plan.entries.push_back(CopyEntry(m_ctx.phone(), *list[i], memory.memory));
        GSM_FreeBackup(backup.get());
        // The library numbers cards without a location itself: only a file that names every
        // entry's place says where they were.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (plan.entries.empty() && HoldsTextWithout(text.str(), "BEGIN:VCARD")) {
            m_result.refusal = "Cannot read " + path + ": it holds no vCard.";
            return false;
        }
        std::size_t named = 0;
        for (std::size_t at = 0;
             (at = text.str().find("X-GAMMU-LOCATION:", at)) != std::string::npos; ++at)
            ++named;
        plan.locationsKnown = named == plan.entries.size();
        m_plans.push_back(std::move(plan));
        return true;
    }

    // The phone's memories and where each entry goes; false when the phone was not reached.
    bool ReadPhone() {
        for (MemoryPlan& plan : m_plans) {
            const std::string node(plan.memory->node);
            RecordArray<CPhoneBook> held;
            m_prompts.Take();
            ReadPhonebook(m_inner, node, held);
            const std::string reason = m_prompts.Take();
            if (m_status.Last() != "Ready") {
                m_result.connectFailed = m_status.Last() == "Connection failed";
                m_result.cancelled = m_ctx.Cancelled();
                m_result.stopReason = m_result.cancelled ? kCancelled : reason;
                m_result.plan =
                    "The phone's " + node + " could not be read: " + m_result.stopReason + "\n";
                return false;
            }
            PlanMemory(plan, held, MemorySize(plan.memory->memory));
        }
        if (!ReadFolders())
            return false;
        PlanMessages();
        if (!ReadHeldNotes())
            return false;
        PlanNotes();
        m_result.plan = PlanText();
        return true;
    }

    // Used + free as the phone reports them; 0 when it does not.
    int MemorySize(GSM_MemoryType memory) {
        GSM_MemoryStatus status;
        std::memset(&status, 0, sizeof status);
        status.MemoryType = memory;
        const GSM_Error result =
            AskUntilAnswered([&] { return m_ctx.phone().GetMemoryStatus(&status); }).result;
        return result == ERR_NONE ? status.MemoryUsed + status.MemoryFree : 0;
    }

    void PlanMemory(MemoryPlan& plan, const RecordArray<CPhoneBook>& held, int size) {
        std::map<int, const CPhoneBook*> occupied;
        for (const auto& record : held)
            occupied[record->m_nLocation] = record.get();
        std::set<int> taken;
        const int highest = size > 0 ? size : 100;
        int nextFree = 1;
        for (Entry& e : plan.entries) {
            RestoreItem item;
            item.node = plan.memory->node;
            item.name = e.name;
            item.number = e.number;
            int location = plan.locationsKnown ? e.entry->Location : 0;
            if (location > highest)
                location = 0;
            if (location == 0) {
                while (nextFree <= highest && (occupied.count(nextFree) || taken.count(nextFree)))
                    ++nextFree;
                if (nextFree <= highest)
                    location = nextFree;
            }
            item.location = location;
            if (location == 0) {
                item.outcome = RestoreOutcome::Skipped;
                item.reason = "no free location left in the phone's " + item.node;
            } else if (const auto there = occupied.find(location); there != occupied.end()) {
                if (there->second->m_strName == e.name && there->second->m_strNumber == e.number) {
                    item.outcome = RestoreOutcome::Skipped;
                    item.reason = kAlreadyThere;
                } else {
                    item.occupied = true;
                    item.reason = "the phone holds \"" + there->second->m_strName + "\" (" +
                                  there->second->m_strNumber + ") there";
                }
            }
            taken.insert(location);
            e.entry->Location = location;
            m_result.items.push_back(item);
            m_entries.push_back(e.entry.get());
        }
    }

    int Occupied() const {
        return static_cast<int>(
            std::count_if(m_result.items.begin(), m_result.items.end(), [](const RestoreItem& i) {
                return i.occupied && i.outcome == RestoreOutcome::Planned;
            }));
    }

    std::string PlanText() const {
        std::string text;
        for (const MemoryPlan& plan : m_plans) {
            int empty = 0, there = 0, noRoom = 0, taken = 0;
            std::string occupied;
            for (const RestoreItem& item : m_result.items) {
                if (item.node != plan.memory->node)
                    continue;
                if (item.occupied) {
                    occupied += (occupied.empty() ? "" : ", ") + std::to_string(item.location);
                    ++taken;
                } else if (item.reason == kAlreadyThere)
                    ++there;
                else if (item.location == 0)
                    ++noRoom;
                else
                    ++empty;
            }
            text += std::string(plan.memory->node) + ": " + std::to_string(plan.entries.size()) +
                    " entries in " + std::string(plan.memory->file) + ": " + std::to_string(empty) +
                    " into empty locations";
            if (taken > 0)
                text +=
                    ", " + std::to_string(taken) +
                    (taken == 1 ? " into an occupied location (" : " into occupied locations (") +
                    occupied + ")";
            if (there > 0)
                text += ", " + std::to_string(there) + " already on the phone";
            if (noRoom > 0)
                text += ", " + std::to_string(noRoom) + " without a free location";
            text += "\n";
        }
        if (m_messages) {
            std::vector<std::pair<std::string, int>> into; // folder, count, in first-seen order
            int there = 0;
            for (const std::size_t index : m_messageItems) {
                if (m_result.items[index].reason == kAlreadyThere) {
                    ++there;
                    continue;
                }
                const std::string& folder = m_result.items[index].folder;
                auto it = std::find_if(into.begin(), into.end(),
                                       [&](const auto& f) { return f.first == folder; });
                if (it == into.end())
                    into.emplace_back(folder, 1);
                else
                    ++it->second;
            }
            const std::size_t count = m_messageItems.size();
            text += std::string(kMessagesNode) + ": " + std::to_string(count) +
                    (count == 1 ? " message in " : " messages in ") + kMessagesFile;
            for (std::size_t i = 0; i < into.size(); ++i)
                text += (i == 0 ? ": " : ", ") + std::to_string(into[i].second) + " into " +
                        into[i].first;
            if (there > 0)
                text += (into.empty() ? ": " : ", ") + std::to_string(there) + " " + kAlreadyThere;
            text += "\n";
        }
        if (m_hasCalendar) {
            const std::size_t count = m_noteItems.size();
            text += std::string(kCalendarNode) + ": " + std::to_string(count) +
                    (count == 1 ? " note in " : " notes in ") + kCalendarFile;
            int there = 0;
            for (const std::size_t index : m_noteItems)
                there += m_result.items[index].reason == kAlreadyThere;
            if (!m_noCalendar.empty())
                text += ": none added: " + m_noCalendar;
            else if (count > 0)
                text += ": " + std::to_string(static_cast<int>(count) - there) + " to add" +
                        (there > 0 ? ", " + std::to_string(there) + " " + kAlreadyThere : "");
            text += "\n";
        }
        return text;
    }

    // The user's word on the plan; false when nothing is to be written.
    bool Ask() {
        if (m_request.dryRun)
            return false;
        const int occupied = Occupied();
        bool replace = m_request.replace.value_or(false);
        if (occupied > 0 && !m_request.replace) {
            const MessageAnswer answer = m_ctx.prompts.MessageBox(
                m_result.plan + "\n" + std::to_string(occupied) +
                    (occupied == 1 ? " entry of the backup is" : " entries of the backup are") +
                    " for locations the phone uses.\nReplace occupied locations? (No writes only "
                    "into the empty ones.)",
                MessageButtons::YesNoCancel, MessageIcon::Question);
            if (answer == MessageAnswer::Cancel)
                return false;
            replace = answer == MessageAnswer::Yes;
        } else if (!m_request.confirmed &&
                   m_ctx.prompts.MessageBox(m_result.plan + "\nRestore these entries to the phone?",
                                            MessageButtons::OkCancel,
                                            MessageIcon::Question) != MessageAnswer::Ok) {
            return false;
        }
        for (RestoreItem& item : m_result.items)
            if (item.occupied && !replace && item.outcome == RestoreOutcome::Planned) {
                item.outcome = RestoreOutcome::Skipped;
                item.reason = "occupied on the phone: " + item.reason;
            }
        return true;
    }

    void Write() {
        m_result.written = true;
        const int total = static_cast<int>(m_result.items.size());
        for (int i = 0; i < total; ++i) {
            RestoreItem& item = m_result.items[static_cast<std::size_t>(i)];
            if (item.outcome != RestoreOutcome::Planned)
                continue;
            if (m_ctx.Cancelled()) {
                m_result.cancelled = true;
                m_result.stopReason = kCancelled;
                return;
            }
            if (static_cast<std::size_t>(i) >= m_entries.size()) {
                m_ctx.status.SetMessageText("Restoring " + item.node + " (" +
                                                std::to_string(i + 1) + " of " +
                                                std::to_string(total) + ")...",
                                            0);
                const std::size_t index = static_cast<std::size_t>(i) - m_entries.size();
                if (!(index < m_messageItems.size()
                          ? WriteMessage(item, index)
                          : WriteNote(item, index - m_messageItems.size())))
                    return;
                m_ctx.status.SetProgress((i + 1) * 100 / total, -1);
                continue;
            }
            m_ctx.status.SetMessageText(
                "Restoring " + item.node + " " + std::to_string(item.location) + " (" +
                    std::to_string(i + 1) + " of " + std::to_string(total) + ")...",
                0);
            g_lastPhoneResult = ERR_NONE;
            if (!Connected())
                return;
            const CancelToken::Deferral step(m_ctx.link.Token());
            if (StopsAtCancel())
                return;
            const WrittenEntry written =
                WriteEntryAndReadBack(m_inner, item.node, *m_entries[static_cast<std::size_t>(i)],
                                      item.name, item.number);
            const GSM_Error result = g_lastPhoneResult;
            if (written.record && written.difference.empty()) {
                item.outcome = RestoreOutcome::Written;
                item.reason.clear();
            } else {
                item.outcome = RestoreOutcome::Failed;
                item.reason = written.difference.empty() ? m_prompts.Take() : written.difference;
                if (m_ctx.Cancelled()) {
                    // The phone took the entry; only its read-back was cut short.
                    item.outcome =
                        written.accepted ? RestoreOutcome::Written : RestoreOutcome::Failed;
                    item.reason = written.accepted ? "not read back: cancelled"
                                                   : "cancelled during the write: whether the "
                                                     "phone took it is not known";
                    m_result.cancelled = true;
                    m_result.stopReason = kCancelled;
                    return;
                }
                if (IsLinkLost(result)) {
                    m_result.stopReason = item.reason;
                    return;
                }
            }
            m_ctx.status.SetProgress((i + 1) * 100 / total, -1);
        }
    }

    // A write and its read-back are one step, which a cancel does not cut in two: it ends the
    // restore before the next step. True when it has (the entry is left unwritten).
    bool StopsAtCancel() {
        if (!m_ctx.Cancelled())
            return false;
        m_result.cancelled = true;
        m_result.stopReason = kCancelled;
        return true;
    }

    // The phone at hand for the next write; false (the restore stops) when it cannot be reached.
    bool Connected() {
        if (m_link.ConnectPhone(true, 1))
            return true;
        m_result.connectFailed = true;
        m_result.stopReason = m_prompts.Take();
        return false;
    }

    // A write the phone did not take, with the library's text; false when the restore is to stop
    // (a cancel during the write, a lost link).
    bool FailedWrite(RestoreItem& item, GSM_Error error) {
        item.outcome = RestoreOutcome::Failed;
        if (m_ctx.Cancelled()) {
            item.reason = "cancelled during the write: whether the phone took it is not known";
            m_result.cancelled = true;
            m_result.stopReason = kCancelled;
            return false;
        }
        item.reason = m_ctx.phone().ErrorString(error);
        if (IsLinkLost(error)) {
            m_result.stopReason = item.reason;
            return false;
        }
        return true;
    }

    // One message saved and read back; false when the restore is to stop.
    bool WriteMessage(RestoreItem& item, std::size_t index) {
        PhoneBinding& phone = m_ctx.phone();
        if (!Connected())
            return false;
        const CancelToken::Deferral step(m_ctx.link.Token());
        if (StopsAtCancel())
            return false;
        auto sms = std::make_unique<GSM_SMSMessage>(*m_messages->SMS[index]);
        sms->Folder = m_messageFolders[index];
        sms->Location = 0;
        const GSM_Error saved = phone.AddSMS(sms.get());
        if (saved != ERR_NONE)
            return FailedWrite(item, saved);
        item.location = sms->Location;
        auto read = std::make_unique<GSM_MultiSMSMessage>();
        std::memset(read.get(), 0, sizeof *read);
        read->Number = 1;
        read->SMS[0].Location = sms->Location;
        read->SMS[0].Folder = sms->Folder;
        GSM_Error back = phone.GetSMS(read.get());
        if (back == ERR_NOTSUPPORTED && read->SMS[0].Folder != 0) {
            // A phone of one flat message memory reads its locations without a folder.
            std::memset(read.get(), 0, sizeof *read);
            read->Number = 1;
            read->SMS[0].Location = sms->Location;
            back = phone.GetSMS(read.get());
        }
        if (back == ERR_NONE && read->Number >= 1 && SameMessage(phone, *sms, read->SMS[0])) {
            item.outcome = RestoreOutcome::Written;
            item.reason.clear();
            return true;
        }
        if (m_ctx.Cancelled()) {
            item.outcome = RestoreOutcome::Written;
            item.reason = "not read back: cancelled";
            m_result.cancelled = true;
            m_result.stopReason = kCancelled;
            return false;
        }
        item.outcome = RestoreOutcome::Failed;
        if (back != ERR_NONE) {
            item.reason = "saved at location " + std::to_string(sms->Location) +
                          " but not read back: " + phone.ErrorString(back);
            if (IsLinkLost(back)) {
                m_result.stopReason = item.reason;
                return false;
            }
            return true;
        }
        item.reason = std::string(kMessagesNode) + " location " + std::to_string(sms->Location) +
                      " holds \"" + FirstWords(phone, read->SMS[0]) + "\" (" +
                      phone.DecodeUnicode(read->SMS[0].Number) + ") after the write of \"" +
                      item.name + "\" (" + item.number + ").";
        return true;
    }

    // One note added and found again on the phone; false when the restore is to stop.
    bool WriteNote(RestoreItem& item, std::size_t index) {
        PhoneBinding& phone = m_ctx.phone();
        if (!Connected())
            return false;
        const CancelToken::Deferral step(m_ctx.link.Token());
        if (StopsAtCancel())
            return false;
        if (!m_noCalendar.empty()) {
            item.outcome = RestoreOutcome::Skipped;
            item.reason = m_noCalendar;
            return true;
        }
        auto note = std::make_unique<GSM_CalendarEntry>(*m_notes[index]);
        const GSM_Error added = phone.AddCalendar(note.get());
        if ((added == ERR_NOTSUPPORTED || added == ERR_NOTIMPLEMENTED) && !m_ctx.Cancelled()) {
            // A phone that lists its calendar but takes no note: none of the others is tried.
            m_noCalendar = "the phone adds no calendar notes (" + phone.ErrorString(added) + ")";
            item.outcome = RestoreOutcome::Skipped;
            item.reason = m_noCalendar;
            return true;
        }
        if (added != ERR_NONE)
            return FailedWrite(item, added);
        // The phone says nowhere where the note went: it is the one the list did not hold.
        RecordArray<CCalendarNote> after;
        m_prompts.Take();
        ReadCalendar(m_inner, after);
        const std::string reason = m_prompts.Take();
        if (m_status.Last() != "Ready") {
            const GSM_Error result = g_lastPhoneResult;
            if (m_ctx.Cancelled()) {
                item.outcome = RestoreOutcome::Written;
                item.reason = "not read back: cancelled";
                m_result.cancelled = true;
                m_result.stopReason = kCancelled;
                return false;
            }
            item.outcome = RestoreOutcome::Failed;
            item.reason =
                "added but not read back: " + (reason.empty() ? phone.ErrorString(result) : reason);
            if (IsLinkLost(result) || m_status.Last() == "Connection failed") {
                m_result.stopReason = item.reason;
                return false;
            }
            return true;
        }
        std::vector<bool> before(m_heldNotes.size(), false);
        std::vector<const CCalendarNote*> fresh;
        for (const auto& record : after) {
            const NoteFields fields = FieldsOf(phone, record->m_entry);
            bool held = false;
            for (std::size_t i = 0; i < m_heldNotes.size() && !held; ++i)
                if (!before[i] && SameNote(FieldsOf(phone, m_heldNotes[i]->m_entry), fields, true))
                    before[i] = held = true;
            if (!held)
                fresh.push_back(record.get());
        }
        const NoteFields written = FieldsOf(phone, *note);
        const CCalendarNote* found = nullptr;
        for (const CCalendarNote* record : fresh)
            if (!found || SameNote(FieldsOf(phone, record->m_entry), written, true))
                found = record;
        m_heldNotes = std::move(after);
        if (found && SameNote(FieldsOf(phone, found->m_entry), written, true)) {
            item.location = found->m_nLocation;
            item.outcome = RestoreOutcome::Written;
            item.reason.clear();
            return true;
        }
        item.outcome = RestoreOutcome::Failed;
        item.reason = found ? std::string(kCalendarNode) + " location " +
                                  std::to_string(found->m_nLocation) + " holds " +
                                  NoteText(phone, found->m_entry) + " after the write of " +
                                  NoteText(phone, *note) + "."
                            : "the phone took the note but does not list it";
        return true;
    }

    std::string Summary() const {
        int written = 0, skipped = 0, failed = 0;
        for (const RestoreItem& item : m_result.items) {
            written += item.outcome == RestoreOutcome::Written;
            skipped += item.outcome == RestoreOutcome::Skipped;
            failed += item.outcome == RestoreOutcome::Failed;
        }
        std::string text = "Restore from " + m_request.folder + "\n\n" + m_result.plan + "\n";
        if (!m_result.written) {
            text += m_request.dryRun ? "Dry run: nothing was written.\n" : "Nothing was written.\n";
            if (m_request.dryRun || m_result.stopReason.empty())
                return text;
        }
        text += "Written: " + std::to_string(written) + ", skipped: " + std::to_string(skipped) +
                ", failed: " + std::to_string(failed) + "\n";
        if (!m_result.stopReason.empty())
            text += "Stopped: " + m_result.stopReason + "\n";
        text += "\n";
        for (const RestoreItem& item : m_result.items) {
            if (item.node == kMessagesNode)
                text += item.node + " " + item.folder +
                        (item.location > 0 ? " " + std::to_string(item.location) : "") + " \"" +
                        item.name + "\" (" + item.number + "): ";
            else if (item.node == kCalendarNode)
                text += item.node + (item.location > 0 ? " " + std::to_string(item.location) : "") +
                        " " + item.when + " \"" + item.name + "\"" +
                        (item.number.empty() ? "" : " (" + item.number + ")") + ": ";
            else
                text += item.node + " " + std::to_string(item.location) + " \"" + item.name +
                        "\" (" + item.number + "): ";
            switch (item.outcome) {
            case RestoreOutcome::Written:
                text += "written" + (item.reason.empty() ? "" : ", " + item.reason);
                break;
            case RestoreOutcome::Skipped:
                text += "skipped: " + item.reason;
                break;
            case RestoreOutcome::Failed:
                text += "failed: " + item.reason;
                break;
            case RestoreOutcome::Planned:
                text += "not written";
                break;
            }
            text += "\n";
        }
        return text;
    }

    void Finish() {
        m_ctx.status.SetProgress(-1, -1);
        const RestoreVerdict verdict = JudgeRestore(m_result);
        m_ctx.status.SetMessageText(m_result.cancelled                    ? kCancelled
                                    : m_result.connectFailed              ? "Connection failed"
                                    : verdict == RestoreVerdict::Complete ? "Ready"
                                                                          : "Query failed",
                                    0);
    }

    FeatureContext& m_ctx;
    const RestoreRequest& m_request;
    QuietStatus m_status;
    CollectingPrompts m_prompts;
    PhoneConnection m_link;
    FeatureContext m_inner;
    std::vector<MemoryPlan> m_plans;
    std::vector<GSM_MemoryEntry*> m_entries; // in item order
    struct SmsBackupFree {
        void operator()(GSM_SMS_Backup* backup) const {
            GSM_FreeSMSBackup(backup);
            delete backup;
        }
    };
    std::unique_ptr<GSM_SMS_Backup, SmsBackupFree> m_messages;
    GSM_SMSFolders m_folders{};
    std::vector<int> m_messageFolders;       // the folder each message goes into
    std::vector<std::size_t> m_messageItems; // their items, after the entries'
    std::vector<HeldMessage> m_heldMessages; // what the phone's folders hold
    bool m_hasCalendar = false;              // the folder has a calendar file
    std::vector<std::unique_ptr<GSM_CalendarEntry>> m_notes;
    std::vector<std::size_t> m_noteItems;   // their items, after the messages'
    RecordArray<CCalendarNote> m_heldNotes; // the phone's calendar as last read
    std::string m_noCalendar;               // why no note is added; empty: the phone has a calendar
    RestoreResult m_result;
};
} // namespace

RestoreVerdict JudgeRestore(const RestoreResult& result) {
    if (!result.refusal.empty() || (result.connectFailed && !result.written))
        return RestoreVerdict::Nothing;
    const bool failed =
        std::any_of(result.items.begin(), result.items.end(),
                    [](const RestoreItem& i) { return i.outcome == RestoreOutcome::Failed; });
    if (failed || !result.stopReason.empty() || result.cancelled)
        return RestoreVerdict::Incomplete;
    return RestoreVerdict::Complete;
}

RestoreResult RestorePhone(FeatureContext& ctx, const RestoreRequest& request) {
    return Restore(ctx, request).Run();
}

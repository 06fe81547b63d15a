// The calendar: GetNextCalendar from the start until the phone has no more notes.
#include "features/calendar.h"

#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "features/RawEnum.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
struct TypeName {
    GSM_CalendarNoteType type;
    std::string_view name;
};

constexpr TypeName kTypeNames[] = {
    {GSM_CAL_REMINDER, "Reminder"},
    {GSM_CAL_CALL, "Call"},
    {GSM_CAL_MEETING, "Meeting"},
    {GSM_CAL_BIRTHDAY, "Birthday"},
    {GSM_CAL_MEMO, "Memo"},
    {GSM_CAL_TRAVEL, "Travel"},
    {GSM_CAL_VACATION, "Vacation"},
    {GSM_CAL_T_ATHL, "Training/Athletism"},
    {GSM_CAL_T_BALL, "Training/Ball Games"},
    {GSM_CAL_T_CYCL, "Training/Cycling"},
    {GSM_CAL_T_BUDO, "Training/Budo"},
    {GSM_CAL_T_DANC, "Training/Dance"},
    {GSM_CAL_T_EXTR, "Training/Extreme Sports"},
    {GSM_CAL_T_FOOT, "Training/Football"},
    {GSM_CAL_T_GOLF, "Training/Golf"},
    {GSM_CAL_T_GYM, "Training/Gym"},
    {GSM_CAL_T_HORS, "Training/Horse Races"},
    {GSM_CAL_T_HOCK, "Training/Hockey"},
    {GSM_CAL_T_RACE, "Training/Races"},
    {GSM_CAL_T_RUGB, "Training/Rugby"},
    {GSM_CAL_T_SAIL, "Training/Sailing"},
    {GSM_CAL_T_STRE, "Training/Street Games"},
    {GSM_CAL_T_SWIM, "Training/Swimming"},
    {GSM_CAL_T_TENN, "Training/Tennis"},
    {GSM_CAL_T_TRAV, "Training/Travels"},
    {GSM_CAL_T_WINT, "Training/Winter Games"},
    {GSM_CAL_ALARM, "Alarm"},
    {GSM_CAL_DAILY_ALARM, "Daily alarm"},
    {GSM_CAL_SHOPPING, "Shopping"},
};

std::string TypeText(int type) {
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type)
            return std::string(entry.name);
    return std::to_string(type);
}

// "Every year" and the like from the note's repeat entries; empty for a note that does not repeat.
std::string RepeatText(const GSM_CalendarEntry& note, int entries) {
    int frequency = 0;
    bool day = false, month = false, weekday = false, yearDay = false;
    for (int i = 0; i < entries; ++i) {
        const GSM_SubCalendarEntry& sub = note.Entries[i];
        switch (RawEnumValue(sub.EntryType)) {
        case CAL_REPEAT_FREQUENCY:
            frequency = sub.Number;
            break;
        case CAL_REPEAT_DAY:
            day = true;
            break;
        case CAL_REPEAT_MONTH:
            month = true;
            break;
        case CAL_REPEAT_DAYOFWEEK:
            weekday = true;
            break;
        case CAL_REPEAT_DAYOFYEAR:
            yearDay = true;
            break;
        default:
            break;
        }
    }
    if (frequency <= 0)
        return {};
    const char* unit = (day && month) || yearDay ? "year"
                       : weekday                 ? "week"
                       : day                     ? "month"
                                                 : "day";
    if (frequency == 1)
        return std::string("Every ") + unit;
    return "Every " + std::to_string(frequency) + " " + unit + "s";
}
} // namespace

void DecodeCalendarNote(PhoneBinding& phone, const GSM_CalendarEntry& note, CCalendarNote& record) {
    record.m_nLocation = note.Location;
    record.m_strType = TypeText(RawEnumValue(note.Type));
    const int entries = std::clamp(note.EntriesNum, 0, GSM_CALENDAR_ENTRIES);
    for (int i = 0; i < entries; ++i) {
        const GSM_SubCalendarEntry& sub = note.Entries[i];
        switch (RawEnumValue(sub.EntryType)) {
        case CAL_START_DATETIME:
            record.m_strStart = phone.DateTimeText(sub.Date, false);
            break;
        case CAL_TONE_ALARM_DATETIME:
        case CAL_SILENT_ALARM_DATETIME:
            record.m_strAlarm = phone.DateTimeText(sub.Date, false);
            break;
        case CAL_TEXT:
            record.m_strText = phone.DecodeUnicode(sub.Text);
            break;
        case CAL_PHONE:
            record.m_strPhone = phone.DecodeUnicode(sub.Text);
            break;
        default:
            break;
        }
    }
    record.m_strRepeat = RepeatText(note, entries);
    record.m_entry = note;
    record.m_entry.EntriesNum = entries;
}

void ReadCalendar(FeatureContext& ctx, RecordArray<CCalendarNote>& records) {
    // One library attempt per request, and no second call after a timeout: the library keeps
    // the position in the list itself, so calling again would skip a note.
    if (!BeginLocationRead(ctx))
        return;
    auto note = std::make_unique<GSM_CalendarEntry>();
    std::memset(note.get(), 0, sizeof *note);
    for (bool start = true;; start = false) {
        // The next note is found from the location the library left in the record.
        const int location = note->Location;
        std::memset(note.get(), 0, sizeof *note);
        note->Location = location;
        const GSM_Error result = ctx.phone().GetNextCalendar(note.get(), start);
        if (result == ERR_EMPTY || result == ERR_INVALIDLOCATION) {
            g_lastPhoneResult = result; // past the last note
            break;
        }
        if (!AcceptResult(ctx, result))
            return;
        auto record = std::make_unique<CCalendarNote>();
        DecodeCalendarNote(ctx.phone(), *note, *record);
        records.push_back(std::move(record));
    }
    EndPhoneOperation(ctx);
}

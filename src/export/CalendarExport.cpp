// Calendar files through GSM_EncodeVCALENDAR, one note at a time inside our own header.
#include "export/CalendarExport.h"

#include "export/ExportFile.h"
#include "features/RawEnum.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// The library's writer appends "Z" (UTC) to every time whose zone is 0, which is what a phone
// without zones reports for its local time; any other zone makes it write the time as it is
// (floating local time), which is what the phone shows.
void KeepLocalTimes(GSM_CalendarEntry& note) {
    const int entries = std::clamp(note.EntriesNum, 0, GSM_CALENDAR_ENTRIES);
    for (int i = 0; i < entries; ++i) {
        GSM_SubCalendarEntry& sub = note.Entries[i];
        switch (RawEnumValue(sub.EntryType)) {
        case CAL_START_DATETIME:
        case CAL_END_DATETIME:
        case CAL_TONE_ALARM_DATETIME:
        case CAL_SILENT_ALARM_DATETIME:
        case CAL_LAST_MODIFIED:
        case CAL_REPEAT_STARTDATE:
        case CAL_REPEAT_STOPDATE:
            if (sub.Date.Timezone == 0)
                sub.Date.Timezone = 1;
            break;
        default:
            break;
        }
    }
}

// Days since 1970-01-01 of a civil date.
long DaysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long Seconds(const GSM_DateTime& dt) {
    return DaysFromCivil(dt.Year, dt.Month, dt.Day) * 86400L + dt.Hour * 3600L + dt.Minute * 60L +
           dt.Second;
}

// What the library's iCalendar writer leaves out of a note, added to its event: a birthday's
// yearly repeat (it writes only a Mozilla hint), and an alarm at or after the start (it writes
// the alarm only as a time before the start, and a birthday's not at all otherwise).
void MendEvent(const GSM_CalendarEntry& note, std::string& event) {
    const GSM_SubCalendarEntry* start = nullptr;
    const GSM_SubCalendarEntry* alarm = nullptr;
    const int entries = std::clamp(note.EntriesNum, 0, GSM_CALENDAR_ENTRIES);
    for (int i = 0; i < entries; ++i) {
        const GSM_SubCalendarEntry& sub = note.Entries[i];
        const int type = RawEnumValue(sub.EntryType);
        if (type == CAL_START_DATETIME && !start)
            start = &sub;
        if ((type == CAL_TONE_ALARM_DATETIME || type == CAL_SILENT_ALARM_DATETIME) && !alarm)
            alarm = &sub;
    }
    const std::size_t end = event.rfind("END:VEVENT\r\n");
    if (end == std::string::npos)
        return;
    std::string added;
    if (start && alarm && event.find("BEGIN:VALARM\r\n") == std::string::npos) {
        // The trigger right after BEGIN:VALARM, as the library's reader expects it.
        const long after = Seconds(alarm->Date) - Seconds(start->Date);
        if (after >= 0)
            added += "BEGIN:VALARM\r\nTRIGGER;VALUE=DURATION:" +
                     (after % 60 == 0 ? "PT" + std::to_string(after / 60) + "M"
                                      : "PT" + std::to_string(after) + "S") +
                     "\r\nACTION:AUDIO\r\nEND:VALARM\r\n";
    }
    event.insert(end, added);
    if (RawEnumValue(note.Type) == GSM_CAL_BIRTHDAY) {
        // A property goes before the event's alarms.
        const std::size_t alarms = event.find("BEGIN:VALARM\r\n");
        event.insert(alarms == std::string::npos ? event.rfind("END:VEVENT\r\n") : alarms,
                     "RRULE:FREQ=YEARLY\r\n");
    }
}

constexpr std::size_t kNoteBytes = 64 * 1024;
} // namespace

bool CalendarText(const RecordArray<CCalendarNote>& records, CalendarFileFormat format,
                  std::string& text, std::string& error) {
    const bool ical = format == CalendarFileFormat::ICalendar;
    const GSM_VCalendarVersion version = ical ? Mozilla_iCalendar : SonyEricsson_VCalendar;
    text = "BEGIN:VCALENDAR\r\n";
    text += ical ? "VERSION:2.0\r\nPRODID:-//Telvane//Telvane//EN\r\n" : "VERSION:1.0\r\n";
    std::vector<char> buffer(kNoteBytes);
    auto note = std::make_unique<GSM_CalendarEntry>();
    for (const auto& record : records) {
        *note = record->m_entry;
        KeepLocalTimes(*note);
        std::size_t length = 0;
        const GSM_Error result =
            GSM_EncodeVCALENDAR(buffer.data(), buffer.size(), &length, note.get(), false, version);
        if (result != ERR_NONE) {
            const char* reason = GSM_ErrorString(result);
            error = "note " + std::to_string(record->m_nLocation) + ": " +
                    (reason ? reason : "Unknown error.");
            return false;
        }
        std::string event(buffer.data(), length);
        if (ical)
            MendEvent(*note, event);
        text += event;
    }
    text += "END:VCALENDAR\r\n";
    return true;
}

bool SaveCalendarFile(const std::string& path, const RecordArray<CCalendarNote>& records,
                      CalendarFileFormat format, std::string& error, IFileOutput& output) {
    std::string text;
    if (!CalendarText(records, format, text, error))
        return false;
    return WriteExportFile(path, text, error, output);
}

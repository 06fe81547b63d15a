// Calendar files through GSM_EncodeVCALENDAR, one note at a time inside our own header.
#include "export/CalendarExport.h"

#include "export/ExportFile.h"
#include "features/RawEnum.h"

#include <algorithm>
#include <memory>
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
        text.append(buffer.data(), length);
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

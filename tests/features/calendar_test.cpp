// ReadCalendar against the scripted phone: the note's texts, unknown types, the walk through the
// list and its end, and each failure.
#include "ReaderHarness.h"
#include "features/RawEnum.h"
#include "features/calendar.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Row = std::vector<std::string>;

Row RowOf(const CCalendarNote& r) {
    return {std::to_string(r.m_nLocation),
            r.m_strType,
            r.m_strText,
            r.m_strStart,
            r.m_strAlarm,
            r.m_strPhone,
            r.m_strRepeat};
}

GSM_DateTime At(int year, int month, int day, int hour, int minute) {
    GSM_DateTime dt{};
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    return dt;
}

GSM_SubCalendarEntry Date(GSM_CalendarType type, const GSM_DateTime& date) {
    GSM_SubCalendarEntry sub{};
    sub.EntryType = type;
    sub.Date = date;
    return sub;
}
GSM_SubCalendarEntry Text(GSM_CalendarType type, const std::string& text) {
    GSM_SubCalendarEntry sub{};
    sub.EntryType = type;
    SetUnicode(sub.Text, text);
    return sub;
}
GSM_SubCalendarEntry Number(GSM_CalendarType type, int number) {
    GSM_SubCalendarEntry sub{};
    sub.EntryType = type;
    sub.Number = number;
    return sub;
}

GSM_CalendarEntry Note(int location, int type, const std::vector<GSM_SubCalendarEntry>& entries) {
    GSM_CalendarEntry note{};
    note.Location = location;
    SetRawEnumValue(note.Type, type);
    note.EntriesNum = static_cast<int>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        note.Entries[i] = entries[i];
    return note;
}

TEST(DecodeCalendarNote, EachNoteGivesItsTypeDatesTextPhoneAndRepeat) {
    struct Case {
        GSM_CalendarEntry note;
        Row row; // location, type, text, start, alarm, phone, repeat
    };
    const Case cases[] = {
        {Note(1, GSM_CAL_MEETING,
              {Date(CAL_START_DATETIME, At(2026, 12, 24, 9, 30)),
               Date(CAL_TONE_ALARM_DATETIME, At(2026, 12, 24, 9, 15)), Text(CAL_TEXT, "Dentist")}),
         {"1", "Meeting", "Dentist", "2026-12-24 09:30:00", "2026-12-24 09:15:00", "", ""}},
        {Note(2, GSM_CAL_CALL,
              {Date(CAL_START_DATETIME, At(2027, 1, 2, 18, 0)), Text(CAL_TEXT, "Mum"),
               Text(CAL_PHONE, "+447700900101")}),
         {"2", "Call", "Mum", "2027-01-02 18:00:00", "", "+447700900101", ""}},
        {Note(3, GSM_CAL_BIRTHDAY,
              {Date(CAL_START_DATETIME, At(1990, 3, 14, 0, 0)), Number(CAL_REPEAT_FREQUENCY, 1),
               Number(CAL_REPEAT_DAY, 14), Number(CAL_REPEAT_MONTH, 3), Text(CAL_TEXT, "Ann")}),
         {"3", "Birthday", "Ann", "1990-03-14 00:00:00", "", "", "Every year"}},
        // A reminder without text and alarm; a silent alarm.
        {Note(4, GSM_CAL_REMINDER, {Date(CAL_START_DATETIME, At(2026, 5, 1, 8, 0))}),
         {"4", "Reminder", "", "2026-05-01 08:00:00", "", "", ""}},
        {Note(5, GSM_CAL_MEMO,
              {Date(CAL_SILENT_ALARM_DATETIME, At(2026, 5, 1, 7, 0)),
               Number(CAL_REPEAT_FREQUENCY, 2), Number(CAL_REPEAT_DAYOFWEEK, 1)}),
         {"5", "Memo", "", "", "2026-05-01 07:00:00", "", "Every 2 weeks"}},
        {Note(6, GSM_CAL_T_GOLF, {Number(CAL_REPEAT_FREQUENCY, 1)}),
         {"6", "Training/Golf", "", "", "", "", "Every day"}},
        // A type the program does not name shows its number.
        {Note(7, 200, {Text(CAL_TEXT, "?")}), {"7", "200", "?", "", "", "", ""}},
        {Note(8, 0, {}), {"8", "0", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[0]);
        ReaderBinding phone;
        CCalendarNote record;
        DecodeCalendarNote(phone, c.note, record);
        EXPECT_EQ(RowOf(record), c.row);
        EXPECT_EQ(record.m_entry.EntriesNum, c.note.EntriesNum);
    }
}

// A phone holding notes at the given locations, walked as the library walks them: each call
// after the first continues from the location left in the record.
struct CalendarPhone {
    std::vector<GSM_CalendarEntry> notes;
    GSM_Error atEnd = ERR_EMPTY;
    std::vector<std::pair<int, bool>> asked; // the location in the record and start, per call

    void Install(ReaderBinding& phone) {
        phone.getNextCalendar = [this](GSM_CalendarEntry* note, bool start) {
            asked.emplace_back(note->Location, start);
            const int after = start ? 0 : note->Location;
            for (const GSM_CalendarEntry& held : notes)
                if (held.Location > after) {
                    *note = held;
                    return ERR_NONE;
                }
            return atEnd;
        };
    }
};

TEST(ReadCalendar, EveryNoteFromTheStartToTheEndOfTheList) {
    for (const GSM_Error end : {ERR_EMPTY, ERR_INVALIDLOCATION}) {
        SCOPED_TRACE(end);
        ScriptedHarness h;
        CalendarPhone phone{{Note(2, GSM_CAL_MEETING, {Text(CAL_TEXT, "A")}),
                             Note(5, GSM_CAL_CALL, {Text(CAL_TEXT, "B")}),
                             Note(9, GSM_CAL_REMINDER, {})},
                            end,
                            {}};
        phone.Install(h.phone);
        RecordArray<CCalendarNote> records;
        ReadCalendar(h.ctx, records);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0]->m_nLocation, 2);
        EXPECT_EQ(records[1]->m_strText, "B");
        EXPECT_EQ(records[2]->m_nLocation, 9);
        EXPECT_THAT(phone.asked, ElementsAre(std::pair{0, true}, std::pair{2, false},
                                             std::pair{5, false}, std::pair{9, false}));
        EXPECT_EQ(h.status.events, ReadyEvents({}));
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
        EXPECT_EQ(h.phone.replyAttempts, std::vector<int>{1}) << "no send again after a timeout";
    }
}

TEST(ReadCalendar, AnEmptyCalendarIsReadyWithoutRows) {
    ScriptedHarness h;
    CalendarPhone phone;
    phone.Install(h.phone);
    RecordArray<CCalendarNote> records;
    ReadCalendar(h.ctx, records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST(ReadCalendar, AFailureKeepsTheNotesReadBeforeIt) {
    for (const GSM_Error result : {ERR_NOTSUPPORTED, ERR_TIMEOUT, ERR_UNKNOWNRESPONSE}) {
        SCOPED_TRACE(result);
        ScriptedHarness h;
        h.phone.getNextCalendar = [&h, result](GSM_CalendarEntry* note, bool) {
            if (h.phone.CountCalls("GetNextCalendar") == 3)
                return result;
            *note = Note(h.phone.CountCalls("GetNextCalendar"), GSM_CAL_MEETING, {});
            return ERR_NONE;
        };
        RecordArray<CCalendarNote> records;
        ReadCalendar(h.ctx, records);
        EXPECT_EQ(records.size(), 2u);
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(result)));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
        EXPECT_EQ(h.phone.CountCalls("GetNextCalendar"), 3) << "a timeout is not asked again";
    }
    ScriptedHarness h;
    h.phone.initResult = ERR_DEVICEOPENERROR;
    RecordArray<CCalendarNote> records;
    ReadCalendar(h.ctx, records);
    EXPECT_EQ(h.status.LastMessage(), "Connection failed");
    EXPECT_EQ(h.phone.CountCalls("GetNextCalendar"), 0);
}

} // namespace

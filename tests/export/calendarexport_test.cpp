// The calendar's iCalendar and vCalendar files through the library's writer, and the CSV lines
// of the alarm, calendar, profiles and WAP settings lists.
#include "export/CalendarExport.h"
#include "export/CsvExport.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/ScriptedBinding.h"
#include "support/run_binary.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
constexpr const char* kPython = "/usr/bin/python3"; // Debian's, where python3-vobject installs

GSM_DateTime At(int year, int month, int day, int hour, int minute) {
    GSM_DateTime dt{};
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    return dt; // Timezone 0: what a Nokia DCT3 phone's clock gives
}

// A 09:30 meeting with its alarm at 09:15 and a call at 18:00, as the phone shows them.
struct CalendarFixture : ::testing::Test, FeatureHarness<ScriptedBinding> {
    TempDir dir;

    CalendarFixture() {
        auto meeting = std::make_unique<CCalendarNote>();
        meeting->m_nLocation = 1;
        meeting->m_strType = "Meeting";
        meeting->m_strStart = "24/12/2026 09:30:00";
        meeting->m_strText = "Dentist";
        GSM_CalendarEntry& note = meeting->m_entry;
        note.Location = 1;
        note.Type = GSM_CAL_MEETING;
        note.EntriesNum = 3;
        note.Entries[0].EntryType = CAL_START_DATETIME;
        note.Entries[0].Date = At(2026, 12, 24, 9, 30);
        note.Entries[1].EntryType = CAL_TONE_ALARM_DATETIME;
        note.Entries[1].Date = At(2026, 12, 24, 9, 15);
        note.Entries[2].EntryType = CAL_TEXT;
        SetUnicode(note.Entries[2].Text, "Dentist");
        view.m_arrCalendar.push_back(std::move(meeting));

        auto call = std::make_unique<CCalendarNote>();
        call->m_nLocation = 2;
        call->m_strType = "Call";
        call->m_strPhone = "+447700900101";
        GSM_CalendarEntry& second = call->m_entry;
        second.Location = 2;
        second.Type = GSM_CAL_CALL;
        second.EntriesNum = 2;
        second.Entries[0].EntryType = CAL_START_DATETIME;
        second.Entries[0].Date = At(2027, 1, 2, 18, 0);
        second.Entries[1].EntryType = CAL_PHONE;
        SetUnicode(second.Entries[1].Text, "+447700900101");
        view.m_arrCalendar.push_back(std::move(call));
    }

    std::string Save(const std::string& name) {
        prompts.fileNames.push_back(dir.File(name));
        SaveToFile(ctx, view, "Calendar");
        return ReadFileBytes(dir.File(name));
    }
};
} // namespace

TEST_F(CalendarFixture, TheDialogOffersICalendarAndVCalendarAfterCsv) {
    SaveToFile(ctx, view, "Calendar"); // cancelled
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].filter,
              "CSV Files (*.csv) |*.csv|iCalendar Files (*.ics) |*.ics|vCalendar Files (*.vcs) "
              "|*.vcs|All Files (*.*) |*.*||");
    EXPECT_EQ(Save("notes.csv"), "1,Meeting,24/12/2026 09:30:00,,Dentist,,\r\n"
                                 "2,Call,,,,+447700900101,\r\n");
}

TEST_F(CalendarFixture, TheFilesHoldThePhonesLocalTimesWithoutAZone) {
    const std::string ics = Save("notes.ICS");
    EXPECT_THAT(ics, ::testing::StartsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_THAT(ics, HasSubstr("BEGIN:VEVENT\r\n"));
    EXPECT_THAT(ics, HasSubstr("DTSTART:20261224T093000\r\n"));
    EXPECT_THAT(ics, HasSubstr("DTSTART:20270102T180000\r\n"));
    EXPECT_THAT(ics, HasSubstr("SUMMARY:Dentist\r\n"));
    EXPECT_THAT(ics, Not(HasSubstr("00Z"))) << "no time is marked UTC";
    EXPECT_THAT(ics, ::testing::EndsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));

    const std::string vcs = Save("notes.vcs");
    EXPECT_THAT(vcs, ::testing::StartsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"));
    EXPECT_THAT(vcs, HasSubstr("DTSTART:20261224T093000\r\n"));
    EXPECT_THAT(vcs, HasSubstr("AALARM:20261224T091500\r\n"));
    EXPECT_THAT(vcs, Not(HasSubstr("00Z")));
    EXPECT_TRUE(prompts.boxes.empty());
    // The records the list shows are unchanged.
    EXPECT_EQ(view.m_arrCalendar[0]->m_entry.Entries[0].Date.Timezone, 0);
}

TEST_F(CalendarFixture, PythonsVobjectReadsTheICalendarFileWithThePhonesLocalTimes) {
    if (RunProgram({kPython, "-c", "import vobject"}, dir.Path()).code != 0)
        GTEST_SKIP() << "Python's vobject is not installed (Debian package python3-vobject; "
                        "scripts/install-deps.sh installs it)";
    Save("notes.ics");
    const CliResult read = RunProgram(
        {kPython, TELVANE_TEST_DATA "/../export/read_calendar.py", dir.File("notes.ics")},
        dir.Path(), {{"LC_ALL", "C"}, {"TZ", "America/New_York"}});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(read.out, "VERSION 2.0\n"
                        "DTSTART 2026-12-24T09:30:00 floating\n"
                        "SUMMARY Dentist\n"
                        "TRIGGER -1 day, 23:45:00\n"
                        "\n"
                        "DTSTART 2027-01-02T18:00:00 floating\n"
                        "DESCRIPTION +447700900101\n"
                        "\n");
}

TEST(CsvLines, TheAlarmProfilesAndWapSettingsListsInFieldOrder) {
    CTelvaneViewData view;
    auto alarm = std::make_unique<CAlarm>();
    alarm->m_nLocation = 1;
    alarm->m_strTime = "07:30";
    alarm->m_strRepeating = "Yes";
    alarm->m_strText = "Up, now";
    view.m_arrAlarm.push_back(std::move(alarm));
    auto profile = std::make_unique<CProfile>();
    profile->m_nLocation = 2;
    profile->m_strName = "Silent (default name)";
    profile->m_strIncomingCallAlert = "Off";
    profile->m_strScreenSaverNumber = "3";
    view.m_arrProfiles.push_back(std::move(profile));
    auto set = std::make_unique<CWAPsettings>();
    set->m_nLocation = 1;
    set->m_strSetName = "WAP";
    set->m_strBearer = "Data";
    set->m_strPassword = "pw";
    view.m_arrWapSettings.push_back(std::move(set));

    EXPECT_THAT(CsvLinesFor(view, "Alarm", ';'), ElementsAre("1;07:30;Yes;Up, now\r\n"));
    EXPECT_THAT(CsvLinesFor(view, "Profiles", ','),
                ElementsAre("2,Silent (default name),Off,,,,,,,,,3\r\n"));
    EXPECT_THAT(CsvLinesFor(view, "Settings", ','), ElementsAre("1,WAP,,,,Data,,,,,,,,pw\r\n"));
}

TEST(CalendarText, ABirthdayRepeatsEveryYearAndKeepsAnAlarmOnTheDay) {
    // As the phone's driver reads a birthday: its date at midnight, the alarm at 09:00 that day.
    auto birthday = std::make_unique<CCalendarNote>();
    GSM_CalendarEntry& note = birthday->m_entry;
    note.Location = 1;
    note.Type = GSM_CAL_BIRTHDAY;
    note.EntriesNum = 3;
    note.Entries[0].EntryType = CAL_START_DATETIME;
    note.Entries[0].Date = At(2024, 7, 1, 0, 0);
    note.Entries[1].EntryType = CAL_TONE_ALARM_DATETIME;
    note.Entries[1].Date = At(2024, 7, 1, 9, 0);
    note.Entries[2].EntryType = CAL_TEXT;
    SetUnicode(note.Entries[2].Text, "Sam");
    RecordArray<CCalendarNote> records;
    records.push_back(std::move(birthday));
    std::string text, error;
    ASSERT_TRUE(CalendarText(records, CalendarFileFormat::ICalendar, text, error)) << error;
    EXPECT_EQ(text,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Telvane//Telvane//EN\r\n"
              "BEGIN:VEVENT\r\nUID:calendar-1\r\nSTATUS:CONFIRMED\r\nCATEGORIES:ANNIVERSARY\r\n"
              "DTSTART;VALUE=DATE:20240701\r\nSUMMARY:Sam\r\n"
              "X-MOZILLA-RECUR-DEFAULT-UNITS:years\r\nRRULE:FREQ=YEARLY\r\n"
              "BEGIN:VALARM\r\nTRIGGER;VALUE=DURATION:PT540M\r\nACTION:AUDIO\r\nEND:VALARM\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    if (RunProgram({kPython, "-c", "import vobject"}, "/").code == 0) {
        TempDir dir;
        std::ofstream(dir.File("sam.ics"), std::ios::binary) << text;
        const CliResult read = RunProgram(
            {kPython, TELVANE_TEST_DATA "/../export/read_calendar.py", dir.File("sam.ics")},
            dir.Path(), {{"LC_ALL", "C"}, {"TZ", "America/New_York"}});
        EXPECT_EQ(read.out, "VERSION 2.0\nDTSTART 2024-07-01 floating\nSUMMARY Sam\n"
                            "RRULE FREQ=YEARLY\nTRIGGER 9:00:00\n\n")
            << read.err;
    }
    // The vCalendar file has both already.
    ASSERT_TRUE(CalendarText(records, CalendarFileFormat::VCalendar, text, error)) << error;
    EXPECT_THAT(text, HasSubstr("AALARM:20240701T090000\r\n"));
    EXPECT_THAT(text, HasSubstr("RRULE:YM1\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("VALARM")));
}

// The built telvane-cli on libgammu's dummy phone with an alarm and two calendar notes: get and
// save of the new nodes, the calendar as iCalendar, alarm set read back from the phone's file.
#include "support/DummyPhone.h"
#include "support/run_binary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {
struct CliPhoneSettings : ::testing::Test {
    DummyPhoneFolder phone{"dummy-calendar"};
    TempDir config;
    TempDir work;

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", phone.Path(), "--connection", "none"});
        return RunBinary(args, config, work);
    }
};
} // namespace

TEST_F(CliPhoneSettings, GetListsTheAlarmAndTheCalendar) {
    CliResult run = Run({"get", "alarm"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Location\tTime\tRepeating\tText\n1\t07:30\tNo\tWake up\n");
    run = Run({"get", "Calendar"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "Location\tType\tStart\tAlarm\tText\tPhone\tRepeat\n"
              "1\tMeeting\tThu Dec 24 09:30:00 2026\tThu Dec 24 09:15:00 2026\tDentist\t\t\n"
              "3\tCall\tSat Jan  2 18:00:00 2027\t\tMum\t\t\n");
}

TEST_F(CliPhoneSettings, SaveWritesTheCalendarByItsExtension) {
    CliResult run = Run({"save", "Calendar", "notes.ics"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string ics = ReadFileBytes(work.File("notes.ics"));
    EXPECT_THAT(ics, HasSubstr("VERSION:2.0\r\n"));
    EXPECT_THAT(ics, HasSubstr("DTSTART:20261224T093000\r\n"));
    EXPECT_THAT(ics, HasSubstr("SUMMARY:Mum\r\n"));
    EXPECT_THAT(ics, Not(HasSubstr("00Z")));
    run = Run({"save", "Alarm", "alarm.csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(work.File("alarm.csv")), "1,07:30,No,Wake up\r\n");
}

TEST_F(CliPhoneSettings, AlarmSetIsReadBackAndAMalformedTimeSendsNothing) {
    CliResult run = Run({"alarm", "set", "6:45"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    EXPECT_THAT(ReadFileBytes(phone.Path() + "/alarm/1"), HasSubstr("T064500"));
    run = Run({"get", "Alarm"});
    EXPECT_THAT(run.out, HasSubstr("\n1\t06:45\t"));

    const std::string before = ReadFileBytes(phone.Path() + "/alarm/1");
    run = Run({"alarm", "set", "25:00"});
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, HasSubstr("TIME must be HH:MM"));
    EXPECT_EQ(ReadFileBytes(phone.Path() + "/alarm/1"), before);
}

TEST_F(CliPhoneSettings, ProfilesAndWapSettingsTheDummyPhoneLacksFailWithTheLibrarysText) {
    for (const char* node : {"Profiles", "Settings"}) {
        SCOPED_TRACE(node);
        const CliResult run = Run({"get", node});
        EXPECT_EQ(run.code, 1);
        EXPECT_THAT(run.err, HasSubstr("Function not supported by phone."));
    }
}

// telvane-cli against telvane-phonesim's demo phone over FBUS, DLR-3 and MBUS: the alarm,
// profiles, calendar and WAP settings as the phone description holds them, the alarm set and
// read back from the phone's record, and the calendar's iCalendar file read by Python's vobject.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace {
constexpr const char* kPython = "/usr/bin/python3"; // Debian's, where python3-vobject installs

struct DemoPhone {
    // The demo phone, or with patch merged into its description.
    explicit DemoPhone(std::string connection, const nlohmann::json& patch = nullptr)
        : connection(std::move(connection)),
          sim{{.phoneFile = patch.is_null()
                                ? phonesim_test::shippedPhone("demo.json")
                                : phonesim_test::writePhoneVariant(dir.path(), "demo.json", patch),
               .protocol = this->connection,
               .recordFile = dir.path() / "record"}} {}

    CliResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", connection});
        return RunBinary(args, config, work);
    }
    // The record's events of one kind, each as its fields other than "event".
    std::vector<nlohmann::json> Events(const std::string& event) const {
        std::vector<nlohmann::json> found;
        for (nlohmann::json r : sim.records())
            if (r.at("event") == event) {
                r.erase("event");
                found.push_back(r);
            }
        return found;
    }
    // The payloads of the requests of one message type, in order.
    std::vector<std::string> Requests(const std::string& type) const {
        std::vector<std::string> payloads;
        for (const auto& r : Events("request"))
            if (r.at("type") == type)
                payloads.push_back(r.at("payload"));
        return payloads;
    }

    std::string connection;
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
};

struct OrganiserOnBus : ::testing::TestWithParam<std::string> {
    DemoPhone phone{GetParam()};
};

// What `get` prints for each node of the demo phone's description (tools/phonesim/phones/
// demo.json): the values by the names of the phone's menus, dates in the program's format.
struct NodeList {
    const char* node;
    const char* out;
};

const NodeList kNodeLists[] = {
    {"Alarm", "Location\tTime\tRepeating\tText\n"
              "1\t07:30\tYes\t\n"},
    // libgammu asks every profile's name of profile 1; each profile's own name is asked of the
    // phone by its number: profile 3 shows its "Office", the others the names the phone gives
    // profiles never renamed.
    {"Profiles",
     "Item\tName\tIncoming Call Alert\tRingtone ID\tRinging Volume\tVibrating Alert\t"
     "Message Alert Tone\tKeypad Tones\tWarning Tones\tScreen Saver\tScreen Saver Time Out\t"
     "Screen Saver Number\n"
     "1\tGeneral\tRinging\t18\tLevel 3\tOff\tStandard\tLevel 2\tOn\tOn\t1 minute\t1\n"
     "2\tSilent\tOff\t18\tLevel 1\tOn\tNo tone\tOff\tOff\tOn\t1 minute\t1\n"
     "3\tOffice (active)\tBeep once\t23\tLevel 1\tOn\tBeep once\tLevel 1\tOff\t"
     "Off\t20 seconds\t1\n"
     "4\tLoud\tAscending\t31\tLevel 5\tOn\tAscending\tLevel 3\tOn\tOn\t"
     "5 minutes\t2\n"
     "5\tMy style\tRing once\t40\tLevel 2\tOff\tSpecial\tLevel 2\tOn\tOn\t"
     "10 minutes\t4\n"},
    {"Calendar",
     "Location\tType\tStart\tAlarm\tText\tPhone\tRepeat\n"
     "1\tMeeting\tTue May  7 09:30:00 2024\tTue May  7 09:15:00 2024\tTeam meeting\t\t\n"
     "2\tCall\tTue May  7 18:00:00 2024\t\tCall Mum\t01632960481\t\n"
     "3\tReminder\tFri May 10 08:00:00 2024\t\tPay the rent\t\t\n"
     "4\tBirthday\tWed Jun 12 00:00:00 2024\tTue Jun 11 20:00:00 2024\t"
     "Jo's birthday\t\tEvery year\n"
     "5\tReminder\tTue May 14 10:30:00 2024\tTue May 14 09:30:00 2024\t"
     "Dentist at 10:30\t\t\n"},
    {"Settings",
     "Number\tSet Name\tHomepage\tConnection Type\tConnection Security\tBearer\tDial-up Number\t"
     "IP address\tLogin Type\tAuthentication Type\tData Call Type\tData Call Speed\tUser Name\t"
     "Password\n"
     "1\tHome WAP\thttp://wap.homenet.example\tTemporary\tOff\tData\t+447973100973\t"
     "192.168.71.35\tAutomatic\tNormal\tAnalogue\t9600\twap\twap\n"
     "2\tWork portal\thttp://wap.work.example/start\tContinuous\tOn\tSMS\t+447700900888\t"
     "10.20.30.40\tAutomatic\tSecure\tISDN\t14400\talice\ts3cret\n"},
};

} // namespace

TEST_P(OrganiserOnBus, GetListsEachNodeAsThePhoneHoldsIt) {
    for (const NodeList& list : kNodeLists) {
        SCOPED_TRACE(list.node);
        const CliResult got = phone.Cli({"get", list.node});
        EXPECT_EQ(got.code, 0) << got.err;
        EXPECT_EQ(got.out, list.out);
        EXPECT_THAT(got.err, IsEmpty());
    }
}

TEST_P(OrganiserOnBus, EachProfileShowsItsOwnNameNeverAnothersName) {
    // Profile 1 renamed too: libgammu gives its name for every profile.
    DemoPhone renamed{GetParam(),
                      {{"profiles", {{{"name", "Work"}}, {{"name", ""}}, {{"name", "Office"}}}},
                       {"activeProfile", 1}}};
    const CliResult got = renamed.Cli({"get", "Profiles"});
    ASSERT_EQ(got.code, 0) << got.err;
    std::vector<std::string> names;
    std::istringstream lines(got.out);
    std::string line;
    std::getline(lines, line); // the headings
    while (std::getline(lines, line)) {
        const std::size_t start = line.find('\t') + 1;
        names.push_back(line.substr(start, line.find('\t', start) - start));
    }
    EXPECT_THAT(names, ElementsAre("Work (active)", "Silent", "Office"));
    // Each name asked of the phone by the profile's number.
    EXPECT_THAT(renamed.Requests("05"),
                IsSupersetOf({"00 01 00 1A 00", "00 01 00 1A 01", "00 01 00 1A 02"}));
}

TEST_P(OrganiserOnBus, AlarmSetIsWhatThePhoneRecordsAndWhatTheNextGetReads) {
    const CliResult set = phone.Cli({"alarm", "set", "06:45"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_THAT(set.err, IsEmpty());
    EXPECT_EQ(phone.Events("alarm-set"), (std::vector<nlohmann::json>{{{"time", "06:45"}}}));
    // Set every day, at 06:45, with no text; read back before it was called done.
    const std::vector<std::string> alarmRequests = phone.Requests("11");
    ASSERT_FALSE(alarmRequests.empty());
    EXPECT_THAT(alarmRequests, ::testing::Contains("00 01 00 6B 01 20 03 02 06 2D 00"));
    EXPECT_EQ(alarmRequests.back(), "00 01 00 6D");

    const CliResult got = phone.Cli({"get", "Alarm"});
    EXPECT_EQ(got.code, 0) << got.err;
    EXPECT_EQ(got.out, "Location\tTime\tRepeating\tText\n1\t06:45\tYes\t\n");
}

TEST_P(OrganiserOnBus, AMalformedAlarmTimeIsRefusedAndNothingIsSent) {
    for (const char* typed : {"6:5", "24:00", "07:60", "0730", "seven"}) {
        SCOPED_TRACE(typed);
        const CliResult set = phone.Cli({"alarm", "set", typed});
        EXPECT_EQ(set.code, 2);
        EXPECT_THAT(set.err, HasSubstr("TIME must be HH:MM, from 00:00 to 23:59, not \"" +
                                       std::string(typed) + "\""));
    }
    EXPECT_THAT(phone.Events("alarm-set"), IsEmpty());
    EXPECT_THAT(phone.Requests("11"), IsEmpty()) << "the phone was not asked anything";
}

TEST_P(OrganiserOnBus, TheCalendarSavedAsICalendarKeepsThePhonesLocalTimes) {
    if (RunProgram({kPython, "-c", "import vobject"}, phone.work.Path()).code != 0)
        GTEST_SKIP() << "Python's vobject is not installed (Debian package python3-vobject; "
                        "scripts/install-deps.sh installs it)";
    const std::string file = phone.work.File("x.ics");
    const CliResult saved = phone.Cli({"save", "Calendar", file});
    ASSERT_EQ(saved.code, 0) << saved.err;
    // Read in a time zone far from UTC: floating times are the phone's wall-clock times.
    const CliResult read =
        RunProgram({kPython, TELVANE_TEST_DATA "/../export/read_calendar.py", file},
                   phone.work.Path(), {{"LC_ALL", "C"}, {"TZ", "Asia/Tokyo"}});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(read.out, "VERSION 2.0\n"
                        "DTSTART 2024-05-07T09:30:00 floating\n"
                        "SUMMARY Team meeting\n"
                        "TRIGGER -1 day, 23:45:00\n"
                        "\n"
                        "DTSTART 2024-05-07T18:00:00 floating\n"
                        "SUMMARY Call Mum\n"
                        "DESCRIPTION 01632960481\n"
                        "\n"
                        "DTSTART 2024-05-10T08:00:00 floating\n"
                        "SUMMARY Pay the rent\n"
                        "\n"
                        "DTSTART 2024-06-12 floating\n"
                        "SUMMARY Jo's birthday\n"
                        "RRULE FREQ=YEARLY\n"
                        "TRIGGER -1 day, 20:00:00\n"
                        "\n"
                        "DTSTART 2024-05-14T10:30:00 floating\n"
                        "SUMMARY Dentist at 10:30\n"
                        "TRIGGER -1 day, 23:00:00\n"
                        "\n");
}

INSTANTIATE_TEST_SUITE_P(DemoPhone, OrganiserOnBus, ::testing::Values("fbus", "dlr3", "mbus"),
                         [](const auto& info) { return info.param; });

// Over AT the simulated 3330 answers AT+CALA? in 27.007's six fields, which libgammu 1.42 reads
// as no alarm: the user is told the alarm could not be read, never that there is none.
TEST(OrganiserOverAt, AnAlarmTheLibraryCannotReadIsToldAsSuch) {
    DemoPhone phone("at");
    const CliResult got = phone.Cli({"get", "Alarm"});
    EXPECT_EQ(got.code, 0) << got.err;
    EXPECT_EQ(got.out, "Location\tTime\tRepeating\tText\n");
    EXPECT_EQ(got.err, "The phone's alarm could not be read: libgammu 1.42 reads an AT phone's "
                       "alarm only as \"+CALA: <time>\" or in five fields, and takes any other "
                       "answer for no alarm. The phone may have an alarm set.\n\n");

    // The set reaches the phone; its read-back cannot be checked, and that is a failure.
    const CliResult set = phone.Cli({"alarm", "set", "06:45"});
    EXPECT_EQ(set.code, 1);
    EXPECT_THAT(set.err, HasSubstr("The alarm was sent as 06:45, but libgammu 1.42 could not "
                                   "read the phone's alarm back to check it."));
    EXPECT_THAT(set.err, Not(HasSubstr("reads back no alarm")));
    EXPECT_EQ(phone.Events("alarm-set"), (std::vector<nlohmann::json>{{{"time", "06:45"}}}));
}

// The real window with its real prompts against telvane-phonesim, driven only as a user drives
// it: menu entries, tool-bar buttons, the tree's context menu and keys, and each dialog answered
// through its own widgets. Each gesture is checked by what the phone recorded, the list's rows,
// the text pane and the files written.
#include "DemoPhoneShown.h"
#include "WindowGestures.h"
#include "app/MainFrame.h"
#include "app/views/LogoPicture.h"
#include "app/views/TelvaneView.h"
#include "features/PhoneTestNames.h"
#include "features/logos.h"
#include "phone/LastPhoneResult.h"
#include "phone/LogoFiles.h"
#include "phone/PhoneBinding.h"
#include "platform/SettingsStore.h"
#include "support/ExpectedNodeCommands.h"
#include "support/FeatureHarness.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

namespace {

using user::InputDialog;
using user::OkBox;
using user::Press;

std::string TestResults() {
    // The demo phone's self-test results: index 6 failed, index 20 was not run.
    std::string text = "\r\nTest results:\r\n";
    for (std::size_t i = 0; i < kExpectedTestNames.size(); ++i)
        text += std::string(kExpectedTestNames[i]) +
                (i == 6    ? "\t\t: done, result NOT OK"
                 : i == 20 ? "\t\t: not done, result unknown"
                           : "\t\t: done, result OK") +
                "\r\n";
    return text;
}

const std::vector<std::string> kSimRequests = {"03: 00 01 00 07 03", "03: 00 01 00 01 03 01 00",
                                               "03: 00 01 00 01 03 18 00"};

// The demo phone's organiser: the menu's names of the profile values, the active profile marked,
// and each profile's own name, asked of the phone by its number (libgammu reads only profile 1's).
const ListLines kProfilesList = {
    {"Item", "Name", "Incoming Call Alert", "Ringtone ID", "Ringing Volume", "Vibrating Alert",
     "Message Alert Tone", "Keypad Tones", "Warning Tones", "Screen Saver", "Screen Saver Time Out",
     "Screen Saver Number"},
    {"1", "General", "Ringing", "18", "Level 3", "Off", "Standard", "Level 2", "On", "On",
     "1 minute", "1"},
    {"2", "Silent", "Off", "18", "Level 1", "On", "No tone", "Off", "Off", "On", "1 minute", "1"},
    {"3", "Office (active)", "Beep once", "23", "Level 1", "On", "Beep once", "Level 1", "Off",
     "Off", "20 seconds", "1"},
    {"4", "Loud", "Ascending", "31", "Level 5", "On", "Ascending", "Level 3", "On", "On",
     "5 minutes", "2"},
    {"5", "My style", "Ring once", "40", "Level 2", "Off", "Special", "Level 2", "On", "On",
     "10 minutes", "4"}};
const ListLines kCalendarList = {
    {"Location", "Type", "Start", "Alarm", "Text", "Phone", "Repeat"},
    {"1", "Meeting", "Tue May  7 09:30:00 2024", "Tue May  7 09:15:00 2024", "Team meeting", "",
     ""},
    {"2", "Call", "Tue May  7 18:00:00 2024", "", "Call Mum", "01632960481", ""},
    {"3", "Reminder", "Fri May 10 08:00:00 2024", "", "Pay the rent", "", ""},
    {"4", "Birthday", "Wed Jun 12 00:00:00 2024", "Tue Jun 11 20:00:00 2024", "Jo's birthday", "",
     "Every year"},
    {"5", "Reminder", "Tue May 14 10:30:00 2024", "Tue May 14 09:30:00 2024", "Dentist at 10:30",
     "", ""}};
const ListLines kWapSettingsList = {
    {"Number", "Set Name", "Homepage", "Connection Type", "Connection Security", "Bearer",
     "Dial-up Number", "IP address", "Login Type", "Authentication Type", "Data Call Type",
     "Data Call Speed", "User Name", "Password"},
    {"1", "Home WAP", "http://wap.homenet.example", "Temporary", "Off", "Data", "+447973100973",
     "192.168.71.35", "Automatic", "Normal", "Analogue", "9600", "wap", "wap"},
    {"2", "Work portal", "http://wap.work.example/start", "Continuous", "On", "SMS",
     "+447700900888", "10.20.30.40", "Automatic", "Secure", "ISDN", "14400", "alice", "s3cret"}};
const ListLines kAlarmList = {{"Location", "Time", "Repeating", "Text"}, {"1", "07:30", "Yes", ""}};

// The calendar as the library's iCalendar writer gives it, in the phone's local times.
const std::string kCalendarIcs =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Telvane//Telvane//EN\r\n"
    "BEGIN:VEVENT\r\nUID:calendar-1\r\nSTATUS:CONFIRMED\r\nCATEGORIES:MEETING\r\n"
    "DTSTART:20240507T093000\r\nAALARM:20240507T091500\r\nSUMMARY:Team meeting\r\n"
    "X-MOZILLA-ALARM-DEFAULT-UNITS:minutes\r\nX-MOZILLA-ALARM-DEFAULT-LENGTH:15\r\n"
    "BEGIN:VALARM\r\nTRIGGER;VALUE=DURATION\r\n :-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:calendar-2\r\nSTATUS:CONFIRMED\r\nCATEGORIES:PHONE CALL\r\n"
    "DTSTART:20240507T180000\r\nSUMMARY:Call Mum\r\nDESCRIPTION:01632960481\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:calendar-3\r\nSTATUS:CONFIRMED\r\nCATEGORIES:DATE\r\n"
    "DTSTART:20240510T080000\r\nSUMMARY:Pay the rent\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:calendar-4\r\nSTATUS:CONFIRMED\r\nCATEGORIES:ANNIVERSARY\r\n"
    "DTSTART;VALUE=DATE:20240612\r\nSUMMARY:Jo's birthday\r\n"
    "X-MOZILLA-RECUR-DEFAULT-UNITS:years\r\nX-MOZILLA-ALARM-DEFAULT-UNITS:hours\r\n"
    "X-MOZILLA-ALARM-DEFAULT-LENGTH:4\r\nRRULE:FREQ=YEARLY\r\nBEGIN:VALARM\r\n"
    "TRIGGER;VALUE=DURATION\r\n :-PT4H\r\n"
    "END:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:calendar-5\r\nSTATUS:CONFIRMED\r\nCATEGORIES:DATE\r\n"
    "DTSTART:20240514T103000\r\nAALARM:20240514T093000\r\nSUMMARY:Dentist at 10:30\r\n"
    "X-MOZILLA-ALARM-DEFAULT-UNITS:hours\r\nX-MOZILLA-ALARM-DEFAULT-LENGTH:1\r\n"
    "BEGIN:VALARM\r\nTRIGGER;VALUE=DURATION\r\n :-PT1H\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The gestures that leave the phone as it was; they share one simulated phone.
std::vector<Gesture> ReadingGestures() {
    const auto mode = [](std::string name, const char* entry, const char* page,
                         std::string confirmation) {
        return Gesture{.name = std::move(name),
                       .node = nullptr,
                       .trigger = MenuEntry("&Tools", entry),
                       .dialogs = {OkBox(confirmation, QMessageBox::Information)},
                       .requests = {"40: 00 01 64 01", std::string("40: 00 01 7E ") + page}};
    };
    return {
        {.name = "GetInformation",
         .node = "Information",
         .trigger = kGetByMenu,
         .requests = {"D1: 00 01 00 03 00", "40: 00 01 66 00"},
         .list = {{"Parameter", "Value"},
                  {"Model", "Nokia3330 (NHM-6)"},
                  {"Firmware", "04.50 B"},
                  {"Firmware date", "17-10-01"},
                  {"Hardware", "0900"},
                  {"IMEI", "350612204175382"},
                  {"Original IMEI", "350612204175382"},
                  {"Manufactured", "10/2001"},
                  {"Product code", "0504365"},
                  {"Signal strength", "75 percent"},
                  {"Battery", "100 percent (powered from battery)"},
                  {"Network", "Vodafone UK (234 15)"}}},
        {.name = "GetPhoneMemory",
         .node = "Phone Memory",
         .trigger = kGetByButton,
         .requests = {"03: 00 01 00 07 02", "03: 00 01 00 01 02 01 00", "03: 00 01 00 01 02 28 00"},
         .list = kPhoneMemoryList},
        {.name = "GetSim",
         .node = "SIM",
         .trigger = kGetByTreeMenu,
         .requests = kSimRequests,
         .list = kSimList},
        {.name = "GetOwn",
         .node = "Own",
         .trigger = kGetByMenu,
         .requests = {"03: 00 01 00 07 05", "03: 00 01 00 01 05 01 00"},
         .list = kOwnList},
        {.name = "GetDialed",
         .node = "Dialed",
         .trigger = kGetByButton,
         .requests = {"03: 00 01 00 07 07", "03: 00 01 00 01 07 02 00"},
         .list = kDialedList},
        {.name = "GetReceived",
         .node = "Received",
         .trigger = kGetByTreeMenu,
         .requests = {"03: 00 01 00 07 08", "03: 00 01 00 01 08 01 00"},
         .list = kReceivedList},
        {.name = "GetMissing",
         .node = "Missing",
         .trigger = kGetByMenu,
         .requests = {"03: 00 01 00 07 09", "03: 00 01 00 01 09 02 00"},
         .list = kMissingList},
        {.name = "GetBookmarks",
         .node = "Bookmarks",
         .trigger = kGetByButton,
         .requests = {"3F: 00 01 00 06 00 00", "3F: 00 01 00 06 00 03"},
         .list = {{"Number", "Name", "Address"},
                  {"1", "Nokia", "http://wap.nokia.com"},
                  {"2", "BBC News", "http://wap.bbc.co.uk"},
                  {"3", "Weather", "http://wap.weather.example/uk"},
                  {"4", "Trains", "http://m.trains.example/live"}}},
        {.name = "GetSmscSettings",
         .node = "SMSC Settings",
         .trigger = kGetByTreeMenu,
         .requests = {"02: 00 01 00 33 64 01", "02: 00 01 00 33 64 03"},
         .list = {{"Item", "Set Name", "Number", "Default Number", "Format", "Validity"},
                  {"1", "Home network", "+447958879879", "", "Text", "24 hours"},
                  {"2", "2", "+447785016005", "447700900999", "Email", "1 week"},
                  {"3", "Roaming", "+393359609600", "", "Fax", "1 hour"}}},
        {.name = "GetSmsMessages",
         .node = "SMS Messages",
         .trigger = kGetByMenu,
         .requests = {"14: 00 01 00 36 64", "02: 00 01 00 07 02 01 01 64",
                      "02: 00 01 00 07 02 0F 01 64"},
         .list = kSmsList},
        {.name = "GetDateTime",
         .node = "Date Time",
         .trigger = kGetByTreeMenu,
         .requests = {"11: 00 01 00 62"},
         .list = kDateTimeList},
        {.name = "GetAlarm",
         .node = "Alarm",
         .trigger = kGetByMenu,
         .requests = {"11: 00 01 00 6D"},
         .list = kAlarmList},
        {.name = "GetProfiles",
         .node = "Profiles",
         .trigger = kGetByButton,
         // Every name asked of profile 1 (the library's request), each profile's features,
         // past the last profile, then each profile's own name by its number.
         .requests = {"05: 00 01 00 1A 00", "05: 00 01 00 13 01 00 00", "05: 00 01 00 13 01 04 09",
                      "05: 00 01 00 13 01 05 00", "05: 00 01 00 1A 02", "05: 00 01 00 1A 04"},
         .list = kProfilesList},
        {.name = "GetCalendar",
         .node = "Calendar",
         .trigger = kGetByTreeMenu,
         .requests = {"13: 00 01 00 66 01", "13: 00 01 00 66 05", "13: 00 01 00 66 06"},
         .list = kCalendarList},
        {.name = "GetWapSettings",
         .node = "Settings",
         .trigger = kGetByMenu,
         .requests = {"3F: 00 01 00 15 00", "3F: 00 01 00 15 01", "3F: 00 01 00 15 02"},
         .list = kWapSettingsList},

        {.name = "SendNetMonitorPage",
         .node = "NetMonitor",
         .trigger = kSendByTreeMenu,
         .dialogs = {user::InputDialogAsking("Netmonitor page (0\u2013255 or 241\u2013243)", "00",
                                             "3", Press(QMessageBox::Ok))},
         .requests = {"40: 00 01 64 01", "40: 00 01 7E 03"},
         .appended =
             "\r\nNetMonitor test #3:\r\n051 -67 33\r\n045 -78 23\r\n063 -80 21\r\n071 -89 12"},
        {.name = "SendNetMonitorPageTypedWithBlanksAndLetters",
         .node = "NetMonitor",
         .trigger = kSendByMenu,
         .dialogs = {InputDialog("00", " 19th", Press(QMessageBox::Ok))},
         .requests = {"40: 00 01 7E 13"},
         .appended = "\r\nNetMonitor test # 19th:\r\nBAN 0\r\nCELL OK\r\nBARR NO\r\nPRIO NORM"},
        {.name = "SendNetMonitorCancelled",
         .node = "NetMonitor",
         .trigger = kSendByMenu,
         .dialogs = {InputDialog("00", "3", Press(QMessageBox::Cancel))}},
        mode("EnableLimitedNetmonitor", "Enable &Limited Netmonitor", "F2",
             "Limited netmonitor activated."),
        mode("EnableFullNetmonitor", "Enable &Full Netmonitor", "F3", "Full netmonitor activated."),
        mode("DisableNetmonitor", "Disable &Netmonitor Menu", "F1", "Netmonitor deactivated."),
        {.name = "SendTestAnsweredNo",
         .node = "Test",
         .trigger = kSendByTreeMenu,
         .dialogs = {TestWarning(QMessageBox::No)}},
        {.name = "SendTestAnsweredYes",
         .node = "Test",
         .trigger = kSendByMenu,
         .dialogs = {TestWarning(QMessageBox::Yes)},
         .requests = {"40: 00 01 64 01", "self-test-start", "connect", "40: 00 01 CF"},
         .appended = TestResults()},

        {.name = "SaveSim",
         .node = "SIM",
         .trigger = kSaveByMenu,
         .savedAs = "sim.csv",
         .filters = kPhonebookFilters,
         .bytes = Join({"1,Alice Brown,+447700900101", "2,Bob Carter,+447700900202",
                        "4,Chloe Davis,07700900303", "5,Dan Evans,+447700900404",
                        "8,Emma Fox,+447700900505", "11,Gym,01632960877",
                        "15,Hotel Astoria,+390612345678", "23,Ivan Petrov,+74951234567",
                        "24,Jo,07700900606"})},
        {.name = "SavePhoneMemoryOverAnExistingFile",
         .node = "Phone Memory",
         .trigger = kSaveByTreeMenu,
         .savedAs = "phone.csv",
         .filters = kPhonebookFilters,
         .bytes =
             Join({"1,Mum,01632960481", "2,Dad mobile,+447700900417", "3,Dentist,01632960733",
                   "5," + std::string(kZoe) + ",+4930901820", "6,Taxi Rank,01632960999",
                   "9,Work desk,02079460123", "12,Pizza Roma,01632960055", "40,Voicemail,901"}),
         .replaces = true},
        {.name = "SaveOwn",
         .node = "Own",
         .trigger = kSaveByMenu,
         .savedAs = "own.csv",
         .filters = kPhonebookFilters,
         .bytes = Join({"1,My number,+447700900999"})},
        {.name = "SaveBookmarks",
         .node = "Bookmarks",
         .trigger = kSaveByTreeMenu,
         .savedAs = "bookmarks.csv",
         .bytes = Join({"1,Nokia,http://wap.nokia.com", "2,BBC News,http://wap.bbc.co.uk",
                        "3,Weather,http://wap.weather.example/uk",
                        "4,Trains,http://m.trains.example/live"})},
        {.name = "SaveSmscSettings",
         .node = "SMSC Settings",
         .trigger = kSaveByMenu,
         .savedAs = "smsc.csv",
         .bytes = Join({"1,Home network,+447958879879,,Text,24 hours",
                        "2,2,+447785016005,447700900999,Email,1 week",
                        "3,Roaming,+393359609600,,Fax,1 hour"})},
        {.name = "SaveSmsMessages",
         .node = "SMS Messages",
         .trigger = kSaveByTreeMenu,
         .savedAs = "sms.csv",
         .filters = kSmsFilters,
         .bytes = kSmsFile},
        {.name = "SaveCalendarAsICalendar",
         .node = "Calendar",
         .trigger = kSaveByMenu,
         .savedAs = "calendar.ics",
         .filters = kCalendarFilters,
         .bytes = kCalendarIcs},
        {.name = "SaveCalendarAsCsv",
         .node = "Calendar",
         .trigger = kSaveByTreeMenu,
         .savedAs = "calendar.csv",
         .filters = kCalendarFilters,
         .bytes =
             Join({"1,Meeting,Tue May  7 09:30:00 2024,Tue May  7 09:15:00 2024,Team meeting,,",
                   "2,Call,Tue May  7 18:00:00 2024,,Call Mum,01632960481,",
                   "3,Reminder,Fri May 10 08:00:00 2024,,Pay the rent,,",
                   "4,Birthday,Wed Jun 12 00:00:00 2024,Tue Jun 11 20:00:00 2024,"
                   "Jo's birthday,,Every year",
                   "5,Reminder,Tue May 14 10:30:00 2024,Tue May 14 09:30:00 2024,"
                   "Dentist at 10:30,,"})},
        {.name = "SaveWapSettings",
         .node = "Settings",
         .trigger = kSaveByTreeMenu,
         .savedAs = "wap.csv",
         .bytes = Join({"1,Home WAP,http://wap.homenet.example,Temporary,Off,Data,+447973100973,"
                        "192.168.71.35,Automatic,Normal,Analogue,9600,wap,wap",
                        "2,Work portal,http://wap.work.example/start,Continuous,On,SMS,"
                        "+447700900888,10.20.30.40,Automatic,Secure,ISDN,14400,alice,s3cret"})},
        {.name = "SaveAlarm",
         .node = "Alarm",
         .trigger = kSaveByMenu,
         .savedAs = "alarm.csv",
         .bytes = Join({"1,07:30,Yes,"})},
        {.name = "SaveProfiles",
         .node = "Profiles",
         .trigger = kSaveByTreeMenu,
         .savedAs = "profiles.csv",
         .bytes = Join({"1,General,Ringing,18,Level 3,Off,Standard,Level 2,On,On,1 minute,1",
                        "2,Silent,Off,18,Level 1,On,No tone,Off,Off,On,1 minute,1",
                        "3,Office (active),Beep once,23,Level 1,On,Beep once,"
                        "Level 1,Off,Off,20 seconds,1",
                        "4,Loud,Ascending,31,Level 5,On,Ascending,Level 3,On,On,"
                        "5 minutes,2",
                        "5,My style,Ring once,40,Level 2,Off,Special,Level 2,On,On,"
                        "10 minutes,4"})},
    };
}

constexpr char kMbus[] = "mbus";
using ReadingGesture = GestureOnOnePhone<kMbus>;

TEST_P(ReadingGesture, ShowsItsOutcome) {
    PerformIt();
}

INSTANTIATE_TEST_SUITE_P(OnePhone, ReadingGesture, ::testing::ValuesIn(ReadingGestures()),
                         [](const auto& info) { return info.param.name; });

// Every enabled (node, command) pair of the enabling table is given at least once, by the table
// above or by the tests below.
TEST(WindowGestures, EveryEnabledPairOfTheEnablingTableIsCovered) {
    std::set<std::pair<std::string, std::string>> covered;
    const auto command = [](const Trigger& t) {
        const std::string entry = t.entry ? t.entry : "";
        if (entry.find("Get") != std::string::npos)
            return std::string("get");
        if (entry.find("Send") != std::string::npos)
            return std::string("send");
        if (entry.find("Save") != std::string::npos)
            return std::string("save");
        return std::string("other");
    };
    for (const Gesture& g : ReadingGestures())
        if (g.node)
            covered.insert({g.node, command(g.trigger)});
    // WindowOnItsOwnPhone below: the clock and the alarm set; the ringtone opened, sent and saved.
    for (const auto& pair :
         std::initializer_list<std::pair<std::string, std::string>>{{"Date Time", "send"},
                                                                    {"Alarm", "send"},
                                                                    {"Ringtones", "open"},
                                                                    {"Ringtones", "send"},
                                                                    {"Ringtones", "save"},
                                                                    // window_sms_e2e_test.cpp
                                                                    {"SMS Messages", "send"},
                                                                    // window_entry_e2e_test.cpp
                                                                    {"SIM", "send"},
                                                                    {"Phone Memory", "send"}})
        covered.insert(pair);
    // WindowOnItsOwnPhone below: logo files opened and saved; logos read and sent.
    for (const char* node : {"Startup", "Operator"})
        for (const char* name : {"get", "send", "open", "save"})
            covered.insert({node, name});
    for (const ExpectedNodeCommands& row : kExpectedNodeCommands) {
        const std::string node(row.node);
        const std::pair<bool, const char*> enabled[] = {
            {row.get, "get"}, {row.send, "send"}, {row.open, "open"}, {row.save, "save"}};
        for (const auto& [on, name] : enabled) {
            if (on) {
                EXPECT_TRUE(covered.count({node, name})) << node << " " << name;
            }
        }
    }
}

// The gestures that change the phone or the settings, each on a phone of its own.
using WindowOnItsOwnPhone = WindowOnItsOwn<kMbus>;

// "YYYY-MM-DD hh:mm" of a time in local time.
std::string Minute(std::time_t time) {
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&time));
    return text;
}

TEST_F(WindowOnItsOwnPhone, SendToPhoneOnDateTimeSetsThePhoneClockToTheComputersTime) {
    user.ClickNode("Date Time");
    const std::time_t before = std::time(nullptr);
    const std::string set = ClockSetBy(user, phone, kSendByTreeMenu);
    const std::time_t after = std::time(nullptr);
    // The library sends no seconds.
    EXPECT_TRUE(set == Minute(before) + ":00" || set == Minute(after) + ":00") << set;
    EXPECT_EQ(user.List(), (ListLines{{"Date Time"}, {""}})) << "nothing was read";
}

TEST_F(WindowOnItsOwnPhone, SendToPhoneOnAlarmSetsTheTypedTimeAndReadsItBack) {
    user.ClickNode("Alarm");
    phone.Mark();
    // The Input dialog shows the phone's alarm; the one typed is set and read back.
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(ToolButton("Send to Phone")); },
        {InputDialog("07:30", "06:45", Press(QMessageBox::Ok))},
        [&] {
            return user::AllOf(
                {RecordDiffers(phone.Events(),
                               {"11: 00 01 00 6D", "11: 00 01 00 6B 01 20 03 02 06 2D 00",
                                "alarm-set 06:45", "11: 00 01 00 6D"}),
                 user::Differs("the message", user.Message(), std::string("Ready")),
                 ListDiffers(user.List(), {{"Location", "Time", "Repeating", "Text"},
                                           {"1", "06:45", "Yes", ""}})});
        }));

    // A malformed time is refused and nothing is set; Cancel sets nothing either.
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSendByMenu); },
        {InputDialog("06:45", "25:00", Press(QMessageBox::Ok)),
         OkBox("\"25:00\" is not an alarm time. Type it as HH:MM, from 00:00 to 23:59; the alarm "
               "was not changed.",
               QMessageBox::Warning)},
        [&] {
            const std::vector<std::string> events = phone.Events();
            return std::none_of(events.begin(), events.end(),
                                [](const std::string& e) {
                                    return e.starts_with("alarm-set") ||
                                           e.starts_with("11: 00 01 00 6B");
                                })
                       ? user::Differs("the message", user.Message(), std::string("Ready"))
                       : "the alarm was set: " + ::testing::PrintToString(events);
        }));
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSendByTreeMenu); },
        {InputDialog("06:45", std::nullopt, Press(QMessageBox::Cancel))},
        [&] {
            const std::vector<std::string> events = phone.Events();
            return std::none_of(events.begin(), events.end(),
                                [](const std::string& e) { return e.starts_with("alarm-set"); })
                       ? ListDiffers(user.List(), {{"Location", "Time", "Repeating", "Text"},
                                                   {"1", "06:45", "Yes", ""}})
                       : "the alarm was set: " + ::testing::PrintToString(events);
        }));
}

TEST_F(WindowOnItsOwnPhone, ARingtoneOpenedIsSentToTheTypedLocationAndSavedBackUnchanged) {
    // A ringtone as the library writes RTTTL text, so that saving it gives back the same bytes.
    const std::string tune = "Tune:d=8,o=6,b=125:4c,d#,p,a#5,g";
    const std::string opened = files.File("tune.rtx");
    WriteFileBytes(opened, tune);
    user.ClickNode("Ringtones");
    EXPECT_TRUE(user::Perform([&] { user.Give(MenuEntry("&File", "&Open...\tCtrl+O")); },
                              {user::FileDialog("Open File", kRingtoneOpenFilters, opened)},
                              [&] {
                                  return user::AllOf(
                                      {ListDiffers(user.List(), {{"Ringtone Name"}, {"Tune"}}),
                                       user::Differs("the text pane", user.Pane(), tune)});
                              }));

    phone.Mark();
    EXPECT_TRUE(
        user::Perform([&] { user.Give(ToolButton("Send to Phone")); },
                      {user::InputDialogAsking("Ringtone location (1\u2013255)", "4", "7",
                                               Press(QMessageBox::Ok))},
                      [&] {
                          return user::AllOf(
                              {RecordDiffers(phone.Events(), {"ringtone note at 7"}),
                               user::Differs("the message", user.Message(), std::string("Ready"))});
                      }));
    phone.Mark();
    EXPECT_TRUE(user::Perform([&] { user.Give(kSendByTreeMenu); },
                              {InputDialog("4", std::nullopt, Press(QMessageBox::Cancel))},
                              [&] { return RecordDiffers(phone.Events(), {}); }));

    const std::string saved = files.File("saved.rtx");
    EXPECT_TRUE(user::Perform([&] { user.Give(kSaveByMenu); },
                              {user::FileDialog("Save File As", kRingtoneSaveFilters, saved)},
                              [&] {
                                  return user::Differs("the saved file", ReadFileBytes(saved),
                                                       ReadFileBytes(opened));
                              }));

    // With the pane's text selected, Ctrl+O on the node puts the next ringtone in its place.
    const std::string other = "Other:d=4,o=5,b=63:c,e,g";
    WriteFileBytes(files.File("other.rtx"), other);
    CTelvaneEdit* pane = window.frame->TextPane();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton);
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(pane->textCursor().hasSelection());
    user.ClickNode("Ringtones");
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(KeyPress("Ctrl+O")); },
        {user::FileDialog("Open File", kRingtoneOpenFilters, files.File("other.rtx"))},
        [&] {
            return user::AllOf({ListDiffers(user.List(), {{"Ringtone Name"}, {"Other"}}),
                                user::Differs("the text pane", user.Pane(), other)});
        }));
}

// Logo files: a startup logo with its two far corners set, an operator logo of 244 05 whose
// first row is set.
std::string StartupLogoFile() {
    std::string data(504, '\0');
    data[0] = '\x01';
    data[503] = '\x80';
    return std::string("FORM\x01\xFE"
                       "NSLD\x01\xF8",
                       12) +
           data;
}
std::string OperatorLogoFile() {
    return std::string("NOL\0\x01\0\xF4\0\x05\0\x48\0\x0E\0\x01\0\x01\0\0\0", 20) +
           std::string(72, '1') + std::string(72 * 13, '0');
}

const QStringList kLogoOpenFilters{
    QStringLiteral("Logo Files (*.bmp *.nlm *.nol *.nsl *.ngg *.wbmp *.xpm)"),
    QStringLiteral("All Files (*.*)")};
QStringList LogoSaveFilters(const char* own) {
    return {QStringLiteral("CSV Files (*.csv)"), QString::fromLatin1(own),
            QStringLiteral("BMP Files (*.bmp)"), QStringLiteral("Nokia Logo Manager Files (*.nlm)"),
            QStringLiteral("XPM Files (*.xpm)"), QStringLiteral("All Files (*.*)")};
}

// The shown picture's colour at the middle of the logo's pixel (x, y); "" when none is shown.
std::string PictureAt(CMainFrame* frame, int x, int y) {
    QLabel* picture = frame->ListView()->LogoPicture();
    if (picture->isHidden())
        return "";
    const QImage image = picture->pixmap().toImage();
    const QRgb rgb = image.pixel(x * kLogoPictureScale + 1, y * kLogoPictureScale + 1);
    return rgb == qRgb(0, 0, 0) ? "black" : rgb == qRgb(255, 255, 255) ? "white" : "other";
}

TEST_F(WindowOnItsOwnPhone, ALogoFileOpenedIsShownEnlargedAndSavedAsTheLibraryWritesIt) {
    const std::string startup = files.File("logo.nsl");
    WriteFileBytes(startup, StartupLogoFile());
    user.ClickNode("Startup");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&File", "&Open...\tCtrl+O")); },
        {user::FileDialog("Open File", kLogoOpenFilters, startup)},
        [&] {
            return user::AllOf(
                {ListDiffers(user.List(),
                             {{"Type", "Size", "Text"}, {"Startup logo", "84 x 48", ""}}),
                 user::Differs("the picture's corner", PictureAt(window.frame, 83, 47),
                               std::string("black")),
                 user::Differs("the picture's next pixel", PictureAt(window.frame, 82, 47),
                               std::string("white"))});
        }));
    const std::string bmp = files.File("saved.bmp");
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSaveByMenu); },
        {user::FileDialog("Save File As", LogoSaveFilters("Startup Logo Files (*.nsl)"), bmp)},
        [&] { return std::filesystem::exists(bmp) ? "" : "no saved file"; }));
    auto read = std::make_unique<GSM_MultiBitmap>();
    ASSERT_EQ(ReadLogoBytes(ReadFileBytes(bmp), *read), ERR_NONE);
    EXPECT_TRUE(GSM_IsPointBitmap(&read->Bitmap[0], 0, 0));
    EXPECT_TRUE(GSM_IsPointBitmap(&read->Bitmap[0], 83, 47));
    EXPECT_FALSE(GSM_IsPointBitmap(&read->Bitmap[0], 1, 0));

    // The operator logo by the tree's menu; a GIF is refused and the logo shown stays.
    const std::string op = files.File("logo.nol");
    WriteFileBytes(op, OperatorLogoFile());
    user.ClickNode("Operator");
    const ListLines opList = {{"Type", "Size", "Network", "Network Name"},
                              {"Operator logo", "72 x 14", "244 05", "Elisa"}};
    EXPECT_TRUE(user::Perform([&] { user.Give(TreeMenuEntry("&Open file...")); },
                              {user::FileDialog("Open File", kLogoOpenFilters, op)},
                              [&] { return ListDiffers(user.List(), opList); }));
    const std::string gif = files.File("x.gif");
    WriteFileBytes(gif, std::string("GIF89a\x10\0\x10\0", 10));
    EXPECT_TRUE(user::Perform([&] { user.Give(MenuEntry("&File", "&Open...\tCtrl+O")); },
                              {user::FileDialog("Open File", kLogoOpenFilters, gif),
                               OkBox("Cannot open " + gif + ": A GIF picture is no mono logo.")},
                              user::kNothingMore));
    EXPECT_EQ(ListDiffers(user.List(), opList), "");
    EXPECT_EQ(PictureAt(window.frame, 71, 0), "black");
    const std::string nol = files.File("saved.nol");
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSaveByTreeMenu); },
        {user::FileDialog("Save File As", LogoSaveFilters("Operator Logo Files (*.nol)"), nol)},
        [&] { return std::filesystem::exists(nol) ? "" : "no saved file"; }));
    ASSERT_EQ(ReadLogoBytes(ReadFileBytes(nol), *read), ERR_NONE);
    EXPECT_STREQ(read->Bitmap[0].NetworkCode, "244 05");
    EXPECT_TRUE(GSM_IsPointBitmap(&read->Bitmap[0], 71, 0));
    EXPECT_FALSE(GSM_IsPointBitmap(&read->Bitmap[0], 0, 1));
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "files only: nothing asked of the phone";
}

// Whether the phone recorded event.
std::string RecordedNot(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end()
               ? ""
               : "the phone did not record " + event.substr(0, 40) + "...";
}

// count hex bytes, space separated.
std::string HexBytes(int count, const char* hex) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(i ? " " : "") + hex;
    return text;
}

const char* const kNoNetworkNote = "(libgammu does not give the logo's network)";

TEST_F(WindowOnItsOwnPhone, LogosAreReadFromThePhoneAndALogoSentIsReadBack) {
    user.ClickNode("Startup");
    // The demo phone's smiley in a frame, and "Welcome Sam" less the last character libgammu
    // loses.
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf(
                {ListDiffers(user.List(), {{"Type", "Size", "Text"},
                                           {"Startup logo", "84 x 48", ""},
                                           {"Welcome note", "", "Welcome Sa"}}),
                 user::Differs("the frame", PictureAt(window.frame, 0, 0), std::string("black")),
                 user::Differs("inside", PictureAt(window.frame, 1, 1), std::string("white")),
                 user::Differs("the head", PictureAt(window.frame, 38, 5), std::string("black")),
                 user::Differs("beside", PictureAt(window.frame, 37, 5), std::string("white")),
                 user::Differs("the message", user.Message(), std::string("Ready"))});
        }));

    const std::string startup = files.File("logo.nsl");
    WriteFileBytes(startup, StartupLogoFile());
    EXPECT_TRUE(user::Perform([&] { user.Give(KeyPress("Ctrl+O")); },
                              {user::FileDialog("Open File", kLogoOpenFilters, startup)},
                              user::kNothingMore));
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(ToolButton("Send to Phone")); },
        {user::MessageBox("The phone's startup logo is replaced by the one of " + startup +
                              ". Send it to the phone?",
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          Press(QMessageBox::Yes))},
        [&] { return user::Differs("the message", user.Message(), std::string("Ready")); }));
    // Byte (y / 8) * 84 + x, bit y % 8: (0, 0) and (83, 47).
    EXPECT_EQ(RecordedNot(phone.Events(), "startup-logo 01 " + HexBytes(502, "00") + " 80"), "");
    // Read afresh, the phone holds the file's pixels.
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByMenu); }, {},
        [&] {
            return user::AllOf(
                {user::Differs("the corner", PictureAt(window.frame, 83, 47), std::string("black")),
                 user::Differs("the next pixel", PictureAt(window.frame, 82, 47),
                               std::string("white")),
                 user::Differs("the message", user.Message(), std::string("Ready"))});
        }));

    user.ClickNode("Operator");
    // libgammu 1.42 gives the logo without its network (234 15 on the demo phone).
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByMenu); }, {},
        [&] {
            return user::AllOf(
                {ListDiffers(user.List(), {{"Type", "Size", "Network", "Network Name"},
                                           {"Operator logo", "72 x 14", "", kNoNetworkNote}}),
                 user::Differs("the U", PictureAt(window.frame, 7, 0), std::string("black")),
                 user::Differs("before", PictureAt(window.frame, 6, 0), std::string("white")),
                 user::Differs("its foot", PictureAt(window.frame, 9, 12), std::string("black")),
                 user::Differs("beside", PictureAt(window.frame, 8, 12), std::string("white")),
                 user::Differs("the message", user.Message(), std::string("Ready"))});
        }));
    const std::string op = files.File("logo.nol");
    WriteFileBytes(op, OperatorLogoFile());
    EXPECT_TRUE(user::Perform([&] { user.Give(TreeMenuEntry("&Open file...")); },
                              {user::FileDialog("Open File", kLogoOpenFilters, op)},
                              user::kNothingMore));
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSendByTreeMenu); },
        {user::MessageBox("The phone's operator logo is replaced by the one of " + op +
                              ". Send it to the phone?",
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          Press(QMessageBox::Yes)),
         OkBox("The phone holds the pixels of the operator logo that was sent. libgammu does not "
               "give the logo's network back, so the network sent (244 05) was not checked.",
               QMessageBox::Information)},
        [&] { return user::Differs("the message", user.Message(), std::string("Ready")); }));
    // The first row, most significant bit first.
    EXPECT_EQ(RecordedNot(phone.Events(),
                          "operator-logo 244 05 " + HexBytes(9, "FF") + " " + HexBytes(117, "00")),
              "");
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByTreeMenu); }, {},
        [&] {
            return user::AllOf(
                {ListDiffers(user.List(), {{"Type", "Size", "Network", "Network Name"},
                                           {"Operator logo", "72 x 14", "", kNoNetworkNote}}),
                 user::Differs("the first row", PictureAt(window.frame, 71, 0),
                               std::string("black")),
                 user::Differs("the second", PictureAt(window.frame, 71, 1), std::string("white")),
                 user::Differs("the message", user.Message(), std::string("Ready"))});
        }));
}

// The settings file with the options block: separator, a zero, then the two zero-filled texts.
std::string SettingsFileWith(const std::string& port, const std::string& connection) {
    std::string block = ",";
    block += '\0';
    block += port + std::string(16 - port.size(), '\0');
    block += connection + std::string(32 - connection.size(), '\0');
    std::string hex;
    for (unsigned char byte : block) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return "# Telvane settings\n\n[Control Panel\\International]\n\n"
           "[Software\\Ombrel Software\\Telvane]\nOptions=hex:" +
           hex + "\n";
}

TEST_F(WindowOnItsOwnPhone, OptionsSendTheNextReadToTheChosenPortAndSaveOptionsStoresThem) {
    RecordedPhone second;
    user.ClickNode("SIM");
    ChooseAndRead(user, phone, second, "mbus", kSimRequests, kSimList);

    const std::string settings = FileSettingsStore::DefaultPath();
    const auto saveOptions = [&](QMessageBox::StandardButton answer) {
        return user::Perform(
            [&] { user.Give(MenuEntry("&Tools", "Sa&ve Options")); },
            {user::MessageBox("Save the program options?", QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Question, Press(answer))},
            user::kNothingMore);
    };
    EXPECT_TRUE(saveOptions(QMessageBox::No));
    EXPECT_FALSE(std::filesystem::exists(settings));
    EXPECT_TRUE(saveOptions(QMessageBox::Yes));
    EXPECT_EQ(ReadFileBytes(settings), SettingsFileWith(second.Device(), "mbus"));

    // Options changed again but not saved: the file keeps what was saved.
    EXPECT_TRUE(user::Perform([&] { user.Give(MenuEntry("&Tools", "&Options...")); },
                              {OptionsDialog(second.Device(), "com3:", "dlr3")},
                              user::kNothingMore));
    EXPECT_TRUE(saveOptions(QMessageBox::No));
    EXPECT_EQ(ReadFileBytes(settings), SettingsFileWith(second.Device(), "mbus"));
}

// The demo phone's nodes as a backup over a Nokia bus reads them, as its description holds them.
const std::string kDemoBackupLines = "Information: 11\nPhone Memory: 8\nSIM: 9\nOwn: 1\nDialed: 3\n"
                                     "Received: 2\nMissing: 3\nCalendar: 5\nSettings: 2\n"
                                     "Bookmarks: 4\nStartup: 2\nOperator: 1\nSMSC Settings: 3\n"
                                     "SMS Messages: 12\nAlarm: 1\nDate Time: 1\nProfiles: 5\n";

TEST_F(WindowOnItsOwnPhone, BackUpPhoneReadsEveryNodeOnOneConnectionIntoTheChosenFolder) {
    const std::string parent = files.Path();
    user.ClickNode("SMS Messages");
    phone.Mark();
    // The node shows what the backup read.
    const std::vector<std::string> folders = BackUpInto(user, parent, kDemoBackupLines, kSmsList);
    const std::vector<std::string> events = phone.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "05: 00 01 00 13 01 00 1E"), 1)
        << "one connection: libgammu asks for the profile feature once when it connects";
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(Matches(ReadFileBytes(folders[0] + "/summary.txt"), "*\n\n" + kDemoBackupLines));
    EXPECT_EQ(ReadFileBytes(folders[0] + "/sms-messages.csv"), kSmsFile);

    // Every list the backup read is there without asking the phone again.
    phone.Mark();
    user.ClickNode("Bookmarks");
    EXPECT_EQ(ListDiffers(user.List(), {{"Number", "Name", "Address"},
                                        {"1", "Nokia", "http://wap.nokia.com"},
                                        {"2", "BBC News", "http://wap.bbc.co.uk"},
                                        {"3", "Weather", "http://wap.weather.example/uk"},
                                        {"4", "Trains", "http://m.trains.example/live"}}),
              "");
    user.ClickNode("Date Time");
    EXPECT_EQ(ListDiffers(user.List(), kDateTimeList), "");
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "");

    // The tool-bar button, on a node that enables no command; the folder dialog's Cancel reads
    // nothing, and a second backup goes into a folder of its own, the dialog starting where the
    // first went.
    user.ClickNode("Logos");
    EXPECT_TRUE(user::Perform([&] { user.Give(ToolButton("Back Up Phone")); },
                              {user::FolderDialog("Back Up Phone", std::nullopt, parent)},
                              user::kNothingMore));
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "");
    EXPECT_TRUE(user::Perform([&] { user.Give(ToolButton("Back Up Phone")); },
                              {user::FolderDialog("Back Up Phone", parent, parent),
                               BackupReport(parent, kDemoBackupLines)},
                              [&] { return FoldersIn(parent).size() == 2 ? "" : "one folder"; }));
}

// "Get from Phone" by the tool-bar button on the selected node; then "Ready" and listed.
void ReadShowing(WindowUser& user, const ListLines& listed) {
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        }));
}

TEST_F(WindowOnItsOwnPhone, EachPhonebookNodeShowsSavesAndBacksUpOnlyWhatWasReadForIt) {
    user.ClickNode("SIM");
    ReadShowing(user, kSimList);
    // Not read yet: the headings, no rows.
    for (const auto& [node, headings] :
         std::initializer_list<std::pair<const char*, const ListLines*>>{
             {"Dialed", &kDialedList},
             {"Own", &kOwnList},
             {"Phone Memory", &kPhoneMemoryList},
             {"Received", &kReceivedList},
             {"Missing", &kMissingList}}) {
        user.ClickNode(node);
        EXPECT_EQ(user.List(), ListLines{headings->front()}) << node;
    }
    user.ClickNode("Received");
    ReadShowing(user, kReceivedList);
    user.ClickNode("SIM");
    EXPECT_EQ(ListDiffers(user.List(), kSimList), "");

    // The SIM's own entries, no call and no call's date.
    const std::string saved = files.File("sim.vcf");
    EXPECT_TRUE(user::Perform([&] { user.Give(kSaveByTreeMenu); },
                              {user::FileDialog("Save File As", kPhonebookFilters, saved)},
                              [&] {
                                  const std::string bytes = ReadFileBytes(saved);
                                  std::size_t cards = 0;
                                  for (auto at = bytes.find("BEGIN:VCARD"); at != bytes.npos;
                                       at = bytes.find("BEGIN:VCARD", at + 1))
                                      ++cards;
                                  return cards == 9 && bytes.find("Ivan Petrov") != bytes.npos
                                             ? std::string()
                                             : "the file holds " + bytes;
                              }));
    const std::string bytes = ReadFileBytes(saved);
    EXPECT_EQ(bytes.find("BDAY"), bytes.npos) << bytes;
    EXPECT_EQ(bytes.find("Work desk"), bytes.npos) << bytes;

    // After a backup each node shows its own list.
    BackUpInto(user, files.Path(), kDemoBackupLines, kSimList);
    for (const auto& [node, listed] :
         std::initializer_list<std::pair<const char*, const ListLines*>>{
             {"Phone Memory", &kPhoneMemoryList},
             {"Own", &kOwnList},
             {"Dialed", &kDialedList},
             {"Received", &kReceivedList},
             {"Missing", &kMissingList},
             {"SIM", &kSimList}}) {
        user.ClickNode(node);
        EXPECT_EQ(ListDiffers(user.List(), *listed), "") << node;
    }
}

const ListLines kBookmarkList = {{"Number", "Name", "Address"},
                                 {"1", "Nokia", "http://wap.nokia.com"},
                                 {"2", "BBC News", "http://wap.bbc.co.uk"},
                                 {"3", "Weather", "http://wap.weather.example/uk"},
                                 {"4", "Trains", "http://m.trains.example/live"}};

TEST_F(WindowOnItsOwnPhone, ARightClickSelectsTheNodeItIsOnAndTheTreesMenuActsOnIt) {
    user.ClickNode("Bookmarks"); // its parent opened
    user.ClickNode("Information");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.ChooseFromTreeMenuOn("Bookmarks", "&Get from Phone"); }, {},
        [&] {
            return user::AllOf({RecordDiffers(phone.Events(), {"3F: 00 01 00 06 00 00"}),
                                user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), kBookmarkList)});
        }));
    EXPECT_EQ(user.Tree().GetCaretItem().GetText(), "Bookmarks");
    const auto events = phone.Events();
    EXPECT_EQ(std::find(events.begin(), events.end(), "40: 00 01 66 00"), events.end())
        << "Information was not read";
}

TEST_F(WindowOnItsOwnPhone, TheNodesCommandsStayWhileTheListOrTheTextPaneHasTheFocus) {
    user.ClickNode("SIM");
    ReadShowing(user, kSimList);
    user.ClickRow(1);
    ASSERT_EQ(QApplication::focusWidget(), window.frame->ListView()->List());
    using Entries = WindowUser::Entries;
    const auto checkEnabled = [&](const char* where) {
        const Entries tools = user.MenuEntries("&Tools");
        const Entries commands(tools.begin() + 2, tools.begin() + 4);
        EXPECT_EQ(commands, (Entries{{"&Get from Phone\tF5", true}, {"&Send to Phone", true}}))
            << where;
        const Entries file = user.MenuEntries("&File");
        EXPECT_EQ(file.at(1), (std::pair<std::string, bool>{"&Save...", true})) << where;
        for (const char* tip : {"Get from Phone", "Save"})
            EXPECT_TRUE(user.ToolButtonEnabled(tip)) << tip << " " << where;
    };
    checkEnabled("with the list's focus");

    // File > Save... while the list has the focus saves the node's list.
    const std::string saved = files.File("sim.csv");
    EXPECT_TRUE(user::Perform([&] { user.Give(kSaveByMenu); },
                              {user::FileDialog("Save File As", kPhonebookFilters, saved)},
                              [&] {
                                  return ReadFileBytes(saved).starts_with(
                                             "1,Alice Brown,+447700900101\r\n")
                                             ? std::string()
                                             : "the file holds " + ReadFileBytes(saved);
                              }));

    QTest::mouseClick(window.frame->TextPane()->viewport(), Qt::LeftButton);
    checkEnabled("with the text pane's focus");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf({RecordDiffers(phone.Events(), kSimRequests),
                                user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), kSimList)});
        }));
}

TEST_F(WindowOnItsOwnPhone, ANameWithoutExtensionIsSavedInTheChosenFilesType) {
    user.ClickNode("Own");
    ReadShowing(user, kOwnList);
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSaveByTreeMenu); },
        {user::FileDialogChoosing("Save File As", kPhonebookFilters,
                                  QStringLiteral("vCard Files (*.vcf)"), files.File("mine"))},
        [&] {
            return user::Differs("mine.vcf", ReadFileBytes(files.File("mine.vcf")),
                                 std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nN:My number\r\n"
                                             "FN:My number\r\nTEL;TYPE=VOICE:+447700900999\r\n"
                                             "X-GAMMU-LOCATION:1\r\nX-GAMMU-MEMORY:ON\r\n"
                                             "END:VCARD\r\n"));
        }));
    EXPECT_FALSE(std::filesystem::exists(files.File("mine")));

    // A tune opened from a .txt file, saved as MIDI under a bare name.
    const std::string tune = "Tune:d=8,o=6,b=125:4c,d#,p,a#5,g";
    WriteFileBytes(files.File("tune.txt"), tune);
    user.ClickNode("Ringtones");
    EXPECT_TRUE(
        user::Perform([&] { user.Give(MenuEntry("&File", "&Open...\tCtrl+O")); },
                      {user::FileDialog("Open File", kRingtoneOpenFilters, files.File("tune.txt"))},
                      [&] { return user::Differs("the text pane", user.Pane(), tune); }));
    for (const auto& [filter, name, start] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"MIDI Files (*.mid)", "tone.mid", "MThd"},
             {"WAV Files (*.wav)", "tone.wav", "RIFF"},
             {"OTT Files (*.ott)", "tone.ott", ""},
             {"iMelody Files (*.imy)", "tone.imy", "BEGIN:IMELODY"}}) {
        std::filesystem::remove(files.File("tone"));
        EXPECT_TRUE(user::Perform(
            [&] { user.Give(kSaveByMenu); },
            {user::FileDialogChoosing("Save File As", kRingtoneSaveFilters,
                                      QString::fromLatin1(filter), files.File("tone"))},
            [&] {
                const std::string bytes = ReadFileBytes(files.File(name));
                return !bytes.empty() && bytes.starts_with(start)
                           ? std::string()
                           : name + std::string(" holds ") + bytes;
            }))
            << filter;
    }
}

TEST_F(WindowOnItsOwnPhone, AHeadingSortsTheListAndSavingStillWritesTheListAsRead) {
    user.ClickNode("Missing");
    ReadShowing(user, kMissingList);
    QHeaderView* head = window.frame->ListView()->List()->header();
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(column) + 4, head->height() / 2));
    };
    const auto firstCells = [&] {
        std::vector<std::string> cells;
        for (std::size_t r = 1; r < user.List().size(); ++r)
            cells.push_back(user.List()[r][0]);
        return cells;
    };
    clickHeading(4); // by date, oldest first
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"3", "2", "1"}));
    clickHeading(4);
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"1", "2", "3"}));
    clickHeading(2); // by name: the empty one first
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"1", "2", "3"}));
    clickHeading(2);
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"3", "2", "1"}));

    user.ClickNode("SIM");
    ReadShowing(user, kSimList);
    clickHeading(2);
    clickHeading(2); // names from Z to A
    EXPECT_EQ(user.List()[1][2], "Jo");
    const std::string saved = files.File("sim.csv");
    EXPECT_TRUE(user::Perform([&] { user.Give(kSaveByMenu); },
                              {user::FileDialog("Save File As", kPhonebookFilters, saved)},
                              [&] {
                                  return ReadFileBytes(saved).starts_with(
                                             "1,Alice Brown,+447700900101\r\n"
                                             "2,Bob Carter,+447700900202\r\n")
                                             ? std::string()
                                             : "the file holds " + ReadFileBytes(saved);
                              }));
}

TEST_F(WindowOnItsOwnPhone, CtrlFFiltersTheRowsAndSavingStillWritesTheWholeList) {
    user.ClickNode("SIM");
    ReadShowing(user, kSimList);
    CListCtrlEx* list = window.frame->ListView()->List();
    const auto shownNames = [&] {
        std::vector<std::string> names;
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (!list->topLevelItem(r)->isHidden())
                names.push_back(list->GetItemText(r, 2));
        return names;
    };
    user.ClickRow(0);
    user.Give(KeyPress("Ctrl+F"));
    auto* filter = window.frame->ListView()->findChild<QLineEdit*>(QStringLiteral("ListFilter"));
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), filter);
    QTest::keyClicks(filter, QStringLiteral("AN"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Dan Evans", "Ivan Petrov"}));
    QTest::keyClicks(filter, QStringLiteral("s"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Dan Evans"}));

    // What is saved is the list as read.
    const std::string saved = files.File("sim.csv");
    EXPECT_TRUE(user::Perform([&] { user.Give(kSaveByMenu); },
                              {user::FileDialog("Save File As", kPhonebookFilters, saved)},
                              [&] {
                                  const std::string bytes = ReadFileBytes(saved);
                                  return bytes.starts_with("1,Alice Brown,+447700900101\r\n") &&
                                                 bytes.ends_with("24,Jo,07700900606\r\n")
                                             ? std::string()
                                             : "the file holds " + bytes;
                              }));
    // Escape in the filter closes it: every row shows again.
    filter->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_FALSE(filter->isVisible());
    EXPECT_EQ(shownNames().size(), 9u);
}

// Phone work runs beside the window: the window goes on, what starts phone work waits, prompts
// come in their order, and the user can end an operation.

// The demo phone answers the connect and the SIM's status and first two locations, then nothing:
// a read of "SIM" waits for location 3 until the library gives up.
const nlohmann::json kSilentAfterTwoSimEntries = {{"faults", {{"stopAfterRequests", 5}}}};
const std::string kThirdSimLocation = "03: 00 01 00 01 03 03 00";
const ListLines kSimSoFar = {{"Number", "Location", "Name", "Phone"},
                             {"1", "SIM", "Alice Brown", "+447700900101"},
                             {"2", "SIM", "Bob Carter", "+447700900202"}};
const Trigger kEscape = KeyPress("Esc");

struct WindowOnASilentPhone : ::testing::Test {
    RecordedPhone phone{"demo.json", kSilentAfterTwoSimEntries};
    WindowOnPhone window{phone};
    WindowUser& user = window.user;
    CMainStatusBar& bar = *window.frame->StatusBar();

    user::Step WhenThePhoneHoldsBackLocation3(std::function<void()> act) {
        return {"the phone holds back its answer for location 3",
                [this] {
                    const auto events = phone.Events();
                    return std::find(events.begin(), events.end(), kThirdSimLocation) !=
                           events.end();
                },
                std::move(act)};
    }
    std::string CancelButtonGone() const {
        return bar.CancelButton()->isVisible() ? "the Cancel button still shows" : std::string();
    }
};

TEST_F(WindowOnASilentPhone, WhileAReadWaitsTheWindowLivesAndOnlyWhatStartsPhoneWorkWaits) {
    user.ClickNode("SIM");
    std::string clock;
    int listWidth = 0;
    using Entries = WindowUser::Entries;
    user::Meanwhile meanwhile({
        WhenThePhoneHoldsBackLocation3([&] {
            EXPECT_EQ(user.Message(), "Reading...");
            EXPECT_TRUE(bar.ProgressControl()->isVisible());
            EXPECT_TRUE(bar.CancelButton()->isVisible());
            EXPECT_EQ(user.MenuEntries("&Tools"), (Entries{{"&Connect", false},
                                                           {"&Disconnect", false},
                                                           {"&Get from Phone\tF5", false},
                                                           {"&Send to Phone", false},
                                                           {"Enable &Limited Netmonitor", false},
                                                           {"Enable &Full Netmonitor", false},
                                                           {"Disable &Netmonitor Menu", false},
                                                           {"&Options...", false},
                                                           {"Sa&ve Options", true}}));
            EXPECT_EQ(user.MenuEntries("&File"), (Entries{{"&Open...\tCtrl+O", false},
                                                          {"&Save...", false},
                                                          {"&Back Up Phone...", false},
                                                          {"Res&tore to Phone...", false},
                                                          {"&Print...\tCtrl+P", false},
                                                          {"Print Pre&view", false},
                                                          {"P&rint Setup...", true},
                                                          {"E&xit", true}}));
            EXPECT_EQ(user.MenuEntries(nullptr), (Entries{{"&Get from Phone", false},
                                                          {"&Send to Phone", false},
                                                          {"&Open file...", false},
                                                          {"Save to &file...", false}}));
            for (const char* tip :
                 {"Open", "Save", "Get from Phone", "Send to Phone", "Options", "Back Up Phone"})
                EXPECT_FALSE(user.ToolButtonEnabled(tip)) << tip;
            EXPECT_TRUE(user.ToolButtonEnabled("About"));
            // The desktop makes the window wider; another node is chosen meanwhile.
            listWidth = window.frame->ListView()->width();
            window.frame->resize(window.frame->width() + 120, window.frame->height());
            user.ClickNode("SMS Messages");
            EXPECT_EQ(user.List(), ListLines(1)) << "the list waits for the read";
            clock = bar.GetPaneText(7);
        }),
        {"the clock has moved on", [&] { return bar.GetPaneText(7) != clock; },
         [&] {
             EXPECT_EQ(window.frame->ListView()->width(), listWidth + 120);
             user::Click(bar.CancelButton());
             EXPECT_FALSE(bar.CancelButton()->isEnabled()) << "heard, until the read has ended";
             EXPECT_EQ(user.Message(), "Reading...") << "the read has not ended yet";
         }},
    });
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf(
                {meanwhile.Missing(),
                 user::Differs("the message", user.Message(), std::string("Cancelled")),
                 CancelButtonGone(),
                 // The node chosen meanwhile, with the messages held (none were read).
                 ListDiffers(user.List(), {kSmsList[0]})});
        }));
    EXPECT_TRUE(user.ToolButtonEnabled("Options"));
    user.ClickNode("SIM");
    EXPECT_EQ(ListDiffers(user.List(), kSimSoFar), "") << "the rows read before the cancel stay";
    EXPECT_TRUE(user.ToolButtonEnabled("Get from Phone"));
}

TEST_F(WindowOnASilentPhone, EscapeEndsTheReadAtOnceAndThePhoneHearsNoMore) {
    user.ClickNode("SIM");
    user::Meanwhile meanwhile({WhenThePhoneHoldsBackLocation3([&] {
        phone.Mark();
        user.Give(kEscape);
        EXPECT_FALSE(bar.CancelButton()->isEnabled()) << "heard, until the read has ended";
    })});
    // No box: a cancel reports no error.
    EXPECT_TRUE(user::Perform([&] { user.Give(kGetByMenu); }, {},
                              [&] {
                                  return user::AllOf({meanwhile.Missing(),
                                                      user::Differs("the message", user.Message(),
                                                                    std::string("Cancelled")),
                                                      ListDiffers(user.List(), kSimSoFar),
                                                      CancelButtonGone()});
                              }));
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "no request after the cancel was seen";

    // The device is free: the next read connects afresh and is answered in full.
    user.ClickNode("Own");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByMenu); }, {},
        [&] {
            return user::AllOf(
                {RecordDiffers(phone.Events(), {"03: 00 01 00 07 05", "03: 00 01 00 01 05 01 00"}),
                 user::Differs("the message", user.Message(), std::string("Ready")),
                 ListDiffers(user.List(), {{"Number", "Location", "Name", "Phone"},
                                           {"1", "Own", "My number", "+447700900999"}})});
        }));
}

// Where the focus is when the user opens and closes two menus, then presses Escape.
enum class EscapeFrom { Tree, List, TextPane };
struct EscapeAfterMenus : WindowOnASilentPhone, ::testing::WithParamInterface<EscapeFrom> {};

TEST_P(EscapeAfterMenus, EndsTheReadAtOnce) {
    user.ClickNode("SIM");
    user::Meanwhile meanwhile({WhenThePhoneHoldsBackLocation3([&] {
        switch (GetParam()) {
        case EscapeFrom::Tree:
            user.ClickNode("SIM");
            break;
        case EscapeFrom::List:
            QTest::mouseClick(window.frame->ListView()->List()->viewport(), Qt::LeftButton, {},
                              QPoint(20, 5));
            break;
        case EscapeFrom::TextPane:
            QTest::mouseClick(window.frame->TextPane()->viewport(), Qt::LeftButton);
            break;
        }
        user.MenuEntries("&Tools");
        user.MenuEntries("&File");
        user.Give(kEscape);
        EXPECT_FALSE(bar.CancelButton()->isEnabled()) << "heard, until the read has ended";
    })});
    EXPECT_TRUE(user::Perform([&] { user.Give(kGetByButton); }, {},
                              [&] {
                                  return user::AllOf({meanwhile.Missing(),
                                                      user::Differs("the message", user.Message(),
                                                                    std::string("Cancelled")),
                                                      ListDiffers(user.List(), kSimSoFar),
                                                      CancelButtonGone()});
                              }));
}

std::string EscapeFromName(const ::testing::TestParamInfo<EscapeFrom>& info);
void PrintTo(EscapeFrom from, std::ostream* out) {
    *out << EscapeFromName({from, 0});
}

std::string EscapeFromName(const ::testing::TestParamInfo<EscapeFrom>& info) {
    switch (info.param) {
    case EscapeFrom::Tree:
        return "FromTheTree";
    case EscapeFrom::List:
        return "FromTheList";
    case EscapeFrom::TextPane:
        return "FromTheTextPane";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(WindowOnASilentPhone, EscapeAfterMenus,
                         ::testing::Values(EscapeFrom::Tree, EscapeFrom::List,
                                           EscapeFrom::TextPane),
                         EscapeFromName);

TEST_F(WindowOnASilentPhone, EscapeStopsABackupAtOnceAndItsSummarySaysWhere) {
    TempDir parent;
    // The silent phone answers the connect and the first identification requests only.
    const std::string heldBack = "40: 00 01 C8 12";
    phone.Mark();
    user::Meanwhile meanwhile({{"the phone holds back its answer to " + heldBack,
                                [&] {
                                    const auto events = phone.Events();
                                    return std::find(events.begin(), events.end(), heldBack) !=
                                           events.end();
                                },
                                [&] {
                                    phone.Mark();
                                    user.Give(kEscape);
                                }}});
    const std::string stopped = "Information: 2, then failed: Cancelled\nPhone Memory: not read\n"
                                "SIM: not read\nOwn: not read\nDialed: not read\n"
                                "Received: not read\nMissing: not read\nCalendar: not read\n"
                                "Settings: not read\nBookmarks: not read\n"
                                "Startup: not read\nOperator: not read\n"
                                "SMSC Settings: not read\nSMS Messages: not read\n"
                                "Alarm: not read\nDate Time: not read\nProfiles: not read\n"
                                "Stopped at Information: Cancelled\n";
    EXPECT_TRUE(user::Perform([&] { user.Give(MenuEntry("&File", "&Back Up Phone...")); },
                              {user::FolderDialog("Back Up Phone", parent.Path()),
                               BackupReport(parent.Path(), stopped, QMessageBox::Warning, "*")},
                              [&] {
                                  return user::AllOf({meanwhile.Missing(),
                                                      user::Differs("the message", user.Message(),
                                                                    std::string("Cancelled"))});
                              }));
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "no request after the cancel was seen";
    const std::vector<std::string> folders = FoldersIn(parent.Path());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(ReadFileBytes(folders[0] + "/summary.txt").ends_with("\n\n" + stopped));
}

// The question Exit asks while an operation runs.
user::Dialog EndOperationQuestion(QMessageBox::StandardButton answer) {
    return user::MessageBox("A phone operation is running. End it and exit?",
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                            Press(answer));
}

TEST_F(WindowOnASilentPhone, ExitDuringAReadAsksFirstThenEndsTheReadAndCloses) {
    user.ClickNode("SIM");
    const auto stillRunning = [&] {
        EXPECT_TRUE(window.frame->isVisible());
        EXPECT_TRUE(bar.CancelButton()->isVisible()) << "the read goes on after No";
    };
    user::Meanwhile meanwhile({
        WhenThePhoneHoldsBackLocation3([&] { user.Give(KeyPress("Ctrl+Q")); }),
        {"the question answered No", [] { return true; },
         [&] {
             stillRunning();
             user.Give(MenuEntry("&File", "E&xit"));
         }},
        {"the question answered No again", [] { return true; },
         [&] {
             stillRunning();
             phone.Mark();
             user::CloseWithTitleBarButton(*window.frame);
         }},
    });
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); },
        {EndOperationQuestion(QMessageBox::No), EndOperationQuestion(QMessageBox::No),
         EndOperationQuestion(QMessageBox::Yes)},
        [&] {
            return user::AllOf(
                {meanwhile.Missing(),
                 window.frame->isVisible() ? "the window is still open" : std::string(),
                 user::Differs("the message", user.Message(), std::string("Cancelled"))});
        }));
    EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "no request after the cancel was seen";
}

// A phone that never answers: a read waits in the library's connect, which Escape, the Cancel
// button and a confirmed Exit each end at once, without the connect's retries.
TEST(WindowOnAMutePhone, EscapeCancelAndAConfirmedExitEndTheConnectAtOnce) {
    struct Way {
        const char* name;
        std::function<void(WindowUser&, CMainStatusBar&)> cancel;
        std::vector<user::Dialog> dialogs;
        bool closes;
    };
    const Way ways[] = {
        {"Escape", [](WindowUser& user, CMainStatusBar&) { user.Give(kEscape); }, {}, false},
        {"the Cancel button",
         [](WindowUser&, CMainStatusBar& bar) { user::Click(bar.CancelButton()); },
         {},
         false},
        {"a confirmed Exit",
         [](WindowUser& user, CMainStatusBar&) { user.Give(MenuEntry("&File", "E&xit")); },
         {EndOperationQuestion(QMessageBox::Yes)},
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RecordedPhone phone("demo.json", {{"faults", {{"silent", true}}}});
        WindowOnPhone window{phone};
        WindowUser& user = window.user;
        CMainStatusBar& bar = *window.frame->StatusBar();
        user.ClickNode("SIM");
        user::Meanwhile meanwhile({{"the phone has heard the connect's first request",
                                    [&] { return !phone.Events().empty(); },
                                    [&] {
                                        phone.Mark();
                                        way.cancel(user, bar);
                                    }}});
        // No box: a cancel reports no error.
        EXPECT_TRUE(user::Perform(
            [&] { user.Give(kGetByButton); }, way.dialogs,
            [&] {
                return user::AllOf(
                    {meanwhile.Missing(),
                     user::Differs("the message", user.Message(), std::string("Cancelled")),
                     bar.CancelButton()->isVisible() ? "the Cancel button still shows" : "",
                     window.frame->isVisible() == way.closes ? "the window's state" : ""});
            }));
        EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "the request is not sent again";
        std::this_thread::sleep_for(std::chrono::seconds(3));
        EXPECT_EQ(RecordDiffers(phone.Events(), {}), "") << "nothing more reached the phone";
    }
}

// A dialog that comes while the operation that asked for it still runs, with the status texts
// given before it shown and none given after it.
user::Dialog WhileShowing(CMainStatusBar& bar, std::string message, bool progress,
                          user::Dialog dialog) {
    dialog.answer = [&bar, message, progress, answer = dialog.answer](QWidget& w) {
        EXPECT_EQ(bar.GetPaneText(0), message);
        EXPECT_EQ(bar.ProgressControl()->isVisible(), progress);
        EXPECT_TRUE(bar.CancelButton()->isVisible()) << "the operation waits for the answer";
        answer(w);
    };
    return dialog;
}

TEST(WindowPrompts, PromptsOfTheWorkerComeInTheirPlaceAmongTheStatusTexts) {
    RecordedPhone phone("3310.json");
    WindowOnPhone window(phone);
    WindowUser& user = window.user;
    CMainStatusBar& bar = *window.frame->StatusBar();

    // The library's error comes after "Connecting...", and "Query failed" after the box.
    user.ClickNode("Bookmarks");
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); },
        {WhileShowing(bar, "Connecting...", true, OkBox("Function not supported by phone.\n"))},
        [&] {
            return user::AllOf(
                {user::Differs("the message", user.Message(), std::string("Query failed")),
                 bar.ProgressControl()->isVisible() ? "the progress still shows" : ""});
        }));
    // A mode's confirmation comes after "Ready".
    EXPECT_TRUE(
        user::Perform([&] { user.Give(MenuEntry("&Tools", "Enable &Full Netmonitor")); },
                      {WhileShowing(bar, "Ready", false,
                                    OkBox("Full netmonitor activated.", QMessageBox::Information))},
                      user::kNothingMore));
    // The self tests' warning comes before anything reaches the phone (the menu left its idle
    // text), and No ends them there.
    user.ClickNode("Test");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSendByMenu); },
        {WhileShowing(bar, "For Help, press F1", false, TestWarning(QMessageBox::No))},
        [&] { return RecordDiffers(phone.Events(), {}); }));
}

} // namespace

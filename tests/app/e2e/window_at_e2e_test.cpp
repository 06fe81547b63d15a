// The real window against telvane-phonesim's AT phone (the demo phone served over AT commands),
// driven only as a user drives it: every reader an AT phone serves, the features that need a
// Nokia bus, the clock set, a backup, and the connection type chosen in the Options dialog.
#include "DemoPhoneShown.h"
#include "WindowGestures.h"

#include <ctime>

namespace {

using user::InputDialog;
using user::OkBox;
using user::Press;

constexpr char kAt[] = "at";
const std::string kNotSupported = "Function not supported by phone.\n";
const std::string kNeedsANokiaBus = "Can't do it with current phone protocol";

// The one SMS centre set the AT commands give.
const ListLines kAtSmscList = {
    {"Item", "Set Name", "Number", "Default Number", "Format", "Validity"},
    {"1", "1", "+447958879879", "", "Text", "Maximum time"}};

// The demo phone over AT. A call register ends with the library's error at location 11: the
// phone holds 10 and the reader asks on; the rows read before it stay.
std::vector<Gesture> AtReadingGestures() {
    // A register is read up to the used count its status gives, its last entry at `last`.
    const auto callRegister = [](std::string name, const char* node, Trigger trigger,
                                 const char* memory, const char* last, ListLines list) {
        return Gesture{.name = std::move(name),
                       .node = node,
                       .trigger = trigger,
                       .requests = {std::string("AT+CPBS=\"") + memory + "\"", "AT+CPBS?",
                                    std::string("AT+CPBR=") + last},
                       .list = std::move(list)};
    };
    return {
        {.name = "GetInformation",
         .node = "Information",
         .trigger = kGetByMenu,
         .requests = {"AT+CGSN"},
         .list = {{"Parameter", "Value"},
                  {"Model", "Nokia3330 (NHM-6)"},
                  {"Firmware", "04.50"},
                  {"IMEI", "350612204175382"},
                  {"Signal strength", "-67 dBm (69 percent)"},
                  {"Battery", "100 percent (powered from battery)"},
                  {"Network", "Vodafone UK (234 15)"}}},
        {.name = "GetPhoneMemory",
         .node = "Phone Memory",
         .trigger = kGetByButton,
         .requests = {"AT+CPBS=\"ME\"", "AT+CPBR=38,48"},
         .list = kPhoneMemoryList},
        {.name = "GetSim",
         .node = "SIM",
         .trigger = kGetByTreeMenu,
         .requests = {"AT+CPBS=\"SM\"", "AT+CPBR=24"},
         .list = kSimList},
        {.name = "GetOwn",
         .node = "Own",
         .trigger = kGetByMenu,
         .requests = {"AT+CPBS=\"ON\"", "AT+CPBR=1"},
         .list = kOwnList},
        callRegister("GetDialed", "Dialed", kGetByButton, "DC", "3", kDialedList),
        callRegister("GetReceived", "Received", kGetByTreeMenu, "RC", "2", kReceivedList),
        callRegister("GetMissing", "Missing", kGetByMenu, "MC", "3", kMissingList),
        {.name = "GetBookmarksIsRefused",
         .node = "Bookmarks",
         .trigger = kGetByButton,
         .dialogs = {OkBox(kNotSupported)},
         .requests = {"connect"},
         .message = "Query failed",
         .list = {{"Number", "Name", "Address"}}},
        {.name = "GetSmscSettings",
         .node = "SMSC Settings",
         .trigger = kGetByTreeMenu,
         .requests = {"AT+CSCA?"},
         .list = kAtSmscList},
        {.name = "GetSmsMessages",
         .node = "SMS Messages",
         .trigger = kGetByMenu,
         .requests = {"AT+CMGF=0", "AT+CMGL=4"},
         .list = kSmsList},
        {.name = "GetDateTime",
         .node = "Date Time",
         .trigger = kGetByTreeMenu,
         .requests = {"AT+CCLK?"},
         .list = kDateTimeList},
        // The phone's alarm of 07:30 comes in 27.007's six fields, which libgammu 1.42 reads as
        // none: the user is told it could not be read, not that there is no alarm.
        {.name = "GetAlarmTheLibraryCannotRead",
         .node = "Alarm",
         .trigger = kGetByButton,
         .dialogs = {OkBox("The phone's alarm could not be read: libgammu 1.42 reads an AT "
                           "phone's alarm only as \"+CALA: <time>\" or in five fields, and takes "
                           "any other answer for no alarm. The phone may have an alarm set.",
                           QMessageBox::Information)},
         .requests = {"AT+CALA?"},
         .list = {{"Location", "Time", "Repeating", "Text"}}},

        // What needs a Nokia bus: the phone hears the connect only.
        {.name = "SendNetMonitorPageNeedsANokiaBus",
         .node = "NetMonitor",
         .trigger = kSendByTreeMenu,
         .dialogs = {InputDialog("00", "3", Press(QMessageBox::Ok)), OkBox(kNeedsANokiaBus)},
         .requests = {"connect"},
         .message = "*"},
        {.name = "EnableLimitedNetmonitorNeedsANokiaBus",
         .node = nullptr,
         .trigger = MenuEntry("&Tools", "Enable &Limited Netmonitor"),
         .dialogs = {OkBox(kNeedsANokiaBus)},
         .requests = {"connect"},
         .message = "*"},
        // The self tests end without a word.
        {.name = "SendTestEndsSilently",
         .node = "Test",
         .trigger = kSendByMenu,
         .dialogs = {TestWarning(QMessageBox::Yes)},
         .requests = {"connect"},
         .message = "*"},

        {.name = "SaveSmsMessages",
         .node = "SMS Messages",
         .trigger = kSaveByTreeMenu,
         .savedAs = "sms.csv",
         .filters = kSmsFilters,
         .bytes = kSmsFile},
    };
}

using AtReadingGesture = GestureOnOnePhone<kAt>;

TEST_P(AtReadingGesture, ShowsItsOutcome) {
    PerformIt();
}

INSTANTIATE_TEST_SUITE_P(OneAtPhone, AtReadingGesture, ::testing::ValuesIn(AtReadingGestures()),
                         [](const auto& info) { return info.param.name; });

// The gestures that change the phone or the settings, each on an AT phone of its own.
using WindowOnItsOwnAtPhone = WindowOnItsOwn<kAt>;

TEST_F(WindowOnItsOwnAtPhone, SendToPhoneOnDateTimeSetsThePhoneClockWithItsSeconds) {
    user.ClickNode("Date Time");
    const std::time_t before = std::time(nullptr);
    const std::string set = ClockSetBy(user, phone, kSendByMenu);
    const std::time_t after = std::time(nullptr);
    std::vector<std::string> allowed;
    for (std::time_t t = before; t <= after; ++t) {
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
        allowed.push_back(text);
    }
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), set), allowed.end()) << set;

    // Read back, the phone's clock shows the computer's year.
    char year[8];
    std::strftime(year, sizeof year, "%Y", std::localtime(&after));
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return ListDiffers(user.List(), {{"Date Time"}, {std::string("* ") + year}});
        }));
}

// The demo phone's nodes as a backup over AT reads them: the call registers up to their used
// count; the calendar, WAP settings, bookmarks, logos and profiles have no AT command, and the
// phone's alarm of 07:30 comes in 27.007's six fields, which libgammu 1.42 cannot read: the
// summary says so in place of a count.
const std::string kAtBackupLines =
    "Information: 6\nPhone Memory: 8\nSIM: 9\nOwn: 1\nDialed: 3\nReceived: 2\nMissing: 3\n"
    "Calendar: not supported: Function not supported by phone.\n"
    "Settings: not supported: Function not supported by phone.\n"
    "Bookmarks: not supported: Function not supported by phone.\n"
    "Startup: not supported: Function not supported by phone.\n"
    "Operator: not supported: Function not supported by phone.\nSMSC Settings: 1\n"
    "SMS Messages: 12\nAlarm: not supported: The phone's alarm could not be read: libgammu 1.42 "
    "reads an AT phone's alarm only as \"+CALA: <time>\" or in five fields, and takes any other "
    "answer for no alarm. The phone may have an alarm set.\nDate Time: 1\n"
    "Profiles: not supported: Function not supported by phone.\n";

TEST_F(WindowOnItsOwnAtPhone, BackUpPhoneReadsWhatTheAtPhoneServesIntoTheChosenFolder) {
    user.ClickNode("SMSC Settings");
    const std::vector<std::string> folders =
        BackUpInto(user, files.Path(), kAtBackupLines, kAtSmscList);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ReadFileBytes(folders[0] + "/sms-messages.csv"), kSmsFile);
    EXPECT_FALSE(std::filesystem::exists(folders[0] + "/bookmarks.csv"))
        << "nothing read, nothing written";
}

// A Nokia bus phone's window switched to the AT phone through the Options dialog.
TEST(WindowOptions, ChoosingAnAtConnectionTypeReadsTheAtPhone) {
    RecordedPhone nokia;
    RecordedPhone modem("demo.json", nullptr, kAt);
    WindowOnPhone window(nokia);
    WindowUser& user = window.user;
    user.ClickNode("SIM");
    ChooseAndRead(user, nokia, modem, "at115200", {"AT+CPBS=\"SM\""}, kSimList);
}

} // namespace

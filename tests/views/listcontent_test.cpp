// The list content ShowNode builds: column sets per node and the rows from the view's data.
#include "phone/PhoneConnection.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"
#include "views/ColumnSets.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {
using Row = std::vector<std::string>;

struct ViewFixture : ::testing::Test {
    ScriptedBinding binding;
    ProgramOptions options;
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    PhoneConnection link{binding, options, prompts};
    ListContentRecorder list;
    TelvaneViewCore view{FeatureContext{link, status, prompts, options, &pane}, list};

    CTelvaneViewData& data() { return view.Data(); }

    void AddPhoneBook(int location, const std::string& memory, const std::string& name,
                      const std::string& number, const std::string& date = {}) {
        auto record = std::make_unique<CPhoneBook>();
        record->m_nLocation = location;
        record->m_strMemory = memory;
        record->m_strName = name;
        record->m_strNumber = number;
        record->m_strDateTime = date;
        data().PhoneBook(memory).push_back(std::move(record));
    }
};

struct HeadingCase {
    const char* node;
    std::vector<std::string> headings;
};

const HeadingCase kHeadingCases[] = {
    {"SIM", {"Number", "Location", "Name", "Phone"}},
    {"Phone Memory", {"Number", "Location", "Name", "Phone"}},
    {"Own", {"Number", "Location", "Name", "Phone"}},
    {"Dialed", {"Number", "Location", "Name", "Phone", "Date and time"}},
    {"Received", {"Number", "Location", "Name", "Phone", "Date and time"}},
    {"Missing", {"Number", "Location", "Name", "Phone", "Date and time"}},
    {"Bookmarks", {"Number", "Name", "Address"}},
    {"Settings",
     {"Number", "Set Name", "Homepage", "Connection Type", "Connection Security", "Bearer",
      "Dial-up Number", "IP address", "Login Type", "Authentication Type", "Data Call Type",
      "Data Call Speed", "User Name", "Password"}},
    {"Information", {"Parameter", "Value"}},
    {"SMSC Settings", {"Item", "Set Name", "Number", "Default Number", "Format", "Validity"}},
    {"SMS Messages",
     {"Item", "Folder", "Coding", "Status", "Remote Number", "Sent Date", "SMSC Number",
      "SMSC Response", "Delivery Status", "Details", "Text"}},
    {"Profiles",
     {"Item", "Name", "Incoming Call Alert", "Ringtone ID", "Ringing Volume", "Vibrating Alert",
      "Message Alert Tone", "Keypad Tones", "Warning Tones", "Screen Saver",
      "Screen Saver Time Out", "Screen Saver Number"}},
    {"Date Time", {"Date Time"}},
    {"Alarm", {"Location", "Time", "Repeating", "Text"}},
    {"Calendar", {"Location", "Type", "Start", "Alarm", "Text", "Phone", "Repeat"}},
    {"Ringtones", {}},
    {"Startup", {"Type", "Size", "Text"}},
    {"Operator", {"Type", "Size", "Network", "Network Name"}},
    // Names without a column set, and near misses of names with one.
    {"Phone", {}},
    {"Phonebook", {}},
    {"WAP", {}},
    {"Logos", {}},
    {"startup", {}},
    {"SMS", {}},
    {"Clock", {}},
    {"NetMonitor", {}},
    {"Test", {}},
    {"sim", {}},
    {"SIM ", {}},
    {"", {}},
};
} // namespace

TEST_F(ViewFixture, EachNodeShowsItsColumnSetAndReplacesThePreviousOne) {
    for (const auto& c : kHeadingCases) {
        SCOPED_TRACE(c.node);
        view.ShowNode("SMS Messages", false); // eleven columns before
        view.ShowNode(c.node, false);
        EXPECT_EQ(list.headings, c.headings);
    }
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST_F(ViewFixture, ANodeWithoutAColumnSetShowsNothing) {
    AddPhoneBook(1, "SIM", "Ann", "123");
    view.ShowNode("SIM", false);
    ASSERT_EQ(list.rows.size(), 1u);
    view.ShowNode("Logos", false);
    EXPECT_THAT(list.headings, IsEmpty());
    EXPECT_EQ(FormatListContent(list), "");
    view.ShowNode("SIM", false);
    view.ShowNode("Clock", false);
    EXPECT_THAT(list.headings, IsEmpty());
    EXPECT_THAT(list.rows, IsEmpty());
}

TEST_F(ViewFixture, RowsShowTheArrayOrderFirstRecordOnTop) {
    for (const int location : {2, 5, 9}) {
        auto record = std::make_unique<CWAPbookmarks>();
        record->m_nLocation = location;
        record->m_strName = "Site " + std::to_string(location);
        record->m_strAddress = "http://example.org/" + std::to_string(location);
        data().m_arrBookmarks.push_back(std::move(record));
    }
    view.ShowNode("Bookmarks", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"2", "Site 2", "http://example.org/2"},
                                       Row{"5", "Site 5", "http://example.org/5"},
                                       Row{"9", "Site 9", "http://example.org/9"}));
}

TEST_F(ViewFixture, PhonebookColumnsHoldMemoryUnderLocationAndTheLocationUnderNumber) {
    AddPhoneBook(3, "Phone Memory", "Ann", "+4912345", "ignored here");
    view.ShowNode("Phone Memory", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"3", "Phone Memory", "Ann", "+4912345"}));
}

TEST_F(ViewFixture, EachPhonebookNodeShowsOnlyItsOwnRecords) {
    AddPhoneBook(1, "Dialed", "Bob", "555", "Mon 01 Jan 2024 10:00:00");
    AddPhoneBook(2, "Dialed", "", "556", "Mon 01 Jan 2024 11:00:00");
    view.ShowNode("Dialed", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"1", "Dialed", "Bob", "555", "Mon 01 Jan 2024 10:00:00"},
                                       Row{"2", "Dialed", "", "556", "Mon 01 Jan 2024 11:00:00"}));
    // A node not read yet: its headings, no rows.
    view.ShowNode("Own", false);
    EXPECT_EQ(list.headings, (Row{"Number", "Location", "Name", "Phone"}));
    EXPECT_THAT(list.rows, IsEmpty());
    view.ShowNode("Received", false);
    EXPECT_EQ(list.headings, (Row{"Number", "Location", "Name", "Phone", "Date and time"}));
    EXPECT_THAT(list.rows, IsEmpty());
    AddPhoneBook(7, "Own", "Me", "999");
    view.ShowNode("Own", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"7", "Own", "Me", "999"}));
    view.ShowNode("Dialed", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"1", "Dialed", "Bob", "555", "Mon 01 Jan 2024 10:00:00"},
                                       Row{"2", "Dialed", "", "556", "Mon 01 Jan 2024 11:00:00"}));
}

TEST_F(ViewFixture, SMSShowsTheFolderSecondAndLocationsInDecimal) {
    auto sms = std::make_unique<CSMS>();
    sms->m_nLocation = 10003;
    sms->m_strCoding = "Default GSM alphabet";
    sms->m_strStatus = "Read";
    sms->m_strRemoteNumber = "+4917";
    sms->m_strFolder = "Inbox";
    sms->m_strSentDate = "d";
    sms->m_strSMSCNumber = "+4900";
    sms->m_strSMSCResponse = "r";
    sms->m_strDeliveryStatus = "s";
    sms->m_strDetails = "x";
    sms->m_strText = "Hello";
    data().m_arrSMS.push_back(std::move(sms));
    view.ShowNode("SMS Messages", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"10003", "Inbox", "Default GSM alphabet", "Read",
                                           "+4917", "d", "+4900", "r", "s", "x", "Hello"}));
}

TEST_F(ViewFixture, InformationShowsOneRowPerNonEmptyFieldInLabelOrder) {
    data().m_Information.m_strModel = "3310";
    data().m_Information.m_strFirmware = "V 06.39";
    view.ShowNode("Information", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"Model", "3310"}, Row{"Firmware", "V 06.39"}));

    auto& info = data().m_Information;
    info = {"m", "f", "fd", "h", "i", "oi", "mf", "pc", "ss", "sg", "b", "n"};
    info.m_strHardware.clear();
    info.m_strBattery.clear();
    view.ShowNode("Information", false);
    EXPECT_THAT(list.rows,
                ElementsAre(Row{"Model", "m"}, Row{"Firmware", "f"}, Row{"Firmware date", "fd"},
                            Row{"IMEI", "i"}, Row{"Original IMEI", "oi"}, Row{"Manufactured", "mf"},
                            Row{"Product code", "pc"}, Row{"SIM IMSI", "ss"},
                            Row{"Signal strength", "sg"}, Row{"Network", "n"}));
}

TEST_F(ViewFixture, DateTimeShowsOneRowEvenBeforeAnyRead) {
    view.ShowNode("Date Time", false);
    EXPECT_EQ(list.headings, Row{"Date Time"});
    EXPECT_THAT(list.rows, ElementsAre(Row{""}));
    EXPECT_EQ(FormatListContent(list), "Date Time\n\n");
    data().m_strDateTimeText = "Tue 02 Jan 2024 12:34:56";
    view.ShowNode("Date Time", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"Tue 02 Jan 2024 12:34:56"}));
}

TEST_F(ViewFixture, RingtonesShowsTheNameUpToTheFirstColonOnlyWhenLoaded) {
    const struct {
        const char* ringtone;
        std::vector<Row> rows;
    } cases[] = {
        {"", {}},
        {"Tune:d=8,o=6,b=125:4c,d#", {Row{"Tune"}}},
        {"NoColonAtAll", {Row{"NoColonAtAll"}}},
        {":d=4,o=5,b=63:c", {Row{""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ringtone);
        data().m_strRingtone = c.ringtone;
        view.ShowNode("Ringtones", false);
        EXPECT_EQ(list.headings, c.rows.empty() ? Row{} : Row{"Ringtone Name"});
        EXPECT_THAT(list.rows, ElementsAreArray(c.rows));
    }
}

TEST_F(ViewFixture, TheFourPhoneSettingsNodesShowTheirRecordsInArrayOrder) {
    auto alarm = std::make_unique<CAlarm>();
    alarm->m_nLocation = 1;
    alarm->m_strTime = "07:30";
    alarm->m_strRepeating = "Yes";
    data().m_arrAlarm.push_back(std::move(alarm));
    for (const int location : {1, 2}) {
        auto note = std::make_unique<CCalendarNote>();
        note->m_nLocation = location;
        note->m_strType = location == 1 ? "Meeting" : "Call";
        note->m_strPhone = location == 1 ? "" : "+447700900101";
        data().m_arrCalendar.push_back(std::move(note));
        auto profile = std::make_unique<CProfile>();
        profile->m_nLocation = location;
        profile->m_strName = location == 1 ? "General (active)" : "Silent (default name)";
        profile->m_strScreenSaverNumber = "3";
        data().m_arrProfiles.push_back(std::move(profile));
    }
    auto set = std::make_unique<CWAPsettings>();
    set->m_nLocation = 4;
    set->m_strSetName = "Operator";
    set->m_strPassword = "secret";
    data().m_arrWapSettings.push_back(std::move(set));

    view.ShowNode("Alarm", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"1", "07:30", "Yes", ""}));
    view.ShowNode("Calendar", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"1", "Meeting", "", "", "", "", ""},
                                       Row{"2", "Call", "", "", "", "+447700900101", ""}));
    view.ShowNode("Profiles", false);
    EXPECT_THAT(
        list.rows,
        ElementsAre(Row{"1", "General (active)", "", "", "", "", "", "", "", "", "", "3"},
                    Row{"2", "Silent (default name)", "", "", "", "", "", "", "", "", "", "3"}));
    view.ShowNode("Settings", false);
    EXPECT_THAT(list.rows, ElementsAre(Row{"4", "Operator", "", "", "", "", "", "", "", "", "", "",
                                           "", "secret"}));
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST(ListContentRecorderTest, ColumnZeroInsertsAtTheTopAndDeletingColumnsKeepsRows) {
    ListContentRecorder list;
    list.InsertColumn(0, "A");
    list.InsertColumn(1, "B");
    EXPECT_FALSE(list.SetItemText(0, 1, "orphan")); // no row yet
    EXPECT_TRUE(list.SetItemText(0, 0, "second"));
    EXPECT_TRUE(list.SetItemText(0, 0, "first"));
    EXPECT_TRUE(list.SetItemText(0, 1, "b1"));
    EXPECT_FALSE(list.SetItemText(0, 2, "no such column"));
    EXPECT_FALSE(list.SetItemText(1, 0, "only row 0"));
    EXPECT_THAT(list.rows, ElementsAre(Row{"first", "b1"}, Row{"second", ""}));
    DeleteAllColumns(list);
    EXPECT_EQ(list.ColumnCount(), 0);
    EXPECT_EQ(list.rows.size(), 2u);
    EXPECT_FALSE(list.DeleteColumn(0));
}

TEST(ListContentRecorderTest, FormatKeepsEveryRowOnOneLine) {
    ListContentRecorder list;
    list.InsertColumn(0, "Item");
    list.InsertColumn(1, "Text");
    list.SetItemText(0, 0, "2");
    list.SetItemText(0, 1, "tab\there\r\nnext line \\ end");
    list.SetItemText(0, 0, "1");
    EXPECT_EQ(FormatListContent(list), "Item\tText\n1\t\n2\ttab\\there\\r\\nnext line \\\\ end\n");
}

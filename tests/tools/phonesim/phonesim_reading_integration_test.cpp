// libgammu's FBUS driver reads the demo phone (a 3330) and the 3310 from the simulator.
#include "connected_phone.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace phonesim_test {
namespace {

struct Entry {
    std::string name;
    std::string number;
    std::optional<GSM_DateTime> date;
};

// Reads one location; nullopt for an empty one, fails the test on other errors.
std::optional<Entry> readEntry(GSM_StateMachine* s, GSM_MemoryType type, int location) {
    GSM_MemoryEntry entry{};
    entry.MemoryType = type;
    entry.Location = location;
    const GSM_Error error = GSM_GetMemory(s, &entry);
    if (error == ERR_EMPTY) {
        return std::nullopt;
    }
    EXPECT_EQ(error, ERR_NONE) << GSM_ErrorString(error) << " at location " << location;
    Entry out;
    for (int i = 0; i < entry.EntriesNum; ++i) {
        const GSM_SubMemoryEntry& sub = entry.Entries[i];
        if (sub.EntryType == PBK_Text_Name) {
            out.name = utf8(sub.Text);
        } else if (sub.EntryType == PBK_Number_General) {
            out.number = utf8(sub.Text);
        } else if (sub.EntryType == PBK_Date) {
            out.date = sub.Date;
        }
    }
    return out;
}

class DemoPhone : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(phone.connect(), ERR_NONE); }
    GSM_StateMachine* s() { return phone.gammu.get(); }

    SimulatedPhoneFixture phone{shippedPhone("demo.json")};
};

TEST_F(DemoPhone, Identification) {
    char text[GSM_MAX_INFO_LENGTH + 1] = {};
    ASSERT_EQ(GSM_GetModel(s(), text), ERR_NONE);
    EXPECT_STREQ(text, "NHM-6");
    EXPECT_STREQ(GSM_GetModelInfo(s())->model, "3330");

    char date[GSM_MAX_VERSION_DATE_LENGTH + 1] = {};
    double number = 0;
    ASSERT_EQ(GSM_GetFirmware(s(), text, date, &number), ERR_NONE);
    EXPECT_STREQ(text, "04.50");
    EXPECT_STREQ(date, "17-10-01");

    const struct {
        const char* what;
        GSM_Error (*call)(GSM_StateMachine*, char*);
        const char* expected;
    } items[] = {
        {"IMEI", GSM_GetIMEI, "350612204175382"},
        {"original IMEI", GSM_GetOriginalIMEI, "350612204175382"},
        {"hardware", GSM_GetHardware, "0900"},
        {"product code", GSM_GetProductCode, "0504365"},
        {"manufacture month", GSM_GetManufactureMonth, "10/2001"},
        {"PPM", GSM_GetPPM, "B"},
    };
    for (const auto& item : items) {
        char value[GSM_MAX_INFO_LENGTH + 1] = {};
        EXPECT_EQ(item.call(s(), value), ERR_NONE) << item.what;
        EXPECT_STREQ(value, item.expected) << item.what;
    }
}

TEST_F(DemoPhone, SimPhonebookHasGapsAndReportsItsSize) {
    GSM_MemoryStatus status{};
    status.MemoryType = MEM_SM;
    ASSERT_EQ(GSM_GetMemoryStatus(s(), &status), ERR_NONE);
    EXPECT_EQ(status.MemoryUsed, 9);
    EXPECT_EQ(status.MemoryUsed + status.MemoryFree, 100);

    std::map<int, Entry> found;
    for (int location = 1; location <= 30; ++location) {
        if (auto entry = readEntry(s(), MEM_SM, location)) {
            found[location] = *entry;
        }
    }
    std::vector<int> locations;
    for (const auto& [location, entry] : found) {
        locations.push_back(location);
    }
    EXPECT_EQ(locations, (std::vector<int>{1, 2, 4, 5, 8, 11, 15, 23, 24}));
    EXPECT_EQ(found[4].name, "Chloe Davis");
    EXPECT_EQ(found[4].number, "07700900303");
    EXPECT_EQ(found[15].number, "+390612345678");
}

TEST_F(DemoPhone, PhoneMemoryNamesArriveAsUnicode) {
    const auto entry = readEntry(s(), MEM_ME, 5);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Zoë Müller");
    EXPECT_EQ(entry->number, "+4930901820");
    EXPECT_FALSE(readEntry(s(), MEM_ME, 4));
    EXPECT_FALSE(readEntry(s(), MEM_ME, 200)) << "inside the memory, empty";

    GSM_MemoryEntry unsupported{};
    unsupported.MemoryType = MEM_VM;
    unsupported.Location = 1;
    EXPECT_EQ(GSM_GetMemory(s(), &unsupported), ERR_NOTSUPPORTED);
}

TEST_F(DemoPhone, CallRegistersCarryDates) {
    const struct {
        GSM_MemoryType type;
        int location;
        const char* name;
        const char* number;
        int year, month, day, hour, minute, second;
    } rows[] = {
        {MEM_DC, 1, "Mum", "01632960481", 2024, 5, 6, 8, 15, 2},
        {MEM_DC, 2, "", "+447700900777", 2024, 5, 5, 19, 42, 30},
        {MEM_RC, 2, "Work desk", "02079460123", 2024, 5, 3, 16, 20, 5},
        {MEM_MC, 1, "", "01632960123", 2024, 5, 6, 9, 5, 55},
        {MEM_MC, 3, "Emma Fox", "+447700900505", 2024, 4, 30, 21, 17, 48},
    };
    for (const auto& row : rows) {
        const auto entry = readEntry(s(), row.type, row.location);
        ASSERT_TRUE(entry) << row.number;
        EXPECT_EQ(entry->name, row.name);
        EXPECT_EQ(entry->number, row.number);
        ASSERT_TRUE(entry->date) << row.number;
        const GSM_DateTime& d = *entry->date;
        EXPECT_EQ(
            (std::vector<int>{d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second}),
            (std::vector<int>{row.year, row.month, row.day, row.hour, row.minute, row.second}))
            << row.number;
    }
    EXPECT_FALSE(readEntry(s(), MEM_RC, 3));
}

struct ExpectedSms {
    int location;
    GSM_SMSMessageType pdu;
    GSM_Coding_Type coding;
    GSM_SMS_State state;
    const char* number;
    const char* text; // nullptr: not compared
    int deliveryStatus;
    int dischargeSecond;
};

TEST_F(DemoPhone, SmsOfEveryKindDecode) {
    const ExpectedSms expected[] = {
        {1, SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead, "+447700900101",
         "Running 10 min late, save me a seat!", 0, 0},
        {2, SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_Read, "+447700900202",
         "Tickets booked: Sat 14:30, screen 3. £8 each @ the door", 0, 0},
        {3, SMS_Deliver, SMS_Coding_Unicode_No_Compression, SMS_Read, "+74951234567",
         "Привет! Увидимся в пятницу?", 0, 0},
        {5, SMS_Deliver, SMS_Coding_8bit, SMS_Read, "+447700900303", nullptr, 0, 0},
        {6, SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_Read, "+447700900404",
         "Directions: leave the motorway at junction 12, follow the signs for the town centre "
         "and take the second exit at the big roundab",
         0, 0},
        {7, SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_Read, "+447700900404", nullptr, 0,
         0},
        {8, SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead, "+447700900404",
         "umber 27. Park on the drive.", 0, 0},
        {10, SMS_Submit, SMS_Coding_Default_No_Compression, SMS_Sent, "+447700900101",
         "On my way, see you at the station.", 0, 0},
        {11, SMS_Submit, SMS_Coding_Default_No_Compression, SMS_UnSent, "07700900606",
         "Happy birthday Jo!", 0, 0},
        {13, SMS_Status_Report, SMS_Coding_Unicode_No_Compression, SMS_Read, "+447700900101",
         "Delivered", 0x00, 7},
        {14, SMS_Status_Report, SMS_Coding_Unicode_No_Compression, SMS_Read, "+447700900202",
         "Pending", 0x21, 30},
        {15, SMS_Status_Report, SMS_Coding_Unicode_No_Compression, SMS_Read, "+390612345678",
         "Failed", 0x45, 0},
    };
    GSM_MultiSMSMessage sms{};
    std::size_t index = 0;
    for (bool start = true;; start = false) {
        sms.SMS[0].Folder = 0; // the walk keeps its place in SMS[0].Location
        const GSM_Error error = GSM_GetNextSMS(s(), &sms, start);
        if (error == ERR_EMPTY) {
            break;
        }
        ASSERT_EQ(error, ERR_NONE) << GSM_ErrorString(error);
        ASSERT_LT(index, std::size(expected));
        const ExpectedSms& e = expected[index++];
        const GSM_SMSMessage& m = sms.SMS[0];
        EXPECT_EQ(m.Location, e.location);
        EXPECT_EQ(m.PDU, e.pdu) << e.location;
        EXPECT_EQ(m.Coding, e.coding) << e.location;
        EXPECT_EQ(m.State, e.state) << e.location;
        EXPECT_EQ(utf8(m.Number), e.number) << e.location;
        if (e.text != nullptr) {
            EXPECT_EQ(utf8(m.Text), e.text) << e.location;
        }
        if (e.pdu == SMS_Status_Report) {
            EXPECT_EQ(m.DeliveryStatus, e.deliveryStatus) << e.location;
            EXPECT_EQ(m.SMSCTime.Second, e.dischargeSecond) << e.location;
        }
        if (e.pdu == SMS_Deliver) {
            EXPECT_EQ(utf8(m.SMSC.Number).empty(), false) << e.location;
        }
    }
    EXPECT_EQ(index, std::size(expected));
}

TEST_F(DemoPhone, SmsDetailsSurviveTheRoundTrip) {
    GSM_MultiSMSMessage sms{};
    sms.SMS[0].Location = 5;
    sms.SMS[0].Folder = 0;
    ASSERT_EQ(GSM_GetSMS(s(), &sms), ERR_NONE);
    const GSM_SMSMessage& binary = sms.SMS[0];
    const unsigned char data[] = {0x00, 0x01, 0x02, 0x03, 0xFF, 0xFE, 0x7F, 0x80, 0x42};
    ASSERT_EQ(binary.Length, static_cast<int>(sizeof data));
    EXPECT_EQ(std::memcmp(binary.Text, data, sizeof data), 0);

    sms = {};
    sms.SMS[0].Location = 7;
    ASSERT_EQ(GSM_GetSMS(s(), &sms), ERR_NONE);
    const GSM_SMSMessage& part = sms.SMS[0];
    EXPECT_EQ(part.UDH.Type, UDH_ConcatenatedMessages);
    EXPECT_EQ(part.UDH.ID8bit, 66);
    EXPECT_EQ(part.UDH.PartNumber, 2);
    EXPECT_EQ(part.UDH.AllParts, 3);
    EXPECT_EQ(utf8(part.SMSC.Number), "+447958879879");
    EXPECT_EQ((std::vector<int>{part.DateTime.Year, part.DateTime.Month, part.DateTime.Day,
                                part.DateTime.Hour, part.DateTime.Minute, part.DateTime.Second,
                                part.DateTime.Timezone}),
              (std::vector<int>{2024, 5, 2, 19, 0, 3, 3600}));

    sms = {};
    sms.SMS[0].Location = 4;
    EXPECT_EQ(GSM_GetSMS(s(), &sms), ERR_EMPTY);
    sms = {};
    sms.SMS[0].Location = 31;
    EXPECT_EQ(GSM_GetSMS(s(), &sms), ERR_INVALIDLOCATION);
}

TEST_F(DemoPhone, SmsCentreSetsEndWithInvalidLocation) {
    const struct {
        int location;
        const char* name;
        const char* number;
        const char* defaultNumber;
        GSM_SMSFormat format;
        int validity;
    } rows[] = {
        {1, "Home network", "+447958879879", "", SMS_FORMAT_Text, 167},
        {2, "", "+447785016005", "447700900999", SMS_FORMAT_Email, 173},
        {3, "Roaming", "+393359609600", "", SMS_FORMAT_Fax, 11},
    };
    for (const auto& row : rows) {
        GSM_SMSC smsc{};
        smsc.Location = row.location;
        ASSERT_EQ(GSM_GetSMSC(s(), &smsc), ERR_NONE) << row.location;
        EXPECT_EQ(utf8(smsc.Name), row.name);
        EXPECT_EQ(utf8(smsc.Number), row.number);
        EXPECT_EQ(utf8(smsc.DefaultNumber), row.defaultNumber);
        EXPECT_EQ(smsc.Format, row.format);
        EXPECT_EQ(smsc.Validity.Relative, row.validity);
    }
    GSM_SMSC past{};
    past.Location = 4;
    EXPECT_EQ(GSM_GetSMSC(s(), &past), ERR_INVALIDLOCATION);
}

TEST_F(DemoPhone, WapBookmarks) {
    const char* expected[][2] = {{"Nokia", "http://wap.nokia.com"},
                                 {"BBC News", "http://wap.bbc.co.uk"},
                                 {"Weather", "http://wap.weather.example/uk"},
                                 {"Trains", "http://m.trains.example/live"}};
    for (int i = 0; i < 4; ++i) {
        GSM_WAPBookmark bookmark{};
        bookmark.Location = i + 1;
        ASSERT_EQ(GSM_GetWAPBookmark(s(), &bookmark), ERR_NONE) << i + 1;
        EXPECT_EQ(utf8(bookmark.Title), expected[i][0]);
        EXPECT_EQ(utf8(bookmark.Address), expected[i][1]);
    }
    GSM_WAPBookmark past{};
    past.Location = 5;
    EXPECT_EQ(GSM_GetWAPBookmark(s(), &past), ERR_INVALIDLOCATION);
}

TEST_F(DemoPhone, ClockReadsSetsAndReadsBack) {
    GSM_DateTime now{};
    ASSERT_EQ(GSM_GetDateTime(s(), &now), ERR_NONE);
    EXPECT_EQ((std::vector<int>{now.Year, now.Month, now.Day, now.Hour}),
              (std::vector<int>{2024, 5, 6, 9}));
    EXPECT_GE(now.Minute, 41) << "the clock runs from the description's time";

    GSM_DateTime set{};
    set.Year = 2031;
    set.Month = 12;
    set.Day = 30;
    set.Hour = 23;
    set.Minute = 58;
    set.Second = 45;
    ASSERT_EQ(GSM_SetDateTime(s(), &set), ERR_NONE);
    GSM_DateTime back{};
    ASSERT_EQ(GSM_GetDateTime(s(), &back), ERR_NONE);
    EXPECT_EQ((std::vector<int>{back.Year, back.Month, back.Day, back.Hour, back.Minute}),
              (std::vector<int>{2031, 12, 30, 23, 58}));

    const auto records = phone.sim.records();
    const auto set_event = std::find_if(records.begin(), records.end(),
                                        [](const auto& r) { return r["event"] == "set-datetime"; });
    ASSERT_NE(set_event, records.end());
    EXPECT_EQ((*set_event)["value"], "2031-12-30 23:58:00") << "the library sends no seconds";
}

TEST_F(DemoPhone, RingtoneWritesLandInTheRecordFile) {
    const std::filesystem::path rtttl = phone.dir.path() / "tune.rtttl";
    std::ofstream(rtttl) << "Bells:d=4,o=5,b=112:8e6,8e6,e6,8e6,8e6,e6,8e6,8g6,8c6,8d6,2e6\n";
    GSM_Ringtone tone{};
    std::string path = rtttl.string();
    ASSERT_EQ(GSM_ReadRingtoneFile(path.data(), &tone), ERR_NONE);
    tone.Location = 1;
    int length = 0;
    ASSERT_EQ(GSM_SetRingtone(s(), &tone, &length), ERR_NONE);

    GSM_Ringtone binary{};
    binary.Format = RING_NOKIABINARY;
    binary.Location = 2;
    EncodeUnicode(binary.Name, "Long", 4);
    binary.NokiaBinary.Length = 150; // with its header, more than one FBUS frame
    for (std::size_t i = 0; i < binary.NokiaBinary.Length; ++i) {
        binary.NokiaBinary.Frame[i] = static_cast<unsigned char>(i);
    }
    ASSERT_EQ(GSM_SetRingtone(s(), &binary, &length), ERR_NONE);

    std::vector<nlohmann::json> tones;
    for (const auto& r : phone.sim.records()) {
        if (r["event"] == "ringtone") {
            tones.push_back(r);
        }
    }
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0]["format"], "note");
    EXPECT_EQ(tones[0]["location"], 1);
    EXPECT_TRUE(tones[0]["data"].get<std::string>().starts_with("02 4A 3A"));
    EXPECT_EQ(tones[1]["format"], "binary");
    EXPECT_EQ(tones[1]["location"], 2);
    EXPECT_EQ(tones[1]["name"], "Long");
    const std::string data = tones[1]["data"];
    EXPECT_TRUE(data.starts_with("00 01 02 03")) << data;
    EXPECT_TRUE(data.ends_with("94 95")) << data;
}

class Phone3310 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(phone.connect(), ERR_NONE); }
    GSM_StateMachine* s() { return phone.gammu.get(); }

    SimulatedPhoneFixture phone{shippedPhone("3310.json")};
};

TEST_F(Phone3310, IsA3310WithoutWapAndWithoutClock) {
    char model[GSM_MAX_INFO_LENGTH + 1] = {};
    ASSERT_EQ(GSM_GetModel(s(), model), ERR_NONE);
    EXPECT_STREQ(model, "NHM-5");
    EXPECT_STREQ(GSM_GetModelInfo(s())->model, "3310");

    GSM_WAPBookmark bookmark{};
    bookmark.Location = 1;
    EXPECT_EQ(GSM_GetWAPBookmark(s(), &bookmark), ERR_NOTSUPPORTED);
    GSM_DateTime now{};
    EXPECT_EQ(GSM_GetDateTime(s(), &now), ERR_EMPTY);

    const auto entry = readEntry(s(), MEM_SM, 1);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->name.empty());
}

} // namespace
} // namespace phonesim_test

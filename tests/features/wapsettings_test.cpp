// ReadWAPSettings against the scripted phone: the set's texts, the end of the list, a phone
// without WAP and the failures.
#include "ReaderHarness.h"
#include "features/RawEnum.h"
#include "features/wapsettings.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Row = std::vector<std::string>;

Row RowOf(const CWAPsettings& r) {
    return {std::to_string(r.m_nLocation),
            r.m_strSetName,
            r.m_strHomepage,
            r.m_strConnectionType,
            r.m_strConnectionSecurity,
            r.m_strBearer,
            r.m_strDialUpNumber,
            r.m_strIPAddress,
            r.m_strLoginType,
            r.m_strAuthenticationType,
            r.m_strDataCallType,
            r.m_strDataCallSpeed,
            r.m_strUserName,
            r.m_strPassword};
}

void Set(char* field, const std::string& text) {
    SetUnicode(reinterpret_cast<unsigned char*>(field), text);
}

// A set as the DCT3 driver fills it: the name, home page and connection in the first bearer,
// a data bearer and an SMS bearer.
GSM_MultiWAPSettings DataAndSms(int location, WAPSettings_Bearer active) {
    GSM_MultiWAPSettings set{};
    set.Location = location;
    set.Number = 2;
    set.ActiveBearer = active;
    GSM_WAPSettings& data = set.Settings[0];
    Set(data.Title, "Operator WAP");
    Set(data.HomePage, "http://wap.example/");
    data.IsContinuous = true;
    data.IsSecurity = false;
    data.Bearer = WAPSETTINGS_BEARER_DATA;
    Set(data.DialUp, "+447700900500");
    Set(data.IPAddress, "10.0.0.1");
    data.IsNormalAuthentication = true;
    data.IsISDNCall = false;
    data.Speed = WAPSETTINGS_SPEED_9600;
    Set(data.User, "wap");
    Set(data.Password, "secret");
    GSM_WAPSettings& sms = set.Settings[1];
    sms.Bearer = WAPSETTINGS_BEARER_SMS;
    Set(sms.Server, "+447700900600");
    return set;
}

TEST(DecodeWAPSettings, EachSetGivesItsFourteenTexts) {
    struct Case {
        GSM_MultiWAPSettings set;
        Row row;
    };
    GSM_MultiWAPSettings secure = DataAndSms(2, WAPSETTINGS_BEARER_SMS);
    secure.Settings[0].IsContinuous = false;
    secure.Settings[0].IsSecurity = true;
    secure.Settings[0].ManualLogin = true;
    secure.Settings[0].IsNormalAuthentication = false;
    secure.Settings[0].IsISDNCall = true;
    secure.Settings[0].Speed = WAPSETTINGS_SPEED_14400;
    // Only the data bearer's fields go into the data-call columns, wherever it stands.
    GSM_MultiWAPSettings smsFirst = DataAndSms(3, WAPSETTINGS_BEARER_DATA);
    std::swap(smsFirst.Settings[0], smsFirst.Settings[1]);
    Set(smsFirst.Settings[0].Title, "Operator WAP");
    GSM_MultiWAPSettings unknown{};
    unknown.Location = 4;
    unknown.Number = 1;
    SetRawEnumValue(unknown.ActiveBearer, 9);
    SetRawEnumValue(unknown.Settings[0].Speed, 7);
    const Case cases[] = {
        {DataAndSms(1, WAPSETTINGS_BEARER_DATA),
         {"1", "Operator WAP", "http://wap.example/", "Continuous", "Off", "Data", "+447700900500",
          "10.0.0.1", "Automatic", "Normal", "Analogue", "9600", "wap", "secret"}},
        {secure,
         {"2", "Operator WAP", "http://wap.example/", "Temporary", "On", "SMS", "+447700900500",
          "10.0.0.1", "Manual", "Secure", "ISDN", "14400", "wap", "secret"}},
        {smsFirst,
         {"3", "Operator WAP", "", "Temporary", "Off", "Data", "+447700900500", "10.0.0.1",
          "Automatic", "Normal", "Analogue", "9600", "wap", "secret"}},
        // An empty set; a bearer and a speed the program does not name show their numbers.
        {unknown,
         {"4", "", "", "Temporary", "Off", "9", "", "", "Automatic", "Secure", "Analogue", "7", "",
          ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[0]);
        ReaderBinding phone;
        CWAPsettings record;
        DecodeWAPSettings(phone, c.set, record);
        EXPECT_EQ(RowOf(record), c.row);
    }
}

TEST(ReadWAPSettings, SetsFromOneUntilTheLocationIsInvalid) {
    ScriptedHarness h;
    h.phone.getWAPSettings = [](GSM_MultiWAPSettings* set) {
        if (set->Location > 2)
            return ERR_INVALIDLOCATION;
        *set = DataAndSms(set->Location, WAPSETTINGS_BEARER_DATA);
        return ERR_NONE;
    };
    RecordArray<CWAPsettings> records;
    ReadWAPSettings(h.ctx, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->m_nLocation, 2);
    EXPECT_EQ(records[1]->m_strSetName, "Operator WAP");
    EXPECT_EQ(h.phone.CountCalls("GetWAPSettings"), 3);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadWAPSettings, APhoneWithoutWapAndOtherFailuresAreTheLibrarysText) {
    struct Case {
        int failing;
        GSM_Error result;
    };
    for (const Case c : {Case{1, ERR_NOTSUPPORTED}, Case{2, ERR_UNKNOWNRESPONSE}}) {
        SCOPED_TRACE(c.failing);
        ScriptedHarness h;
        h.phone.getWAPSettings = [c](GSM_MultiWAPSettings* set) {
            if (set->Location == c.failing)
                return c.result;
            *set = DataAndSms(set->Location, WAPSETTINGS_BEARER_DATA);
            return ERR_NONE;
        };
        RecordArray<CWAPsettings> records;
        ReadWAPSettings(h.ctx, records);
        EXPECT_EQ(records.size(), static_cast<std::size_t>(c.failing - 1));
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(c.result)));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
    }
}

} // namespace

// ReadSMSC against the scripted phone, and its format and validity texts.
#include "ReaderHarness.h"
#include "features/smsc.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(SMSCTexts, ValidityValuesHaveTheirPeriodOrUnknown) {
    const std::pair<int, const char*> rows[] = {
        {11, "1 hour"},   {71, "6 hours"},       {167, "24 hours"}, {169, "72 hours"},
        {173, "1 week"},  {255, "Maximum time"}, {12, "Unknown"},   {0, "Unknown"},
        {168, "Unknown"}, {254, "Unknown"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(SMSCValidityText(value), text) << value;
}

TEST(SMSCTexts, FormatKindsHaveTheirNameOrNothing) {
    const std::pair<int, const char*> rows[] = {
        {SMS_FORMAT_Pager, "Pager"},
        {SMS_FORMAT_Fax, "Fax"},
        {SMS_FORMAT_Email, "Email"},
        {SMS_FORMAT_Text, "Text"},
        {0, ""},
        {5, ""},
    };
    for (const auto& [format, text] : rows)
        EXPECT_EQ(SMSCFormatText(format), text) << format;
}

struct CentreSet {
    std::string name, number, defaultNumber;
    GSM_SMSFormat format = SMS_FORMAT_Text;
    int validity = SMS_VALID_1_Day;
};

void PhoneHolds(ReaderBinding& phone, int count, GSM_Error past,
                std::function<CentreSet(int)> set = {}) {
    phone.getSMSC = [count, past, set](GSM_SMSC* smsc) {
        if (smsc->Location > count)
            return past;
        const CentreSet s = set ? set(smsc->Location) : CentreSet{"Set", "+1", "", SMS_FORMAT_Text};
        SetUnicode(smsc->Name, s.name);
        SetUnicode(smsc->Number, s.number);
        SetUnicode(smsc->DefaultNumber, s.defaultNumber);
        smsc->Format = s.format;
        smsc->Validity.Format = SMS_Validity_RelativeFormat;
        smsc->Validity.Relative = static_cast<GSM_ValidityPeriod>(s.validity);
        return ERR_NONE;
    };
}

TEST(ReadSMSC, EachSetBecomesARecordAndAnUnnamedSetShowsItsLocation) {
    ScriptedHarness h;
    PhoneHolds(h.phone, 3, ERR_INVALIDLOCATION, [](int location) {
        if (location == 3)
            return CentreSet{"", "+3", "+33", static_cast<GSM_SMSFormat>(0), 12};
        return CentreSet{"Home", "+4179", "+4178", SMS_FORMAT_Email, SMS_VALID_1_Hour};
    });
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->m_nLocation, 1);
    EXPECT_EQ(records[0]->m_strSetName, "Home");
    EXPECT_EQ(records[0]->m_strNumber, "+4179");
    EXPECT_EQ(records[0]->m_strDefaultNumber, "+4178");
    EXPECT_EQ(records[0]->m_strFormat, "Email");
    EXPECT_EQ(records[0]->m_strValidity, "1 hour");
    EXPECT_EQ(records[2]->m_nLocation, 3);
    EXPECT_EQ(records[2]->m_strSetName, "3");
    EXPECT_EQ(records[2]->m_strFormat, "");
    EXPECT_EQ(records[2]->m_strValidity, "Unknown");
}

TEST(ReadSMSC, TenSetsAreAllReadWithProgressByTens) {
    ScriptedHarness h;
    PhoneHolds(h.phone, 12, ERR_EMPTY);
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    EXPECT_EQ(records.size(), 10u);
    EXPECT_EQ(h.phone.CountCalls("GetSMSC"), 10);
    EXPECT_EQ(h.status.events,
              ReadyEvents({"P 10 -1", "P 20 -1", "P 30 -1", "P 40 -1", "P 50 -1", "P 60 -1",
                           "P 70 -1", "P 80 -1", "P 90 -1", "P 100 -1"}));
}

TEST(ReadSMSC, APhoneWithFewerSetsEndsQuietlyAfterItsLastOne) {
    ScriptedHarness h;
    PhoneHolds(h.phone, 5, ERR_INVALIDLOCATION);
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    EXPECT_EQ(records.size(), 5u);
    EXPECT_EQ(h.phone.CountCalls("GetSMSC"), 6);
    EXPECT_EQ(h.status.events,
              ReadyEvents({"P 10 -1", "P 20 -1", "P 30 -1", "P 40 -1", "P 50 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadSMSC, EmptyLocationsAreSkipped) {
    ScriptedHarness h;
    h.phone.getSMSC = [](GSM_SMSC* smsc) {
        if (smsc->Location % 2)
            return ERR_EMPTY;
        SetUnicode(smsc->Name, "even");
        return ERR_NONE;
    };
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    std::vector<int> locations;
    for (const auto& r : records)
        locations.push_back(r->m_nLocation);
    EXPECT_THAT(locations, ElementsAre(2, 4, 6, 8, 10));
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST(ReadSMSC, AnotherErrorEndsWithQueryFailedAndKeepsTheSetsBefore) {
    ScriptedHarness h;
    PhoneHolds(h.phone, 5, ERR_TIMEOUT);
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    EXPECT_EQ(records.size(), 5u);
    EXPECT_EQ(h.status.events,
              FailedEvents({"P 10 -1", "P 20 -1", "P 30 -1", "P 40 -1", "P 50 -1"}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_TIMEOUT)));
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
}

} // namespace

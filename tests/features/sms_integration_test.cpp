// ReadSMS through the real binding and the library's decoder on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/sms.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

struct Row {
    int location;
    std::string folder, coding, status, remote, sentDate, smscNumber, text;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.location << " [" << r.folder << "] [" << r.coding << "] [" << r.status << "] ["
               << r.remote << "] [" << r.sentDate << "] [" << r.smscNumber << "] [" << r.text
               << "]";
}

TEST(SMSOnDummyPhone, EveryKindOfMessageBecomesItsRecord) {
    DummyPhoneHarness h;
    RecordArray<CSMS> records;
    ReadSMS(h.ctx, records);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());

    std::vector<Row> rows;
    for (const auto& r : records)
        rows.push_back({r->m_nLocation, r->m_strFolder, r->m_strCoding, r->m_strStatus,
                        r->m_strRemoteNumber, r->m_strSentDate, r->m_strSMSCNumber, r->m_strText});
    const std::vector<Row> expected{
        {10001, "Inbox", "Default GSM alphabet", "UnRead", "+15551234",
         "Tue Jan  2 03:04:05 2024 +0000", "+15550000", "Hello from Ann"},
        {10002, "Inbox", "8 bit", "Read", "+15551235", "Wed Jan  3 04:05:06 2024 +0000",
         "+15550000", "8 bit SMS, cannot be displayed here"},
        // The parts of a long text: each shows its own text.
        {10003, "Inbox", "Default GSM alphabet", "Read", "+15551236",
         "Thu Jan  4 05:06:07 2024 +0000", "+15550000", "The first half of a long text, "},
        {10004, "Inbox", "Default GSM alphabet", "Read", "+15551236",
         "Thu Jan  4 05:06:08 2024 +0000", "+15550000", "and its second half."},
        {10005, "Inbox", "", "Read", "+15551237", "Fri Jan  5 06:07:08 2024 +0000", "+15550000",
         ""},
        {20001, "Outbox", "Default GSM alphabet", "Sent", "+15559876", "", "", "See you at noon"},
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(records.size(), expected.size());

    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->m_nLocation == 10005)
            continue;
        SCOPED_TRACE(records[i]->m_nLocation);
        EXPECT_EQ(records[i]->m_strSMSCResponse + records[i]->m_strDeliveryStatus, "");
        // The parts of the long text: which of how many, as the library read their headers.
        const int location = records[i]->m_nLocation;
        EXPECT_EQ(records[i]->m_strDetails, location == 10003   ? "1/2"
                                            : location == 10004 ? "2/2"
                                                                : "");
    }
    // The backup format keeps no TP-Status byte or centre time, so only their presence is sure.
    const CSMS& report = *records[4];
    EXPECT_EQ(report.m_strDeliveryStatus, "Delivered");
    EXPECT_FALSE(report.m_strSMSCResponse.empty());
    EXPECT_FALSE(report.m_strDetails.empty());
}

} // namespace

// ReadSMS through the real binding on the simulated 3330: the demo's three-part message.
#include "ReaderHarness.h"
#include "SimulatorHarness.h"
#include "features/sms.h"

#include <gmock/gmock.h>
#include <map>

using ::testing::IsEmpty;

namespace {

TEST(SMSOnSimulator, EachPartOfALongMessageShowsItsOwnText) {
    SimulatorHarness h(phonesim_test::shippedPhone("demo.json"), "fbus");
    RecordArray<CSMS> records;
    ReadSMS(h.ctx, records);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.prompts.Texts(), IsEmpty());

    std::map<int, const CSMS*> byLocation;
    for (const auto& record : records)
        byLocation[record->m_nLocation] = record.get();
    const std::pair<int, const char*> parts[] = {
        {6, "Directions: leave the motorway at junction 12, follow the signs for the town centre "
            "and take the second exit at the big roundab"},
        {7, "out. Go past the petrol station, then turn left after the church onto Mill Lane. We "
            "are the white house with the green door, n"},
        {8, "umber 27. Park on the drive."},
    };
    for (const auto& [location, text] : parts) {
        SCOPED_TRACE(location);
        ASSERT_TRUE(byLocation.count(location));
        const CSMS& record = *byLocation[location];
        EXPECT_EQ(record.m_strText, text);
        EXPECT_EQ(record.m_strCoding, "Default GSM alphabet");
        EXPECT_EQ(record.m_strRemoteNumber, "+447700900404");
    }
    // The 8-bit message at location 5 is no content the decoder knows.
    ASSERT_TRUE(byLocation.count(5));
    EXPECT_EQ(byLocation[5]->m_strText, "8 bit SMS, cannot be displayed here");
}

} // namespace

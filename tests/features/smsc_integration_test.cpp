// ReadSMSC through the real binding on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/smsc.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

TEST(SMSCOnDummyPhone, TheBuiltInSetIsListedAndTheEmptyRestSkipped) {
    DummyPhoneHarness h;
    RecordArray<CSMSC> records;
    ReadSMSC(h.ctx, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_nLocation, 1);
    EXPECT_EQ(records[0]->m_strSetName, "Default");
    EXPECT_EQ(records[0]->m_strNumber, "123456");
    EXPECT_EQ(records[0]->m_strDefaultNumber, "");
    EXPECT_EQ(records[0]->m_strFormat, "Text");
    EXPECT_EQ(records[0]->m_strValidity, "Maximum time");
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_EQ(h.status.progress.size(), 12u);
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

} // namespace

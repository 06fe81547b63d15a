// ReadBookmarks through the real binding on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/bookmarks.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

TEST(BookmarksOnDummyPhone, TheBuiltInBookmarksAreListedAndTheEmptyRestSkipped) {
    DummyPhoneHarness h;
    RecordArray<CWAPbookmarks> records;
    ReadBookmarks(h.ctx, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->m_nLocation, 1);
    EXPECT_EQ(records[0]->m_strName, "Michals weblog");
    EXPECT_EQ(records[0]->m_strAddress, "https://blog.cihar.com/");
    EXPECT_EQ(records[1]->m_nLocation, 2);
    EXPECT_EQ(records[1]->m_strName, "Wammu website");
    EXPECT_EQ(records[1]->m_strAddress, "https://wammu.eu/");
    EXPECT_EQ(h.status.events,
              ReadyEvents({"P 10 -1", "P 20 -1", "P 30 -1", "P 40 -1", "P 50 -1", "P 60 -1",
                           "P 70 -1", "P 80 -1", "P 90 -1", "P 100 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

} // namespace

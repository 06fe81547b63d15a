// ReadBookmarks against the scripted phone: locations 1 to 10, empty and past-the-end locations.
#include "ReaderHarness.h"
#include "features/bookmarks.h"

#include <gmock/gmock.h>
#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Bookmark {
    std::string title, address;
};

// A phone with bookmarks at the given locations that answers `otherwise` everywhere else.
void PhoneHolds(ReaderBinding& phone, std::map<int, Bookmark> held, GSM_Error otherwise) {
    phone.getWAPBookmark = [held, otherwise](GSM_WAPBookmark* bookmark) {
        const auto it = held.find(bookmark->Location);
        if (it == held.end())
            return otherwise;
        SetUnicode(bookmark->Title, it->second.title);
        SetUnicode(bookmark->Address, it->second.address);
        return ERR_NONE;
    };
}

std::vector<int> Locations(const RecordArray<CWAPbookmarks>& records) {
    std::vector<int> out;
    for (const auto& r : records)
        out.push_back(r->m_nLocation);
    return out;
}

TEST(ReadBookmarks, TenBookmarksAreAllListedWithProgressByTens) {
    ScriptedHarness h;
    std::map<int, Bookmark> held;
    for (int i = 1; i <= 11; ++i)
        held[i] = {"Site " + std::to_string(i), "http://" + std::to_string(i) + ".example/"};
    PhoneHolds(h.phone, held, ERR_EMPTY);
    RecordArray<CWAPbookmarks> records;
    ReadBookmarks(h.ctx, records);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[6]->m_nLocation, 7);
    EXPECT_EQ(records[6]->m_strName, "Site 7");
    EXPECT_EQ(records[6]->m_strAddress, "http://7.example/");
    EXPECT_EQ(h.phone.CountCalls("GetWAPBookmark"), 10);
    EXPECT_EQ(h.status.events,
              ReadyEvents({"P 10 -1", "P 20 -1", "P 30 -1", "P 40 -1", "P 50 -1", "P 60 -1",
                           "P 70 -1", "P 80 -1", "P 90 -1", "P 100 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadBookmarks, PastThePhonesLastLocationTheReadEndsQuietly) {
    ScriptedHarness h;
    PhoneHolds(h.phone, {{1, {"A", "a"}}, {2, {"B", "b"}}, {3, {"C", "c"}}}, ERR_INVALIDLOCATION);
    RecordArray<CWAPbookmarks> records;
    ReadBookmarks(h.ctx, records);
    EXPECT_THAT(Locations(records), ElementsAre(1, 2, 3));
    EXPECT_EQ(h.phone.CountCalls("GetWAPBookmark"), 4);
    EXPECT_EQ(h.status.events, ReadyEvents({"P 10 -1", "P 20 -1", "P 30 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
}

TEST(ReadBookmarks, EmptyLocationsAreSkipped) {
    ScriptedHarness h;
    PhoneHolds(h.phone, {{2, {"", "http://untitled/"}}, {7, {"Seven", "7"}}}, ERR_EMPTY);
    RecordArray<CWAPbookmarks> records;
    ReadBookmarks(h.ctx, records);
    ASSERT_THAT(Locations(records), ElementsAre(2, 7));
    EXPECT_EQ(records[0]->m_strName, "");
    EXPECT_EQ(records[0]->m_strAddress, "http://untitled/");
    EXPECT_EQ(h.phone.CountCalls("GetWAPBookmark"), 10);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadBookmarks, AnyOtherErrorEndsWithQueryFailedAndKeepsWhatWasRead) {
    struct Row {
        int failingLocation;
        GSM_Error result;
    };
    for (const Row row : {Row{1, ERR_TIMEOUT}, Row{3, ERR_NOTSUPPORTED}, Row{4, ERR_UNKNOWN}}) {
        SCOPED_TRACE(row.failingLocation);
        ScriptedHarness h;
        h.phone.getWAPBookmark = [row](GSM_WAPBookmark* bookmark) {
            if (bookmark->Location == row.failingLocation)
                return row.result;
            SetUnicode(bookmark->Title, "t");
            return ERR_NONE;
        };
        RecordArray<CWAPbookmarks> records;
        ReadBookmarks(h.ctx, records);
        EXPECT_EQ(records.size(), static_cast<std::size_t>(row.failingLocation - 1));
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(row.result)));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
        EXPECT_EQ(h.status.progress.back(), (RecordingStatus::Progress{-1, -1}));
        // A location that times out is asked three times.
        EXPECT_EQ(h.phone.CountCalls("GetWAPBookmark"),
                  row.failingLocation + (row.result == ERR_TIMEOUT ? 2 : 0));
        EXPECT_EQ(g_lastPhoneResult, row.result);
    }
}

} // namespace

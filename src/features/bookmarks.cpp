// Reading the WAP bookmarks from locations 1 to 10.
#include "features/bookmarks.h"

#include "features/LocationReads.h"

#include <cstring>

namespace {
constexpr int kBookmarkLocations = 10;
}

void ReadBookmarks(FeatureContext& ctx, RecordArray<CWAPbookmarks>& records) {
    GSM_WAPBookmark bookmark;
    ReadLocationRun(
        ctx, kBookmarkLocations,
        [&](int location) {
            std::memset(&bookmark, 0, sizeof bookmark);
            bookmark.Location = location;
            return ctx.phone().GetWAPBookmark(&bookmark);
        },
        [&](int location) {
            auto record = std::make_unique<CWAPbookmarks>();
            record->m_nLocation = location;
            record->m_strName = ctx.phone().DecodeUnicode(bookmark.Title);
            record->m_strAddress = ctx.phone().DecodeUnicode(bookmark.Address);
            records.push_back(std::move(record));
        });
}

// Reading the WAP bookmarks from locations 1 to 10.
#include "features/bookmarks.h"

#include "features/OperationSteps.h"

#include <cstring>

namespace {
constexpr int kBookmarkLocations = 10;
}

void ReadBookmarks(FeatureContext& ctx, RecordArray<CWAPbookmarks>& records) {
    if (!BeginPhoneOperation(ctx))
        return;
    for (int location = 1; location <= kBookmarkLocations; ++location) {
        GSM_WAPBookmark bookmark;
        std::memset(&bookmark, 0, sizeof bookmark);
        bookmark.Location = location;
        const LocationResult judged =
            JudgeLocationResult(ctx, ctx.phone().GetWAPBookmark(&bookmark));
        if (judged == LocationResult::Failed)
            return;
        if (judged == LocationResult::PastTheEnd)
            break;
        if (judged == LocationResult::Read) {
            auto record = std::make_unique<CWAPbookmarks>();
            record->m_nLocation = location;
            record->m_strName = ctx.phone().DecodeUnicode(bookmark.Title);
            record->m_strAddress = ctx.phone().DecodeUnicode(bookmark.Address);
            records.push_back(std::move(record));
        }
        ReportProgress(ctx, location, kBookmarkLocations);
    }
    EndPhoneOperation(ctx);
}

// Reading the WAP bookmarks from locations 1 to 10.
#include "features/bookmarks.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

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
        const GSM_Error result = ctx.phone().GetWAPBookmark(&bookmark);
        if (result == ERR_INVALIDLOCATION) {
            // Past the phone's last location: everything there is has been read.
            g_lastPhoneResult = result;
            break;
        }
        if (result == ERR_EMPTY) {
            g_lastPhoneResult = result;
        } else {
            if (!AcceptResult(ctx, result))
                return;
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

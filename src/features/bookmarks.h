// Reading the WAP bookmarks.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

void ReadBookmarks(FeatureContext& ctx, RecordArray<CWAPbookmarks>& records);

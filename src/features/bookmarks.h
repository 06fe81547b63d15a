// Reading the WAP bookmarks.
#pragma once

#include "features/FeatureContext.h"
#include "views/Records.h"

void ReadBookmarks(FeatureContext& ctx, RecordArray<CWAPbookmarks>& records);

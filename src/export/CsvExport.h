// "Save to file..." on a node: CSV for the lists, the ringtone save for "Ringtones".
#pragma once

#include "features/FeatureContext.h"
#include "views/TelvaneViewData.h"

#include <string>

void SaveToFile(FeatureContext& ctx, const CTelvaneViewData& view, const std::string& node);

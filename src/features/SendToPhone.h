// The "Send to Phone" dispatcher: the clock, the ringtone, the netmonitor and the tests by node.
#pragma once

#include "features/FeatureContext.h"
#include "records/TelvaneViewData.h"

#include <string>

void SendToPhone(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);

// Reading the SMS centre settings sets.
#pragma once

#include "features/FeatureContext.h"
#include "views/Records.h"

void ReadSMSC(FeatureContext& ctx, RecordArray<CSMSC>& records);

// Reading the phone's identification data.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

void ReadInformation(FeatureContext& ctx, CInformation& information);

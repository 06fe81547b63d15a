// Reading the SMS messages and turning message groups into records.
#pragma once

#include "features/FeatureContext.h"
#include "views/Records.h"

void ReadSMS(FeatureContext& ctx, RecordArray<CSMS>& records);

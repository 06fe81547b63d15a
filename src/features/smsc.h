// Reading the SMS centre settings sets.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

void ReadSMSC(FeatureContext& ctx, RecordArray<CSMSC>& records);

// The "Format" text of a set's message format kind; empty for a kind without a text.
std::string SMSCFormatText(int format);
// The "Validity" text of a relative validity value; "Unknown" for a value without a text.
std::string SMSCValidityText(int relative);

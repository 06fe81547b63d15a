// Reading the phone's WAP settings sets.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

// The texts the list shows for one set as the library read it.
void DecodeWAPSettings(PhoneBinding& phone, const GSM_MultiWAPSettings& set, CWAPsettings& record);

// Sets from location 1 until the phone has no more.
void ReadWAPSettings(FeatureContext& ctx, RecordArray<CWAPsettings>& records);

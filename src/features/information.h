// Reading the phone's identification data.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

void ReadInformation(FeatureContext& ctx, CInformation& information);

// The model name in the "Model" text: the library's model table's name for the connected
// phone's model code, for example "3310" for "NHM-5"; empty for a code the table lacks.
std::string ModelTableName(PhoneBinding& phone);

// The texts of the rows after the identification; empty where the phone reported nothing.
// "-71 dBm (84 percent)", or either part alone.
std::string SignalText(const GSM_SignalQuality& signal);
// "75 percent (battery connected and is being charged)", or either part alone.
std::string BatteryText(const GSM_BatteryCharge& battery);
// "Vodafone UK (234 15)": the name the phone gives, else the library's for the code; ", roaming"
// after it in a visited network; empty when the phone is in no network.
std::string NetworkText(PhoneBinding& phone, const GSM_NetworkInfo& network);

// Reading the phone's identification data.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

void ReadInformation(FeatureContext& ctx, CInformation& information);

// The model name in the "Model" text: the library's model table's name for the connected
// phone's model code, for example "3310" for "NHM-5"; empty for a code the table lacks.
std::string ModelTableName(PhoneBinding& phone);

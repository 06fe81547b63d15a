// Reading the phonebook memories and the call registers.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

// node: "Phone Memory", "SIM", "Own", "Dialed", "Received" or "Missing".
void ReadPhonebook(FeatureContext& ctx, const std::string& node, RecordArray<CPhoneBook>& records);

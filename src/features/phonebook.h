// Reading the phonebook memories and the call registers.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

// node: "Phone Memory", "SIM", "Own", "Dialed", "Received" or "Missing".
void ReadPhonebook(FeatureContext& ctx, const std::string& node, RecordArray<CPhoneBook>& records);
// The record of an entry the library read at location of node's memory.
std::unique_ptr<CPhoneBook> MakePhonebookRecord(PhoneBinding& phone, const GSM_MemoryEntry& entry,
                                                int location, const std::string& node);

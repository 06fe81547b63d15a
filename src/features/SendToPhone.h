// The "Send to Phone" dispatcher: the clock, the ringtone, the netmonitor and the tests by node.
#pragma once

#include "features/FeatureContext.h"
#include "records/TelvaneViewData.h"

#include <string>

void SendToPhone(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);

// The entry dialog on "Phone Memory" or "SIM" for the entry at location, 0 for a new one (which
// goes to the first free location). After OK the entry is written, and the node's records hold
// the row as the phone now holds it.
void EditContactEntry(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node,
                      int location);
// Deletes the entry at location of node's memory after the question naming it; its row then
// leaves the node's records.
void DeleteContactEntry(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node,
                        int location);

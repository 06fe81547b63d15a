// Reading a node's feature from the phone into the list view's data.
#pragma once

#include "features/FeatureContext.h"
#include "records/TelvaneViewData.h"

#include <string>

// Reads node's feature into data: the records of its array are replaced, the identification
// record gets the fields the read obtains, the clock text is replaced. A node without a reader
// reads nothing.
void ReadNodeFromPhone(FeatureContext& ctx, CTelvaneViewData& data, const std::string& node);

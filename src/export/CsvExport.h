// "Save to file..." on a node: CSV for the lists, the ringtone save for "Ringtones".
#pragma once

#include "export/CsvWriter.h"
#include "features/FeatureContext.h"
#include "platform/ReplacingFileWriter.h"
#include "records/TelvaneViewData.h"

#include <string>
#include <vector>

void SaveToFile(FeatureContext& ctx, const CTelvaneViewData& view, const std::string& node);
// The same, writing the CSV or ringtone file through output.
void SaveToFile(FeatureContext& ctx, const CTelvaneViewData& view, const std::string& node,
                IFileOutput& output);

// The CSV lines of node's list (none for a node without a CSV form or an empty list).
std::vector<std::string> CsvLinesFor(const CTelvaneViewData& view, const std::string& node,
                                     char separator);

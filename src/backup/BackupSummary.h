// The texts that tell how a backup went: summary.txt and the message box at the end.
#pragma once

#include "backup/PhoneBackup.h"
#include "records/TelvaneViewData.h"
#include "settings/ProgramOptions.h"

#include <ctime>
#include <string>

// "Information: 8", "Bookmarks: not supported: <text>", "SIM: 3, then failed: <text>",
// "Own: failed: <text>", "Dialed: not read".
std::string NodeLine(const NodeBackup& node);

// summary.txt: the phone's identification (the rows of "Information"), the connection, the
// folder, the start and the end, then a line per node and, when it stopped, where and why.
std::string BackupSummaryText(const BackupResult& result, const CTelvaneViewData& data,
                              const ProgramOptions& options, std::time_t started,
                              std::time_t finished);

// The message box at the end: where the backup went, then each node's line and where it stopped.
std::string BackupReport(const BackupResult& result);

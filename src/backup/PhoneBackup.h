// "Back Up Phone": every readable node read once, in tree order, over one connection, into a new
// folder of vCards, the SMS backup, a CSV per node and a summary.
#pragma once

#include "features/FeatureContext.h"
#include "platform/ReplacingFileWriter.h"
#include "records/TelvaneViewData.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct BackupRequest {
    std::string parent;                        // the folder chosen; the backup's is made inside
    std::time_t started = 0;                   // 0: now
    std::function<std::time_t()> clock;        // the end's time; unset: now
    std::function<bool()> stop;                // asked between nodes besides the cancel
    IFileOutput* output = &SystemFileOutput(); // what the files are written through
};

enum class NodeOutcome {
    NotRead,     // the backup stopped before it
    Read,        // read to its end
    Unsupported, // the phone or the library has no such data
    Failed,      // the read ended with an error; count holds what came before it
};

struct NodeBackup {
    std::string node;
    NodeOutcome outcome = NodeOutcome::NotRead;
    int count = 0;
    std::string reason; // why it was not read (to its end): the text of the reader's message box
};

struct BackupResult {
    std::string folder;            // the new folder's path; empty when none was made
    std::vector<NodeBackup> nodes; // the readable nodes in tree order
    std::string stoppedAt;         // the node at which the backup stopped; empty: it did not stop
    std::string stopReason;        // why: the library's text, "Cancelled" or the save failure
    bool cancelled = false;
    std::string saveError; // "Cannot save <path>: <reason>"; empty: every file was written
    std::string summary;   // what summary.txt holds
};

// How a backup went, for telvane-cli's exit status.
enum class BackupVerdict {
    Complete,   // every node read, or not supported by the phone, and every file written
    Incomplete, // a node failed, the backup stopped or a file could not be written
    Nothing,    // no node could be read
};
BackupVerdict JudgeBackup(const BackupResult& result);

// The nodes a backup reads: those "Get from Phone" reads, in tree order.
std::vector<std::string> BackupNodes();

// The one place the backup asks whether to stop: between two nodes. The operation's cancel
// (FeatureContext::Cancelled) stops it, as does request.stop.
bool BackupStopRequested(const FeatureContext& ctx, const BackupRequest& request);

// Reads every node into data, replacing what data held (the lists shown afterwards are those
// the backup read), and writes the backup's files as it goes. The status shows "Backing up
// <node> (i of n)..." with the node's own progress. A node's failure is kept for the summary and
// the backup goes on; a phone that cannot be reached any more, a stop request, or a file that
// cannot be written ends it ("Cannot save <path>: <reason>" in a message box; every file is
// written whole or not at all).
BackupResult BackUpPhone(FeatureContext& ctx, CTelvaneViewData& data, const BackupRequest& request);

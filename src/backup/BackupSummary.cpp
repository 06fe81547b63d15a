// Summary lines, one per fact, LF line ends.
#include "backup/BackupSummary.h"

#include "views/ColumnSets.h"
#include "views/ListContent.h"

namespace {
std::string TimeText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string NodeLines(const BackupResult& result) {
    std::string text;
    for (const NodeBackup& node : result.nodes)
        text += NodeLine(node) + "\n";
    if (!result.stoppedAt.empty())
        text += "Stopped at " + result.stoppedAt + ": " + result.stopReason + "\n";
    return text;
}
} // namespace

std::string NodeLine(const NodeBackup& node) {
    const std::string head = node.node + ": ";
    switch (node.outcome) {
    case NodeOutcome::NotRead:
        return head + "not read";
    case NodeOutcome::Read:
        return head + std::to_string(node.count);
    case NodeOutcome::Unsupported:
        return head + "not supported: " + node.reason;
    case NodeOutcome::Failed:
        return head +
               (node.count > 0 ? std::to_string(node.count) + ", then failed: " : "failed: ") +
               node.reason;
    }
    return head;
}

std::string BackupSummaryText(const BackupResult& result, const CTelvaneViewData& data,
                              const ProgramOptions& options, std::time_t started,
                              std::time_t finished) {
    std::string text = "Telvane backup\n";
    ListContentRecorder identification;
    FillList(identification, data, "Information");
    for (const auto& row : identification.rows)
        text += row.at(0) + ": " + row.at(1) + "\n";
    text += "Connection: " + options.Connection() + " on " + options.Port() + "\n";
    if (!result.folder.empty())
        text += "Folder: " + result.folder + "\n";
    text += "Started: " + TimeText(started) + "\n";
    text += "Finished: " + TimeText(finished) + "\n\n";
    return text + NodeLines(result);
}

std::string BackupReport(const BackupResult& result) {
    std::string text = result.folder.empty() ? "Nothing was backed up.\n\n"
                                             : "The backup is in " + result.folder + ".\n\n";
    return text + NodeLines(result);
}

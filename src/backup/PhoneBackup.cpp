// The backup's run: one held connection, each node's reader in turn, its files after it.
#include "backup/PhoneBackup.h"

#include "backup/BackupFiles.h"
#include "backup/BackupFolder.h"
#include "backup/BackupSummary.h"
#include "export/ExportFile.h"
#include "features/information.h"
#include "phone/LastPhoneResult.h"
#include "views/ColumnSets.h"
#include "views/NodeCommands.h"
#include "views/NodeReads.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kSummaryName = "summary.txt";
constexpr const char* kCancelled = "Cancelled";

// A reader's status texts give way to the backup's own; its progress shows.
class NodeStatus : public IStatusSink {
public:
    explicit NodeStatus(IStatusSink& status) : m_status(status) {}
    void SetProgress(int position, int range) override { m_status.SetProgress(position, range); }
    void SetMessageText(const std::string& text, int pane) override {
        if (pane == 0)
            m_last = text;
    }
    void Clear() { m_last.clear(); }
    bool ConnectionFailed() const { return m_last == "Connection failed"; }
    // The operation's cancel ended the read.
    bool Cancelled() const { return m_last == kCancelled; }

private:
    IStatusSink& m_status;
    std::string m_last;
};

// What a reader would show in a message box goes into the summary instead; nothing is asked.
class NodePrompts : public UnattendedPrompts {
public:
    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons,
                             MessageIcon icon) override {
        if (m_first.empty())
            m_first = text;
        ++m_boxes;
        if (icon != MessageIcon::Information)
            ++m_warnings;
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::No;
        }
        return MessageAnswer::Cancel;
    }

    void Clear() {
        m_first.clear();
        m_boxes = 0;
        m_warnings = 0;
    }
    bool Shown() const { return m_boxes > 0; }
    // Every box was a note: the read did not fail, the library could not tell all.
    bool OnlyNotes() const { return m_boxes > 0 && m_warnings == 0; }
    // The first box's text on one line.
    std::string Reason() const {
        std::string text = m_first;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        return text;
    }

private:
    std::string m_first;
    int m_boxes = 0;
    int m_warnings = 0;
};

bool IsUnsupported(GSM_Error result) {
    return result == ERR_NOTSUPPORTED || result == ERR_NOTIMPLEMENTED ||
           result == ERR_OTHERCONNECTIONREQUIRED;
}

// The read ended without an error, but a note says the library cannot tell what the phone holds
// (an AT phone's alarm): nothing was backed up, and it is no failure the user could mend.
bool CannotBeRead(GSM_Error result, const NodePrompts& prompts) {
    return result == ERR_EMPTY && prompts.OnlyNotes();
}

// The phone no longer answers or the line broke: every further node would fail the same way.
bool IsLinkLost(GSM_Error result) {
    return (result >= ERR_DEVICEOPENERROR && result <= ERR_TIMEOUT) || result == ERR_NOTCONNECTED;
}

// The phonebooks and registers are read location by location, the registers (and a phone
// memory without a status) over a fixed run of 100: past the phone's last location the library
// answers "invalid location", and the list is whole.
bool EndsAtTheLastLocation(const std::string& node, GSM_Error result) {
    return result == ERR_INVALIDLOCATION && FindListSource(node) == ListSource::PhoneBook;
}

// "Nokia 3330": the manufacturer as the identification read gave it, and the model's name.
std::string PhoneName(PhoneBinding& phone, const CInformation& information) {
    std::string model = ModelTableName(phone);
    const std::string suffix = model + " (" + phone.ModelCode() + ")";
    std::string manufacturer;
    const std::string& text = information.m_strModel;
    if (text.size() > suffix.size() && text.ends_with(suffix))
        manufacturer = text.substr(0, text.size() - suffix.size());
    if (model.empty())
        model = phone.ModelCode();
    if (manufacturer.empty() || model.empty())
        return manufacturer + model;
    return manufacturer + " " + model;
}

class Backup {
public:
    Backup(FeatureContext& ctx, CTelvaneViewData& data, const BackupRequest& request)
        : m_ctx(ctx), m_data(data), m_request(request), m_status(ctx.status),
          m_link(ctx.phone(), ctx.options, m_prompts), m_nodeCtx{m_link, m_status, m_prompts,
                                                                 ctx.options, ctx.textPane},
          m_started(request.started ? request.started : std::time(nullptr)),
          m_parent(request.parent) {
        m_link.SetDiagnostics(ctx.link.Diagnostics());
        // The nodes' reads end at the operation's cancel as any read does.
        m_link.SetCancelToken(ctx.link.Token());
    }

    BackupResult Run() {
        for (const std::string& node : BackupNodes())
            m_result.nodes.push_back(NodeBackup{node, NodeOutcome::NotRead, 0, {}});
        if (CheckParent()) {
            ConnectionHold hold(m_link, 1);
            ReadNodes();
        }
        const std::time_t finished = m_request.clock ? m_request.clock() : std::time(nullptr);
        m_result.summary = BackupSummaryText(m_result, m_data, m_ctx.options, m_started, finished);
        if (!m_result.folder.empty())
            Write({kSummaryName, m_result.summary});
        m_ctx.status.SetProgress(-1, -1);
        m_ctx.status.SetMessageText(FinalMessage(), 0);
        if (!m_result.saveError.empty())
            m_ctx.prompts.MessageBox(m_result.saveError, MessageButtons::Ok, MessageIcon::None);
        return m_result;
    }

private:
    std::string FinalMessage() const {
        if (m_result.cancelled)
            return kCancelled;
        if (m_connectFailed)
            return "Connection failed";
        return JudgeBackup(m_result) == BackupVerdict::Complete ? "Ready" : "Query failed";
    }

    // The folder chosen must be there before the phone is asked anything.
    bool CheckParent() {
        struct stat entry {};
        int error = 0;
        if (::stat(m_request.parent.c_str(), &entry) != 0)
            error = errno;
        else if (!S_ISDIR(entry.st_mode))
            error = ENOTDIR;
        else if (::access(m_request.parent.c_str(), W_OK | X_OK) != 0)
            error = errno;
        if (error == 0) {
            // The summary names the folder wherever it is read.
            if (char* absolute = ::realpath(m_request.parent.c_str(), nullptr)) {
                m_parent = absolute;
                std::free(absolute);
            }
            return true;
        }
        SaveFailed(m_request.parent, std::strerror(error));
        Stop(m_result.nodes.front().node, m_result.saveError);
        return false;
    }

    void ReadNodes() {
        const int total = static_cast<int>(m_result.nodes.size());
        for (int i = 0; i < total; ++i) {
            NodeBackup& node = m_result.nodes[static_cast<std::size_t>(i)];
            if (BackupStopRequested(m_ctx, m_request)) {
                m_result.cancelled = true;
                Stop(node.node, kCancelled);
                return;
            }
            m_ctx.status.SetMessageText("Backing up " + node.node + " (" + std::to_string(i + 1) +
                                            " of " + std::to_string(total) + ")...",
                                        0);
            if (!ReadNode(node))
                return;
        }
    }

    // Reads node and writes its files; false when the backup ends there.
    bool ReadNode(NodeBackup& node) {
        m_prompts.Clear();
        m_status.Clear();
        g_lastPhoneResult = ERR_NONE;
        // The files tell of this phone alone, so nothing of an earlier read stays.
        if (node.node == "Information")
            m_data.m_Information = CInformation{};
        ReadNodeFromPhone(m_nodeCtx, m_data, node.node);
        const GSM_Error result = g_lastPhoneResult;
        if (m_status.ConnectionFailed()) {
            m_connectFailed = true;
            node.outcome = NodeOutcome::Failed;
            node.reason = m_prompts.Reason();
            Stop(node.node, node.reason);
            return false;
        }
        node.count = BackupCount(m_data, node.node);
        const bool cancelled = m_status.Cancelled();
        if (cancelled) {
            // Ended by the cancel: what came before it is written.
            m_result.cancelled = true;
            node.outcome = NodeOutcome::Failed;
            node.reason = kCancelled;
            if (node.count == 0 && m_result.folder.empty()) {
                Stop(node.node, kCancelled);
                return false;
            }
        } else if (!m_prompts.Shown() || EndsAtTheLastLocation(node.node, result))
            node.outcome = NodeOutcome::Read;
        else if (IsUnsupported(result) || CannotBeRead(result, m_prompts))
            node.outcome = NodeOutcome::Unsupported;
        else
            node.outcome = NodeOutcome::Failed;
        if (node.outcome != NodeOutcome::Read && !cancelled)
            node.reason = m_prompts.Reason();

        if (!MakeFolder(node.node))
            return false;
        if (node.outcome == NodeOutcome::Read || node.count > 0)
            for (const BackupFile& file :
                 BackupFilesFor(m_data, node.node, m_ctx.options.listSeparator))
                if (!Write(file)) {
                    Stop(node.node, m_result.saveError);
                    return false;
                }
        if (cancelled || (node.outcome == NodeOutcome::Failed && IsLinkLost(result))) {
            Stop(node.node, node.reason);
            return false;
        }
        return true;
    }

    // Once the phone has answered: its name is known.
    bool MakeFolder(const std::string& node) {
        if (!m_result.folder.empty())
            return true;
        const std::string name =
            BackupFolderName(PhoneName(m_ctx.phone(), m_data.m_Information), m_started);
        std::string error;
        if (const auto path = MakeNewFolder(m_parent, name, error)) {
            m_result.folder = *path;
            return true;
        }
        SaveFailed(PathIn(m_parent, name), error);
        Stop(node, m_result.saveError);
        return false;
    }

    bool Write(const BackupFile& file) {
        const std::string path = PathIn(m_result.folder, file.name);
        std::string error;
        if (WriteExportFile(path, file.bytes, error, *m_request.output))
            return true;
        SaveFailed(path, error);
        return false;
    }

    void SaveFailed(const std::string& path, const std::string& reason) {
        if (m_result.saveError.empty())
            m_result.saveError = "Cannot save " + path + ": " + reason;
    }

    void Stop(const std::string& node, const std::string& reason) {
        m_result.stoppedAt = node;
        m_result.stopReason = reason;
    }

    FeatureContext& m_ctx;
    CTelvaneViewData& m_data;
    const BackupRequest& m_request;
    NodePrompts m_prompts;
    NodeStatus m_status;
    PhoneConnection m_link;
    FeatureContext m_nodeCtx;
    std::time_t m_started;
    std::string m_parent; // the chosen folder, made absolute once it is known to be there
    BackupResult m_result;
    bool m_connectFailed = false;
};
} // namespace

std::vector<std::string> BackupNodes() {
    std::vector<std::string> nodes;
    for (const std::string_view node : NodesForCommand(NodeCommand::GetFromPhone))
        nodes.emplace_back(node);
    return nodes;
}

bool BackupStopRequested(const FeatureContext& ctx, const BackupRequest& request) {
    return ctx.Cancelled() || (request.stop && request.stop());
}

BackupVerdict JudgeBackup(const BackupResult& result) {
    bool anything = false;
    bool complete = result.stoppedAt.empty() && result.saveError.empty();
    for (const NodeBackup& node : result.nodes) {
        anything = anything || node.outcome == NodeOutcome::Read || node.count > 0;
        complete = complete &&
                   (node.outcome == NodeOutcome::Read || node.outcome == NodeOutcome::Unsupported);
    }
    if (!anything)
        return BackupVerdict::Nothing;
    return complete ? BackupVerdict::Complete : BackupVerdict::Incomplete;
}

BackupResult BackUpPhone(FeatureContext& ctx, CTelvaneViewData& data,
                         const BackupRequest& request) {
    return Backup(ctx, data, request).Run();
}

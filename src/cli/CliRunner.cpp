// Runs a parsed command through TelvaneViewCore with terminal prompts, status and text pane.
#include "cli/CliRunner.h"

#include "backup/PhoneBackup.h"
#include "backup/PhoneRestore.h"
#include "cli/CliArguments.h"
#include "cli/ListFormats.h"
#include "cli/TerminalPrompts.h"
#include "cli/TerminalStatus.h"
#include "cli/TerminalTextPane.h"
#include "cli/Usage.h"
#include "features/contacts.h"
#include "features/logos.h"
#include "features/netmonitor.h"
#include "features/smssend.h"
#include "phone/PhoneConnection.h"
#include "settings/OptionsPersistence.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace {
constexpr const char* kProgram = "telvane-cli: ";

std::optional<std::string> ApplyOverrides(ProgramOptions& options, const CliRequest& request) {
    // Any length: a port longer than the block's field is kept beside it.
    if (request.port)
        options.SetPort(*request.port);
    if (request.connection && !options.SetConnection(*request.connection))
        return "the connection type \"" + *request.connection + "\" is " +
               std::to_string(request.connection->size()) +
               " characters long; the connection option holds at most " +
               std::to_string(sizeof options.connection - 1);
    if (request.separator)
        options.listSeparator = *request.separator;
    return std::nullopt;
}

class Run {
public:
    Run(const CliRequest& request, PhoneBinding& binding, ISettingsStore& store, std::ostream& out,
        std::ostream& err, PhoneConnection::Diagnose diagnose, const CancelToken* cancel)
        : m_request(request), m_store(store), m_out(out), m_err(err), m_prompts(err),
          m_status(err, request.verbose), m_link(binding, m_options, m_prompts),
          m_view(FeatureContext{m_link, m_status, m_prompts, m_options, &m_pane}, m_list) {
        if (diagnose)
            m_link.SetDiagnostics(std::move(diagnose));
        m_link.SetCancelToken(cancel);
    }

    int Execute() {
        LoadProgramOptions(m_options, m_store, m_prompts);
        // What loading the options reported is shown, but the command's own result decides.
        m_boxesBefore = m_prompts.ErrorBoxes();
        if (const auto error = ApplyOverrides(m_options, m_request)) {
            m_err << kProgram << *error << "\n";
            return kExitUsage;
        }
        std::string text;
        if (Dispatch() && ListWasRead())
            text = FormatList();
        text += m_pane.Appended() + m_printed;
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        m_out << text << std::flush;
        if (m_exitStatus)
            return *m_exitStatus;
        if (m_link.Cancelled()) {
            Note("cancelled");
            return kExitCancelled;
        }
        return Failed() ? kExitFailed : kExitOk;
    }

private:
    bool Failed() const { return m_prompts.ErrorBoxes() > m_boxesBefore; }

    // A list is printed when it was read: whole (an empty list included), or as far as a cancel
    // or a failure let it come. A read stopped before any row came prints nothing, not the
    // headings of a list that looks empty.
    bool ListWasRead() const {
        if (m_status.ConnectionFailed())
            return false;
        if (!m_link.Cancelled() && !Failed())
            return true;
        return std::any_of(m_list.rows.begin(), m_list.rows.end(), [](const auto& row) {
            return std::any_of(row.begin(), row.end(),
                               [](const std::string& cell) { return !cell.empty(); });
        });
    }

    std::string FormatList() const {
        switch (m_request.format) {
        case ListFormat::Csv:
            return FormatListCsv(m_list, m_options.listSeparator);
        case ListFormat::Json:
            return FormatListJson(m_list);
        case ListFormat::Tsv:
            break;
        }
        return FormatListContent(m_list);
    }
    void Note(const std::string& text) { m_err << kProgram << text << "\n"; }

    // Runs the command; true when its list is to be printed.
    bool Dispatch() {
        const CliRequest& r = m_request;
        switch (r.command) {
        case CliCommand::Get:
            m_view.RunCommand(NodeCommand::GetFromPhone, r.node);
            // A logo read is printed with its picture, as "logo show" prints a file's.
            if (IsLogoNode(r.node) && r.format == ListFormat::Tsv)
                m_printed = LogoPicture(LogoOfNode(m_view.Data(), r.node));
            return true;
        case CliCommand::Save:
            SaveNode();
            return false;
        case CliCommand::SetClock:
            m_view.RunCommand(NodeCommand::SendToPhone, "Date Time");
            return false;
        case CliCommand::RingtoneShow:
            OpenRingtone();
            return true;
        case CliCommand::RingtoneSend:
            if (OpenRingtone()) {
                m_prompts.AnswerInput(r.value);
                m_view.RunCommand(NodeCommand::SendToPhone, "Ringtones");
            }
            return false;
        case CliCommand::RingtoneSave:
            if (OpenRingtone()) {
                m_prompts.AnswerSaveFile(r.out);
                m_view.RunCommand(NodeCommand::SaveToFile, "Ringtones");
            }
            return false;
        case CliCommand::Netmonitor:
            Netmonitor();
            return false;
        case CliCommand::Selftest:
            m_prompts.ConfirmQuestions();
            m_view.RunCommand(NodeCommand::SendToPhone, "Test");
            return false;
        case CliCommand::Options:
            Options();
            return false;
        case CliCommand::Backup:
            Backup();
            return false;
        case CliCommand::AlarmSet:
            m_prompts.AnswerInput(r.value);
            m_view.RunCommand(NodeCommand::SendToPhone, "Alarm");
            return false;
        case CliCommand::EntryAdd:
        case CliCommand::EntrySet:
            WriteEntry();
            return false;
        case CliCommand::EntryDelete:
            DeleteEntry();
            return false;
        case CliCommand::Restore:
            RestoreFolder();
            return false;
        case CliCommand::LogoShow:
            if (!OpenLogo())
                return false;
            m_printed = LogoPicture(LogoOfNode(m_view.Data(), r.node));
            return true;
        case CliCommand::LogoSend:
            if (OpenLogo()) {
                m_prompts.ConfirmQuestions();
                m_view.RunCommand(NodeCommand::SendToPhone, r.node);
            }
            return false;
        case CliCommand::LogoSave:
            if (OpenLogo()) {
                m_prompts.AnswerSaveFile(r.out);
                m_view.RunCommand(NodeCommand::SaveToFile, r.node);
            }
            return false;
        case CliCommand::SendSms:
            SendMessage();
            return false;
        case CliCommand::Help:
        case CliCommand::Version:
            return false;
        }
        return false;
    }

    // The row as the phone holds it after the write, as "get" prints it.
    void WriteEntry() {
        const CliRequest& r = m_request;
        ContactEdit edit{r.node, r.command == CliCommand::EntrySet ? std::stoi(r.value) : 0, r.name,
                         r.number};
        const auto record = WriteContact(m_view.Context(), edit);
        if (record)
            m_printed = r.node + "\t" + std::to_string(record->m_nLocation) + "\t" +
                        record->m_strName + "\t" + record->m_strNumber + "\n";
    }

    // The summary on stdout; the exit status as the backup's.
    void RestoreFolder() {
        RestoreRequest request;
        request.folder = m_request.file;
        request.dryRun = m_request.dryRun;
        request.replace = m_request.replace;
        request.confirmed = true;
        const RestoreResult result = RestorePhone(m_view.Context(), request);
        m_printed = result.summary;
        switch (JudgeRestore(result)) {
        case RestoreVerdict::Complete:
            m_exitStatus = kExitOk;
            break;
        case RestoreVerdict::Incomplete:
            m_exitStatus = kExitFailed;
            break;
        case RestoreVerdict::Nothing:
            m_exitStatus = kExitNothingRead;
            break;
        }
    }

    void DeleteEntry() {
        if (m_request.confirmed)
            m_prompts.ConfirmQuestions();
        else if (::isatty(STDIN_FILENO))
            m_prompts.AskQuestionsOn(std::cin);
        if (DeleteContact(m_view.Context(), m_request.node, std::stoi(m_request.value)))
            return;
        if (!Failed() && !m_link.Cancelled()) {
            Note("nothing was deleted" +
                 std::string(m_request.confirmed || ::isatty(STDIN_FILENO)
                                 ? ""
                                 : " (not on a terminal: confirm with entry delete --yes)"));
            m_exitStatus = kExitFailed;
        }
    }

    // Open file... on a logo node; true when the file's logo was taken.
    bool OpenLogo() {
        m_prompts.AnswerOpenFile(m_request.file);
        m_view.RunCommand(NodeCommand::OpenFile, m_request.node);
        return !Failed();
    }

    // The logo's pixels, a line per row: "#" for a set pixel, "." for a clear one.
    static std::string LogoPicture(const CLogo& logo) {
        std::string text;
        for (int y = 0; y < logo.m_nHeight; ++y) {
            for (int x = 0; x < logo.m_nWidth; ++x)
                text += logo.IsSet(x, y) ? '#' : '.';
            text += '\n';
        }
        return text;
    }

    void SaveNode() {
        m_view.RunCommand(NodeCommand::GetFromPhone, m_request.node);
        // A partial read is not saved: it would replace a complete earlier file.
        if (Failed() || m_link.Cancelled()) {
            Note(m_request.file + " was not written because the read " +
                 (Failed() ? "failed" : "was cancelled"));
            return;
        }
        m_prompts.AnswerSaveFile(m_request.file);
        m_view.RunCommand(NodeCommand::SaveToFile, m_request.node);
        if (!m_prompts.SaveFileAsked())
            Note("the list of \"" + m_request.node + "\" is empty; nothing was written to " +
                 m_request.file);
    }

    // Open file... on "Ringtones"; true when a ringtone text was loaded.
    bool OpenRingtone() {
        m_prompts.AnswerOpenFile(m_request.file);
        m_view.RunCommand(NodeCommand::OpenFile, "Ringtones");
        if (Failed())
            return false;
        if (m_view.Data().m_strRingtone.empty()) {
            Note(m_request.file + " holds no ringtone text");
            return false;
        }
        return true;
    }

    void Netmonitor() {
        FeatureContext& ctx = m_view.Context();
        switch (m_request.netmonitorMode) {
        case NetmonitorMode::Page:
            m_prompts.AnswerInput(m_request.value);
            m_view.RunCommand(NodeCommand::SendToPhone, "NetMonitor");
            break;
        case NetmonitorMode::Limited:
            OnEnableLimitedNetmonitor(ctx);
            break;
        case NetmonitorMode::Full:
            OnEnableFullNetmonitor(ctx);
            break;
        case NetmonitorMode::Off:
            OnDisableNetmonitor(ctx);
            break;
        }
    }

    // The summary on stdout; 0 when every node was read or is not supported by the phone, 1 when
    // one failed, 2 when nothing could be read.
    void Backup() {
        BackupRequest request;
        request.parent = m_request.file;
        // Ctrl+C stops the backup through the link's cancel (BackupStopRequested).
        const BackupResult result = BackUpPhone(m_view.Context(), m_view.Data(), request);
        m_printed = result.summary;
        switch (JudgeBackup(result)) {
        case BackupVerdict::Complete:
            m_exitStatus = kExitOk;
            break;
        case BackupVerdict::Incomplete:
            m_exitStatus = kExitFailed;
            break;
        case BackupVerdict::Nothing:
            m_exitStatus = kExitNothingRead;
            break;
        }
    }

    // The references on stdout; a refused or failed message is an error box.
    void SendMessage() {
        SmsDraft draft;
        draft.number = m_request.smsNumber;
        draft.text = m_request.smsText;
        draft.smsc = m_request.smsc;
        draft.deliveryReport = m_request.deliveryReport;
        if (draft.text == "-") {
            draft.text.assign(std::istreambuf_iterator<char>(std::cin), {});
            // The line end a shell's echo or a file leaves is no part of the message.
            if (draft.text.ends_with('\n'))
                draft.text.pop_back();
            if (draft.text.ends_with('\r'))
                draft.text.pop_back();
        }
        const SmsSendResult result = SendSms(m_view.Context(), draft);
        if (result.complete)
            m_printed = result.message + "\n";
    }

    void Options() {
        if (m_request.saveOptions) {
            m_prompts.ConfirmQuestions();
            SaveProgramOptions(m_options, m_store, m_prompts);
        }
        m_out << "port\t" << m_options.Port() << "\n"
              << "connection\t" << m_options.Connection() << "\n"
              << "separator\t" << m_options.listSeparator << "\n";
    }

    const CliRequest& m_request;
    int m_boxesBefore = 0;
    std::optional<int> m_exitStatus;
    std::string m_printed; // besides the list and the text pane
    ISettingsStore& m_store;
    std::ostream& m_out;
    std::ostream& m_err;
    ProgramOptions m_options;
    TerminalPrompts m_prompts;
    TerminalStatus m_status;
    TerminalTextPane m_pane;
    PhoneConnection m_link;
    ListContentRecorder m_list;
    TelvaneViewCore m_view;
};
} // namespace

int RunCli(const std::vector<std::string>& args, PhoneBinding& binding, ISettingsStore& store,
           std::ostream& out, std::ostream& err, PhoneConnection::Diagnose diagnose,
           const CancelToken* cancel) {
    const auto parsed = ParseCliArguments(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        err << kProgram << error->message << "\nTry 'telvane-cli --help' for more information.\n";
        return kExitUsage;
    }
    const auto& request = std::get<CliRequest>(parsed);
    if (request.command == CliCommand::Help) {
        out << UsageText();
        return kExitOk;
    }
    if (request.command == CliCommand::Version) {
        out << VersionText();
        return kExitOk;
    }
    Run run(request, binding, store, out, err, std::move(diagnose), cancel);
    return run.Execute();
}

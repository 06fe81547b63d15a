// Fault-matrix support: the window's core on the real binding, and runs without root's rights.
#pragma once

#include "phone/ConnectionDiagnostics.h"
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "platform/SerialDevices.h"
#include "support/DummyPhone.h"
#include "support/Recorders.h"
#include "support/run_binary.h"
#include "views/ListContent.h"
#include "views/TelvaneViewCore.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fault_test {

// What the window holds for its life: one binding, the options, the list view and its list.
struct WindowCore {
    GammuBinding binding;
    ProgramOptions options;
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    SystemDeviceProbe probe;
    PhoneConnection link{binding, options, prompts};
    ListContentRecorder list;
    TelvaneViewCore view{FeatureContext{link, status, prompts, options, &pane}, list};

    WindowCore(const std::string& port, const std::string& connection) {
        options.SetPort(port);
        options.SetConnection(connection);
        link.SetDiagnostics([this](GSM_Error error, const PhoneConfig& config) {
            return DiagnoseConnection(error, config, probe);
        });
    }

    // Get from Phone on node, with the records and texts of an earlier command forgotten.
    void Get(const std::string& node) {
        prompts.boxes.clear();
        status.events.clear();
        status.messages.clear();
        view.RunCommand(NodeCommand::GetFromPhone, node);
    }
    std::string Shown() const { return FormatListContent(list); }
};

// Lets the unprivileged user read and write path and everything in it.
inline void OpenToEverybody(const std::string& path) {
    ::chmod(path.c_str(), 0777);
    if (!std::filesystem::is_directory(path))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
}

// Whether telvane-cli can run without root's rights: always for a non-root test; for root when
// setpriv can switch to "nobody" and that user reaches the binary. reason says why not.
inline bool CanRunAsNobody(std::string& reason) {
    if (::geteuid() != 0)
        return true;
    TempDir config;
    TempDir work;
    OpenToEverybody(config.Path());
    OpenToEverybody(work.Path());
    const CliResult probe = RunBinary({"--version"}, config, work, {.asNobody = true});
    if (probe.code == 0)
        return true;
    reason = "telvane-cli cannot run as \"nobody\" through setpriv here (exit " +
             std::to_string(probe.code) + "): " + probe.err;
    return false;
}

} // namespace fault_test

// telvane-cli: the Telvane features without a window.
#include "cli/CliRunner.h"
#include "cli/InterruptWatch.h"
#include "phone/ConnectionDiagnostics.h"
#include "phone/PhoneBinding.h"
#include "platform/SerialDevices.h"
#include "platform/SettingsStore.h"
#include "platform/Utf8Text.h"

#include <clocale>
#include <iostream>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    // The library turns phone texts into 8-bit text in the user's locale; a plain C or POSIX
    // environment (cron, a service) gets UTF-8, so that no letter becomes "?".
    std::setlocale(LC_ALL, "");
    UseUtf8UnderCLocale();
    const std::vector<std::string> args(argv + 1, argv + argc);
    GammuBinding binding;
    FileSettingsStore store(FileSettingsStore::DefaultPath());
    SystemDeviceProbe probe;
    // The first Ctrl+C ends the operation at once, the library call in progress included; the
    // note is written by the watching thread straight to the terminal, past the streams the run
    // uses.
    CancelToken interrupt;
    const InterruptWatch watch([&interrupt] {
        interrupt.Cancel();
        constexpr std::string_view note = "telvane-cli: stopping (Ctrl+C again quits at once)\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, note.data(), note.size());
    });
    return RunCli(
        args, binding, store, std::cout, std::cerr,
        [&probe](GSM_Error error, const PhoneConfig& config) {
            return DiagnoseConnection(error, config, probe);
        },
        &interrupt);
}

// One run of telvane-cli: options, the command on the shared core, output and exit status.
#pragma once

#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "platform/SettingsStore.h"

#include <ostream>
#include <string>
#include <vector>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // a message box reported an error
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNothingRead = 2; // backup: no node could be read
inline constexpr int kExitCancelled = 130; // as a shell reports a command ended by SIGINT

// args without the program name; diagnose adds its line after a library text, as in the window.
// Once cancel is set (by the first Ctrl+C), the operation ends at once, the library call in
// progress aborted: what was read is printed, nothing is saved; a backup stops and says where.
int RunCli(const std::vector<std::string>& args, PhoneBinding& binding, ISettingsStore& store,
           std::ostream& out, std::ostream& err, PhoneConnection::Diagnose diagnose = {},
           const CancelToken* cancel = nullptr);

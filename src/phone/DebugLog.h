// Where libgammu's debug log lives, and its folder and file made ready before each connect.
#pragma once

#include <string>

// $XDG_STATE_HOME/telvane/log.txt; ~/.local/state/telvane/log.txt when the variable is unset,
// empty or not an absolute path.
std::string DebugLogPath();

// Makes the folders up to the log (missing ones with mode 0700; the log's own folder is held at
// 0700) and the file with mode 0600 (the log holds phonebook and messages in clear); the library
// begins the file afresh when it connects. False with the reason when the log cannot be
// written there.
bool PrepareDebugLog(const std::string& path, std::string& reason);

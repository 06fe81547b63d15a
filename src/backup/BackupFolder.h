// The backup's folder: named from the phone and the time, always made new.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// text as one file name: '/', control characters and the characters other systems refuse in
// names (\ : * ? " < > |) become '_', a run of blanks becomes one, blanks and dots at either end
// go, and at most 200 bytes stay (never half a UTF-8 character); nothing left gives "Phone".
std::string SafeFileName(const std::string& text);

// name inside folder.
std::string PathIn(const std::string& folder, const std::string& name);

// "<phone> YYYY-MM-DD hh-mm-ss" with the local time of time, safe as a file name.
std::string BackupFolderName(const std::string& phone, std::time_t time);

// Makes the folder name inside parent, or where that exists "name (2)", "name (3)" and so on: a
// folder that exists is never used. The new folder's path, or nothing with the system's reason
// in error.
std::optional<std::string> MakeNewFolder(const std::string& parent, const std::string& name,
                                         std::string& error);

// Loading the options at start-up and storing them on the Save Options command.
#pragma once

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "settings/ProgramOptions.h"

#include <functional>

inline constexpr const char* kOptionsKey = "Software\\Ombrel Software\\Telvane";
inline constexpr const char* kOptionsValue = "Options";
// Beside the block: the whole port when it is longer than the block's field (text).
inline constexpr const char* kLongPortValue = "LongPort";
inline constexpr const char* kRegionalKey = "Control Panel\\International";
inline constexpr const char* kRegionalValue = "sList";

// The locale's list separator: ';' where the decimal separator is ',', else ','.
char LocaleListSeparator();

// Fills options with the defaults and the stored block. Never fails; the two messages of a
// broken regional setting go through prompts. localeSeparator answers when the store has no
// regional value (defaults to LocaleListSeparator). A stored long port is taken when the block's
// port field holds its first 15 characters.
bool LoadProgramOptions(ProgramOptions& options, ISettingsStore& store, IPrompts& prompts,
                        const std::function<char()>& localeSeparator = LocaleListSeparator);

// Asks "Save the program options?" and on Yes stores the 50 bytes, and a port longer than the
// block's field beside them (an earlier long port is emptied); a failure to store is reported.
void SaveProgramOptions(const ProgramOptions& options, ISettingsStore& store, IPrompts& prompts);

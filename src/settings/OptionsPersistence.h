// Loading the options at start-up and storing them on the Save Options command.
#pragma once

#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "settings/ProgramOptions.h"

#include <functional>

inline constexpr const char* kOptionsKey = "Software\\Ombrel Software\\Telvane";
inline constexpr const char* kOptionsValue = "Options";
inline constexpr const char* kRegionalKey = "Control Panel\\International";
inline constexpr const char* kRegionalValue = "sList";

// The locale's list separator: ';' where the decimal separator is ',', else ','.
char LocaleListSeparator();

// Fills options with the defaults and the stored block. Never fails; the two messages of a
// broken regional setting go through prompts. localeSeparator answers when the store has no
// regional value (defaults to LocaleListSeparator).
bool LoadProgramOptions(ProgramOptions& options, ISettingsStore& store, IPrompts& prompts,
                        const std::function<char()>& localeSeparator = LocaleListSeparator);

// Asks "Save the program options?" and on Yes stores the 50 bytes; a failure to store is reported.
void SaveProgramOptions(const ProgramOptions& options, ISettingsStore& store, IPrompts& prompts);

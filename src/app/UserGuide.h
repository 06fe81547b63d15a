// The user guide: where it is looked for and how it is shown (in the desktop's browser).
#pragma once

#include "platform/Prompts.h"

#include <QStringList>

// Where the guide's index.html is looked for, in order: the share folder beside the binary's
// folder (the build tree's copy, or the installed one under any prefix), the installed path, then
// telvane/help in each of the desktop's data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS).
QStringList UserGuidePaths();

// Asks the desktop to open the first of paths that exists; when none does, or the desktop cannot
// open it, a message box says so and names the paths.
void OpenUserGuide(const QStringList& paths, IPrompts& prompts);

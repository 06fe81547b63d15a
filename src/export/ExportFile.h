// Writing an export's whole text to a file, replacing it only once all of it is written.
#pragma once

#include "platform/ReplacingFileWriter.h"

#include <string>
#include <string_view>

// true when path holds bytes; otherwise false with the system's reason in error, and an
// existing file at path left as it was.
bool WriteExportFile(const std::string& path, std::string_view bytes, std::string& error,
                     IFileOutput& output = SystemFileOutput());

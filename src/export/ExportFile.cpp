// One text through the temporary-file-and-rename writer.
#include "export/ExportFile.h"

bool WriteExportFile(const std::string& path, std::string_view bytes, std::string& error,
                     IFileOutput& output) {
    return ReplaceFileContent(path, bytes, error, output);
}

// One text through the temporary-file-and-rename writer.
#include "export/ExportFile.h"

bool WriteExportFile(const std::string& path, std::string_view bytes, std::string& error,
                     IFileOutput& output) {
    ReplacingFileWriter writer(path, output);
    const bool ok = writer.Open() && writer.Write(bytes) && writer.Commit();
    error = writer.Error();
    return ok;
}

// The formats "Save to file..." writes besides CSV, chosen by the file name's extension.
#pragma once

#include "platform/ReplacingFileWriter.h"
#include "records/TelvaneViewData.h"

#include <string>

enum class ExportFormat {
    Csv,
    VCard,     // ".vcf" on "Phone Memory", "SIM" and "Own"
    SmsBackup, // ".smsbackup" on "SMS Messages"
    ICalendar, // ".ics" on "Calendar"
    VCalendar, // ".vcs" on "Calendar"
};

// The save dialog's filter for a node with a CSV form: CSV first, then the node's other formats,
// then all files.
std::string SaveFilterFor(const std::string& node);

// The format a file of that name gets for node: CSV unless its extension (in any case) names
// one of the node's other formats.
ExportFormat ExportFormatFor(const std::string& node, const std::string& path);

// Writes node's records in a format other than CSV; false with the reason in error when the
// file could not be written.
bool WriteExport(ExportFormat format, const CTelvaneViewData& view, const std::string& node,
                 const std::string& path, std::string& error,
                 IFileOutput& output = SystemFileOutput());

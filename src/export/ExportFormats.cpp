// Which nodes have which formats.
#include "export/ExportFormats.h"

#include "export/CalendarExport.h"
#include "export/SmsBackupExport.h"
#include "export/VCardExport.h"
#include "platform/AsciiCase.h"

#include <array>
#include <string_view>
#include <vector>

namespace {
struct NodeFormat {
    std::string_view node;
    ExportFormat format;
};

constexpr std::array kNodeFormats = {
    NodeFormat{"Phone Memory", ExportFormat::VCard},
    NodeFormat{"SIM", ExportFormat::VCard},
    NodeFormat{"Own", ExportFormat::VCard},
    NodeFormat{"SMS Messages", ExportFormat::SmsBackup},
    NodeFormat{"Calendar", ExportFormat::ICalendar},
    NodeFormat{"Calendar", ExportFormat::VCalendar},
};

struct FormatFile {
    ExportFormat format;
    std::string_view extension;
    std::string_view filter;
};

constexpr std::array kFormatFiles = {
    FormatFile{ExportFormat::VCard, ".vcf", "vCard Files (*.vcf) |*.vcf|"},
    FormatFile{ExportFormat::SmsBackup, ".smsbackup",
               "SMS Backup Files (*.smsbackup) |*.smsbackup|"},
    FormatFile{ExportFormat::ICalendar, ".ics", "iCalendar Files (*.ics) |*.ics|"},
    FormatFile{ExportFormat::VCalendar, ".vcs", "vCalendar Files (*.vcs) |*.vcs|"},
};

// The node's formats besides CSV, in table order.
std::vector<const FormatFile*> OtherFormats(const std::string& node) {
    std::vector<const FormatFile*> formats;
    for (const NodeFormat& n : kNodeFormats)
        if (n.node == node)
            for (const FormatFile& f : kFormatFiles)
                if (f.format == n.format)
                    formats.push_back(&f);
    return formats;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringAsciiCase(std::string_view(text).substr(text.size() - end.size()), end);
}
} // namespace

std::string SaveFilterFor(const std::string& node) {
    std::string filter = "CSV Files (*.csv) |*.csv|";
    for (const FormatFile* other : OtherFormats(node))
        filter += other->filter;
    if (node == "Startup")
        filter += "Startup Logo Files (*.nsl) |*.nsl|";
    if (node == "Operator")
        filter += "Operator Logo Files (*.nol) |*.nol|";
    if (node == "Startup" || node == "Operator")
        filter += "BMP Files (*.bmp) |*.bmp|Nokia Logo Manager Files (*.nlm) |*.nlm|XPM Files "
                  "(*.xpm) |*.xpm|";
    return filter + "All Files (*.*) |*.*||";
}

ExportFormat ExportFormatFor(const std::string& node, const std::string& path) {
    for (const FormatFile* other : OtherFormats(node))
        if (EndsWithIgnoringCase(path, other->extension))
            return other->format;
    return ExportFormat::Csv;
}

bool WriteExport(ExportFormat format, const CTelvaneViewData& view, const std::string& node,
                 const std::string& path, std::string& error, IFileOutput& output) {
    switch (format) {
    case ExportFormat::VCard:
        return SaveVCardFile(path, view.PhoneBook(node), error, output);
    case ExportFormat::SmsBackup:
        return SaveSmsBackupFile(path, view.m_arrSMS, error, output);
    case ExportFormat::ICalendar:
        return SaveCalendarFile(path, view.m_arrCalendar, CalendarFileFormat::ICalendar, error,
                                output);
    case ExportFormat::VCalendar:
        return SaveCalendarFile(path, view.m_arrCalendar, CalendarFileFormat::VCalendar, error,
                                output);
    case ExportFormat::Csv:
        break;
    }
    error = "not a format of its own";
    return false;
}

// Which nodes have which formats.
#include "export/ExportFormats.h"

#include "export/SmsBackupExport.h"
#include "export/VCardExport.h"
#include "platform/AsciiCase.h"

#include <array>
#include <string_view>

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
};

const FormatFile* OtherFormat(const std::string& node) {
    for (const NodeFormat& n : kNodeFormats)
        if (n.node == node)
            for (const FormatFile& f : kFormatFiles)
                if (f.format == n.format)
                    return &f;
    return nullptr;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringAsciiCase(std::string_view(text).substr(text.size() - end.size()), end);
}
} // namespace

std::string SaveFilterFor(const std::string& node) {
    std::string filter = "CSV Files (*.csv) |*.csv|";
    if (const FormatFile* other = OtherFormat(node))
        filter += other->filter;
    return filter + "All Files (*.*) |*.*||";
}

ExportFormat ExportFormatFor(const std::string& node, const std::string& path) {
    const FormatFile* other = OtherFormat(node);
    return other && EndsWithIgnoringCase(path, other->extension) ? other->format
                                                                 : ExportFormat::Csv;
}

bool WriteExport(ExportFormat format, const CTelvaneViewData& view, const std::string& node,
                 const std::string& path, std::string& error, IFileOutput& output) {
    switch (format) {
    case ExportFormat::VCard:
        return SaveVCardFile(path, view.PhoneBook(node), error, output);
    case ExportFormat::SmsBackup:
        return SaveSmsBackupFile(path, view.m_arrSMS, error, output);
    case ExportFormat::Csv:
        break;
    }
    error = "not a format of its own";
    return false;
}

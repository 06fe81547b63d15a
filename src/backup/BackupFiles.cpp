// The CSV, vCard and SMS backup texts of each node.
#include "backup/BackupFiles.h"

#include "export/CalendarExport.h"
#include "export/CsvExport.h"
#include "export/CsvWriter.h"
#include "export/SmsBackupExport.h"
#include "export/VCardExport.h"
#include "features/logos.h"
#include "views/ColumnSets.h"
#include "views/ListContent.h"
#include "views/NodeCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {
struct OwnFile {
    std::string_view node;
    std::string_view name;
};
constexpr std::array kVCardFiles = {
    OwnFile{"Phone Memory", "phone-memory.vcf"},
    OwnFile{"SIM", "sim.vcf"},
    OwnFile{"Own", "own.vcf"},
};
constexpr std::string_view kSmsNode = "SMS Messages";
constexpr std::string_view kSmsBackupName = "messages.smsbackup";
constexpr std::string_view kCalendarNode = "Calendar";
constexpr std::string_view kCalendarName = "calendar.ics";
// "Settings" alone would not say which settings.
constexpr std::string_view kWapSettingsNode = "Settings";
constexpr std::string_view kWapSettingsCsvName = "wap-settings.csv";

std::string CsvName(const std::string& node) {
    if (node == kWapSettingsNode)
        return std::string(kWapSettingsCsvName);
    std::string name;
    for (const char c : node)
        name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".csv";
}

// The rows of node's list as the window shows them, headings left out.
std::vector<std::vector<std::string>> ListRows(const CTelvaneViewData& data,
                                               const std::string& node) {
    ListContentRecorder list;
    FillList(list, data, node);
    return {list.rows.begin(), list.rows.end()};
}

std::vector<std::string> CsvLines(const CTelvaneViewData& data, const std::string& node,
                                  char separator) {
    if (IsCommandEnabled(NodeCommand::SaveToFile, node))
        return CsvLinesFor(data, node, separator);
    std::vector<std::string> lines;
    const auto source = FindListSource(node);
    if (source == ListSource::PhoneBook) {
        for (const auto& r : data.PhoneBook(node))
            lines.push_back(CsvLine(
                {std::to_string(r->m_nLocation), r->m_strName, r->m_strNumber, r->m_strDateTime},
                separator));
    } else if (source == ListSource::DateTime) {
        if (!data.m_strDateTimeText.empty())
            lines.push_back(CsvLine({data.m_strDateTimeText}, separator));
    } else {
        for (const auto& row : ListRows(data, node))
            lines.push_back(CsvLine(row, separator));
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}
} // namespace

std::vector<BackupFile> BackupFilesFor(const CTelvaneViewData& data, const std::string& node,
                                       char separator) {
    std::vector<BackupFile> files;
    for (const OwnFile& file : kVCardFiles)
        if (file.node == node)
            files.push_back({std::string(file.name), VCardText(data.PhoneBook(node))});
    if (node == kSmsNode)
        files.push_back({std::string(kSmsBackupName), SmsBackupText(data.m_arrSMS)});
    if (node == kCalendarNode) {
        std::string text, error;
        // A note the library cannot write leaves the file out; the CSV file still lists it.
        if (CalendarText(data.m_arrCalendar, CalendarFileFormat::ICalendar, text, error))
            files.push_back({std::string(kCalendarName), text});
    }
    // The logos in the phone's own format and as pictures.
    if (IsLogoNode(node) && LogoOfNode(data, node).HasPicture()) {
        const std::string base = node == kStartupLogoNode ? "startup" : "operator";
        for (const char* extension : {node == kStartupLogoNode ? ".nsl" : ".nol", ".bmp"}) {
            BackupFile file{base + extension, {}};
            std::string error;
            if (LogoFileBytes(LogoOfNode(data, node), node, file.name, file.bytes, error))
                files.push_back(std::move(file));
        }
    }
    files.push_back({CsvName(node), Joined(CsvLines(data, node, separator))});
    return files;
}

int BackupCount(const CTelvaneViewData& data, const std::string& node) {
    if (FindListSource(node) == ListSource::DateTime)
        return data.m_strDateTimeText.empty() ? 0 : 1;
    return static_cast<int>(ListRows(data, node).size());
}

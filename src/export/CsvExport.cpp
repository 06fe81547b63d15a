// The CSV forms of the lists and the "Save to file..." command.
#include "export/CsvExport.h"

#include "export/ExportFormats.h"
#include "features/logos.h"
#include "features/ringtones.h"

#include <array>
#include <string_view>

namespace {

constexpr const char* kSaveTitle = "Save File As";
constexpr const char* kRingtoneFilter =
    "RTTL Files (*.rtx) |*.rtx|MIDI Files (*.mid) |*.mid|OTT Files (*.ott) |*.ott|"
    "iMelody Files (*.imy) |*.imy|WAV Files (*.wav) |*.wav|All Files (*.*) |*.*||";
constexpr std::string_view kRingtonesNode = "Ringtones";

using Rows = std::vector<std::vector<std::string>>;

template <typename Record, typename Fields>
Rows RowsOf(const RecordArray<Record>& records, Fields fields) {
    Rows rows;
    for (const auto& record : records)
        rows.push_back(fields(*record));
    return rows;
}

Rows BookmarkRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrBookmarks, [](const CWAPbookmarks& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation), r.m_strName, r.m_strAddress};
    });
}

// Neither memory nor date is written.
Rows PhoneBookRows(const CTelvaneViewData& view, std::string_view node) {
    return RowsOf(view.PhoneBook(node), [](const CPhoneBook& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation), r.m_strName, r.m_strNumber};
    });
}

Rows SMSCRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrSMSC, [](const CSMSC& r) {
        return std::vector<std::string>{
            std::to_string(r.m_nLocation), r.m_strSetName, r.m_strNumber,
            r.m_strDefaultNumber,          r.m_strFormat,  r.m_strValidity};
    });
}

// Field order, not the list's column order: the folder comes fifth.
Rows SMSRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrSMS, [](const CSMS& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation),
                                        r.m_strCoding,
                                        r.m_strStatus,
                                        r.m_strRemoteNumber,
                                        r.m_strFolder,
                                        r.m_strSentDate,
                                        r.m_strSMSCNumber,
                                        r.m_strSMSCResponse,
                                        r.m_strDeliveryStatus,
                                        r.m_strDetails,
                                        r.m_strText};
    });
}

Rows AlarmRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrAlarm, [](const CAlarm& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation), r.m_strTime,
                                        r.m_strRepeating, r.m_strText};
    });
}

Rows CalendarRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrCalendar, [](const CCalendarNote& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation),
                                        r.m_strType,
                                        r.m_strStart,
                                        r.m_strAlarm,
                                        r.m_strText,
                                        r.m_strPhone,
                                        r.m_strRepeat};
    });
}

Rows ProfileRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrProfiles, [](const CProfile& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation), r.m_strName,
                                        r.m_strIncomingCallAlert,      r.m_strRingtoneID,
                                        r.m_strRingingVolume,          r.m_strVibratingAlert,
                                        r.m_strMessageAlertTone,       r.m_strKeypadTones,
                                        r.m_strWarningTones,           r.m_strScreenSaver,
                                        r.m_strScreenSaverTimeOut,     r.m_strScreenSaverNumber};
    });
}

Rows WapSettingsRows(const CTelvaneViewData& view, std::string_view) {
    return RowsOf(view.m_arrWapSettings, [](const CWAPsettings& r) {
        return std::vector<std::string>{std::to_string(r.m_nLocation),
                                        r.m_strSetName,
                                        r.m_strHomepage,
                                        r.m_strConnectionType,
                                        r.m_strConnectionSecurity,
                                        r.m_strBearer,
                                        r.m_strDialUpNumber,
                                        r.m_strIPAddress,
                                        r.m_strLoginType,
                                        r.m_strAuthenticationType,
                                        r.m_strDataCallType,
                                        r.m_strDataCallSpeed,
                                        r.m_strUserName,
                                        r.m_strPassword};
    });
}

Rows StartupLogoRows(const CTelvaneViewData& view, std::string_view) {
    return LogoRows(view.m_StartupLogo);
}
Rows OperatorLogoRows(const CTelvaneViewData& view, std::string_view) {
    return LogoRows(view.m_OperatorLogo);
}

struct CsvNode {
    std::string_view node;
    Rows (*rows)(const CTelvaneViewData&, std::string_view);
};

constexpr std::array<CsvNode, 12> kCsvNodes = {{
    {"Bookmarks", BookmarkRows},
    {"SIM", PhoneBookRows},
    {"Phone Memory", PhoneBookRows},
    {"Own", PhoneBookRows},
    {"SMSC Settings", SMSCRows},
    {"SMS Messages", SMSRows},
    {"Alarm", AlarmRows},
    {"Calendar", CalendarRows},
    {"Profiles", ProfileRows},
    {"Settings", WapSettingsRows},
    {"Startup", StartupLogoRows},
    {"Operator", OperatorLogoRows},
}};

FileDialogRequest SaveRequest(const char* filter) {
    FileDialogRequest request;
    request.title = kSaveTitle;
    request.filter = filter;
    request.pathMustExist = true;
    request.hideReadOnly = true;
    request.noChangeDirectory = true;
    request.overwritePrompt = true;
    return request;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, IFileOutput& output,
                std::string& error) {
    ReplacingFileWriter writer(path, output);
    bool ok = writer.Open();
    for (std::size_t i = 0; ok && i < lines.size(); ++i)
        ok = writer.Write(lines[i]);
    ok = ok && writer.Commit();
    error = writer.Error();
    return ok;
}

void SaveRingtone(FeatureContext& ctx, IFileOutput& output) {
    if (ctx.textPane == nullptr)
        return;
    const std::string text = ctx.textPane->WholeText();
    if (text.empty())
        return;
    if (const auto path = ctx.prompts.SaveFileName(SaveRequest(kRingtoneFilter)))
        SaveRingtoneFile(ctx, *path, text, output);
}

} // namespace

std::vector<std::string> CsvLinesFor(const CTelvaneViewData& view, const std::string& node,
                                     char separator) {
    std::vector<std::string> lines;
    for (const CsvNode& csv : kCsvNodes)
        if (csv.node == node)
            for (const auto& fields : csv.rows(view, node))
                lines.push_back(CsvLine(fields, separator));
    return lines;
}

void SaveToFile(FeatureContext& ctx, const CTelvaneViewData& view, const std::string& node) {
    SaveToFile(ctx, view, node, SystemFileOutput());
}

void SaveToFile(FeatureContext& ctx, const CTelvaneViewData& view, const std::string& node,
                IFileOutput& output) {
    if (node == kRingtonesNode) {
        SaveRingtone(ctx, output);
        return;
    }
    const std::vector<std::string> lines = CsvLinesFor(view, node, ctx.options.listSeparator);
    if (lines.empty())
        return;
    const std::string filter = SaveFilterFor(node);
    const auto path = ctx.prompts.SaveFileName(SaveRequest(filter.c_str()));
    if (!path)
        return;
    std::string error;
    if (IsLogoNode(node) && IsLogoFileName(node, *path)) {
        if (!SaveLogoFile(LogoOfNode(view, node), node, *path, error, output))
            ctx.prompts.MessageBox("Cannot save " + *path + ": " + error);
        return;
    }
    const ExportFormat format = ExportFormatFor(node, *path);
    if (format == ExportFormat::Csv ? !WriteLines(*path, lines, output, error)
                                    : !WriteExport(format, view, node, *path, error, output))
        ctx.prompts.MessageBox("Cannot save " + *path + ": " + error);
}

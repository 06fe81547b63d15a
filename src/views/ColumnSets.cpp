// Column sets per node, and the rows built from the record arrays, the information and the texts.
#include "views/ColumnSets.h"

#include "features/logos.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {
using Headings = std::span<const std::string_view>;

constexpr std::string_view kPhoneBookColumns[] = {"Number", "Location", "Name", "Phone"};
constexpr std::string_view kCallColumns[] = {"Number", "Location", "Name", "Phone",
                                             "Date and time"};
constexpr std::string_view kBookmarkColumns[] = {"Number", "Name", "Address"};
constexpr std::string_view kWapSettingsColumns[] = {
    "Number",         "Set Name",        "Homepage",   "Connection Type", "Connection Security",
    "Bearer",         "Dial-up Number",  "IP address", "Login Type",      "Authentication Type",
    "Data Call Type", "Data Call Speed", "User Name",  "Password"};
constexpr std::string_view kInformationColumns[] = {"Parameter", "Value"};
constexpr std::string_view kSMSCColumns[] = {"Item",           "Set Name", "Number",
                                             "Default Number", "Format",   "Validity"};
constexpr std::string_view kSMSColumns[] = {
    "Item",        "Folder",        "Coding",          "Status",  "Remote Number", "Sent Date",
    "SMSC Number", "SMSC Response", "Delivery Status", "Details", "Text"};
constexpr std::string_view kProfileColumns[] = {"Item",
                                                "Name",
                                                "Incoming Call Alert",
                                                "Ringtone ID",
                                                "Ringing Volume",
                                                "Vibrating Alert",
                                                "Message Alert Tone",
                                                "Keypad Tones",
                                                "Warning Tones",
                                                "Screen Saver",
                                                "Screen Saver Time Out",
                                                "Screen Saver Number"};
constexpr std::string_view kDateTimeColumns[] = {"Date Time"};
constexpr std::string_view kRingtoneColumns[] = {"Ringtone Name"};
constexpr std::string_view kAlarmColumns[] = {"Location", "Time", "Repeating", "Text"};
constexpr std::string_view kCalendarColumns[] = {"Location", "Type",  "Start", "Alarm",
                                                 "Text",     "Phone", "Repeat"};
constexpr std::string_view kStartupLogoColumns[] = {"Type", "Size", "Text"};
constexpr std::string_view kOperatorLogoColumns[] = {"Type", "Size", "Network", "Network Name"};

struct ColumnSet {
    std::string_view node;
    ListSource source;
    Headings columns;
};

// Matched in this order; the first match decides.
constexpr std::array kColumnSets = {
    ColumnSet{"SIM", ListSource::PhoneBook, kPhoneBookColumns},
    ColumnSet{"Phone Memory", ListSource::PhoneBook, kPhoneBookColumns},
    ColumnSet{"Own", ListSource::PhoneBook, kPhoneBookColumns},
    ColumnSet{"Dialed", ListSource::PhoneBook, kCallColumns},
    ColumnSet{"Received", ListSource::PhoneBook, kCallColumns},
    ColumnSet{"Missing", ListSource::PhoneBook, kCallColumns},
    ColumnSet{"Bookmarks", ListSource::Bookmarks, kBookmarkColumns},
    ColumnSet{"Settings", ListSource::WapSettings, kWapSettingsColumns},
    ColumnSet{"Information", ListSource::Information, kInformationColumns},
    ColumnSet{"SMSC Settings", ListSource::SMSC, kSMSCColumns},
    ColumnSet{"SMS Messages", ListSource::SMS, kSMSColumns},
    ColumnSet{"Profiles", ListSource::Profiles, kProfileColumns},
    ColumnSet{"Date Time", ListSource::DateTime, kDateTimeColumns},
    ColumnSet{"Alarm", ListSource::Alarm, kAlarmColumns},
    ColumnSet{"Ringtones", ListSource::Ringtone, kRingtoneColumns},
    ColumnSet{"Calendar", ListSource::Calendar, kCalendarColumns},
    ColumnSet{"Startup", ListSource::StartupLogo, kStartupLogoColumns},
    ColumnSet{"Operator", ListSource::OperatorLogo, kOperatorLogoColumns},
};

// The texts after the location, in column order; a set with fewer columns uses the first ones.
constexpr std::string CPhoneBook::*kPhoneBookCells[] = {
    &CPhoneBook::m_strMemory, &CPhoneBook::m_strName, &CPhoneBook::m_strNumber,
    &CPhoneBook::m_strDateTime};
constexpr std::string CWAPbookmarks::*kBookmarkCells[] = {&CWAPbookmarks::m_strName,
                                                          &CWAPbookmarks::m_strAddress};
constexpr std::string CWAPsettings::*kWapSettingsCells[] = {&CWAPsettings::m_strSetName,
                                                            &CWAPsettings::m_strHomepage,
                                                            &CWAPsettings::m_strConnectionType,
                                                            &CWAPsettings::m_strConnectionSecurity,
                                                            &CWAPsettings::m_strBearer,
                                                            &CWAPsettings::m_strDialUpNumber,
                                                            &CWAPsettings::m_strIPAddress,
                                                            &CWAPsettings::m_strLoginType,
                                                            &CWAPsettings::m_strAuthenticationType,
                                                            &CWAPsettings::m_strDataCallType,
                                                            &CWAPsettings::m_strDataCallSpeed,
                                                            &CWAPsettings::m_strUserName,
                                                            &CWAPsettings::m_strPassword};
constexpr std::string CSMSC::*kSMSCCells[] = {&CSMSC::m_strSetName, &CSMSC::m_strNumber,
                                              &CSMSC::m_strDefaultNumber, &CSMSC::m_strFormat,
                                              &CSMSC::m_strValidity};
constexpr std::string CSMS::*kSMSCells[] = {&CSMS::m_strFolder,       &CSMS::m_strCoding,
                                            &CSMS::m_strStatus,       &CSMS::m_strRemoteNumber,
                                            &CSMS::m_strSentDate,     &CSMS::m_strSMSCNumber,
                                            &CSMS::m_strSMSCResponse, &CSMS::m_strDeliveryStatus,
                                            &CSMS::m_strDetails,      &CSMS::m_strText};
constexpr std::string CProfile::*kProfileCells[] = {&CProfile::m_strName,
                                                    &CProfile::m_strIncomingCallAlert,
                                                    &CProfile::m_strRingtoneID,
                                                    &CProfile::m_strRingingVolume,
                                                    &CProfile::m_strVibratingAlert,
                                                    &CProfile::m_strMessageAlertTone,
                                                    &CProfile::m_strKeypadTones,
                                                    &CProfile::m_strWarningTones,
                                                    &CProfile::m_strScreenSaver,
                                                    &CProfile::m_strScreenSaverTimeOut,
                                                    &CProfile::m_strScreenSaverNumber};
constexpr std::string CAlarm::*kAlarmCells[] = {&CAlarm::m_strTime, &CAlarm::m_strRepeating,
                                                &CAlarm::m_strText};
constexpr std::string CCalendarNote::*kCalendarCells[] = {
    &CCalendarNote::m_strType, &CCalendarNote::m_strStart, &CCalendarNote::m_strAlarm,
    &CCalendarNote::m_strText, &CCalendarNote::m_strPhone, &CCalendarNote::m_strRepeat};

struct InformationRow {
    std::string_view label;
    std::string CInformation::*field;
};
constexpr std::array kInformationRows = {
    InformationRow{"Model", &CInformation::m_strModel},
    InformationRow{"Firmware", &CInformation::m_strFirmware},
    InformationRow{"Firmware date", &CInformation::m_strFirmwareDate},
    InformationRow{"Hardware", &CInformation::m_strHardware},
    InformationRow{"IMEI", &CInformation::m_strIMEI},
    InformationRow{"Original IMEI", &CInformation::m_strOriginalIMEI},
    InformationRow{"Manufactured", &CInformation::m_strManufactured},
    InformationRow{"Product code", &CInformation::m_strProductCode},
    InformationRow{"SIM IMSI", &CInformation::m_strSIMIMSI},
    InformationRow{"Signal strength", &CInformation::m_strSignal},
    InformationRow{"Battery", &CInformation::m_strBattery},
    InformationRow{"Network", &CInformation::m_strNetwork},
};

const ColumnSet* FindColumnSet(std::string_view node) {
    const auto set = std::find_if(kColumnSets.begin(), kColumnSets.end(),
                                  [node](const ColumnSet& s) { return s.node == node; });
    return set == kColumnSets.end() ? nullptr : &*set;
}

void AddColumns(IListControl& list, Headings columns) {
    int index = 0;
    for (const auto heading : columns)
        list.InsertColumn(index++, std::string(heading));
}

// Last record first, each inserted at the top: the list shows the array order.
template <typename Record, std::size_t N>
void AddRecordRows(IListControl& list, const RecordArray<Record>& records,
                   std::string Record::*const (&cells)[N], std::size_t columnCount) {
    const std::size_t texts = std::min(N, columnCount - 1);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const Record& record = **it;
        list.SetItemText(0, 0, std::to_string(record.m_nLocation));
        for (std::size_t i = 0; i < texts; ++i)
            list.SetItemText(0, static_cast<int>(i + 1), record.*cells[i]);
    }
}

void AddInformationRows(IListControl& list, const CInformation& information) {
    for (auto it = kInformationRows.rbegin(); it != kInformationRows.rend(); ++it) {
        const std::string& value = information.*(it->field);
        if (value.empty())
            continue;
        list.SetItemText(0, 0, std::string(it->label));
        list.SetItemText(0, 1, value);
    }
}

// The ringtone's name: its text up to the first colon, all of it when there is none.
std::string RingtoneName(const std::string& ringtone) {
    return ringtone.substr(0, ringtone.find(':'));
}
// Last row first, each inserted at the top.
void AddLogoRows(IListControl& list, const CLogo& logo) {
    const auto rows = LogoRows(logo);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (std::size_t i = 0; i < row->size(); ++i)
            list.SetItemText(0, static_cast<int>(i), (*row)[i]);
}
} // namespace

std::optional<ListSource> FindListSource(std::string_view node) {
    const ColumnSet* set = FindColumnSet(node);
    if (set == nullptr)
        return std::nullopt;
    return set->source;
}

void DeleteAllColumns(IListControl& list) {
    while (list.DeleteColumn(0)) {
    }
}

void FillList(IListControl& list, const CTelvaneViewData& data, std::string_view node) {
    const ColumnSet* set = FindColumnSet(node);
    if (set == nullptr)
        return;
    const bool showRingtone = set->source != ListSource::Ringtone || !data.m_strRingtone.empty();
    if (showRingtone)
        AddColumns(list, set->columns);
    list.DeleteAllItems();
    const std::size_t columns = set->columns.size();
    switch (set->source) {
    case ListSource::PhoneBook:
        AddRecordRows(list, data.PhoneBook(node), kPhoneBookCells, columns);
        break;
    case ListSource::Bookmarks:
        AddRecordRows(list, data.m_arrBookmarks, kBookmarkCells, columns);
        break;
    case ListSource::WapSettings:
        AddRecordRows(list, data.m_arrWapSettings, kWapSettingsCells, columns);
        break;
    case ListSource::Information:
        AddInformationRows(list, data.m_Information);
        break;
    case ListSource::SMSC:
        AddRecordRows(list, data.m_arrSMSC, kSMSCCells, columns);
        break;
    case ListSource::SMS:
        AddRecordRows(list, data.m_arrSMS, kSMSCells, columns);
        break;
    case ListSource::Profiles:
        AddRecordRows(list, data.m_arrProfiles, kProfileCells, columns);
        break;
    case ListSource::DateTime:
        list.SetItemText(0, 0, data.m_strDateTimeText);
        break;
    case ListSource::Nothing:
        break;
    case ListSource::Ringtone:
        if (showRingtone)
            list.SetItemText(0, 0, RingtoneName(data.m_strRingtone));
        break;
    case ListSource::Alarm:
        AddRecordRows(list, data.m_arrAlarm, kAlarmCells, columns);
        break;
    case ListSource::Calendar:
        AddRecordRows(list, data.m_arrCalendar, kCalendarCells, columns);
        break;
    case ListSource::StartupLogo:
    case ListSource::OperatorLogo:
        AddLogoRows(list, set->source == ListSource::StartupLogo ? data.m_StartupLogo
                                                                 : data.m_OperatorLogo);
        break;
    }
}

// The records that hold what was read from the phone, as display-ready 8-bit texts.
#pragma once

#include <gammu.h>
#include <memory>
#include <string>
#include <vector>

// An owning array of records, as the list view keeps them.
template <typename Record> using RecordArray = std::vector<std::unique_ptr<Record>>;

struct CPhoneBook {
    int m_nLocation = 0;
    std::string m_strMemory = "?";
    std::string m_strNumber;
    std::string m_strName;
    std::string m_strDateTime;
    // Every sub-entry of the entry as the library read it (pictures left out): what the vCard
    // export writes. The list shows only the texts above.
    std::vector<GSM_SubMemoryEntry> m_entries;
};

struct CWAPbookmarks {
    int m_nLocation = 0;
    std::string m_strName;
    std::string m_strAddress;
};

struct CWAPsettings {
    int m_nLocation = 0;
    std::string m_strSetName;
    std::string m_strHomepage;
    std::string m_strConnectionType;
    std::string m_strConnectionSecurity;
    std::string m_strBearer;
    std::string m_strDialUpNumber;
    std::string m_strIPAddress;
    std::string m_strLoginType;
    std::string m_strAuthenticationType;
    std::string m_strDataCallType;
    std::string m_strDataCallSpeed;
    std::string m_strUserName;
    std::string m_strPassword;
};

struct CSMSC {
    int m_nLocation = 0;
    std::string m_strSetName;
    std::string m_strNumber;
    std::string m_strDefaultNumber;
    std::string m_strFormat;
    std::string m_strValidity;
};

// Field order is the CSV order; the list shows the folder second.
struct CSMS {
    int m_nLocation = 0;
    std::string m_strCoding;
    std::string m_strStatus;
    std::string m_strRemoteNumber;
    std::string m_strFolder;
    std::string m_strSentDate;
    std::string m_strSMSCNumber;
    std::string m_strSMSCResponse;
    std::string m_strDeliveryStatus;
    std::string m_strDetails;
    std::string m_strText;
    // The parts of the message group as the library read it: what the SMS backup writes. The
    // list shows only the texts above.
    std::vector<GSM_SMSMessage> m_parts;
};

struct CProfile {
    int m_nLocation = 0;
    std::string m_strName;
    std::string m_strIncomingCallAlert;
    std::string m_strRingtoneID;
    std::string m_strRingingVolume;
    std::string m_strVibratingAlert;
    std::string m_strMessageAlertTone;
    std::string m_strKeypadTones;
    std::string m_strWarningTones;
    std::string m_strScreenSaver;
    std::string m_strScreenSaverTimeOut;
    std::string m_strScreenSaverNumber;
};

// The phone's alarm clock (one location on the phones the library knows).
struct CAlarm {
    int m_nLocation = 0;
    std::string m_strTime; // "HH:MM"
    std::string m_strRepeating;
    std::string m_strText;
};

struct CCalendarNote {
    int m_nLocation = 0;
    std::string m_strType;
    std::string m_strStart;
    std::string m_strAlarm;
    std::string m_strText;
    std::string m_strPhone;
    std::string m_strRepeat;
    // The note as the library read it: what the iCalendar and vCalendar exports write. The list
    // shows only the texts above.
    GSM_CalendarEntry m_entry{};
};

struct CInformation {
    std::string m_strModel;
    std::string m_strFirmware;
    std::string m_strFirmwareDate;
    std::string m_strHardware;
    std::string m_strIMEI;
    std::string m_strOriginalIMEI;
    std::string m_strManufactured;
    std::string m_strProductCode;
    std::string m_strSIMIMSI;
};

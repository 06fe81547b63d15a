// What the list view holds: the record arrays of the last reads and the two texts.
#pragma once

#include "records/Records.h"

#include <string>

struct CTelvaneViewData {
    RecordArray<CPhoneBook> m_arrPhoneBook; // shared by the six phonebook and call-register nodes
    RecordArray<CWAPbookmarks> m_arrBookmarks;
    RecordArray<CWAPsettings> m_arrWapSettings;
    CInformation m_Information;
    RecordArray<CSMS> m_arrSMS;
    RecordArray<CSMSC> m_arrSMSC;
    RecordArray<CProfile> m_arrProfiles;
    std::string m_strDateTimeText;
    std::string m_strRingtone;
    RecordArray<CAlarm> m_arrAlarm;
    RecordArray<CCalendarNote> m_arrCalendar;
};

// What the list view holds: the record arrays of the last reads and the two texts.
#pragma once

#include "records/Records.h"

#include <map>
#include <string>
#include <string_view>

struct CTelvaneViewData {
    // The records of each phonebook and call-register node, by the node's name; a node not read
    // yet has none.
    std::map<std::string, RecordArray<CPhoneBook>, std::less<>> m_phoneBooks;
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
    CLogo m_StartupLogo;  // "Logos > Startup", with the welcome note
    CLogo m_OperatorLogo; // "Logos > Operator"

    RecordArray<CPhoneBook>& PhoneBook(std::string_view node) {
        const auto it = m_phoneBooks.find(node);
        return it != m_phoneBooks.end() ? it->second : m_phoneBooks[std::string(node)];
    }
    // Empty for a node not read yet.
    const RecordArray<CPhoneBook>& PhoneBook(std::string_view node) const {
        static const RecordArray<CPhoneBook> none;
        const auto it = m_phoneBooks.find(node);
        return it == m_phoneBooks.end() ? none : it->second;
    }
};

// The reader of each node's list.
#include "views/NodeReads.h"

#include "features/alarm.h"
#include "features/bookmarks.h"
#include "features/calendar.h"
#include "features/datetime.h"
#include "features/information.h"
#include "features/logos.h"
#include "features/phonebook.h"
#include "features/profiles.h"
#include "features/sms.h"
#include "features/smsc.h"
#include "features/wapsettings.h"
#include "views/ColumnSets.h"

void ReadNodeFromPhone(FeatureContext& ctx, CTelvaneViewData& data, const std::string& node) {
    const auto source = FindListSource(node);
    if (!source)
        return;
    switch (*source) {
    case ListSource::PhoneBook: {
        RecordArray<CPhoneBook>& records = data.PhoneBook(node);
        records.clear();
        ReadPhonebook(ctx, node, records);
        break;
    }
    case ListSource::Bookmarks:
        data.m_arrBookmarks.clear();
        ReadBookmarks(ctx, data.m_arrBookmarks);
        break;
    case ListSource::Information:
        ReadInformation(ctx, data.m_Information);
        break;
    case ListSource::SMSC:
        data.m_arrSMSC.clear();
        ReadSMSC(ctx, data.m_arrSMSC);
        break;
    case ListSource::SMS:
        data.m_arrSMS.clear();
        ReadSMS(ctx, data.m_arrSMS);
        break;
    case ListSource::DateTime:
        data.m_strDateTimeText = ReadDateTime(ctx);
        break;
    case ListSource::StartupLogo:
        ReadStartupLogo(ctx, data.m_StartupLogo);
        break;
    case ListSource::OperatorLogo:
        ReadOperatorLogo(ctx, data.m_OperatorLogo);
        break;
    case ListSource::WapSettings:
        data.m_arrWapSettings.clear();
        ReadWAPSettings(ctx, data.m_arrWapSettings);
        break;
    case ListSource::Profiles:
        data.m_arrProfiles.clear();
        ReadProfiles(ctx, data.m_arrProfiles);
        break;
    case ListSource::Alarm:
        data.m_arrAlarm.clear();
        ReadAlarm(ctx, data.m_arrAlarm);
        break;
    case ListSource::Calendar:
        data.m_arrCalendar.clear();
        ReadCalendar(ctx, data.m_arrCalendar);
        break;
    case ListSource::Nothing:
    case ListSource::Ringtone:
        break;
    }
}

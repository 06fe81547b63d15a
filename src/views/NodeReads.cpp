// The reader of each node's list.
#include "views/NodeReads.h"

#include "features/bookmarks.h"
#include "features/datetime.h"
#include "features/information.h"
#include "features/phonebook.h"
#include "features/sms.h"
#include "features/smsc.h"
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
    case ListSource::WapSettings:
    case ListSource::Profiles:
    case ListSource::Nothing:
    case ListSource::Ringtone:
        break;
    }
}

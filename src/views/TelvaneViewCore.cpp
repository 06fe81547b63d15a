// ShowNode with its reads, and the dispatch of the four feature commands.
#include "views/TelvaneViewCore.h"

#include "export/CsvExport.h"
#include "features/SendToPhone.h"
#include "features/bookmarks.h"
#include "features/datetime.h"
#include "features/information.h"
#include "features/phonebook.h"
#include "features/ringtones.h"
#include "features/sms.h"
#include "features/smsc.h"
#include "views/ColumnSets.h"

TelvaneViewCore::TelvaneViewCore(const FeatureContext& ctx, IListControl& list)
    : m_ctx(ctx), m_list(list) {}

void TelvaneViewCore::ShowNode(const std::string& node, bool readFirst) {
    // Rows first: a list control shifts every row's cells when a column goes.
    m_list.DeleteAllItems();
    DeleteAllColumns(m_list);
    if (readFirst)
        ReadNode(node);
    FillList(m_list, m_data, node);
}

void TelvaneViewCore::ReadNode(const std::string& node) {
    const auto source = FindListSource(node);
    if (!source)
        return;
    switch (*source) {
    case ListSource::PhoneBook:
        m_data.m_arrPhoneBook.clear();
        ReadPhonebook(m_ctx, node, m_data.m_arrPhoneBook);
        break;
    case ListSource::Bookmarks:
        m_data.m_arrBookmarks.clear();
        ReadBookmarks(m_ctx, m_data.m_arrBookmarks);
        break;
    case ListSource::Information:
        ReadInformation(m_ctx, m_data.m_Information);
        break;
    case ListSource::SMSC:
        m_data.m_arrSMSC.clear();
        ReadSMSC(m_ctx, m_data.m_arrSMSC);
        break;
    case ListSource::SMS:
        m_data.m_arrSMS.clear();
        ReadSMS(m_ctx, m_data.m_arrSMS);
        break;
    case ListSource::DateTime:
        m_data.m_strDateTimeText = ReadDateTime(m_ctx);
        break;
    case ListSource::WapSettings:
    case ListSource::Profiles:
    case ListSource::Nothing:
    case ListSource::Ringtone:
        break;
    }
}

void TelvaneViewCore::SendToPhone(const std::string& node) {
    ::SendToPhone(m_ctx, m_data, node);
}

void TelvaneViewCore::OpenRingtoneFile(const std::string& node) {
    if (::OpenRingtoneFile(m_ctx, m_data, node))
        ShowNode("Ringtones", false);
}

void TelvaneViewCore::SaveToFile(const std::string& node) {
    ::SaveToFile(m_ctx, m_data, node);
}

bool TelvaneViewCore::RunCommand(NodeCommand command, const std::string& node) {
    if (!IsCommandEnabled(command, node))
        return false;
    switch (command) {
    case NodeCommand::GetFromPhone:
        ShowNode(node, true);
        break;
    case NodeCommand::SendToPhone:
        SendToPhone(node);
        break;
    case NodeCommand::OpenFile:
        OpenRingtoneFile(node);
        break;
    case NodeCommand::SaveToFile:
        SaveToFile(node);
        break;
    }
    return true;
}

// ShowNode with its reads, and the dispatch of the four feature commands.
#include "views/TelvaneViewCore.h"

#include "export/CsvExport.h"
#include "features/SendToPhone.h"
#include "features/logos.h"
#include "features/ringtones.h"
#include "views/ColumnSets.h"
#include "views/NodeReads.h"

TelvaneViewCore::TelvaneViewCore(const FeatureContext& ctx, IListControl& list)
    : m_ctx(ctx), m_list(list) {}

void TelvaneViewCore::ShowNode(const std::string& node, bool readFirst) {
    ClearList();
    if (readFirst)
        ReadNode(node);
    FillList(m_list, m_data, node);
}

void TelvaneViewCore::ClearList() {
    // Rows first: a list control shifts every row's cells when a column goes.
    m_list.DeleteAllItems();
    DeleteAllColumns(m_list);
}

void TelvaneViewCore::ReadNode(const std::string& node) {
    ReadNodeFromPhone(m_ctx, m_data, node);
}

void TelvaneViewCore::SendToPhone(const std::string& node) {
    ::SendToPhone(m_ctx, m_data, node);
}

void TelvaneViewCore::EditEntry(const std::string& node, int location) {
    EditContactEntry(m_ctx, m_data, node, location);
}

void TelvaneViewCore::DeleteEntry(const std::string& node, int location) {
    DeleteContactEntry(m_ctx, m_data, node, location);
}

void TelvaneViewCore::OpenRingtoneFile(const std::string& node) {
    if (::OpenRingtoneFile(m_ctx, m_data, node))
        ShowNode("Ringtones", false);
}

void TelvaneViewCore::OpenLogoFile(const std::string& node) {
    if (::OpenLogoFile(m_ctx, m_data, node))
        ShowNode(node, false);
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
        if (IsLogoNode(node))
            OpenLogoFile(node);
        else
            OpenRingtoneFile(node);
        break;
    case NodeCommand::SaveToFile:
        SaveToFile(node);
        break;
    }
    return true;
}

// The list view without a window: its data, ShowNode and the feature commands on a node.
#pragma once

#include "features/FeatureContext.h"
#include "records/TelvaneViewData.h"
#include "views/ListContent.h"
#include "views/NodeCommands.h"

#include <string>

class TelvaneViewCore {
public:
    TelvaneViewCore(const FeatureContext& ctx, IListControl& list);

    // Rebuilds the list's columns and rows for node; with readFirst the node's feature is read
    // from the phone first (its records replaced). The same as ClearList, ReadNode, and the
    // list's columns and rows made from the records.
    void ShowNode(const std::string& node, bool readFirst);
    // The list without rows and columns.
    void ClearList();
    // Reads node's feature from the phone into its records; the list is not touched.
    void ReadNode(const std::string& node);
    void SendToPhone(const std::string& node);
    // The entry dialog on "Phone Memory" or "SIM" for the entry at location (0: a new one), and
    // the delete of the entry at location; the node's records follow the phone.
    void EditEntry(const std::string& node, int location);
    void DeleteEntry(const std::string& node, int location);
    // Opens a ringtone file on "Ringtones" and shows the ringtone's name.
    void OpenRingtoneFile(const std::string& node);
    // Opens a logo file on "Startup" or "Operator" and shows its logo.
    void OpenLogoFile(const std::string& node);
    void SaveToFile(const std::string& node);

    // Runs command on node when the node enables it; false (and nothing done) otherwise.
    bool RunCommand(NodeCommand command, const std::string& node);

    CTelvaneViewData& Data() { return m_data; }
    const CTelvaneViewData& Data() const { return m_data; }
    FeatureContext& Context() { return m_ctx; }

private:
    FeatureContext m_ctx;
    IListControl& m_list;
    CTelvaneViewData m_data;
};

// The four feature commands and the tree nodes each one is enabled for.
#pragma once

#include <span>
#include <string_view>
#include <vector>

enum class NodeCommand : int {
    GetFromPhone = 32772,
    SendToPhone = 32773,
    OpenFile = 32774,
    SaveToFile = 32775,
};

struct NodeCommandRow {
    std::string_view node;
    bool getFromPhone;
    bool sendToPhone;
    bool openFile;
    bool saveToFile;
};

// The nodes that enable at least one command, in the tree's display order; every other node
// enables none.
std::span<const NodeCommandRow> NodeCommandTable();

// Exact, case-sensitive comparison of the node name.
bool IsCommandEnabled(NodeCommand command, std::string_view node);

// The nodes command is enabled for, in the tree's display order.
std::vector<std::string_view> NodesForCommand(NodeCommand command);

// The menu text of a command: "Get from Phone", "Send to Phone", "Open file...", "Save to file...".
std::string_view CommandName(NodeCommand command);

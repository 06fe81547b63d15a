// The enabling table of the four feature commands.
#include "views/NodeCommands.h"

#include <algorithm>
#include <array>

namespace {
// node, Get from Phone, Send to Phone, Open file..., Save to file...
constexpr std::array kTable = {
    NodeCommandRow{"Information", true, false, false, false},
    NodeCommandRow{"Phone Memory", true, true, false, true},
    NodeCommandRow{"SIM", true, true, false, true},
    NodeCommandRow{"Own", true, false, false, true},
    NodeCommandRow{"Dialed", true, false, false, false},
    NodeCommandRow{"Received", true, false, false, false},
    NodeCommandRow{"Missing", true, false, false, false},
    NodeCommandRow{"Calendar", true, false, false, true},
    NodeCommandRow{"Settings", true, false, false, true},
    NodeCommandRow{"Bookmarks", true, false, false, true},
    NodeCommandRow{"Startup", true, true, true, true},
    NodeCommandRow{"Operator", true, true, true, true},
    NodeCommandRow{"Ringtones", false, true, true, true},
    NodeCommandRow{"SMSC Settings", true, false, false, true},
    NodeCommandRow{"SMS Messages", true, true, false, true},
    NodeCommandRow{"Alarm", true, true, false, true},
    NodeCommandRow{"Date Time", true, true, false, false},
    NodeCommandRow{"Profiles", true, false, false, true},
    NodeCommandRow{"NetMonitor", false, true, false, false},
    NodeCommandRow{"Test", false, true, false, false},
};

bool Enables(const NodeCommandRow& row, NodeCommand command) {
    switch (command) {
    case NodeCommand::GetFromPhone:
        return row.getFromPhone;
    case NodeCommand::SendToPhone:
        return row.sendToPhone;
    case NodeCommand::OpenFile:
        return row.openFile;
    case NodeCommand::SaveToFile:
        return row.saveToFile;
    }
    return false;
}

struct CommandText {
    NodeCommand command;
    std::string_view name;
};
constexpr std::array kNames = {
    CommandText{NodeCommand::GetFromPhone, "Get from Phone"},
    CommandText{NodeCommand::SendToPhone, "Send to Phone"},
    CommandText{NodeCommand::OpenFile, "Open file..."},
    CommandText{NodeCommand::SaveToFile, "Save to file..."},
};
} // namespace

std::span<const NodeCommandRow> NodeCommandTable() {
    return kTable;
}

bool IsCommandEnabled(NodeCommand command, std::string_view node) {
    const auto row = std::find_if(kTable.begin(), kTable.end(),
                                  [node](const auto& r) { return r.node == node; });
    return row != kTable.end() && Enables(*row, command);
}

std::vector<std::string_view> NodesForCommand(NodeCommand command) {
    std::vector<std::string_view> nodes;
    for (const auto& row : kTable)
        if (Enables(row, command))
            nodes.push_back(row.node);
    return nodes;
}

std::string_view CommandName(NodeCommand command) {
    for (const auto& entry : kNames)
        if (entry.command == command)
            return entry.name;
    return {};
}

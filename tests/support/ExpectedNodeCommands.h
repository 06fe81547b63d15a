// The four feature commands each tree node enables, written out here once for the list-content
// and window tests; a node not listed enables none.
#pragma once

#include <array>
#include <string_view>

struct ExpectedNodeCommands {
    std::string_view node;
    bool get, send, open, save;
};

inline constexpr std::array<ExpectedNodeCommands, 20> kExpectedNodeCommands{{
    {"Information", true, false, false, false},
    {"Phone Memory", true, true, false, true},
    {"SIM", true, true, false, true},
    {"Own", true, false, false, true},
    {"Dialed", true, false, false, false},
    {"Received", true, false, false, false},
    {"Missing", true, false, false, false},
    {"Bookmarks", true, false, false, true},
    {"Startup", true, true, true, true},
    {"Operator", true, true, true, true},
    {"SMSC Settings", true, false, false, true},
    {"SMS Messages", true, true, false, true},
    {"Date Time", true, true, false, false},
    {"Ringtones", false, true, true, true},
    {"NetMonitor", false, true, false, false},
    {"Test", false, true, false, false},
    {"Calendar", true, false, false, true},
    {"Settings", true, false, false, true},
    {"Alarm", true, true, false, true},
    {"Profiles", true, false, false, true},
}};

// The row for node; all false for a node that enables nothing.
constexpr ExpectedNodeCommands ExpectedCommandsFor(std::string_view node) {
    for (const ExpectedNodeCommands& row : kExpectedNodeCommands)
        if (row.node == node)
            return row;
    return {node, false, false, false, false};
}

// The commands as data: texts, prompts, accelerators and images, and the menu and tool-bar layouts.
#pragma once

#include "views/CommandIds.h"

#include <span>

struct CommandSpec {
    int id;
    const char* text;      // menu text; after a tab the accelerator it shows
    const char* prompt;    // status-bar prompt while highlighted
    const char* toolTip;   // tool-bar tip
    const char* shortcuts; // accelerators, ';'-separated
    const char* icon; // freedesktop theme name; our own image of the same name in the resources
    bool checkable = false;
    bool waitCursor = false; // commands that talk to the phone or work on files
};

inline constexpr CommandSpec kCommands[] = {
    {cmd::OpenFile, "&Open...\tCtrl+O", "Open the data from file", "Open", "Ctrl+O",
     "document-open", false, true},
    {cmd::SaveFile, "&Save...", "Save the data into file", "Save", "", "document-save", false,
     true},
    {cmd::BackUpPhone, "&Back Up Phone...", "Read everything from the phone into a new folder",
     "Back Up Phone", "", "phone-backup", false, true},
    {cmd::RestoreToPhone, "Res&tore to Phone...",
     "Write the contacts, messages and calendar of a backup folder to the phone",
     "Restore to Phone", "", "", false, true},
    {cmd::Print, "&Print...\tCtrl+P", "Print the text pane", "Print", "Ctrl+P", "document-print"},
    {cmd::PrintPreview, "Print Pre&view", "Show the pages as they will print", "Print Preview", "",
     ""},
    {cmd::PrintSetup, "P&rint Setup...", "Choose the printer and its settings", "Print Setup", "",
     ""},
    {cmd::Exit, "E&xit", "Quit the program", "Exit", "Ctrl+Q", "application-exit"},
    {cmd::Undo, "&Undo\tCtrl+Z", "Undo the last change", "Undo", "Ctrl+Z;Alt+Backspace",
     "edit-undo"},
    {cmd::Cut, "Cu&t\tCtrl+X", "Cut the selection to the clipboard", "Cut", "Ctrl+X;Shift+Del",
     "edit-cut"},
    {cmd::Copy, "&Copy\tCtrl+C", "Copy the selection to the clipboard", "Copy", "Ctrl+C;Ctrl+Ins",
     "edit-copy"},
    {cmd::Paste, "&Paste\tCtrl+V", "Insert the clipboard contents", "Paste", "Ctrl+V;Shift+Ins",
     "edit-paste"},
    {cmd::ViewToolbar, "&Toolbar", "Show or hide the tool bar", "Toolbar", "", "", true},
    {cmd::ViewStatusBar, "&Status Bar", "Show or hide the status bar", "Status Bar", "", "", true},
    {cmd::Connect, "&Connect", "Connect to the phone", "Connect", "", ""},
    {cmd::Disconnect, "&Disconnect", "Disconnect from the phone", "Disconnect", "", ""},
    {cmd::GetFromPhone, "&Get from Phone\tF5", "Get the data from phone", "Get from Phone", "F5",
     "phone-get", false, true},
    {cmd::SendToPhone, "&Send to Phone", "Send the data to phone", "Send to Phone", "",
     "phone-send", false, true},
    {cmd::EnableLimitedNetmonitor, "Enable &Limited Netmonitor",
     "Enable limited (fieldtest) netmonitor functions", "Enable Limited Netmonitor", "", "", false,
     true},
    {cmd::EnableFullNetmonitor, "Enable &Full Netmonitor",
     "Enable full (engineering) netmonitor functions", "Enable Full Netmonitor", "", "", false,
     true},
    {cmd::DisableNetmonitor, "Disable &Netmonitor Menu", "Disable netmonitor menu",
     "Disable Netmonitor", "", "", false, true},
    {cmd::Options, "&Options...", "Modify the program options", "Options", "",
     "preferences-system"},
    {cmd::SaveOptions, "Sa&ve Options", "Save the program options now", "Save Options", "", ""},
    {cmd::HelpTopics, "&Help Topics", "List the help topics", "Help Topics", "", "help-contents"},
    {cmd::About, "&About Telvane...", "Show the program's version", "About", "", "help-about"},
    {cmd::ContextHelp, "", "Show help on the item clicked next", "Help", "Shift+F1",
     "help-contextual"},
    {cmd::Help, "", "Show help", "Help", "F1", ""},
    {cmd::ViewLargeIcons, "", "Show the items as large icons", "Large Icons", "",
     "view-large-icons"},
    {cmd::ViewSmallIcons, "", "Show the items as small icons", "Small Icons", "",
     "view-small-icons"},
    {cmd::ViewList, "", "Show the items in a list", "List", "", "view-list"},
    {cmd::ViewDetails, "", "Show the items with their details", "Details", "", "view-details"},
    {cmd::NewDocument, "", "", "", "Ctrl+N", ""},
    // Ctrl+O is the key the File menu shows for "Open...": the document has none of its own.
    {cmd::OpenDocument, "", "", "", "", ""},
    {cmd::SaveDocument, "", "Save the document", "", "Ctrl+S", "", false, true},
    {cmd::NextPane, "", "Switch to the next pane", "", "F6", ""},
    {cmd::PreviousPane, "", "Switch back to the previous pane", "", "Shift+F6", ""},
    {cmd::Delete, "&Delete", "Delete the selected entry", "Delete", "", ""},
};

inline constexpr const CommandSpec* FindCommand(int id) {
    for (const CommandSpec& spec : kCommands)
        if (spec.id == id)
            return &spec;
    return nullptr;
}

// A menu entry: a command under its own text (null: the command's text); id 0 is a separator.
struct MenuItemSpec {
    int id;
    const char* text = nullptr;
};

struct MenuSpec {
    const char* title;
    std::span<const MenuItemSpec> items;
};

inline constexpr MenuItemSpec kFileMenu[] = {{cmd::OpenFile},
                                             {cmd::SaveFile},
                                             {cmd::BackUpPhone},
                                             {cmd::RestoreToPhone},
                                             {0},
                                             {cmd::Print},
                                             {cmd::PrintPreview},
                                             {cmd::PrintSetup},
                                             {0},
                                             {cmd::Exit}};
inline constexpr MenuItemSpec kEditMenu[] = {{cmd::Undo},  {0}, {cmd::Cut},   {cmd::Copy},
                                             {cmd::Paste}, {0}, {cmd::Delete}};
inline constexpr MenuItemSpec kViewMenu[] = {{cmd::ViewToolbar}, {cmd::ViewStatusBar}};
inline constexpr MenuItemSpec kToolsMenu[] = {{cmd::Connect},
                                              {cmd::Disconnect},
                                              {0},
                                              {cmd::GetFromPhone},
                                              {cmd::SendToPhone},
                                              {0},
                                              {cmd::EnableLimitedNetmonitor},
                                              {cmd::EnableFullNetmonitor},
                                              {cmd::DisableNetmonitor},
                                              {0},
                                              {cmd::Options},
                                              {cmd::SaveOptions}};
inline constexpr MenuItemSpec kHelpMenu[] = {{cmd::HelpTopics}, {0}, {cmd::About}};

inline constexpr MenuSpec kMainMenu[] = {
    {"&File", kFileMenu},   {"&Edit", kEditMenu}, {"&View", kViewMenu},
    {"&Tools", kToolsMenu}, {"&Help", kHelpMenu},
};

// The tree's context menu "_TREE_" and the list's "_LIST_".
inline constexpr MenuItemSpec kTreeContextMenu[] = {{cmd::GetFromPhone, "&Get from Phone"},
                                                    {cmd::SendToPhone, "&Send to Phone"},
                                                    {cmd::OpenFile, "&Open file..."},
                                                    {cmd::SaveFile, "Save to &file..."}};
inline constexpr MenuItemSpec kListContextMenu[] = {{0}, {cmd::Delete, "&Delete"}};

// Tool-bar buttons in order; 0 is a separator.
inline constexpr int kToolBar[] = {cmd::OpenFile,
                                   cmd::SaveFile,
                                   cmd::BackUpPhone,
                                   0,
                                   cmd::Cut,
                                   cmd::Copy,
                                   cmd::Paste,
                                   0,
                                   cmd::GetFromPhone,
                                   cmd::SendToPhone,
                                   0,
                                   cmd::Options,
                                   0,
                                   cmd::Print,
                                   0,
                                   cmd::ViewLargeIcons,
                                   cmd::ViewSmallIcons,
                                   cmd::ViewList,
                                   cmd::ViewDetails,
                                   0,
                                   cmd::About,
                                   cmd::ContextHelp};

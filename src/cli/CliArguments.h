// The command line of telvane-cli, parsed into one request or a usage error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class CliCommand {
    Help,
    Version,
    Get,
    Save,
    SetClock,
    RingtoneShow,
    RingtoneSend,
    RingtoneSave,
    Netmonitor,
    Selftest,
    Options,
};

// The three netmonitor mode switches; Page is a page request.
enum class NetmonitorMode { Page, Limited, Full, Off };

struct CliRequest {
    // Options for this run; the stored ones where not given.
    std::optional<std::string> port;
    std::optional<std::string> connection;
    std::optional<char> separator;
    bool verbose = false;

    CliCommand command = CliCommand::Help;
    std::string node;  // get, save
    std::string file;  // save, ringtone: the file written or read
    std::string out;   // ringtone save
    std::string value; // ringtone send: the location; netmonitor: the page, both as typed
    NetmonitorMode netmonitorMode = NetmonitorMode::Page;
    bool saveOptions = false; // options --save
};

struct UsageError {
    std::string message;
};

// The nodes "save" acts on: those both "Get from Phone" and "Save to file..." are enabled for.
std::vector<std::string_view> SaveCommandNodes();

// args without the program name.
std::variant<CliRequest, UsageError> ParseCliArguments(const std::vector<std::string>& args);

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
    Backup,
    AlarmSet,
    EntryAdd,
    EntrySet,
    EntryDelete,
    Restore,
    LogoShow,
    LogoSend,
    LogoSave,
    SendSms,
};

// How get prints its list: TAB-separated as the window shows it, CSV lines, or JSON.
enum class ListFormat { Tsv, Csv, Json };

// The three netmonitor mode switches; Page is a page request.
enum class NetmonitorMode { Page, Limited, Full, Off };

struct CliRequest {
    // Options for this run; the stored ones where not given.
    std::optional<std::string> port;
    std::optional<std::string> connection;
    std::optional<char> separator;
    ListFormat format = ListFormat::Tsv;
    bool verbose = false;

    CliCommand command = CliCommand::Help;
    std::string node;   // get, save, logo, entry: the node's name as the tree spells it
    std::string file;   // save, ringtone: the file written or read; backup: the folder
    std::string out;    // ringtone save, logo save
    std::string value;  // ringtone send, entry: the location; netmonitor: the page; alarm set:
                        // the time
    std::string name;   // entry add, set
    std::string number; // entry add, set
    NetmonitorMode netmonitorMode = NetmonitorMode::Page;
    bool saveOptions = false; // options --save
    bool confirmed = false;   // selftest --yes, logo send --yes, entry delete --yes
    bool formatGiven = false;
    bool dryRun = false;  // restore --dry-run
    bool replace = false; // restore --replace
    std::string smsNumber;       // send-sms
    std::string smsText;         // send-sms: the text; "-": read from stdin
    std::string smsc;            // send-sms --smsc
    bool deliveryReport = false; // send-sms --report
    bool smscGiven = false;
};

struct UsageError {
    std::string message;
};

// The nodes whose entries "entry" writes.
std::vector<std::string_view> EntryCommandNodes();

// The nodes "save" acts on: those both "Get from Phone" and "Save to file..." are enabled for.
std::vector<std::string_view> SaveCommandNodes();

// args without the program name, GNU style: options may stand anywhere before "--", long ones
// also as --name=value; node names match without regard to case.
std::variant<CliRequest, UsageError> ParseCliArguments(const std::vector<std::string>& args);

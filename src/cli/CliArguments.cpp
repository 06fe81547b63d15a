// Parsing telvane-cli's options (getopt_long) and commands, checking node names against the
// command table.
#include "cli/CliArguments.h"

#include "features/InputNumber.h"
#include "features/alarm.h"
#include "features/contacts.h"
#include "platform/AsciiCase.h"
#include "views/NodeCommands.h"

#include <algorithm>
#include <array>
#include <getopt.h>
#include <span>
#include <string_view>

namespace {
struct CommandSpec {
    std::string_view name;
    CliCommand command;
    std::size_t arguments; // after the command name (and the ringtone sub-command)
};

constexpr std::array kCommands = {
    CommandSpec{"get", CliCommand::Get, 1},
    CommandSpec{"save", CliCommand::Save, 2},
    CommandSpec{"set-clock", CliCommand::SetClock, 0},
    CommandSpec{"netmonitor", CliCommand::Netmonitor, 1},
    CommandSpec{"selftest", CliCommand::Selftest, 0},
    CommandSpec{"options", CliCommand::Options, 0},
    CommandSpec{"backup", CliCommand::Backup, 1},
    CommandSpec{"restore", CliCommand::Restore, 1},
    CommandSpec{"send-sms", CliCommand::SendSms, 2}, // TEXT may be left out
};

constexpr std::array kRingtoneCommands = {
    CommandSpec{"show", CliCommand::RingtoneShow, 1},
    CommandSpec{"send", CliCommand::RingtoneSend, 2},
    CommandSpec{"save", CliCommand::RingtoneSave, 2},
};

constexpr std::array kAlarmCommands = {
    CommandSpec{"set", CliCommand::AlarmSet, 1},
};

constexpr std::array kEntryCommands = {
    CommandSpec{"add", CliCommand::EntryAdd, 3},
    CommandSpec{"set", CliCommand::EntrySet, 4},
    CommandSpec{"delete", CliCommand::EntryDelete, 2},
};

// logo show NODE FILE, logo send NODE FILE, logo save NODE FILE OUT.
constexpr std::array kLogoCommands = {
    CommandSpec{"show", CliCommand::LogoShow, 2},
    CommandSpec{"send", CliCommand::LogoSend, 2},
    CommandSpec{"save", CliCommand::LogoSave, 3},
};
constexpr std::array<std::string_view, 2> kLogoNodes = {"Startup", "Operator"};

// Commands whose second word names what they do.
struct CommandFamily {
    std::string_view name;
    std::span<const CommandSpec> commands;
    std::string_view choices;
};
constexpr std::array kFamilies = {
    CommandFamily{"ringtone", kRingtoneCommands, "show, send or save"},
    CommandFamily{"logo", kLogoCommands, "show, send or save"},
    CommandFamily{"alarm", kAlarmCommands, "set"},
    CommandFamily{"entry", kEntryCommands, "add, set or delete"},
};

struct ModeName {
    std::string_view name;
    NetmonitorMode mode;
};
constexpr std::array kNetmonitorModes = {
    ModeName{"limited", NetmonitorMode::Limited},
    ModeName{"full", NetmonitorMode::Full},
    ModeName{"off", NetmonitorMode::Off},
};

struct FormatName {
    std::string_view name;
    ListFormat format;
};
constexpr std::array kFormats = {
    FormatName{"tsv", ListFormat::Tsv},
    FormatName{"csv", ListFormat::Csv},
    FormatName{"json", ListFormat::Json},
};

// Long options without a short form.
enum LongOnly { kSave = 256, kYes, kDryRun, kReplace, kSmsc, kReport };

constexpr std::array<option, 14> kOptions = {{
    {"port", required_argument, nullptr, 'p'},
    {"connection", required_argument, nullptr, 'c'},
    {"separator", required_argument, nullptr, 's'},
    {"format", required_argument, nullptr, 'f'},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"save", no_argument, nullptr, kSave},
    {"yes", no_argument, nullptr, kYes},
    {"dry-run", no_argument, nullptr, kDryRun},
    {"replace", no_argument, nullptr, kReplace},
    {"smsc", required_argument, nullptr, kSmsc},
    {"report", no_argument, nullptr, kReport},
    {nullptr, 0, nullptr, 0},
}};
// ':' first: a missing value is told apart from an unknown option.
constexpr const char* kShortOptions = ":p:c:s:f:vhV";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string NodeList(const std::vector<std::string_view>& nodes) {
    std::string list;
    for (const auto node : nodes)
        list += (list.empty() ? "" : ", ") + Quoted(node);
    return list;
}

// Replaces node by the tree's spelling of it, or says which nodes the command acts on.
std::optional<UsageError> CheckNode(const std::string& command, std::string& node,
                                    const std::vector<std::string_view>& nodes) {
    const auto match = std::find_if(nodes.begin(), nodes.end(), [&](std::string_view n) {
        return EqualsIgnoringAsciiCase(n, node);
    });
    if (match != nodes.end()) {
        node = std::string(*match);
        return std::nullopt;
    }
    return UsageError{command + " cannot act on " + Quoted(node) + "; it acts on " +
                      NodeList(nodes)};
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// MEMORY [LOCATION] [NAME NUMBER] of the entry commands.
std::optional<UsageError> ParseEntryArguments(CliRequest& request,
                                              const std::vector<std::string>& rest) {
    std::size_t at = 0;
    request.node = rest[at++];
    if (auto error = CheckNode("entry", request.node, EntryCommandNodes()))
        return error;
    if (request.command != CliCommand::EntryAdd) {
        request.value = rest[at++];
        if (!IsDigits(request.value) || InputToNumber(request.value) <= 0)
            return UsageError{"LOCATION must be a location number (1 or more), not " +
                              Quoted(request.value)};
    }
    if (request.command != CliCommand::EntryDelete) {
        request.name = rest[at++];
        request.number = rest[at++];
    }
    return std::nullopt;
}

// Fills the command's arguments; rest holds what follows the command name.
std::optional<UsageError> ParseCommandArguments(CliRequest& request,
                                                const std::vector<std::string>& rest) {
    switch (request.command) {
    case CliCommand::Get:
        request.node = rest[0];
        return CheckNode("get", request.node, NodesForCommand(NodeCommand::GetFromPhone));
    case CliCommand::Save:
        request.node = rest[0];
        request.file = rest[1];
        return CheckNode("save", request.node, SaveCommandNodes());
    case CliCommand::RingtoneShow:
    case CliCommand::Backup:
    case CliCommand::Restore:
        request.file = rest[0];
        return std::nullopt;
    case CliCommand::RingtoneSend:
        request.file = rest[0];
        request.value = rest[1];
        if (InputToNumber(request.value) <= 0)
            return UsageError{"LOCATION must be a ringtone location number (1 or more), not " +
                              Quoted(request.value)};
        return std::nullopt;
    case CliCommand::RingtoneSave:
        request.file = rest[0];
        request.out = rest[1];
        return std::nullopt;
    case CliCommand::Netmonitor: {
        const auto mode = std::find_if(kNetmonitorModes.begin(), kNetmonitorModes.end(),
                                       [&](const ModeName& m) { return m.name == rest[0]; });
        if (mode != kNetmonitorModes.end()) {
            request.netmonitorMode = mode->mode;
            return std::nullopt;
        }
        if (!IsDigits(rest[0]))
            return UsageError{"netmonitor needs a page number or limited, full or off, not " +
                              Quoted(rest[0])};
        request.value = rest[0];
        return std::nullopt;
    }
    case CliCommand::AlarmSet:
        request.value = rest[0];
        if (!ParseAlarmTime(request.value))
            return UsageError{"TIME must be HH:MM, from 00:00 to 23:59, not " +
                              Quoted(request.value)};
        return std::nullopt;
    case CliCommand::EntryAdd:
    case CliCommand::EntrySet:
    case CliCommand::EntryDelete:
        return ParseEntryArguments(request, rest);
    case CliCommand::LogoShow:
    case CliCommand::LogoSend:
    case CliCommand::LogoSave:
        request.node = rest[0];
        request.file = rest[1];
        if (request.command == CliCommand::LogoSave)
            request.out = rest[2];
        return CheckNode("logo", request.node, {kLogoNodes.begin(), kLogoNodes.end()});
    case CliCommand::SendSms:
        request.smsNumber = rest[0];
        request.smsText = rest.size() > 1 ? rest[1] : "-";
        return std::nullopt;
    case CliCommand::Help:
    case CliCommand::Version:
    case CliCommand::SetClock:
    case CliCommand::Selftest:
    case CliCommand::Options:
        return std::nullopt;
    }
    return std::nullopt;
}

// Matches the command (and for ringtone the sub-command) at operands[0].
std::variant<CliRequest, UsageError> ParseCommand(CliRequest request,
                                                  const std::vector<std::string>& operands) {
    std::size_t at = 0;
    std::string name = operands[at++];
    const CommandSpec* spec = nullptr;
    const auto family = std::find_if(kFamilies.begin(), kFamilies.end(),
                                     [&](const CommandFamily& f) { return f.name == name; });
    if (family != kFamilies.end()) {
        if (at == operands.size())
            return UsageError{name + " needs " + std::string(family->choices)};
        const std::string sub = operands[at++];
        for (const auto& s : family->commands)
            if (s.name == sub)
                spec = &s;
        if (spec == nullptr)
            return UsageError{"unknown " + name + " command " + Quoted(sub) + "; it is " +
                              std::string(family->choices)};
        name += " " + sub;
    } else {
        for (const auto& s : kCommands)
            if (s.name == name)
                spec = &s;
        if (spec == nullptr)
            return UsageError{"unknown command " + Quoted(name)};
    }
    request.command = spec->command;
    std::vector<std::string> rest(operands.begin() + static_cast<std::ptrdiff_t>(at),
                                  operands.end());
    if (request.command == CliCommand::SendSms && (rest.empty() || rest.size() > 2))
        return UsageError{"send-sms takes NUMBER and an optional TEXT, not " +
                          std::to_string(rest.size()) + " arguments"};
    if (request.command == CliCommand::SendSms && rest.size() == 1)
        rest.emplace_back("-");
    if (rest.size() != spec->arguments)
        return UsageError{name + " takes " + std::to_string(spec->arguments) + " argument" +
                          (spec->arguments == 1 ? "" : "s") + ", not " +
                          std::to_string(rest.size())};
    if (request.saveOptions && request.command != CliCommand::Options)
        return UsageError{"--save belongs to the options command"};
    if ((request.dryRun || request.replace) && request.command != CliCommand::Restore)
        return UsageError{std::string(request.dryRun ? "--dry-run" : "--replace") +
                          " belongs to the restore command"};
    if (request.command == CliCommand::Selftest && !request.confirmed)
        return UsageError{"selftest switches the phone off during the tests; confirm with "
                          "selftest --yes"};
    if (request.command == CliCommand::LogoSend && !request.confirmed)
        return UsageError{"logo send replaces the phone's logo; confirm with logo send --yes"};
    if (request.confirmed && request.command != CliCommand::Selftest &&
        request.command != CliCommand::LogoSend && request.command != CliCommand::EntryDelete)
        return UsageError{"--yes belongs to the selftest, logo send and entry delete commands"};
    if ((request.smscGiven || request.deliveryReport) && request.command != CliCommand::SendSms)
        return UsageError{std::string(request.smscGiven ? "--smsc" : "--report") +
                          " belongs to the send-sms command"};
    if (request.formatGiven && request.command != CliCommand::Get)
        return UsageError{"--format belongs to the get command"};
    if (auto error = ParseCommandArguments(request, rest))
        return *error;
    return request;
}

// The option getopt_long stopped at, as the user typed it.
std::string OffendingOption(const std::vector<char*>& argv) {
    const std::string token = optind > 0 && optind <= static_cast<int>(argv.size()) - 1
                                  ? argv[static_cast<std::size_t>(optind - 1)]
                                  : "";
    if (token.starts_with("--"))
        return token.substr(0, token.find('='));
    if (optopt > 0 && optopt < 256)
        return std::string("-") + static_cast<char>(optopt);
    return token;
}
} // namespace

std::vector<std::string_view> EntryCommandNodes() {
    std::vector<std::string_view> nodes;
    for (const auto node : NodesForCommand(NodeCommand::GetFromPhone))
        if (ContactLimitsOf(std::string(node)))
            nodes.push_back(node);
    return nodes;
}

std::vector<std::string_view> SaveCommandNodes() {
    std::vector<std::string_view> nodes;
    for (const auto node : NodesForCommand(NodeCommand::GetFromPhone))
        if (IsCommandEnabled(NodeCommand::SaveToFile, node))
            nodes.push_back(node);
    return nodes;
}

std::variant<CliRequest, UsageError> ParseCliArguments(const std::vector<std::string>& args) {
    std::vector<std::string> storage(args.size() + 1);
    storage[0] = "telvane-cli";
    std::copy(args.begin(), args.end(), storage.begin() + 1);
    std::vector<char*> argv;
    for (auto& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    CliRequest request;
    bool help = false;
    bool version = false;
    std::optional<UsageError> error;
    optind = 0; // a fresh scan: getopt keeps its state between calls
    opterr = 0;
    for (int c; !error && (c = getopt_long(argc, argv.data(), kShortOptions, kOptions.data(),
                                           nullptr)) != -1;) {
        const std::string value = optarg ? optarg : "";
        switch (c) {
        case 'p':
            request.port = value;
            break;
        case 'c':
            request.connection = value;
            break;
        case 's':
            if (value.size() != 1)
                error = UsageError{"--separator needs exactly one character, not " + Quoted(value)};
            else
                request.separator = value[0];
            break;
        case 'f': {
            const auto format = std::find_if(kFormats.begin(), kFormats.end(),
                                             [&](const FormatName& f) { return f.name == value; });
            if (format == kFormats.end())
                error = UsageError{"--format is tsv, csv or json, not " + Quoted(value)};
            else
                request.format = format->format;
            request.formatGiven = true;
            break;
        }
        case 'v':
            request.verbose = true;
            break;
        case 'h':
            help = true;
            break;
        case 'V':
            version = true;
            break;
        case kSave:
            request.saveOptions = true;
            break;
        case kYes:
            request.confirmed = true;
            break;
        case kDryRun:
            request.dryRun = true;
            break;
        case kReplace:
            request.replace = true;
            break;
        case kSmsc:
            request.smsc = value;
            request.smscGiven = true;
            break;
        case kReport:
            request.deliveryReport = true;
            break;
        case ':':
            error = UsageError{OffendingOption(argv) + " needs a value"};
            break;
        default:
            error = UsageError{"unknown option " + Quoted(OffendingOption(argv))};
            break;
        }
    }
    if (help) {
        request.command = CliCommand::Help;
        return request;
    }
    if (error)
        return *error;
    if (version) {
        request.command = CliCommand::Version;
        return request;
    }
    // getopt_long moved the operands behind the options, in their order.
    std::vector<std::string> operands;
    for (int i = optind; i < argc; ++i)
        operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    if (operands.empty())
        return UsageError{"no command given"};
    return ParseCommand(request, operands);
}

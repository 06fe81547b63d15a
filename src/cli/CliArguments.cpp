// Parsing telvane-cli's options and commands, checking node names against the command table.
#include "cli/CliArguments.h"

#include "features/InputNumber.h"
#include "views/NodeCommands.h"

#include <algorithm>
#include <array>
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
    CommandSpec{"selftest", CliCommand::Selftest, 1},
    CommandSpec{"options", CliCommand::Options, 0},
};

constexpr std::array kRingtoneCommands = {
    CommandSpec{"show", CliCommand::RingtoneShow, 1},
    CommandSpec{"send", CliCommand::RingtoneSend, 2},
    CommandSpec{"save", CliCommand::RingtoneSave, 2},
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

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string NodeList(const std::vector<std::string_view>& nodes) {
    std::string list;
    for (const auto node : nodes)
        list += (list.empty() ? "" : ", ") + Quoted(node);
    return list;
}

std::optional<UsageError> CheckNode(const std::string& command, const std::string& node,
                                    const std::vector<std::string_view>& nodes) {
    if (std::find(nodes.begin(), nodes.end(), node) != nodes.end())
        return std::nullopt;
    return UsageError{command + " cannot act on " + Quoted(node) + "; it acts on " +
                      NodeList(nodes)};
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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
    case CliCommand::Selftest:
        if (rest[0] != "--yes")
            return UsageError{"selftest switches the phone off during the tests; confirm with "
                              "selftest --yes"};
        return std::nullopt;
    case CliCommand::Help:
    case CliCommand::Version:
    case CliCommand::SetClock:
    case CliCommand::Options:
        return std::nullopt;
    }
    return std::nullopt;
}

// Matches the command (and for ringtone the sub-command) at args[at].
std::variant<CliRequest, UsageError>
ParseCommand(CliRequest request, const std::vector<std::string>& args, std::size_t at) {
    std::string name = args[at++];
    const CommandSpec* spec = nullptr;
    if (name == "ringtone") {
        if (at == args.size())
            return UsageError{"ringtone needs show, send or save"};
        const std::string sub = args[at++];
        for (const auto& s : kRingtoneCommands)
            if (s.name == sub)
                spec = &s;
        if (spec == nullptr)
            return UsageError{"unknown ringtone command " + Quoted(sub) +
                              "; it is show, send or save"};
        name += " " + sub;
    } else {
        for (const auto& s : kCommands)
            if (s.name == name)
                spec = &s;
        if (spec == nullptr)
            return UsageError{"unknown command " + Quoted(name)};
    }
    request.command = spec->command;
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());

    if (request.command == CliCommand::Options) {
        for (const auto& arg : rest) {
            if (arg != "--save")
                return UsageError{"options takes only --save, not " + Quoted(arg)};
            request.saveOptions = true;
        }
        return request;
    }
    if (rest.size() != spec->arguments)
        return UsageError{name + " takes " + std::to_string(spec->arguments) + " argument" +
                          (spec->arguments == 1 ? "" : "s") + ", not " +
                          std::to_string(rest.size())};
    if (auto error = ParseCommandArguments(request, rest))
        return *error;
    return request;
}
} // namespace

std::vector<std::string_view> SaveCommandNodes() {
    std::vector<std::string_view> nodes;
    for (const auto node : NodesForCommand(NodeCommand::GetFromPhone))
        if (IsCommandEnabled(NodeCommand::SaveToFile, node))
            nodes.push_back(node);
    return nodes;
}

std::variant<CliRequest, UsageError> ParseCliArguments(const std::vector<std::string>& args) {
    CliRequest request;
    if (std::find(args.begin(), args.end(), "--help") != args.end())
        return request; // Help, wherever it stands
    std::size_t at = 0;
    while (at < args.size()) {
        const std::string& arg = args[at];
        if (arg == "-h") {
            request.command = CliCommand::Help;
            return request;
        }
        if (arg == "--version") {
            request.command = CliCommand::Version;
            return request;
        }
        if (arg == "--verbose" || arg == "-v") {
            request.verbose = true;
            ++at;
            continue;
        }
        if (arg == "--port" || arg == "--connection" || arg == "--separator") {
            if (at + 1 == args.size())
                return UsageError{arg + " needs a value"};
            const std::string& value = args[at + 1];
            if (arg == "--port") {
                request.port = value;
            } else if (arg == "--connection") {
                request.connection = value;
            } else {
                if (value.size() != 1)
                    return UsageError{"--separator needs exactly one character, not " +
                                      Quoted(value)};
                request.separator = value[0];
            }
            at += 2;
            continue;
        }
        if (arg.starts_with("-"))
            return UsageError{"unknown option " + Quoted(arg)};
        return ParseCommand(request, args, at);
    }
    return UsageError{"no command given"};
}

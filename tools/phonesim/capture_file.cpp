// Reads a capture file and checks it against the format before anything is replayed.
#include "capture_file.h"

#include "text_coding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace phonesim {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 8> kAreas = {
    "identification", "phonebook", "charset", "sms-storage", "sms", "smsc", "clock", "network"};
constexpr std::array<std::string_view, 3> kLineEnds = {"lf-only", "crlf", "wire"};

std::runtime_error notInFormat(const std::string& where, const std::string& what) {
    return std::runtime_error("not a capture file: " + (where.empty() ? "" : where + ": ") + what);
}

const json& member(const json& object, const char* key, json::value_t type, const char* typeName,
                   const std::string& where) {
    if (!object.contains(key)) {
        throw notInFormat(where, std::string("\"") + key + "\" is missing");
    }
    const json& value = object.at(key);
    if (value.type() != type) {
        throw notInFormat(where, std::string("\"") + key + "\" must be " + typeName);
    }
    return value;
}

template <std::size_t N>
void oneOf(const std::string& value, const std::array<std::string_view, N>& allowed,
           const char* key, const std::string& where) {
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
        std::string list;
        for (const std::string_view a : allowed) {
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        throw notInFormat(where,
                          std::string("\"") + key + "\" is \"" + value + "\", not one of " + list);
    }
}

// "reply" holds one character per byte (ISO 8859-1); the JSON text gives it as UTF-8.
std::string latin1Bytes(const std::string& utf8, const std::string& where) {
    std::string bytes;
    for (const char32_t c : decodeUtf8(utf8)) {
        if (c > 0xFF) {
            throw notInFormat(where, "\"reply\" holds a character above U+00FF");
        }
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

std::string hexBytes(const std::string& hex, const std::string& where) {
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        throw notInFormat(where, "\"reply_hex\" is not an even number of hex digits");
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

CapturedExchange parseExchange(const json& j, const std::string& where) {
    if (!j.is_object()) {
        throw notInFormat(where, "must be an object");
    }
    CapturedExchange exchange;
    exchange.command = member(j, "send", json::value_t::string, "a text", where).get<std::string>();
    if (exchange.command.empty() || exchange.command.find_first_of("\r\n") != std::string::npos) {
        throw notInFormat(where, "\"send\" must be one command line without its CR");
    }
    exchange.reply = latin1Bytes(
        member(j, "reply", json::value_t::string, "a text", where).get<std::string>(), where);
    const std::string fromHex = hexBytes(
        member(j, "reply_hex", json::value_t::string, "a text", where).get<std::string>(), where);
    if (fromHex != exchange.reply) {
        throw notInFormat(where, "\"reply\" and \"reply_hex\" hold different bytes");
    }
    exchange.echo = member(j, "echo", json::value_t::boolean, "true or false", where).get<bool>();
    const std::string lineEnds =
        member(j, "line_ends", json::value_t::string, "a text", where).get<std::string>();
    oneOf(lineEnds, kLineEnds, "line_ends", where);
    exchange.lfOnly = lineEnds == "lf-only";
    return exchange;
}

Capture parseEntry(const json& j, const std::string& where) {
    if (!j.is_object()) {
        throw notInFormat(where, "must be an object");
    }
    Capture capture;
    capture.id = member(j, "id", json::value_t::string, "a text", where).get<std::string>();
    const std::string at = where + " (\"" + capture.id + "\")";
    oneOf(member(j, "area", json::value_t::string, "a text", at).get<std::string>(), kAreas, "area",
          at);
    const json& commands = member(j, "commands", json::value_t::array, "a list", at);
    if (commands.empty()) {
        throw notInFormat(at, "\"commands\" is empty");
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        CapturedExchange exchange =
            parseExchange(commands[i], at + ", command " + std::to_string(i + 1));
        if (!seen.insert(exchange.command).second) {
            throw notInFormat(at, "\"" + exchange.command + "\" is captured twice");
        }
        capture.exchanges.push_back(std::move(exchange));
    }
    return capture;
}

} // namespace

Capture parseCapture(const std::string& jsonText, const std::string& id) {
    json j;
    try {
        j = json::parse(jsonText);
    } catch (const json::exception& e) {
        throw notInFormat("", e.what());
    }
    if (!j.is_array()) {
        throw notInFormat("", "the file must be a JSON array of captures");
    }
    std::vector<Capture> captures;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Capture capture = parseEntry(j[i], "capture " + std::to_string(i + 1));
        if (!ids.insert(capture.id).second) {
            throw notInFormat("", "the id \"" + capture.id + "\" is used twice");
        }
        captures.push_back(std::move(capture));
    }
    const auto found = std::find_if(captures.begin(), captures.end(),
                                    [&](const Capture& c) { return c.id == id; });
    if (found == captures.end()) {
        std::string list;
        for (const std::string& known : ids) {
            list += (list.empty() ? "" : ", ") + known;
        }
        throw std::runtime_error("no capture \"" + id + "\"; the file holds " +
                                 (list.empty() ? "none" : list));
    }
    return *found;
}

std::string rebuiltReply(const CapturedExchange& exchange) {
    if (!exchange.lfOnly) {
        return exchange.reply;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < exchange.reply.size()) {
        const std::size_t end = std::min(exchange.reply.find('\n', start), exchange.reply.size());
        if (end > start) {
            lines.push_back(exchange.reply.substr(start, end - start));
        }
        start = end + 1;
    }
    if (lines.empty()) {
        return exchange.reply;
    }
    std::string out;
    std::size_t first = 0;
    if (exchange.echo) {
        out = lines.front() + "\r";
        first = 1;
    }
    out += "\r\n";
    for (std::size_t i = first; i + 1 < lines.size(); ++i) {
        out += lines[i] + "\r\n";
    }
    if (lines.size() > first + 1) {
        out += "\r\n";
    }
    return out + lines.back() + "\r\n";
}

Capture loadCapture(const std::filesystem::path& file, const std::string& id) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return parseCapture(text.str(), id);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

} // namespace phonesim

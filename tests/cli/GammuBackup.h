// Reading a backup file of the gammu CLI (what "gammu convertbackup" writes from a vCard file).
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

inline constexpr const char* kGammuCli = "/usr/bin/gammu";

inline bool GammuCliInstalled() {
    return std::filesystem::exists(kGammuCli);
}

inline std::string Utf8FromHex(const std::string& hex) {
    std::u16string units;
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
        units.push_back(static_cast<char16_t>(std::stoi(hex.substr(i, 4), nullptr, 16)));
    std::string out;
    for (const char16_t u : units) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// gammu's backup file as one line per phonebook sub-entry: "[Location ]Type Text", a blank line
// after each entry.
inline std::string GammuEntries(const std::string& backup) {
    std::istringstream in(backup);
    std::string line, out;
    std::map<std::string, std::map<std::string, std::string>> fields; // entry number -> field
    const auto flush = [&] {
        for (const auto& [number, f] : fields)
            out += (f.count("Location") ? f.at("Location") + " " : "") + f.at("Type") + " " +
                   Utf8FromHex(f.count("TextUnicode") ? f.at("TextUnicode") : "") + "\n";
        if (!fields.empty())
            out += "\n";
        fields.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("[")) {
            flush();
            continue;
        }
        if (!line.starts_with("Entry") || line.size() < 8)
            continue;
        const auto eq = line.find(" = ");
        const std::string key = line.substr(7, eq - 7);
        fields[line.substr(5, 2)][key] = line.substr(eq + 3);
    }
    flush();
    return out;
}

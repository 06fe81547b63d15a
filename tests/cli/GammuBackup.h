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

// The text of a file `gammu backup` wrote: UTF-16 (big-endian, a byte order mark first) as
// UTF-8, CR LF line ends as LF; a file without the mark as it is.
inline std::string GammuBackupText(const std::string& bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFE ||
        static_cast<unsigned char>(bytes[1]) != 0xFF)
        return bytes;
    std::string hex;
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == '\r')
            continue;
        for (const char byte : {bytes[i], bytes[i + 1]}) {
            hex += digits[static_cast<unsigned char>(byte) >> 4];
            hex += digits[static_cast<unsigned char>(byte) & 15];
        }
    }
    return Utf8FromHex(hex);
}

// The phonebooks of a gammu backup file, a line per entry in the file's order: the section's
// kind and the location, then each sub-entry's type and text ("SIMPBK 001 | Name Alice Brown |
// NumberGeneral +447700900101"). Texts are read from "EntryNNText" (quotes dropped) or from
// "EntryNNTextUnicode".
inline std::string GammuPhonebooks(const std::string& backup) {
    std::istringstream in(GammuBackupText(backup));
    std::string line, out, section, location;
    std::map<std::string, std::map<std::string, std::string>> fields; // entry number -> field
    const auto flush = [&] {
        if (section.find("PBK") != std::string::npos) {
            out += section.substr(0, section.find("PBK") + 3) + " " + location;
            for (const auto& [number, f] : fields) {
                std::string text = f.count("TextUnicode") ? Utf8FromHex(f.at("TextUnicode"))
                                   : f.count("Text")      ? f.at("Text")
                                                          : "";
                if (text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
                    !f.count("TextUnicode"))
                    text = text.substr(1, text.size() - 2);
                out += " | " + (f.count("Type") ? f.at("Type") : "?") + " " + text;
            }
            out += "\n";
        }
        fields.clear();
        location.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("[")) {
            flush();
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find(" = ");
        if (eq == std::string::npos)
            continue;
        if (line.starts_with("Location"))
            location = line.substr(eq + 3);
        else if (line.starts_with("Entry") && eq > 7)
            fields[line.substr(5, 2)][line.substr(7, eq - 7)] = line.substr(eq + 3);
    }
    flush();
    return out;
}

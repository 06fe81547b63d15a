// The filter strings come in pairs of description and pattern separated by '|'; Qt wants only the
// descriptions (which carry their patterns in parentheses) joined by ";;".
#include "platform/FileFilter.h"

#include <vector>

namespace {
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}
} // namespace

std::string ConvertFileFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        parts.push_back(current);
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        std::string description = Trim(parts[i]);
        const std::string pattern = Trim(parts[i + 1]);
        if (description.find('(') == std::string::npos)
            description += " (" + pattern + ")";
        if (!out.empty())
            out += ";;";
        out += description;
    }
    return out;
}

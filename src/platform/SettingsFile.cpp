// Reading and editing the lines of a settings file.
#include "platform/SettingsFile.h"

#include "platform/AsciiCase.h"

#include <algorithm>

namespace {
constexpr std::string_view kBlanks = " \t";
constexpr const char* kNewFileComment = "# Telvane settings";

std::string_view Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return out;
}

std::string ToHex(const std::vector<std::uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (const auto b : data) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

bool Printable(const std::vector<std::uint8_t>& data) {
    return std::none_of(data.begin(), data.end(),
                        [](std::uint8_t b) { return b < 0x20 || b == 0x7f; });
}

StoreValue TextValue(std::string_view text) {
    return {StoreValueType::Text, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// The value after "=" (leading blanks already gone); nothing when its hex does not read.
std::optional<StoreValue> ParseValue(std::string_view rest) {
    if (rest.starts_with("text:"))
        return TextValue(rest.substr(5));
    const bool textHex = rest.starts_with("texthex:");
    if (textHex || rest.starts_with("hex:")) {
        auto data = FromHex(Trim(rest.substr(textHex ? 8 : 4)));
        if (!data)
            return std::nullopt;
        return StoreValue{textHex ? StoreValueType::Text : StoreValueType::Binary,
                          std::move(*data)};
    }
    std::string_view plain = Trim(rest);
    if (plain.size() >= 2 && plain.front() == '"' && plain.back() == '"')
        plain = plain.substr(1, plain.size() - 2);
    return TextValue(plain);
}
} // namespace

bool SameSettingsName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

std::string SettingsValueText(const StoreValue& value) {
    if (value.type == StoreValueType::Binary)
        return "hex:" + ToHex(value.data);
    if (Printable(value.data))
        return "text:" + std::string(value.data.begin(), value.data.end());
    return "texthex:" + ToHex(value.data);
}

bool SettingsFile::Parse(std::string_view text) {
    m_lines.clear();
    m_errorLine = 0;
    m_error.clear();
    std::string key;
    bool haveKey = false;
    int number = 0;
    while (!text.empty()) {
        ++number;
        SettingsLine line;
        const auto lf = text.find('\n');
        std::string_view raw = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
        line.lineEnd = lf == std::string_view::npos ? "" : "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            line.lineEnd = "\r" + line.lineEnd;
        }
        line.text = std::string(raw);
        const std::string_view content = Trim(raw);
        const auto fail = [&](const char* why) {
            m_errorLine = number;
            m_error = why;
            m_lines.clear();
            return false;
        };
        if (content.empty() || content.front() == '#' || content.front() == ';') {
            line.kind = SettingsLine::Kind::Other;
        } else if (content.front() == '[') {
            if (content.back() != ']')
                return fail("a [key] line without its closing ]");
            line.kind = SettingsLine::Kind::Key;
            line.key = std::string(Trim(content.substr(1, content.size() - 2)));
            key = line.key;
            haveKey = true;
        } else {
            const auto eq = content.find('=');
            if (eq == std::string_view::npos || Trim(content.substr(0, eq)).empty())
                return fail("neither a [key] line, a name=value line nor a comment");
            if (!haveKey)
                return fail("a name=value line before the first [key] line");
            std::string_view rest = raw.substr(raw.find('=') + 1);
            const auto start = rest.find_first_not_of(kBlanks);
            rest = start == std::string_view::npos ? std::string_view{} : rest.substr(start);
            auto value = ParseValue(rest);
            if (!value)
                return fail("a hex: value that is not an even number of hexadecimal digits");
            line.kind = SettingsLine::Kind::Value;
            line.key = key;
            line.name = std::string(Trim(content.substr(0, eq)));
            line.value = std::move(*value);
        }
        m_lines.push_back(std::move(line));
    }
    return true;
}

const SettingsLine* SettingsFile::Find(const std::string& key, const std::string& name) const {
    const int line = LineOf(key, name);
    return line == 0 ? nullptr : &m_lines[static_cast<std::size_t>(line - 1)];
}

int SettingsFile::LineOf(const std::string& key, const std::string& name) const {
    const int keyLine = LastKeyLine(key);
    if (keyLine < 0)
        return 0;
    int found = 0;
    for (std::size_t i = static_cast<std::size_t>(keyLine) + 1; i < m_lines.size(); ++i) {
        const SettingsLine& line = m_lines[i];
        if (line.kind == SettingsLine::Kind::Key)
            break;
        if (line.kind == SettingsLine::Kind::Value && SameSettingsName(line.name, name))
            found = static_cast<int>(i) + 1;
    }
    return found;
}

bool SettingsFile::HasKey(const std::string& key) const {
    return LastKeyLine(key) >= 0;
}

int SettingsFile::LastKeyLine(const std::string& key) const {
    for (std::size_t i = m_lines.size(); i-- > 0;)
        if (m_lines[i].kind == SettingsLine::Kind::Key && SameSettingsName(m_lines[i].key, key))
            return static_cast<int>(i);
    return -1;
}

std::string SettingsFile::NewLineEnd() const {
    for (const SettingsLine& line : m_lines)
        if (!line.lineEnd.empty())
            return line.lineEnd;
    return "\n";
}

void SettingsFile::AddKey(const std::string& key) {
    if (HasKey(key))
        return;
    const std::string end = NewLineEnd();
    if (m_lines.empty())
        m_lines.push_back({SettingsLine::Kind::Other, kNewFileComment, end, {}, {}, {}});
    if (m_lines.back().lineEnd.empty())
        m_lines.back().lineEnd = end;
    if (!Trim(m_lines.back().text).empty())
        m_lines.push_back({SettingsLine::Kind::Other, {}, end, {}, {}, {}});
    m_lines.push_back({SettingsLine::Kind::Key, "[" + key + "]", end, key, {}, {}});
}

void SettingsFile::SetValue(const std::string& key, const std::string& name,
                            const StoreValue& value) {
    if (const int line = LineOf(key, name)) {
        SettingsLine& existing = m_lines[static_cast<std::size_t>(line - 1)];
        existing.text = existing.name + "=" + SettingsValueText(value);
        existing.value = value;
        return;
    }
    AddKey(key);
    std::size_t at = static_cast<std::size_t>(LastKeyLine(key));
    for (std::size_t i = at + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == SettingsLine::Kind::Key)
            break;
        if (m_lines[i].kind == SettingsLine::Kind::Value)
            at = i;
    }
    const std::string end = NewLineEnd();
    if (m_lines[at].lineEnd.empty())
        m_lines[at].lineEnd = end;
    m_lines.insert(
        m_lines.begin() + static_cast<std::ptrdiff_t>(at) + 1,
        {SettingsLine::Kind::Value, name + "=" + SettingsValueText(value), end, key, name, value});
}

std::string SettingsFile::Text() const {
    std::string text;
    for (const SettingsLine& line : m_lines)
        text += line.text + line.lineEnd;
    return text;
}

// The text of a settings file as lines: "[key path]" lines, "name=value" lines under them, and
// every other line (comments, blank lines) kept as it was written.
#pragma once

#include "platform/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SettingsLine {
    enum class Kind { Other, Key, Value };
    Kind kind = Kind::Other;
    std::string text;    // the line as written, without its line end
    std::string lineEnd; // "\n", "\r\n", or empty for a last line without one
    std::string key;     // Key: the key path; Value: the key it lies under
    std::string name;    // Value: the value's name as written
    StoreValue value;    // Value
};

// Key paths and value names compare without regard to ASCII case, as registry names do.
bool SameSettingsName(std::string_view a, std::string_view b);

class SettingsFile {
public:
    // Reads text: "#" and ";" begin comments, blank lines and blanks around "=" are ignored,
    // CR LF line ends are accepted. A value is "text:..." (the text exactly), "hex:..." (binary),
    // "texthex:..." (text in hex) or anything else, taken as text with the blanks around it and
    // one pair of enclosing double quotes removed. Fails on the first line that is none of
    // these; ErrorLine and Error then say which and why.
    bool Parse(std::string_view text);
    int ErrorLine() const { return m_errorLine; }
    const std::string& Error() const { return m_error; }

    // The last value of that name under the last line of that key.
    const SettingsLine* Find(const std::string& key, const std::string& name) const;
    bool HasKey(const std::string& key) const;
    // The 1-based line number of a value, 0 when there is none.
    int LineOf(const std::string& key, const std::string& name) const;

    // Adds an empty key at the end when there is none of that path.
    void AddKey(const std::string& key);
    // Replaces the value's line, or adds one after the key's last value (adding the key when
    // missing). Every other line stays as it was.
    void SetValue(const std::string& key, const std::string& name, const StoreValue& value);

    // The whole text; a new file begins with a comment line naming it.
    std::string Text() const;

private:
    std::string NewLineEnd() const;
    int LastKeyLine(const std::string& key) const;

    std::vector<SettingsLine> m_lines;
    int m_errorLine = 0;
    std::string m_error;
};

// How a value is written: "text:..." for printable text, "texthex:..." for other text,
// "hex:..." for binary data.
std::string SettingsValueText(const StoreValue& value);

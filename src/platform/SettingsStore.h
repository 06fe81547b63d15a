// A small hierarchical store with registry semantics: keys by path, named text or binary values.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class StoreValueType { Text, Binary };

struct StoreValue {
    StoreValueType type = StoreValueType::Binary;
    std::vector<std::uint8_t> data; // text values without a terminator
};

enum class KeyOpenResult { Failed, Opened, Created };

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // Opens a key, creating it (and its parents) when missing.
    virtual KeyOpenResult CreateKey(const std::string& path) = 0;
    virtual std::optional<StoreValue> ReadValue(const std::string& path,
                                                const std::string& name) = 0;
    // Writes and persists a value; false with reason filled when the store could not be written.
    virtual bool WriteValue(const std::string& path, const std::string& name,
                            const StoreValue& value, std::string* reason) = 0;
};

// The store in a text file: one "[key path]" line per key, then "name=text:..." or
// "name=hex:..." lines. Written through a temporary file renamed over the old one.
class FileSettingsStore : public ISettingsStore {
public:
    explicit FileSettingsStore(std::string filePath);
    KeyOpenResult CreateKey(const std::string& path) override;
    std::optional<StoreValue> ReadValue(const std::string& path, const std::string& name) override;
    bool WriteValue(const std::string& path, const std::string& name, const StoreValue& value,
                    std::string* reason) override;
    const std::string& FilePath() const { return m_path; }

    // Where the user's store lives: $XDG_CONFIG_HOME/telvane/settings.ini (default ~/.config).
    static std::string DefaultPath();

private:
    using Values = std::map<std::string, StoreValue>;
    bool Load();
    bool Save(std::string* reason);

    std::string m_path;
    std::map<std::string, Values> m_keys;
    bool m_loaded = false;
};

// A small hierarchical store with registry semantics: keys by path, named text or binary values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SettingsFile;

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
    // Why the last CreateKey failed, naming the file and the line where it can ("" if unknown).
    virtual std::string Problem() const { return {}; }
    // Where a value is written down, as "FILE:LINE" ("" if unknown).
    virtual std::string Where(const std::string& /*path*/, const std::string& /*name*/) {
        return {};
    }
};

// The store in a text file that a person may write too (see SettingsFile): "[key path]" lines,
// then "name=value" lines. Every call reads the file afresh; a save changes only the lines of
// the values written and replaces the file through a temporary file (a symbolic link is
// followed). Keys created but never written to are added to the file at the next save.
class FileSettingsStore : public ISettingsStore {
public:
    explicit FileSettingsStore(std::string filePath);
    KeyOpenResult CreateKey(const std::string& path) override;
    std::optional<StoreValue> ReadValue(const std::string& path, const std::string& name) override;
    bool WriteValue(const std::string& path, const std::string& name, const StoreValue& value,
                    std::string* reason) override;
    std::string Problem() const override { return m_problem; }
    std::string Where(const std::string& path, const std::string& name) override;
    const std::string& FilePath() const { return m_path; }

    // Where the user's store lives: $XDG_CONFIG_HOME/telvane/settings.ini (default ~/.config).
    static std::string DefaultPath();

private:
    // The file's lines; false (and m_problem set) when it cannot be read or understood.
    bool Load(SettingsFile& file);

    std::string m_path;
    std::vector<std::string> m_createdKeys;
    std::string m_problem;
};

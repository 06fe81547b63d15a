// The file-backed settings store.
#include "platform/SettingsStore.h"

#include "platform/ReplacingFileWriter.h"
#include "platform/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

FileSettingsStore::FileSettingsStore(std::string filePath) : m_path(std::move(filePath)) {}

std::string FileSettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.config";
    }
    return base + "/telvane/settings.ini";
}

// A missing file is an empty store; a file that cannot be read or understood makes the store
// unusable, so that nothing of it is overwritten.
bool FileSettingsStore::Load(SettingsFile& file) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(m_path, ec);
    if (ec) {
        m_problem = m_path + ": " + ec.message();
        return false;
    }
    std::string text;
    if (exists && std::filesystem::is_directory(m_path, ec)) {
        m_problem = m_path + ": " + std::strerror(EISDIR);
        return false;
    }
    if (exists) {
        std::ifstream in(m_path, std::ios::binary);
        if (in)
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            m_problem = m_path + ": " + std::strerror(errno ? errno : EIO);
            return false;
        }
    }
    if (!file.Parse(text)) {
        m_problem = m_path + ":" + std::to_string(file.ErrorLine()) + ": " + file.Error();
        return false;
    }
    m_problem.clear();
    return true;
}

KeyOpenResult FileSettingsStore::CreateKey(const std::string& path) {
    SettingsFile file;
    if (!Load(file))
        return KeyOpenResult::Failed;
    const auto created = [&](const std::string& key) { return SameSettingsName(key, path); };
    if (file.HasKey(path) || std::any_of(m_createdKeys.begin(), m_createdKeys.end(), created))
        return KeyOpenResult::Opened;
    m_createdKeys.push_back(path);
    return KeyOpenResult::Created;
}

std::optional<StoreValue> FileSettingsStore::ReadValue(const std::string& path,
                                                       const std::string& name) {
    SettingsFile file;
    if (!Load(file))
        return std::nullopt;
    const SettingsLine* line = file.Find(path, name);
    if (!line)
        return std::nullopt;
    return line->value;
}

std::string FileSettingsStore::Where(const std::string& path, const std::string& name) {
    SettingsFile file;
    if (!Load(file))
        return {};
    const int line = file.LineOf(path, name);
    return line == 0 ? std::string{} : m_path + ":" + std::to_string(line);
}

bool FileSettingsStore::WriteValue(const std::string& path, const std::string& name,
                                   const StoreValue& value, std::string* reason) {
    const auto fail = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    SettingsFile file;
    if (!Load(file))
        return fail(m_problem);
    for (const std::string& key : m_createdKeys)
        file.AddKey(key);
    file.SetValue(path, name, value);

    namespace fs = std::filesystem;
    const fs::path target(m_path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (ec)
        return fail(target.parent_path().string() + ": " + ec.message());
    // Never a device or a pipe: the rename would put a plain file in its place.
    if (fs::exists(m_path, ec) && !fs::is_regular_file(m_path, ec))
        return fail(m_path + ": not a regular file");
    ReplacingFileWriter writer(m_path);
    if (!(writer.Open() && writer.Write(file.Text()) && writer.Commit()))
        return fail(m_path + ": " + writer.Error());
    m_createdKeys.clear();
    return true;
}

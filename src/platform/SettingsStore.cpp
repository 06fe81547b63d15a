// The file-backed settings store.
#include "platform/SettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
constexpr const char* kHeader = "# Telvane settings";

std::string ToHex(const std::vector<std::uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : data) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> FromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(value));
    }
    return out;
}

bool Printable(const std::vector<std::uint8_t>& data) {
    for (auto b : data)
        if (b < 0x20 || b == 0x7f)
            return false;
    return true;
}
} // namespace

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

// Reads the file once. A missing file is an empty store; a file that cannot be read or that is
// not in our format makes the store unusable, so that nothing of it is overwritten.
bool FileSettingsStore::Load() {
    if (m_loaded)
        return true;
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec)) {
        m_loaded = !ec;
        return m_loaded;
    }
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return false;
    std::map<std::string, Values> keys;
    std::string line;
    std::string current;
    bool haveKey = false;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (line != kHeader)
                return false;
            continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return false;
            current = line.substr(1, line.size() - 2);
            keys[current];
            haveKey = true;
            continue;
        }
        const auto eq = line.find('=');
        if (!haveKey || eq == std::string::npos)
            return false;
        const std::string name = line.substr(0, eq);
        const std::string rest = line.substr(eq + 1);
        StoreValue value;
        if (rest.rfind("text:", 0) == 0) {
            value.type = StoreValueType::Text;
            value.data.assign(rest.begin() + 5, rest.end());
        } else if (rest.rfind("texthex:", 0) == 0 || rest.rfind("hex:", 0) == 0) {
            const bool text = rest[0] == 't';
            auto data = FromHex(rest.substr(text ? 8 : 4));
            if (!data)
                return false;
            value.type = text ? StoreValueType::Text : StoreValueType::Binary;
            value.data = std::move(*data);
        } else {
            return false;
        }
        keys[current][name] = std::move(value);
    }
    if (first) // an empty file is an empty store
        keys.clear();
    m_keys = std::move(keys);
    m_loaded = true;
    return true;
}

bool FileSettingsStore::Save(std::string* reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(m_path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (ec) {
        if (reason)
            *reason = target.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& [key, values] : m_keys) {
        out << '[' << key << "]\n";
        for (const auto& [name, value] : values) {
            out << name << '=';
            if (value.type == StoreValueType::Text && Printable(value.data))
                out << "text:" << std::string(value.data.begin(), value.data.end());
            else
                out << (value.type == StoreValueType::Text ? "texthex:" : "hex:")
                    << ToHex(value.data);
            out << '\n';
        }
    }
    const std::string text = out.str();
    const std::string temp = m_path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        if (reason)
            *reason = temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temp.c_str(), m_path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        if (reason)
            *reason = m_path + ": " + std::strerror(err ? err : EIO);
    }
    return ok;
}

KeyOpenResult FileSettingsStore::CreateKey(const std::string& path) {
    if (!Load())
        return KeyOpenResult::Failed;
    if (m_keys.count(path))
        return KeyOpenResult::Opened;
    m_keys[path];
    return KeyOpenResult::Created;
}

std::optional<StoreValue> FileSettingsStore::ReadValue(const std::string& path,
                                                       const std::string& name) {
    if (!Load())
        return std::nullopt;
    const auto key = m_keys.find(path);
    if (key == m_keys.end())
        return std::nullopt;
    const auto value = key->second.find(name);
    if (value == key->second.end())
        return std::nullopt;
    return value->second;
}

bool FileSettingsStore::WriteValue(const std::string& path, const std::string& name,
                                   const StoreValue& value, std::string* reason) {
    if (!Load()) {
        if (reason)
            *reason =
                "the settings file " + m_path + " cannot be read or is not a Telvane settings file";
        return false;
    }
    m_keys[path][name] = value;
    return Save(reason);
}

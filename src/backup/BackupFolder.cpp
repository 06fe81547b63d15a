// Folder names and the making of a folder that did not exist.
#include "backup/BackupFolder.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace {
constexpr std::size_t kMostNameBytes = 200; // leaves room for the time and a number in NAME_MAX
constexpr int kMostNumbers = 1000;

bool IsRefused(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// The bytes up to at most limit, not ending inside a UTF-8 character.
std::string CutAt(std::string text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" .");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" .") - first + 1);
}
} // namespace

std::string SafeFileName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        if (c == ' ' && !name.empty() && name.back() == ' ')
            continue; // one blank where the phone's texts have several
        name += IsRefused(static_cast<unsigned char>(c)) ? '_' : c;
    }
    name = Trimmed(CutAt(Trimmed(name), kMostNameBytes));
    return name.empty() ? "Phone" : name;
}

std::string PathIn(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

std::string BackupFolderName(const std::string& phone, std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    return SafeFileName(phone) + " " + stamp;
}

std::optional<std::string> MakeNewFolder(const std::string& parent, const std::string& name,
                                         std::string& error) {
    const std::string base = PathIn(parent, name);
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::string path = number == 1 ? base : base + " (" + std::to_string(number) + ")";
        if (::mkdir(path.c_str(), 0777) == 0)
            return path;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    error = std::strerror(EEXIST);
    return std::nullopt;
}

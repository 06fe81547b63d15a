// libgammu's bitmap files go through a private temporary folder: its reader and writers take a
// file name (the writer picks the format from it) and nothing else.
#include "phone/LogoFiles.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The largest picture the library keeps: an operator logo is at most 101 wide, a startup logo
// at most 65 high. Larger sizes make its readers write outside the bitmap.
constexpr unsigned kWidestPicture = 101;
constexpr unsigned kHighestPicture = 65;

unsigned char At(std::string_view bytes, std::size_t index) {
    return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
}

bool StartsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

std::string SizeReason(unsigned width, unsigned height) {
    if (width <= kWidestPicture && height <= kHighestPicture)
        return {};
    return "The picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; no logo is larger than 101 x 65.";
}

// A folder of its own for one file, removed with what is in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/telvane-logo.XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TemporaryFolder() {
        if (!m_file.empty())
            ::unlink(m_file.c_str());
        if (!m_path.empty())
            ::rmdir(m_path.c_str());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    // A short name: the 1.42 reader copies the file name into a 128-character field.
    std::string& File(const std::string& extension) {
        m_file = m_path + "/logo" + extension;
        return m_file;
    }

private:
    std::string m_path;
    std::string m_file;
};

bool WriteAll(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

bool ReadAll(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

bool IsXpmFile(std::string_view bytes) {
    return StartsWith(bytes, "/* XPM */");
}

namespace {
// The texts between double quotes, in order (an XPM file's strings; no escapes in them).
std::vector<std::string_view> QuotedStrings(std::string_view bytes) {
    std::vector<std::string_view> strings;
    std::size_t at = 0;
    while ((at = bytes.find('"', at)) != std::string_view::npos) {
        const std::size_t end = bytes.find('"', at + 1);
        if (end == std::string_view::npos)
            break;
        strings.push_back(bytes.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return strings;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Whether an XPM colour line's visual colour ("c" key) is black.
bool IsBlackColour(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t begin = line.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(" \t", begin);
        words.push_back(Lower(line.substr(begin, end - begin)));
        at = end == std::string_view::npos ? line.size() : end;
    }
    // Key and value pairs: "s" a symbolic name, "m", "g4", "g" and "c" the colours by visual.
    for (std::size_t i = 0; i + 1 < words.size(); i += 2)
        if (words[i] == "c")
            return words[i + 1] == "#000000" || words[i + 1] == "#000" || words[i + 1] == "black";
    return false;
}
} // namespace

GSM_Error ReadXpmBytes(std::string_view bytes, GSM_MultiBitmap& bitmaps) {
    std::memset(&bitmaps, 0, sizeof bitmaps);
    if (!IsXpmFile(bytes))
        return ERR_FILENOTSUPPORTED;
    const std::vector<std::string_view> strings = QuotedStrings(bytes);
    if (strings.empty())
        return ERR_FILENOTSUPPORTED;
    unsigned width = 0, height = 0, colours = 0, perPixel = 0;
    const std::string values(strings[0]);
    if (std::sscanf(values.c_str(), "%u %u %u %u", &width, &height, &colours, &perPixel) != 4 ||
        perPixel != 1 || width == 0 || height == 0 || width > kWidestPicture ||
        height > kHighestPicture || colours == 0 || colours > 256 ||
        strings.size() < 1 + colours + height)
        return ERR_FILENOTSUPPORTED;
    std::array<int, 256> black{}; // -1 unknown, 0 clear, 1 set
    black.fill(-1);
    for (unsigned i = 0; i < colours; ++i) {
        const std::string_view line = strings[1 + i];
        if (line.empty())
            return ERR_FILENOTSUPPORTED;
        black[static_cast<unsigned char>(line[0])] = IsBlackColour(line.substr(1)) ? 1 : 0;
    }
    GSM_Bitmap& bitmap = bitmaps.Bitmap[0];
    bitmap.Type = GSM_None;
    bitmap.BitmapWidth = width;
    bitmap.BitmapHeight = height;
    for (unsigned y = 0; y < height; ++y) {
        const std::string_view row = strings[1 + colours + y];
        if (row.size() != width)
            return ERR_FILENOTSUPPORTED;
        for (unsigned x = 0; x < width; ++x) {
            const int pixel = black[static_cast<unsigned char>(row[x])];
            if (pixel < 0)
                return ERR_FILENOTSUPPORTED;
            if (pixel == 1)
                GSM_SetPointBitmap(&bitmap, static_cast<int>(x), static_cast<int>(y));
        }
    }
    bitmaps.Number = 1;
    return ERR_NONE;
}

std::string UnsafeLogoFileReason(std::string_view bytes) {
    if (bytes.size() > kLogoFileLimit)
        return "The file is larger than any logo file.";
    if (StartsWith(bytes, "GIF"))
        return "A GIF picture is no mono logo.";
    if (StartsWith(bytes, "BM")) {
        // The reader takes the low byte of the data offset and reads the palette, offset - 54
        // bytes, into a 60-byte buffer: an offset inside the 54-byte header makes that count
        // negative, which overruns the buffer.
        const unsigned offset = At(bytes, 10);
        if (At(bytes, 11) != 0 || At(bytes, 12) != 0 || At(bytes, 13) != 0 || offset < 54 ||
            offset > 68)
            return "The BMP file's header is not one of a mono picture.";
        return SizeReason(At(bytes, 18) + 256u * At(bytes, 19),
                          At(bytes, 22) + 256u * At(bytes, 23));
    }
    if (StartsWith(bytes, "NLM"))
        return SizeReason(At(bytes, 7), At(bytes, 8));
    if (StartsWith(bytes, "NOL"))
        return SizeReason(At(bytes, 10), At(bytes, 12));
    if (StartsWith(bytes, "NGG"))
        return SizeReason(At(bytes, 6), At(bytes, 8));
    if (bytes.size() >= 2 && At(bytes, 0) == 0 && At(bytes, 1) == 0) // WBMP
        return SizeReason(At(bytes, 2), At(bytes, 3));
    return {};
}

LogoFileKind KindOfLogoFile(std::string_view bytes) {
    if (StartsWith(bytes, "NOL"))
        return LogoFileKind::Operator;
    if (StartsWith(bytes, "NGG"))
        return LogoFileKind::CallerGroup;
    if (StartsWith(bytes, "FORM"))
        return LogoFileKind::Startup;
    if (StartsWith(bytes, "NLM")) {
        switch (At(bytes, 5)) {
        case 0:
            return LogoFileKind::Operator;
        case 1:
            return LogoFileKind::CallerGroup;
        case 2:
            return LogoFileKind::Startup;
        case 3:
            return LogoFileKind::Picture;
        default:
            return LogoFileKind::Unknown;
        }
    }
    return LogoFileKind::Any;
}

GSM_Error ReadLogoBytes(std::string_view bytes, GSM_MultiBitmap& bitmaps) {
    std::memset(&bitmaps, 0, sizeof bitmaps);
    bitmaps.Bitmap[0].Type = GSM_None;
    TemporaryFolder folder;
    if (!folder.Made())
        return ERR_CANTOPENFILE;
    std::string& path = folder.File(".logo");
    if (!WriteAll(path, bytes))
        return ERR_CANTOPENFILE;
    const GSM_Error error = GSM_ReadBitmapFile(path.data(), &bitmaps);
    if (bitmaps.Number > GSM_MAX_MULTI_BITMAP)
        bitmaps.Number = GSM_MAX_MULTI_BITMAP;
    return error;
}

GSM_Error RenderLogoFile(const std::string& extension, GSM_MultiBitmap& bitmaps,
                         std::string& bytes) {
    bytes.clear();
    TemporaryFolder folder;
    if (!folder.Made())
        return ERR_CANTOPENFILE;
    std::string& path = folder.File(extension);
    const GSM_Error error = GSM_SaveBitmapFile(path.data(), &bitmaps);
    if (error != ERR_NONE)
        return error;
    if (!ReadAll(path, bytes))
        return ERR_CANTOPENFILE;
    return ERR_NONE;
}

// Conversions into UTF-8.
#include "platform/Utf8Text.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t ValidSequence(std::string_view text) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto cont = [&](std::size_t i) { return i < text.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned char first = b(0);
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return cont(1) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        if ((first == 0xE0 && b(1) < 0xA0) || (first == 0xED && b(1) > 0x9F))
            return 0; // overlong, or a surrogate
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        if ((first == 0xF0 && b(1) < 0x90) || (first == 0xF4 && b(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = ValidSequence(text);
        if (length == 0) {
            out += kReplacement;
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

bool IsUtf8Name(const std::string& charset) {
    return charset == "UTF-8" || charset == "utf-8" || charset == "UTF8" || charset == "utf8";
}
} // namespace

void UseUtf8UnderCLocale() {
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string LocaleTextToUtf8(std::string_view text) {
    return TextToUtf8(text, nl_langinfo(CODESET));
}

std::string TextToUtf8(std::string_view text, const std::string& charset) {
    if (IsUtf8Name(charset))
        return ValidUtf8(text);
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return ValidUtf8(text);
    std::string out;
    std::string in(text);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += kReplacement; // a byte the character set does not have
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string Utf8FromUcs2(const unsigned char* text, std::size_t maxUnits) {
    std::string out;
    const auto unit = [&](std::size_t i) {
        return static_cast<char16_t>((text[2 * i] << 8) | text[2 * i + 1]);
    };
    for (std::size_t i = 0; i < maxUnits; ++i) {
        const char16_t u = unit(i);
        if (u == 0)
            break;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < maxUnits && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += kReplacement;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// UTF-8 decoding, UCS-2 encoding and GSM 7-bit alphabet mapping and packing.
#include "text_coding.h"

#include <array>

namespace phonesim {

namespace {

// GSM 03.38 default alphabet, indexed by septet value.
constexpr std::array<char32_t, 128> kGsmDefault = {
    U'@', U'£', U'$', U'¥', U'è', U'é', U'ù', U'ì', U'ò', U'Ç',  U'\n', U'Ø', U'ø',    U'\r', U'Å',
    U'å', U'Δ', U'_', U'Φ', U'Γ', U'Λ', U'Ω', U'Π', U'Ψ', U'Σ',  U'Θ',  U'Ξ', U'\x1B', U'Æ',  U'æ',
    U'ß', U'É', U' ', U'!', U'"', U'#', U'¤', U'%', U'&', U'\'', U'(',  U')', U'*',    U'+',  U',',
    U'-', U'.', U'/', U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7',  U'8', U'9',    U':',  U';',
    U'<', U'=', U'>', U'?', U'¡', U'A', U'B', U'C', U'D', U'E',  U'F',  U'G', U'H',    U'I',  U'J',
    U'K', U'L', U'M', U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U',  U'V', U'W',    U'X',  U'Y',
    U'Z', U'Ä', U'Ö', U'Ñ', U'Ü', U'§', U'¿', U'a', U'b', U'c',  U'd',  U'e', U'f',    U'g',  U'h',
    U'i', U'j', U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's',  U't', U'u',    U'v',  U'w',
    U'x', U'y', U'z', U'ä', U'ö', U'ñ', U'ü', U'à'};

struct Extension {
    char32_t character;
    std::uint8_t code;
};
constexpr std::array<Extension, 10> kGsmExtension = {{{U'\f', 0x0A},
                                                      {U'^', 0x14},
                                                      {U'{', 0x28},
                                                      {U'}', 0x29},
                                                      {U'\\', 0x2F},
                                                      {U'[', 0x3C},
                                                      {U'~', 0x3D},
                                                      {U']', 0x3E},
                                                      {U'|', 0x40},
                                                      {U'€', 0x65}}};

constexpr std::uint8_t kGsmQuestionMark = 0x3F;
constexpr std::uint8_t kGsmEscape = 0x1B;

} // namespace

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            out.push_back(U'?');
            ++i;
            continue;
        }
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        out.push_back(cp);
    }
    return out;
}

std::vector<std::uint8_t> toUcs2BigEndian(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp > 0xFFFF) {
            cp = U'?';
        }
        out.push_back(static_cast<std::uint8_t>(cp >> 8));
        out.push_back(static_cast<std::uint8_t>(cp & 0xFF));
    }
    return out;
}

std::vector<std::uint8_t> toGsmSeptets(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    for (const char32_t cp : decodeUtf8(utf8)) {
        bool found = false;
        for (std::size_t i = 0; i < kGsmDefault.size(); ++i) {
            if (kGsmDefault[i] == cp && cp != U'\x1B') {
                out.push_back(static_cast<std::uint8_t>(i));
                found = true;
                break;
            }
        }
        for (const Extension& e : kGsmExtension) {
            if (!found && e.character == cp) {
                out.push_back(kGsmEscape);
                out.push_back(e.code);
                found = true;
            }
        }
        if (!found) {
            out.push_back(kGsmQuestionMark);
        }
    }
    return out;
}

std::vector<std::uint8_t> packSeptets(const std::vector<std::uint8_t>& septets, int fillBits) {
    const std::size_t bits = static_cast<std::size_t>(fillBits) + septets.size() * 7;
    std::vector<std::uint8_t> out((bits + 7) / 8, 0);
    std::size_t bit = static_cast<std::size_t>(fillBits);
    for (const std::uint8_t septet : septets) {
        for (int b = 0; b < 7; ++b, ++bit) {
            if ((septet >> b) & 1) {
                out[bit / 8] = static_cast<std::uint8_t>(out[bit / 8] | (1u << (bit % 8)));
            }
        }
    }
    return out;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string fromUcs2BigEndian(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out += encodeUtf8(static_cast<char32_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return out;
}

std::string fromGsmSeptets(std::string_view septets) {
    std::string out;
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const auto septet = static_cast<std::uint8_t>(septets[i] & 0x7F);
        if (septet == kGsmEscape && i + 1 < septets.size()) {
            const auto code = static_cast<std::uint8_t>(septets[++i] & 0x7F);
            for (const Extension& e : kGsmExtension) {
                if (e.code == code) {
                    out += encodeUtf8(e.character);
                }
            }
            continue;
        }
        out += encodeUtf8(kGsmDefault[septet]);
    }
    return out;
}

} // namespace phonesim

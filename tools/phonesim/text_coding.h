// Text conversions the phone's replies need: UTF-8 to UCS-2 and to the GSM default alphabet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace phonesim {

std::vector<char32_t> decodeUtf8(std::string_view text);

// UCS-2 big-endian, two bytes per character (characters outside the BMP become '?').
std::vector<std::uint8_t> toUcs2BigEndian(std::string_view utf8);

// UTF-8 of one code point, and of UCS-2 big-endian bytes (an odd last byte is dropped).
std::string encodeUtf8(char32_t cp);
std::string fromUcs2BigEndian(const std::vector<std::uint8_t>& bytes);
// UTF-8 of GSM 03.38 default alphabet septets, one a byte (escapes as their extension
// characters).
std::string fromGsmSeptets(std::string_view septets);

// GSM 03.38 default alphabet septets; characters outside it become '?'. Characters of the
// extension table are sent as escape (1B) + code.
std::vector<std::uint8_t> toGsmSeptets(std::string_view utf8);

// Packs septets into octets, starting `fillBits` bits into the first octet (GSM 03.38 6.1.2.1).
std::vector<std::uint8_t> packSeptets(const std::vector<std::uint8_t>& septets, int fillBits);

} // namespace phonesim

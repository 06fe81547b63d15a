// Text conversions the phone's replies need: UTF-8 to UCS-2 and to the GSM default alphabet.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace phonesim {

std::vector<char32_t> decodeUtf8(std::string_view text);

// UCS-2 big-endian, two bytes per character (characters outside the BMP become '?').
std::vector<std::uint8_t> toUcs2BigEndian(std::string_view utf8);

// GSM 03.38 default alphabet septets; characters outside it become '?'. Characters of the
// extension table are sent as escape (1B) + code.
std::vector<std::uint8_t> toGsmSeptets(std::string_view utf8);

// Packs septets into octets, starting `fillBits` bits into the first octet (GSM 03.38 6.1.2.1).
std::vector<std::uint8_t> packSeptets(const std::vector<std::uint8_t>& septets, int fillBits);

} // namespace phonesim

// The Nokia DCT3 SMS block (SMSC, TPDU fields at fixed offsets) of a stored message.
#pragma once

#include "phone_description.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace phonesim {

// A number field of `fieldSize` bytes: length, type (91 international, 81 other), BCD digits
// low nibble first, F-padded. The length byte counts digits when `lengthInDigits`, else the
// bytes after it (type byte included), as the SMSC field has it.
std::vector<std::uint8_t> encodeNumberField(std::string_view number, bool lengthInDigits,
                                            std::size_t fieldSize = 12);

// Seven bytes of swapped BCD: year, month, day, hour, minute, second, time zone.
std::vector<std::uint8_t> encodeTimestamp(const DateTime& dt);

struct SmsUserData {
    std::uint8_t dcs = 0;             // TP-DCS: 00 default alphabet, 04 8-bit, 08 UCS-2
    std::uint8_t length = 0;          // TP-UDL: septets for the default alphabet, else octets
    std::vector<std::uint8_t> octets; // the UDH (a concatenated part's) and the text
};

// TP-DCS, TP-UDL and TP-UD of a message.
SmsUserData encodeUserData(const SmsMessage& message);

// The block that follows byte 8 of the message reply: layout by kind (deliver, submit,
// status report) with the user data (UDH for a concatenated part) at its offset.
std::vector<std::uint8_t> encodeSmsBlock(const SmsMessage& message);

} // namespace phonesim

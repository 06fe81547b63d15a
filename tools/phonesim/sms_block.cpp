// Builds the DCT3 SMS block libgammu decodes from a GetSMS reply.
#include "sms_block.h"

#include "text_coding.h"

#include <algorithm>

namespace phonesim {

namespace {

constexpr std::uint8_t kTypeInternational = 0x91;
constexpr std::uint8_t kTypeUnknown = 0x81;
constexpr std::uint8_t kFirstByteUdh = 0x40;
constexpr std::uint8_t kDcsDefault = 0x00;
constexpr std::uint8_t kDcs8Bit = 0x04;
constexpr std::uint8_t kDcsUcs2 = 0x08;

// Offsets inside the block, as the three layouts place the fields.
constexpr std::size_t kBlockSmsc = 0;
constexpr std::size_t kBlockFirstByte = 12;
constexpr std::size_t kDeliverPid = 13;
constexpr std::size_t kDeliverDcs = 14;
constexpr std::size_t kDeliverUdl = 15;
constexpr std::size_t kDeliverNumber = 16;
constexpr std::size_t kDeliverTimestamp = 28;
constexpr std::size_t kDeliverText = 35;
constexpr std::size_t kSubmitMr = 13;
constexpr std::size_t kSubmitPid = 14;
constexpr std::size_t kSubmitDcs = 15;
constexpr std::size_t kSubmitUdl = 16;
constexpr std::size_t kSubmitNumber = 17;
constexpr std::size_t kSubmitValidity = 29;
constexpr std::size_t kSubmitText = 36;
constexpr std::size_t kReportMr = 13;
constexpr std::size_t kReportStatus = 14;
constexpr std::size_t kReportNumber = 15;
constexpr std::size_t kReportTimestamp = 27;
constexpr std::size_t kReportDischarge = 34;
constexpr std::size_t kReportSize = 41;

std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>(((value % 10) << 4) | ((value / 10) % 10));
}

void put(std::vector<std::uint8_t>& block, std::size_t offset,
         const std::vector<std::uint8_t>& bytes) {
    if (block.size() < offset + bytes.size()) {
        block.resize(offset + bytes.size(), 0);
    }
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

SmsUserData encodeUserData(const SmsMessage& m) {
    std::vector<std::uint8_t> udh;
    if (m.concat) {
        udh = {0x05,
               0x00,
               0x03,
               static_cast<std::uint8_t>(m.concat->reference),
               static_cast<std::uint8_t>(m.concat->total),
               static_cast<std::uint8_t>(m.concat->part)};
    }
    SmsUserData ud;
    if (m.coding == SmsCoding::Default) {
        const std::vector<std::uint8_t> septets = toGsmSeptets(m.text);
        const std::size_t udhSeptets = (udh.size() * 8 + 6) / 7;
        const int fillBits = static_cast<int>(udhSeptets * 7 - udh.size() * 8);
        ud.dcs = kDcsDefault;
        ud.length = static_cast<std::uint8_t>(udhSeptets + septets.size());
        ud.octets = udh;
        const std::vector<std::uint8_t> packed = packSeptets(septets, fillBits);
        ud.octets.insert(ud.octets.end(), packed.begin(), packed.end());
        return ud;
    }
    const std::vector<std::uint8_t> body =
        m.coding == SmsCoding::Ucs2 ? toUcs2BigEndian(m.text) : m.data;
    ud.dcs = m.coding == SmsCoding::Ucs2 ? kDcsUcs2 : kDcs8Bit;
    ud.octets = udh;
    ud.octets.insert(ud.octets.end(), body.begin(), body.end());
    ud.length = static_cast<std::uint8_t>(ud.octets.size());
    return ud;
}

std::vector<std::uint8_t> encodeNumberField(std::string_view number, bool lengthInDigits,
                                            std::size_t fieldSize) {
    std::vector<std::uint8_t> field(fieldSize, 0);
    if (number.empty()) {
        field[1] = kTypeUnknown;
        return field;
    }
    const bool international = number.front() == '+';
    if (international) {
        number.remove_prefix(1);
    }
    std::vector<std::uint8_t> digits;
    for (std::size_t i = 0; i < number.size(); i += 2) {
        const auto low = static_cast<std::uint8_t>(number[i] - '0');
        const auto high =
            static_cast<std::uint8_t>(i + 1 < number.size() ? number[i + 1] - '0' : 0x0F);
        digits.push_back(static_cast<std::uint8_t>((high << 4) | (low & 0x0F)));
    }
    field[0] = static_cast<std::uint8_t>(lengthInDigits ? number.size() : digits.size() + 1);
    field[1] = international ? kTypeInternational : kTypeUnknown;
    for (std::size_t i = 0; i < digits.size() && i + 2 < fieldSize; ++i) {
        field[i + 2] = digits[i];
    }
    return field;
}

std::vector<std::uint8_t> encodeTimestamp(const DateTime& dt) {
    const int quarters = dt.timezoneQuarters < 0 ? -dt.timezoneQuarters : dt.timezoneQuarters;
    std::uint8_t zone = bcd(quarters);
    if (dt.timezoneQuarters < 0) {
        zone |= 0x08;
    }
    return {bcd(dt.year % 100), bcd(dt.month),  bcd(dt.day), bcd(dt.hour),
            bcd(dt.minute),     bcd(dt.second), zone};
}

std::vector<std::uint8_t> encodeSmsBlock(const SmsMessage& m) {
    std::vector<std::uint8_t> block(kReportSize, 0);
    put(block, kBlockSmsc, encodeNumberField(m.smsc, false));
    switch (m.kind) {
    case SmsKind::Deliver: {
        const SmsUserData ud = encodeUserData(m);
        block[kBlockFirstByte] = static_cast<std::uint8_t>(0x04 | (m.concat ? kFirstByteUdh : 0));
        block[kDeliverPid] = static_cast<std::uint8_t>(m.pid);
        block[kDeliverDcs] = ud.dcs;
        block[kDeliverUdl] = ud.length;
        put(block, kDeliverNumber, encodeNumberField(m.number, true));
        put(block, kDeliverTimestamp, encodeTimestamp(m.timestamp));
        block.resize(kDeliverText);
        put(block, kDeliverText, ud.octets);
        break;
    }
    case SmsKind::Submit: {
        const SmsUserData ud = encodeUserData(m);
        block[kBlockFirstByte] = static_cast<std::uint8_t>(0x11 | (m.concat ? kFirstByteUdh : 0));
        block[kSubmitMr] = static_cast<std::uint8_t>(m.messageReference);
        block[kSubmitPid] = static_cast<std::uint8_t>(m.pid);
        block[kSubmitDcs] = ud.dcs;
        block[kSubmitUdl] = ud.length;
        put(block, kSubmitNumber, encodeNumberField(m.number, true));
        block[kSubmitValidity] = static_cast<std::uint8_t>(m.validity);
        block.resize(kSubmitText);
        put(block, kSubmitText, ud.octets);
        break;
    }
    case SmsKind::StatusReport:
        block[kBlockFirstByte] = 0x06;
        block[kReportMr] = static_cast<std::uint8_t>(m.messageReference);
        block[kReportStatus] = static_cast<std::uint8_t>(m.status);
        put(block, kReportNumber, encodeNumberField(m.number, true));
        put(block, kReportTimestamp, encodeTimestamp(m.timestamp));
        put(block, kReportDischarge, encodeTimestamp(m.discharge));
        break;
    }
    return block;
}

} // namespace phonesim

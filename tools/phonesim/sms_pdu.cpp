// Builds the GSM 03.40 PDU of a stored message for the AT phone.
#include "sms_pdu.h"

#include "sms_block.h"

namespace phonesim {

namespace {

constexpr std::uint8_t kDeliverFirstOctet = 0x04;      // MTI 00, no more messages to send
constexpr std::uint8_t kSubmitFirstOctet = 0x11;       // MTI 01, relative validity period
constexpr std::uint8_t kStatusReportFirstOctet = 0x06; // MTI 10, no more messages to send
constexpr std::uint8_t kUserDataHeader = 0x40;         // TP-UDHI

std::size_t digitCount(const std::string& number) {
    return number.size() - (!number.empty() && number.front() == '+' ? 1 : 0);
}

// An address field as long as its digits need: length, type, BCD digits.
std::vector<std::uint8_t> address(const std::string& number, bool lengthInDigits) {
    return encodeNumberField(number, lengthInDigits, 2 + (digitCount(number) + 1) / 2);
}

void append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

SmsPdu encodeSmsPdu(const SmsMessage& m) {
    SmsPdu pdu;
    std::vector<std::uint8_t>& out = pdu.bytes;
    if (m.smsc.empty()) {
        out.push_back(0x00); // no SMSC address: its length octet only
    } else {
        append(out, address(m.smsc, false));
    }
    const std::size_t smscLength = out.size();
    const std::uint8_t udhi = m.concat ? kUserDataHeader : 0x00;
    switch (m.kind) {
    case SmsKind::Deliver: {
        const SmsUserData ud = encodeUserData(m);
        out.push_back(static_cast<std::uint8_t>(kDeliverFirstOctet | udhi));
        append(out, address(m.number, true));
        out.insert(out.end(), {static_cast<std::uint8_t>(m.pid), ud.dcs});
        append(out, encodeTimestamp(m.timestamp));
        out.push_back(ud.length);
        append(out, ud.octets);
        break;
    }
    case SmsKind::Submit: {
        const SmsUserData ud = encodeUserData(m);
        out.push_back(static_cast<std::uint8_t>(kSubmitFirstOctet | udhi));
        out.push_back(static_cast<std::uint8_t>(m.messageReference));
        append(out, address(m.number, true));
        out.insert(out.end(), {static_cast<std::uint8_t>(m.pid), ud.dcs,
                               static_cast<std::uint8_t>(m.validity), ud.length});
        append(out, ud.octets);
        break;
    }
    case SmsKind::StatusReport:
        out.push_back(kStatusReportFirstOctet);
        out.push_back(static_cast<std::uint8_t>(m.messageReference));
        append(out, address(m.number, true));
        append(out, encodeTimestamp(m.timestamp));
        append(out, encodeTimestamp(m.discharge));
        out.push_back(static_cast<std::uint8_t>(m.status));
        break;
    }
    pdu.tpduLength = out.size() - smscLength;
    return pdu;
}

} // namespace phonesim

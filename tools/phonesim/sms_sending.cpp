// Rebuilding the standard PDU from the Nokia send frame, and the sms-send record.
#include "sms_sending.h"

#include "record_log.h"

namespace phonesim {

namespace {

// Offsets in the N6110 submit layout, from the SMSC address field.
constexpr std::size_t kFirstByte = 12;
constexpr std::size_t kReference = 13;
constexpr std::size_t kProtocol = 14;
constexpr std::size_t kCoding = 15;
constexpr std::size_t kDataLength = 16;
constexpr std::size_t kDestination = 17;
constexpr std::size_t kValidity = 29;
constexpr std::size_t kUserData = 36;
constexpr std::uint8_t kRelativeValidity = 0x10;

// Octets of user data: septets packed, else as counted.
std::size_t userDataOctets(std::uint8_t coding, std::uint8_t length) {
    const bool septets = (coding & 0xC0) == 0 ? (coding & 0x0C) == 0 : (coding & 0xF4) == 0xF0;
    return septets ? (length * 7u + 7u) / 8u : length;
}

} // namespace

std::optional<std::vector<std::uint8_t>> pduOfNokiaSubmit(const std::vector<std::uint8_t>& f) {
    if (f.size() < kUserData) {
        return std::nullopt;
    }
    const std::size_t smscLength = f[0];
    const std::size_t destinationOctets = 2u + (f[kDestination] + 1u) / 2u;
    const std::size_t dataOctets = userDataOctets(f[kCoding], f[kDataLength]);
    if (smscLength > 11 || destinationOctets > 12 || kUserData + dataOctets > f.size()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> pdu(f.begin(),
                                  f.begin() + static_cast<std::ptrdiff_t>(1 + smscLength));
    pdu.push_back(f[kFirstByte]);
    pdu.push_back(f[kReference]);
    pdu.insert(pdu.end(), f.begin() + kDestination,
               f.begin() + static_cast<std::ptrdiff_t>(kDestination + destinationOctets));
    pdu.push_back(f[kProtocol]);
    pdu.push_back(f[kCoding]);
    if ((f[kFirstByte] & 0x18) == kRelativeValidity) {
        pdu.push_back(f[kValidity]);
    }
    pdu.push_back(f[kDataLength]);
    pdu.insert(pdu.end(), f.begin() + kUserData,
               f.begin() + static_cast<std::ptrdiff_t>(kUserData + dataOctets));
    return pdu;
}

int SentMessages::take(RecordLog& record, const std::vector<std::uint8_t>& pdu) {
    m_lastReference = m_lastReference % 255 + 1;
    record.write("sms-send", {{"pdu", toHex(pdu)}, {"reference", m_lastReference}});
    return m_lastReference;
}

} // namespace phonesim

// Reads a GSM 03.40 PDU back into the fields a stored message keeps.
#include "sms_saving.h"

#include "text_coding.h"

#include <algorithm>
#include <string>

namespace phonesim {

namespace {

constexpr std::uint8_t kMtiMask = 0x03;
constexpr std::uint8_t kMtiDeliver = 0x00;
constexpr std::uint8_t kMtiSubmit = 0x01;
constexpr std::uint8_t kUdhi = 0x40;
constexpr std::uint8_t kVpfMask = 0x18;
constexpr std::uint8_t kVpfRelative = 0x10;
constexpr std::uint8_t kInternational = 0x91;

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    bool has(std::size_t count) const { return m_at + count <= m_bytes.size(); }
    std::uint8_t byte() { return has(1) ? m_bytes[m_at++] : (m_failed = true, 0); }
    std::vector<std::uint8_t> take(std::size_t count) {
        if (!has(count)) {
            m_failed = true;
            return {};
        }
        std::vector<std::uint8_t> out(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                                      m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + count));
        m_at += count;
        return out;
    }
    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

std::string bcdDigits(const std::vector<std::uint8_t>& octets, std::size_t digits) {
    static constexpr char kDigits[] = "0123456789*#abc";
    std::string out;
    for (const std::uint8_t octet : octets) {
        for (const int nibble : {octet & 0x0F, octet >> 4}) {
            if (out.size() < digits && nibble != 0x0F) {
                out.push_back(kDigits[nibble]);
            }
        }
    }
    return out;
}

// An address whose length counts digits (lengthInDigits) or the octets after it.
std::string address(Reader& in, bool lengthInDigits) {
    const std::uint8_t length = in.byte();
    if (length == 0) {
        return {};
    }
    const std::uint8_t type = in.byte();
    const std::size_t octets = lengthInDigits ? (length + 1u) / 2 : length - 1u;
    const std::size_t digits = lengthInDigits ? length : octets * 2;
    const std::string number = bcdDigits(in.take(octets), digits);
    return type == kInternational ? "+" + number : number;
}

int swapped(std::uint8_t octet) {
    return (octet & 0x0F) * 10 + (octet >> 4);
}

DateTime timestamp(Reader& in) {
    const std::vector<std::uint8_t> t = in.take(7);
    DateTime dt;
    if (t.size() == 7) {
        dt.year = 2000 + swapped(t[0]);
        dt.month = swapped(t[1]);
        dt.day = swapped(t[2]);
        dt.hour = swapped(t[3]);
        dt.minute = swapped(t[4]);
        dt.second = swapped(t[5]);
        const int quarters = swapped(static_cast<std::uint8_t>(t[6] & 0xF7));
        dt.timezoneQuarters = (t[6] & 0x08) != 0 ? -quarters : quarters;
    }
    return dt;
}

// The user data by its coding; the concatenation element of a UDH kept, other elements dropped.
bool userData(Reader& in, std::uint8_t dcs, bool udhi, SmsMessage& m) {
    const std::uint8_t udl = in.byte();
    const bool septets = (dcs & 0x0C) == 0x00;
    const std::size_t octets = septets ? (udl * 7u + 7) / 8 : udl;
    const std::vector<std::uint8_t> ud = in.take(octets);
    if (in.failed()) {
        return false;
    }
    std::size_t headerOctets = 0;
    if (udhi && !ud.empty()) {
        headerOctets = 1u + ud[0];
        if (headerOctets > ud.size()) {
            return false;
        }
        for (std::size_t i = 1; i + 1 < headerOctets;) {
            const std::uint8_t iei = ud[i];
            const std::size_t len = ud[i + 1];
            if (iei == 0x00 && len == 3 && i + 4 < headerOctets + 1) {
                m.concat = ConcatInfo{ud[i + 2], ud[i + 3], ud[i + 4]};
            }
            i += 2 + len;
        }
    }
    if (septets) {
        m.coding = SmsCoding::Default;
        const std::size_t skip = (headerOctets * 8 + 6) / 7; // septets the header takes
        std::string codes;
        for (std::size_t s = skip; s < udl; ++s) {
            const std::size_t bit = s * 7;
            const std::size_t at = bit / 8;
            const int shift = static_cast<int>(bit % 8);
            int value = ud[at] >> shift;
            if (shift > 1 && at + 1 < ud.size()) {
                value |= ud[at + 1] << (8 - shift);
            }
            codes.push_back(static_cast<char>(value & 0x7F));
        }
        m.text = fromGsmSeptets(codes);
    } else {
        const std::vector<std::uint8_t> body(ud.begin() + static_cast<std::ptrdiff_t>(headerOctets),
                                             ud.end());
        if ((dcs & 0x0C) == 0x08) {
            m.coding = SmsCoding::Ucs2;
            m.text = fromUcs2BigEndian(body);
        } else {
            m.coding = SmsCoding::EightBit;
            m.data = body;
        }
    }
    return true;
}

} // namespace

std::optional<SmsMessage> decodeSmsPdu(const std::vector<std::uint8_t>& pdu) {
    Reader in(pdu);
    SmsMessage m;
    m.smsc = address(in, false);
    const std::uint8_t first = in.byte();
    bool parsed = false;
    if ((first & kMtiMask) == kMtiDeliver) {
        m.kind = SmsKind::Deliver;
        m.number = address(in, true);
        m.pid = in.byte();
        const std::uint8_t dcs = in.byte();
        m.timestamp = timestamp(in);
        parsed = userData(in, dcs, (first & kUdhi) != 0, m);
    } else if ((first & kMtiMask) == kMtiSubmit) {
        m.kind = SmsKind::Submit;
        m.messageReference = in.byte();
        m.number = address(in, true);
        m.pid = in.byte();
        const std::uint8_t dcs = in.byte();
        switch (first & kVpfMask) {
        case kVpfRelative:
            m.validity = in.byte();
            break;
        case 0x00:
            break;
        default:
            in.take(7); // absolute or enhanced validity: not kept
            break;
        }
        parsed = userData(in, dcs, (first & kUdhi) != 0, m);
    }
    if (!parsed || in.failed() || !in.atEnd()) {
        return std::nullopt;
    }
    return m;
}

std::optional<std::vector<std::uint8_t>> pduOfNokiaDeliver(const std::vector<std::uint8_t>& f) {
    // Offsets of the DCT3 deliver layout, from the SMSC address field.
    constexpr std::size_t kFirstByte = 12;
    constexpr std::size_t kProtocol = 13;
    constexpr std::size_t kCoding = 14;
    constexpr std::size_t kDataLength = 15;
    constexpr std::size_t kSender = 16;
    constexpr std::size_t kTimestamp = 28;
    constexpr std::size_t kUserData = 35;
    if (f.size() < kUserData) {
        return std::nullopt;
    }
    const std::size_t smscLength = f[0];
    const std::size_t senderOctets = 2u + (f[kSender] + 1u) / 2u;
    const bool septets = (f[kCoding] & 0x0C) == 0;
    const std::size_t dataOctets = septets ? (f[kDataLength] * 7u + 7u) / 8u : f[kDataLength];
    if (smscLength > 11 || senderOctets > 12 || kUserData + dataOctets > f.size()) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> pdu(f.begin(),
                                  f.begin() + static_cast<std::ptrdiff_t>(1 + smscLength));
    pdu.push_back(f[kFirstByte]);
    pdu.insert(pdu.end(), f.begin() + kSender,
               f.begin() + static_cast<std::ptrdiff_t>(kSender + senderOctets));
    pdu.push_back(f[kProtocol]);
    pdu.push_back(f[kCoding]);
    pdu.insert(pdu.end(), f.begin() + kTimestamp, f.begin() + kUserData);
    pdu.push_back(f[kDataLength]);
    pdu.insert(pdu.end(), f.begin() + kUserData,
               f.begin() + static_cast<std::ptrdiff_t>(kUserData + dataOctets));
    return pdu;
}

int firstFreeLocation(const SmsStore& store) {
    for (int location = 1; location <= store.size; ++location) {
        if (std::none_of(store.messages.begin(), store.messages.end(),
                         [location](const SmsMessage& m) { return m.location == location; })) {
            return location;
        }
    }
    return 0;
}

} // namespace phonesim

// Requests that other clients than libgammu's reader send to a 3310/3330: the key map, the
// security code status, phone status and network registration, cell-broadcast switching and
// ringtone reads.
#include "simulated_phone.h"

#include <array>
#include <string_view>

namespace phonesim {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kTypeSms = 0x02;
constexpr std::uint8_t kTypeStatus = 0x04;
constexpr std::uint8_t kTypeSecurity = 0x08;
constexpr std::uint8_t kTypeNetwork = 0x0A;
constexpr std::uint8_t kTypeKeys = 0x0C;
constexpr std::uint8_t kTypeTestMode = 0x40;

// Ringtone read error (40/9E byte 4): a location without a tune.
constexpr std::uint8_t kRingtoneInvalidLocation = 0x0A;
// Bytes 5-7 of a note tone's read reply, as in the write request (00 78 after the location).
constexpr std::array<std::uint8_t, 3> kNoteToneHeader = {0x00, 0x00, 0x78};

// The letters of keys 1-9 and 0 as a multi-tap editor cycles through them, then the symbols of
// the asterisk key.
constexpr std::array<std::string_view, 10> kKeyLetters = {
    ".,?!'\"1-()@/:_", "abc2", "def3", "ghi4", "jkl5", "mno6", "pqrs7", "tuv8", "wxyz9", " 0"};
constexpr std::string_view kAsteriskSymbols = ".,'?!\"-()@/:_;+&%*=<>$[]{}\\~^#|";

PhoneAnswer reply(std::uint8_t type, Bytes payload) {
    return PhoneAnswer{{Message{type, std::move(payload)}}, false};
}

} // namespace

PhoneAnswer SimulatedPhone::keyMap(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 5 || q[3] != 0x40) {
        return PhoneAnswer{};
    }
    // 0C 41: a NUL-terminated text per key, two empty ones, then the asterisk key's symbols.
    Bytes p{0x01, 0x00, 0x00, 0x41};
    for (const std::string_view letters : kKeyLetters) {
        p.insert(p.end(), letters.begin(), letters.end());
        p.push_back(0x00);
    }
    p.insert(p.end(), {0x00, 0x00});
    p.insert(p.end(), kAsteriskSymbols.begin(), kAsteriskSymbols.end());
    p.push_back(0x00);
    return reply(kTypeKeys, std::move(p));
}

PhoneAnswer SimulatedPhone::securityStatus(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4 || q[3] != 0x07) {
        return PhoneAnswer{};
    }
    return reply(kTypeSecurity, {0x01, 0x00, 0x00, 0x08, m_description.securityStatus});
}

PhoneAnswer SimulatedPhone::phoneStatus(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4 || q[3] != 0x01) {
        return PhoneAnswer{};
    }
    // 04 02: mode (01 registered), signal bars, 00, power source (01 charger, 02 battery),
    // battery bars.
    const PhoneStatus& st = m_description.status;
    return reply(kTypeStatus,
                 {0x01, 0x00, 0x00, 0x02, 0x01, st.signalBars, 0x00,
                  static_cast<std::uint8_t>(st.charging ? 0x01 : 0x02), st.batteryBars});
}

PhoneAnswer SimulatedPhone::networkInfo(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4 || q[3] != 0x70) {
        return PhoneAnswer{};
    }
    const NetworkRegistration& n = m_description.network;
    // 0A 71: bytes 8.. hold state, selection (00 automatic), cell id, LAC, the network code in
    // swapped BCD (MCC then MNC, F-padded) and a name of no characters; byte 7 counts them.
    Bytes p{0x01, 0x00, 0x00, 0x71, 0x00, 0x00, 0x00, 0x0B, n.state, 0x00};
    p.insert(p.end(), n.cell.begin(), n.cell.end());
    p.insert(p.end(), n.lac.begin(), n.lac.end());
    p.insert(p.end(), n.code.begin(), n.code.end());
    p.insert(p.end(), {0x00, 0x00});
    return reply(kTypeNetwork, std::move(p));
}

PhoneAnswer SimulatedPhone::cellBroadcast(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 5) {
        return PhoneAnswer{};
    }
    m_record.write("cell-broadcast", {{"enabled", q[4] != 0x00}});
    return reply(kTypeSms, {0x01, 0x00, 0x00, 0x21});
}

PhoneAnswer SimulatedPhone::ringtoneRead(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4) {
        return PhoneAnswer{};
    }
    const std::uint8_t index = q[3];
    const auto tune = m_ringtones.find(index + 1);
    Bytes p{0x01, 0x00, 0x9E, index};
    if (tune == m_ringtones.end()) {
        p.push_back(kRingtoneInvalidLocation);
        return reply(kTypeTestMode, std::move(p));
    }
    p.push_back(0x00);
    if (tune->second.format == RingtoneFormat::Note) {
        p.insert(p.end(), kNoteToneHeader.begin(), kNoteToneHeader.end());
    }
    p.insert(p.end(), tune->second.bytes.begin(), tune->second.bytes.end());
    return reply(kTypeTestMode, std::move(p));
}

void SimulatedPhone::storeRingtone(int location, RingtoneFormat format, Bytes bytes) {
    m_ringtones[location] = StoredTune{format, std::move(bytes)};
}

void SimulatedPhone::storeBuiltInRingtones() {
    for (const Ringtone& tune : m_description.ringtones) {
        Bytes bytes;
        if (tune.format == RingtoneFormat::Binary) {
            // As the binary write carries it: 0C 01 2C, the name, 00 00 00, the tune.
            bytes = {0x0C, 0x01, 0x2C};
            bytes.insert(bytes.end(), tune.name.begin(), tune.name.end());
            bytes.insert(bytes.end(), {0x00, 0x00, 0x00});
        }
        bytes.insert(bytes.end(), tune.data.begin(), tune.data.end());
        storeRingtone(tune.location, tune.format, std::move(bytes));
    }
}

} // namespace phonesim

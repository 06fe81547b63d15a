// The organiser side of a 3310/3330: alarm clock (11/6B, 11/6D), profiles (05/10, 05/13,
// 05/1A), calendar notes (13/64, 13/66, 13/68), startup screen and operator logo (05/16,
// 05/18, 05/30, 05/33) and WAP settings (3F/0F, 3F/12, 3F/15, 3F/1B).
#include "record_log.h"
#include "simulated_phone.h"
#include "text_coding.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace phonesim {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kTypeSettings = 0x05;
constexpr std::uint8_t kTypeClock = 0x11;
constexpr std::uint8_t kTypeCalendar = 0x13;
constexpr std::uint8_t kTypeWap = 0x3F;

constexpr std::uint8_t kOk = 0x01;
constexpr std::uint8_t kInvalidLocation = 0x7D; // profiles, logos
constexpr std::uint8_t kEmptyLocation = 0x93;   // no note, no profile at that location
constexpr std::uint8_t kCalendarFailed = 0x73;
constexpr std::uint8_t kAlarmOn = 0x02;
constexpr std::uint8_t kFeatureActiveProfile = 0x24;
constexpr std::uint8_t kFeatureStartupLogo = 0x29;
constexpr std::size_t kFeatureCount = 10;
constexpr std::size_t kStartupLogoBytes = 504; // 84 x 48
constexpr std::uint8_t kStartupLogoHeight = 48;
constexpr std::uint8_t kStartupLogoWidth = 84;
constexpr std::size_t kOperatorLogoBytes = 126; // 72 x 14
constexpr std::uint8_t kOperatorLogoWidth = 72;
constexpr std::uint8_t kOperatorLogoHeight = 14;
// Each WAP settings set has four part-2 locations: data, SMS, USSD and an unused one.
constexpr int kWapLocationsPerSet = 4;

PhoneAnswer reply(std::uint8_t type, Bytes payload) {
    return PhoneAnswer{{Message{type, std::move(payload)}}, false};
}

Bytes header(std::uint8_t subtype) {
    return {0x01, 0x00, 0x00, subtype};
}

PhoneAnswer status(std::uint8_t type, std::uint8_t subtype, std::uint8_t code) {
    Bytes p = header(subtype);
    p.push_back(code);
    return reply(type, std::move(p));
}

// The phone's 8-bit texts: ISO 8859-1 here; characters beyond it become '?'.
Bytes toLatin1(std::string_view utf8) {
    Bytes out;
    for (const char32_t c : decodeUtf8(utf8)) {
        out.push_back(c <= 0xFF ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?'));
    }
    return out;
}

std::string fromLatin1(Bytes::const_iterator begin, Bytes::const_iterator end) {
    std::string out;
    for (auto it = begin; it != end; ++it) {
        if (*it < 0x80) {
            out.push_back(static_cast<char>(*it));
        } else {
            out.push_back(static_cast<char>(0xC0 | (*it >> 6)));
            out.push_back(static_cast<char>(0x80 | (*it & 0x3F)));
        }
    }
    return out;
}

void appendUcs2(Bytes& out, const std::string& text) {
    const Bytes ucs2 = toUcs2BigEndian(text);
    out.push_back(static_cast<std::uint8_t>(ucs2.size() / 2));
    out.insert(out.end(), ucs2.begin(), ucs2.end());
}

void appendDate(Bytes& out, const DateTime& dt) {
    out.insert(out.end(),
               {static_cast<std::uint8_t>(dt.year >> 8), static_cast<std::uint8_t>(dt.year & 0xFF),
                static_cast<std::uint8_t>(dt.month), static_cast<std::uint8_t>(dt.day),
                static_cast<std::uint8_t>(dt.hour), static_cast<std::uint8_t>(dt.minute),
                static_cast<std::uint8_t>(dt.second)});
}

// Seven date bytes as the calendar writes them: the seventh holds seconds (libgammu) or the
// time zone (gnokii), so only a value a minute can hold is taken as seconds.
DateTime readDate(const Bytes& q, std::size_t at) {
    return DateTime{(q[at] << 8) | q[at + 1],      q[at + 2], q[at + 3], q[at + 4], q[at + 5],
                    q[at + 6] < 60 ? q[at + 6] : 0};
}

std::string formatDateTime(const DateTime& dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return text;
}

const char* calendarTypeName(CalendarType type) {
    switch (type) {
    case CalendarType::Reminder:
        return "reminder";
    case CalendarType::Call:
        return "call";
    case CalendarType::Meeting:
        return "meeting";
    case CalendarType::Birthday:
        return "birthday";
    }
    return "reminder";
}

// Note texts may start with a character-set byte (01 the phone's 8-bit set, 03 UTF-8):
// libgammu writes one for reminders, gnokii for every note.
std::string noteText(const Bytes& q, std::size_t begin, std::size_t end) {
    if (begin < end && (q[begin] == 0x01 || q[begin] == 0x02)) {
        return fromLatin1(q.begin() + static_cast<long>(begin) + 1,
                          q.begin() + static_cast<long>(end));
    }
    if (begin < end && q[begin] == 0x03) {
        return std::string(q.begin() + static_cast<long>(begin) + 1,
                           q.begin() + static_cast<long>(end));
    }
    return fromLatin1(q.begin() + static_cast<long>(begin), q.begin() + static_cast<long>(end));
}

// The bearer byte of the 1C reply.
std::uint8_t bearerCode(WapBearer bearer) {
    switch (bearer) {
    case WapBearer::Sms:
        return 0x00;
    case WapBearer::Data:
        return 0x01;
    case WapBearer::Ussd:
        return 0x02;
    }
    return 0x01;
}

} // namespace

PhoneAnswer SimulatedPhone::alarm(const Message& request) {
    const Bytes& q = request.payload;
    if (q[3] == 0x6D) {
        // 6E: four bytes as in the set request, then on/off, hour, minute.
        Bytes p = header(0x6E);
        p.insert(p.end(), {0x01, 0x20, 0x03, 0x02});
        const std::optional<AlarmClock>& a = m_description.alarm;
        p.insert(p.end(),
                 {a ? kAlarmOn : std::uint8_t{0x00}, static_cast<std::uint8_t>(a ? a->hour : 0),
                  static_cast<std::uint8_t>(a ? a->minute : 0), 0x00});
        return reply(kTypeClock, std::move(p));
    }
    // 6B: 01 20 03 02 hour minute 00
    if (q.size() < 10 || q[8] > 23 || q[9] > 59) {
        return status(kTypeClock, 0x6C, 0x02);
    }
    m_description.alarm = AlarmClock{q[8], q[9]};
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", q[8], q[9]);
    m_record.write("alarm-set", {{"time", time}});
    return status(kTypeClock, 0x6C, kOk);
}

PhoneAnswer SimulatedPhone::profileName(const Message& request) {
    const Bytes& q = request.payload;
    // The profile is the request's byte 4, from 0.
    const std::size_t number = q.size() > 4 ? q[4] : 0;
    if (number >= m_description.profiles.size()) {
        return status(kTypeSettings, 0x1B, kEmptyLocation);
    }
    // 1B 01 01 03 <length of what follows> <profile> <name length> <name>; an empty name is
    // the phone's own.
    const Bytes name = toLatin1(m_description.profiles[number].name);
    Bytes p = header(0x1B);
    p.insert(p.end(), {kOk, 0x01, 0x03, static_cast<std::uint8_t>(name.size() + 2),
                       static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(name.size())});
    p.insert(p.end(), name.begin(), name.end());
    return reply(kTypeSettings, std::move(p));
}

PhoneAnswer SimulatedPhone::profileFeature(const Message& request) {
    const Bytes& q = request.payload;
    // 13 01 <profile> <feature>
    const std::size_t number = q[5];
    const std::uint8_t feature = q[6];
    std::optional<std::uint8_t> value;
    if (number < m_description.profiles.size()) {
        if (feature < kFeatureCount) {
            value = m_description.profiles[number].features[feature];
        } else if (feature == kFeatureActiveProfile) {
            value = static_cast<std::uint8_t>(m_description.activeProfile - 1);
        } else if (feature == kFeatureStartupLogo) {
            value = m_description.startupLogoChoice;
        }
    }
    if (!value) {
        return status(kTypeSettings, 0x15, kInvalidLocation);
    }
    Bytes p = header(0x14);
    p.insert(p.end(), {0x01, static_cast<std::uint8_t>(number), feature, 0x04, *value, 0x01});
    return reply(kTypeSettings, std::move(p));
}

PhoneAnswer SimulatedPhone::setProfileFeature(const Message& request) {
    const Bytes& q = request.payload;
    // 10 01 <profile> <feature> <value>
    if (q.size() < 8 || q[5] >= m_description.profiles.size()) {
        return status(kTypeSettings, 0x12, kInvalidLocation);
    }
    const std::size_t number = q[5];
    const std::uint8_t feature = q[6];
    const std::uint8_t value = q[7];
    if (feature < kFeatureCount) {
        m_description.profiles[number].features[feature] = value;
    } else if (feature == kFeatureActiveProfile && value < m_description.profiles.size()) {
        m_description.activeProfile = value + 1;
    } else if (feature == kFeatureStartupLogo) {
        m_description.startupLogoChoice = value;
    } else {
        return status(kTypeSettings, 0x12, kInvalidLocation);
    }
    m_record.write("profile-feature",
                   {{"profile", number + 1}, {"feature", feature}, {"value", value}});
    return status(kTypeSettings, 0x11, kOk);
}

PhoneAnswer SimulatedPhone::calendar(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4) {
        return PhoneAnswer{};
    }
    std::vector<CalendarNote>& notes = m_description.calendar;
    const std::size_t location = q.size() > 4 ? q[4] : 0;
    const bool known = location >= 1 && location <= notes.size();
    switch (q[3]) {
    case 0x66: {
        if (!known) {
            return status(kTypeCalendar, 0x67, kEmptyLocation);
        }
        const CalendarNote& note = notes[location - 1];
        // 67 01 <location> 10 <length from the type on> <type> <start> <alarm> <text> [number]
        Bytes body{static_cast<std::uint8_t>(note.type)};
        appendDate(body, note.start);
        appendDate(body, note.alarm.value_or(DateTime{}));
        Bytes text = toLatin1(note.text);
        if (note.type == CalendarType::Reminder) {
            text.insert(text.begin(), 0x01); // 33xx: reminders carry their character set
        }
        body.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 0xFF)));
        body.insert(body.end(), text.begin(), text.end());
        if (note.type == CalendarType::Call) {
            body.push_back(static_cast<std::uint8_t>(note.number.size()));
            body.insert(body.end(), note.number.begin(), note.number.end());
        }
        Bytes p = header(0x67);
        p.insert(p.end(), {kOk, static_cast<std::uint8_t>(location), 0x10,
                           static_cast<std::uint8_t>(std::min<std::size_t>(body.size(), 0xFF))});
        p.insert(p.end(), body.begin(), body.end());
        return reply(kTypeCalendar, std::move(p));
    }
    case 0x64: {
        // 64 01 10 <length> <type> <start: 7> <alarm: 7> <text length> <text> [<length> number]
        if (q.size() < 23 || q[7] < 1 || q[7] > 4 || q.size() < 23u + q[22] ||
            notes.size() >= 0xFF) {
            return status(kTypeCalendar, 0x65, kCalendarFailed);
        }
        CalendarNote note;
        note.type = static_cast<CalendarType>(q[7]);
        note.start = readDate(q, 8);
        if ((q[15] << 8 | q[16]) != 0) {
            note.alarm = readDate(q, 15);
        }
        const std::size_t textEnd = 23u + q[22];
        note.text = noteText(q, 23, textEnd);
        if (note.type == CalendarType::Call && q.size() > textEnd) {
            const std::size_t numberEnd = std::min<std::size_t>(q.size(), textEnd + 1 + q[textEnd]);
            note.number = std::string(q.begin() + static_cast<long>(textEnd) + 1,
                                      q.begin() + static_cast<long>(numberEnd));
        }
        notes.push_back(note);
        nlohmann::json event{{"location", notes.size()},
                             {"type", calendarTypeName(note.type)},
                             {"start", formatDateTime(note.start)},
                             {"text", note.text}};
        if (note.alarm) {
            event["alarm"] = formatDateTime(*note.alarm);
        }
        if (note.type == CalendarType::Call) {
            event["number"] = note.number;
        }
        m_record.write("calendar-add", event);
        return status(kTypeCalendar, 0x65, kOk);
    }
    case 0x68:
        if (!known) {
            return status(kTypeCalendar, 0x69, kEmptyLocation);
        }
        // The notes after it move up one location.
        notes.erase(notes.begin() + static_cast<long>(location) - 1);
        m_record.write("calendar-delete", {{"location", location}});
        return status(kTypeCalendar, 0x69, kOk);
    default:
        return PhoneAnswer{};
    }
}

PhoneAnswer SimulatedPhone::startupScreen(const Message&) {
    const StartupScreen& s = m_description.startup;
    // 17 <blocks>, then 01 <height> <width> <logo> when the phone has one, 02 <length>
    // <welcome note>, and 03 <length> <dealer note> when the phone has one.
    Bytes p = header(0x17);
    p.push_back(static_cast<std::uint8_t>(1 + (s.logo ? 1 : 0) + (s.dealerNote ? 1 : 0)));
    if (s.logo) {
        p.insert(p.end(), {0x01, kStartupLogoHeight, kStartupLogoWidth});
        p.insert(p.end(), s.logo->begin(), s.logo->end());
    }
    const auto note = [&](std::uint8_t id, const std::string& text) {
        const Bytes bytes = toLatin1(text);
        p.insert(p.end(), {id, static_cast<std::uint8_t>(bytes.size())});
        p.insert(p.end(), bytes.begin(), bytes.end());
    };
    note(0x02, s.welcomeNote);
    if (s.dealerNote) {
        note(0x03, *s.dealerNote);
    }
    return reply(kTypeSettings, std::move(p));
}

PhoneAnswer SimulatedPhone::setStartupScreen(const Message& request) {
    const Bytes& q = request.payload;
    // 18 <blocks> <block>...: the blocks of the 17 reply.
    if (q.size() < 5) {
        return PhoneAnswer{};
    }
    StartupScreen screen = m_description.startup;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::size_t at = 5;
    for (int block = 0; block < q[4]; ++block) {
        if (at >= q.size()) {
            return PhoneAnswer{};
        }
        const std::uint8_t id = q[at++];
        if (id == 0x01) {
            if (at + 2 + kStartupLogoBytes > q.size() || q[at] != kStartupLogoHeight ||
                q[at + 1] != kStartupLogoWidth) {
                return PhoneAnswer{};
            }
            at += 2;
            screen.logo = Bytes(q.begin() + static_cast<long>(at),
                                q.begin() + static_cast<long>(at + kStartupLogoBytes));
            at += kStartupLogoBytes;
            events.emplace_back("startup-logo", nlohmann::json{{"data", toHex(*screen.logo)}});
        } else if (id == 0x02 || id == 0x03) {
            if (at >= q.size() || at + 1 + q[at] > q.size()) {
                return PhoneAnswer{};
            }
            const std::string text = fromLatin1(q.begin() + static_cast<long>(at) + 1,
                                                q.begin() + static_cast<long>(at) + 1 + q[at]);
            at += 1u + q[at];
            (id == 0x02 ? screen.welcomeNote : screen.dealerNote.emplace()) = text;
            events.emplace_back(id == 0x02 ? "welcome-note" : "dealer-note",
                                nlohmann::json{{"text", text}});
        } else {
            return PhoneAnswer{};
        }
    }
    m_description.startup = screen;
    for (const auto& [event, fields] : events) {
        m_record.write(event, fields);
    }
    return status(kTypeSettings, 0x19, kOk);
}

PhoneAnswer SimulatedPhone::operatorLogo(const Message&) {
    const OperatorLogo logo = m_description.operatorLogo.value_or(OperatorLogo{});
    // 34 01 <network: 3> <size: 2> 00 <width> <height> 01 <bitmap>
    Bytes p = header(0x34);
    p.push_back(0x01);
    p.insert(p.end(), logo.network.begin(), logo.network.end());
    p.insert(p.end(), {0x00, static_cast<std::uint8_t>(kOperatorLogoBytes + 4), 0x00,
                       kOperatorLogoWidth, kOperatorLogoHeight, 0x01});
    p.insert(p.end(), logo.bitmap.begin(), logo.bitmap.end());
    return reply(kTypeSettings, std::move(p));
}

PhoneAnswer SimulatedPhone::setOperatorLogo(const Message& request) {
    const Bytes& q = request.payload;
    // 30 01 <network: 3> <size: 2> 00 <width> <height> 01 <bitmap>, as the 34 reply.
    if (q.size() < 14 + kOperatorLogoBytes || q[11] != kOperatorLogoWidth ||
        q[12] != kOperatorLogoHeight) {
        return status(kTypeSettings, 0x32, kInvalidLocation);
    }
    OperatorLogo logo;
    logo.network = {q[5], q[6], q[7]};
    logo.bitmap.assign(q.begin() + 14, q.begin() + 14 + kOperatorLogoBytes);
    m_description.operatorLogo = logo;
    m_record.write("operator-logo",
                   {{"network", decodeNetworkCode(logo.network)}, {"data", toHex(logo.bitmap)}});
    return status(kTypeSettings, 0x31, kOk);
}

PhoneAnswer SimulatedPhone::wapSettings(const Message& request) {
    const Bytes& q = request.payload;
    const std::vector<WapSettingsSet>& sets = m_description.wapSettings;
    const std::size_t location = q.size() > 4 ? q[4] : 0xFF;
    switch (q[3]) {
    case 0x0F:
        return status(kTypeWap, 0x10,
                      static_cast<std::uint8_t>(m_description.activeWapSettings - 1));
    case 0x12:
        if (location >= sets.size()) {
            return status(kTypeWap, 0x14, 0x02);
        }
        m_description.activeWapSettings = static_cast<int>(location) + 1;
        m_record.write("wap-settings-active", {{"location", location + 1}});
        return reply(kTypeWap, header(0x13));
    case 0x15: {
        if (location >= sets.size()) {
            return status(kTypeWap, 0x17, 0x02);
        }
        const WapSettingsSet& w = sets[location];
        // 16 <title> <home page> | t: continuous, 5 bytes, id for writing, current bearer
        // location, 1 byte, the four bearer locations, security.
        Bytes p = header(0x16);
        appendUcs2(p, w.title);
        appendUcs2(p, w.homepage);
        const auto first = static_cast<std::uint8_t>(location * kWapLocationsPerSet);
        p.insert(p.end(),
                 {static_cast<std::uint8_t>(w.continuous ? 0x01 : 0x00), 0x00, 0x00, 0x00, 0x00,
                  0x00, static_cast<std::uint8_t>(location),
                  static_cast<std::uint8_t>(first + static_cast<int>(w.bearer)), 0x00, first,
                  static_cast<std::uint8_t>(first + 1), static_cast<std::uint8_t>(first + 2),
                  static_cast<std::uint8_t>(first + 3),
                  static_cast<std::uint8_t>(w.secure ? 0x01 : 0x00), 0x00});
        return reply(kTypeWap, std::move(p));
    }
    case 0x1B: {
        const std::size_t set = location / kWapLocationsPerSet;
        const std::size_t bearer = location % kWapLocationsPerSet;
        if (set >= sets.size() || bearer > static_cast<std::size_t>(WapBearer::Ussd)) {
            return status(kTypeWap, 0x1D, 0x05);
        }
        const WapSettingsSet& w = sets[set];
        Bytes p = header(0x1C);
        p.insert(p.end(), {0x01, bearerCode(static_cast<WapBearer>(bearer))});
        switch (static_cast<WapBearer>(bearer)) {
        case WapBearer::Sms:
            appendUcs2(p, w.smsService);
            appendUcs2(p, w.smsServer);
            break;
        case WapBearer::Data: {
            // Authentication, call type, then the speed: byte 8 as 00/01 in the protocol
            // notes, byte 9 as 01/02 in libgammu's reader; the phone's value goes in both.
            const bool fast = w.speed == 14400;
            p.insert(p.end(), {static_cast<std::uint8_t>(w.secureAuthentication ? 0x01 : 0x00),
                               static_cast<std::uint8_t>(w.isdn ? 0x01 : 0x00),
                               static_cast<std::uint8_t>(fast ? 0x01 : 0x00),
                               static_cast<std::uint8_t>(fast ? 0x02 : 0x01)});
            appendUcs2(p, w.ipAddress);
            appendUcs2(p, w.dialup);
            appendUcs2(p, w.user);
            appendUcs2(p, w.password);
            break;
        }
        case WapBearer::Ussd:
            p.push_back(w.ussdIsIp ? 0x00 : 0x01);
            appendUcs2(p, w.ussdService);
            appendUcs2(p, w.ussdCode);
            break;
        }
        return reply(kTypeWap, std::move(p));
    }
    default:
        return PhoneAnswer{};
    }
}

} // namespace phonesim

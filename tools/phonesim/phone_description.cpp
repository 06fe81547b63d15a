// Reads a phone description (JSON) into PhoneDescription.
#include "phone_description.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace phonesim {

namespace {

using nlohmann::json;

std::runtime_error invalid(const std::string& what) {
    return std::runtime_error("phone description: " + what);
}

std::vector<std::uint8_t> parseHex(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits.push_back(c);
        } else if (c != ' ' && c != ':') {
            throw invalid("bad hex text \"" + text + "\"");
        }
    }
    if (digits.size() % 2 != 0) {
        throw invalid("odd number of hex digits in \"" + text + "\"");
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// "YYYY-MM-DD hh:mm[:ss][+hh:mm]" with ' ' or 'T' between date and time.
DateTime parseDateTime(const std::string& text) {
    DateTime dt;
    char separator = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &dt.year, &dt.month, &dt.day,
                    &separator, &dt.hour, &dt.minute, &consumed) != 6 ||
        (separator != ' ' && separator != 'T')) {
        throw invalid("bad date \"" + text + "\" (want YYYY-MM-DD hh:mm:ss)");
    }
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty() && rest[0] == ':') {
        int used = 0;
        if (std::sscanf(rest.c_str(), ":%2d%n", &dt.second, &used) != 1) {
            throw invalid("bad seconds in \"" + text + "\"");
        }
        rest = rest.substr(static_cast<std::size_t>(used));
    }
    if (!rest.empty()) {
        int hours = 0;
        int minutes = 0;
        if ((rest[0] != '+' && rest[0] != '-') ||
            std::sscanf(rest.c_str() + 1, "%2d:%2d", &hours, &minutes) != 2) {
            throw invalid("bad time zone in \"" + text + "\"");
        }
        const int quarters = hours * 4 + minutes / 15;
        dt.timezoneQuarters = rest[0] == '-' ? -quarters : quarters;
    }
    return dt;
}

template <typename T> T valueOr(const json& object, const char* key, T fallback) {
    return object.contains(key) ? object.at(key).get<T>() : fallback;
}

PhonebookEntry parseEntry(const json& j) {
    PhonebookEntry e;
    e.location = j.at("location").get<int>();
    e.name = valueOr<std::string>(j, "name", "");
    e.number = valueOr<std::string>(j, "number", "");
    e.group = valueOr<int>(j, "group", 5);
    if (j.contains("date")) {
        e.date = parseDateTime(j.at("date").get<std::string>());
    }
    return e;
}

SmsMessage parseSms(const json& j) {
    static const std::map<std::string, SmsKind> kinds{{"deliver", SmsKind::Deliver},
                                                      {"submit", SmsKind::Submit},
                                                      {"status-report", SmsKind::StatusReport}};
    static const std::map<std::string, SmsState> states{{"read", SmsState::Read},
                                                        {"unread", SmsState::Unread},
                                                        {"sent", SmsState::Sent},
                                                        {"unsent", SmsState::Unsent}};
    static const std::map<std::string, SmsCoding> codings{
        {"default", SmsCoding::Default}, {"ucs2", SmsCoding::Ucs2}, {"8bit", SmsCoding::EightBit}};
    auto pick = [](const auto& table, const std::string& key, const char* what) {
        const auto it = table.find(key);
        if (it == table.end()) {
            throw invalid(std::string("unknown SMS ") + what + " \"" + key + "\"");
        }
        return it->second;
    };
    SmsMessage m;
    m.location = j.at("location").get<int>();
    m.kind = pick(kinds, valueOr<std::string>(j, "kind", "deliver"), "kind");
    const char* defaultState = m.kind == SmsKind::Submit ? "sent" : "read";
    m.state = pick(states, valueOr<std::string>(j, "state", defaultState), "state");
    m.coding = pick(codings, valueOr<std::string>(j, "coding", "default"), "coding");
    m.text = valueOr<std::string>(j, "text", "");
    m.data = parseHex(valueOr<std::string>(j, "data", ""));
    m.number = valueOr<std::string>(j, "number", "");
    m.smsc = valueOr<std::string>(j, "smsc", "");
    if (j.contains("timestamp")) {
        m.timestamp = parseDateTime(j.at("timestamp").get<std::string>());
    }
    if (j.contains("discharge")) {
        m.discharge = parseDateTime(j.at("discharge").get<std::string>());
    }
    if (j.contains("concat")) {
        const json& c = j.at("concat");
        m.concat = ConcatInfo{c.at("reference").get<int>(), c.at("total").get<int>(),
                              c.at("part").get<int>()};
    }
    m.messageReference = valueOr<int>(j, "reference", 0);
    m.status = valueOr<int>(j, "status", 0);
    m.validity = valueOr<int>(j, "validity", 167);
    m.pid = valueOr<int>(j, "pid", 0);
    return m;
}

SmsStore parseSmsStore(const json& j) {
    SmsStore store;
    store.size = j.at("size").get<int>();
    for (const json& m : valueOr<json>(j, "messages", json::array())) {
        store.messages.push_back(parseSms(m));
    }
    return store;
}

SmsCentre parseCentre(const json& j) {
    static const std::map<std::string, SmscFormat> formats{{"text", SmscFormat::Text},
                                                           {"fax", SmscFormat::Fax},
                                                           {"pager", SmscFormat::Pager},
                                                           {"email", SmscFormat::Email}};
    SmsCentre c;
    c.location = j.at("location").get<int>();
    c.name = valueOr<std::string>(j, "name", "");
    c.number = valueOr<std::string>(j, "number", "");
    c.defaultRecipient = valueOr<std::string>(j, "defaultRecipient", "");
    const std::string format = valueOr<std::string>(j, "format", "text");
    const auto it = formats.find(format);
    if (it == formats.end()) {
        throw invalid("unknown SMS centre format \"" + format + "\"");
    }
    c.format = it->second;
    c.validity = valueOr<int>(j, "validity", 167);
    return c;
}

RequestMatch parseMatch(const std::string& text) {
    RequestMatch match;
    if (text.empty() || text == "*") {
        return match;
    }
    if (text.size() >= 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'A' &&
        std::toupper(static_cast<unsigned char>(text[1])) == 'T') {
        for (const char c : text) {
            match.command.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
        return match;
    }
    const auto colon = text.find(':');
    const std::vector<std::uint8_t> type = parseHex(text.substr(0, colon));
    if (type.size() != 1) {
        throw invalid("bad request match \"" + text + "\" (want TT or TT:HEX)");
    }
    match.type = type[0];
    if (colon != std::string::npos) {
        match.prefix = parseHex(text.substr(colon + 1));
    }
    return match;
}

CountedFault parseCounted(const json& j) {
    return CountedFault{parseMatch(valueOr<std::string>(j, "match", "")),
                        valueOr<int>(j, "count", -1)};
}

Faults parseFaults(const json& j) {
    Faults f;
    f.silent = valueOr<bool>(j, "silent", false);
    f.refuseSend = valueOr<bool>(j, "refuseSend", false);
    if (j.contains("lateReply")) {
        const json& late = j.at("lateReply");
        f.lateReplyMatch = parseMatch(valueOr<std::string>(late, "match", ""));
        if (late.contains("until")) {
            f.lateReplyUntil = parseMatch(late.at("until").get<std::string>());
            f.lateReplyCount = valueOr<int>(late, "count", -1);
        } else {
            f.lateReplyMs = late.at("delayMs").get<int>();
        }
    }
    if (j.contains("badChecksum")) {
        f.badChecksum = parseCounted(j.at("badChecksum"));
    }
    if (j.contains("shortReply")) {
        f.shortReply = parseCounted(j.at("shortReply"));
        f.shortReplyLength = valueOr<int>(j.at("shortReply"), "length", 2);
    }
    f.stopAfterRequests = valueOr<int>(j, "stopAfterRequests", -1);
    f.powerCycleSeconds = valueOr<double>(j, "powerCycleSeconds", 2.0);
    f.unplugAfterRequests = valueOr<int>(j, "unplugAfterRequests", -1);
    if (j.contains("garbage")) {
        const json& g = j.at("garbage");
        LineNoise noise;
        noise.seed = valueOr<std::uint32_t>(g, "seed", noise.seed);
        noise.maxBytes = valueOr<int>(g, "maxBytes", noise.maxBytes);
        if (noise.maxBytes < 1) {
            throw invalid("garbage maxBytes must be at least 1");
        }
        f.garbage = noise;
    }
    if (j.contains("refuseWrites")) {
        const std::string refusal = j.at("refuseWrites").get<std::string>();
        if (refusal == "memory-full") {
            f.refuseWrites = Faults::WriteRefusal::MemoryFull;
        } else if (refusal == "sim-locked") {
            f.refuseWrites = Faults::WriteRefusal::SimLocked;
        } else {
            throw invalid("refuseWrites must be \"memory-full\" or \"sim-locked\", not \"" +
                          refusal + "\"");
        }
    }
    if (j.contains("noEcho")) {
        const json& n = j.at("noEcho");
        f.noEcho = n.is_boolean() ? n.get<bool>() : true;
        if (n.is_object()) {
            f.noEchoMatch = parseMatch(valueOr<std::string>(n, "match", ""));
        }
    }
    if (j.contains("lineEnds")) {
        const json& l = j.at("lineEnds");
        f.lineEnds = l.is_object() ? l.at("end").get<std::string>() : l.get<std::string>();
        if (l.is_object()) {
            f.lineEndsMatch = parseMatch(valueOr<std::string>(l, "match", ""));
        }
    }
    if (!f.lineEnds.empty() && f.lineEnds != "cr" && f.lineEnds != "lf") {
        throw invalid("lineEnds must be cr or lf, not \"" + f.lineEnds + "\"");
    }
    if (j.contains("unsolicited")) {
        const json& u = j.at("unsolicited");
        UnsolicitedCodes codes;
        codes.match = parseMatch(valueOr<std::string>(u, "match", ""));
        codes.count = valueOr<int>(u, "count", -1);
        codes.before = valueOr<std::vector<std::string>>(u, "before", {});
        codes.inside = valueOr<std::vector<std::string>>(u, "inside", {});
        codes.after = valueOr<std::vector<std::string>>(u, "after", {});
        if (codes.before.empty() && codes.inside.empty() && codes.after.empty()) {
            throw invalid("unsolicited needs codes in before, inside or after");
        }
        f.unsolicited = codes;
    }
    if (j.contains("splitWrites")) {
        const json& s = j.at("splitWrites");
        SplitWrites split;
        if (s.is_boolean()) {
            if (s.get<bool>()) {
                f.splitWrites = split;
            }
        } else {
            split.match = parseMatch(valueOr<std::string>(s, "match", ""));
            split.bytes = valueOr<int>(s, "bytes", split.bytes);
            split.pauseMs = valueOr<int>(s, "pauseMs", split.pauseMs);
            if (split.bytes < 1 || split.pauseMs < 0) {
                throw invalid("splitWrites needs bytes of at least 1 and a pauseMs of 0 or more");
            }
            f.splitWrites = split;
        }
    }
    return f;
}

std::uint8_t parseSelfTestResult(const json& j) {
    if (j.is_number()) {
        return static_cast<std::uint8_t>(j.get<int>());
    }
    static const std::map<std::string, std::uint8_t> names{
        {"pass", 0x00}, {"fail", 0xFE}, {"not-run", 0xFF}};
    const auto it = names.find(j.get<std::string>());
    if (it == names.end()) {
        throw invalid("self-test result must be pass, fail, not-run or a number");
    }
    return it->second;
}

Ringtone parseRingtone(const json& j) {
    Ringtone r;
    r.location = j.at("location").get<int>();
    const std::string format = valueOr<std::string>(j, "format", "note");
    if (format != "note" && format != "binary") {
        throw invalid("ringtone format must be note or binary, not \"" + format + "\"");
    }
    r.format = format == "note" ? RingtoneFormat::Note : RingtoneFormat::Binary;
    r.name = valueOr<std::string>(j, "name", "");
    r.data = parseHex(j.at("data").get<std::string>());
    return r;
}

std::uint8_t parseSecurityStatus(const std::string& text) {
    static const std::map<std::string, std::uint8_t> codes{{"security-code", 0x01}, {"pin", 0x02},
                                                           {"pin2", 0x03},          {"puk", 0x04},
                                                           {"puk2", 0x05},          {"none", 0x06}};
    const auto it = codes.find(text);
    if (it == codes.end()) {
        throw invalid("securityStatus must be none, security-code, pin, pin2, puk or puk2");
    }
    return it->second;
}

PhoneStatus parseStatus(const json& j) {
    PhoneStatus st;
    const auto bars = [&](const char* key, std::uint8_t fallback) {
        const int value = valueOr<int>(j, key, fallback);
        if (value < 0 || value > 4) {
            throw invalid(std::string("status ") + key + " must be 0 to 4 bars");
        }
        return static_cast<std::uint8_t>(value);
    };
    st.signalBars = bars("signal", st.signalBars);
    st.batteryBars = bars("battery", st.batteryBars);
    st.charging = valueOr<bool>(j, "charging", false);
    return st;
}

// Two hex digits per byte, e.g. "1A2F".
template <std::size_t N> std::array<std::uint8_t, N> parseHexField(const std::string& text) {
    const std::vector<std::uint8_t> bytes = parseHex(text);
    if (bytes.size() != N) {
        throw invalid("\"" + text + "\" must be " + std::to_string(N * 2) + " hex digits");
    }
    std::array<std::uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

NetworkRegistration parseNetwork(const json& j) {
    static const std::map<std::string, std::uint8_t> states{
        {"home", 0x01}, {"roaming", 0x02}, {"searching", 0x03}, {"none", 0x04}};
    NetworkRegistration n;
    const std::string state = valueOr<std::string>(j, "state", "home");
    const auto it = states.find(state);
    if (it == states.end()) {
        throw invalid("network state must be home, roaming, searching or none");
    }
    n.state = it->second;
    if (j.contains("code")) {
        n.code = encodeNetworkCode(j.at("code").get<std::string>());
    }
    if (j.contains("lac")) {
        n.lac = parseHexField<2>(j.at("lac").get<std::string>());
    }
    if (j.contains("cell")) {
        n.cell = parseHexField<2>(j.at("cell").get<std::string>());
    }
    n.name = valueOr<std::string>(j, "name", "");
    return n;
}

std::vector<std::string> parseCharsets(const json& j) {
    std::vector<std::string> sets;
    for (const json& name : j) {
        sets.push_back(name.get<std::string>());
        if (!isAtCharset(sets.back())) {
            throw invalid("unknown AT character set \"" + sets.back() + "\"");
        }
    }
    if (sets.empty()) {
        throw invalid("atCharsets must name at least one character set");
    }
    return sets;
}

std::map<std::string, std::vector<std::string>> parseAtAnswers(const json& j) {
    std::map<std::string, std::vector<std::string>> answers;
    for (const auto& [command, lines] : j.items()) {
        answers[command] = lines.get<std::vector<std::string>>();
        if (answers[command].empty()) {
            throw invalid("the answer to \"" + command + "\" needs at least its result code");
        }
    }
    return answers;
}

AlarmClock parseAlarm(const json& j) {
    const std::string time = j.at("time").get<std::string>();
    AlarmClock a;
    int used = 0;
    if (std::sscanf(time.c_str(), "%2d:%2d%n", &a.hour, &a.minute, &used) != 2 ||
        static_cast<std::size_t>(used) != time.size() || a.hour > 23 || a.minute > 59) {
        throw invalid("bad alarm time \"" + time + "\" (want hh:mm)");
    }
    return a;
}

// The keys of a profile's features, by feature number.
constexpr std::array<const char*, 10> kProfileFeatureKeys = {
    "keypadTones",        "callAlert",        "ringtone",     "volume",
    "messageTone",        "vibration",        "warningTones", "screenSaver",
    "screenSaverTimeout", "screenSaverNumber"};

Profile parseProfile(const json& j) {
    Profile p;
    p.name = valueOr<std::string>(j, "name", "");
    if (p.name.size() > 200) {
        throw invalid("a profile name holds at most 200 bytes");
    }
    for (std::size_t i = 0; i < kProfileFeatureKeys.size(); ++i) {
        const int value = valueOr<int>(j, kProfileFeatureKeys[i], p.features[i]);
        if (value < 0 || value > 0xFF) {
            throw invalid(std::string("profile ") + kProfileFeatureKeys[i] + " must be 0 to 255");
        }
        p.features[i] = static_cast<std::uint8_t>(value);
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "name" &&
            std::find_if(kProfileFeatureKeys.begin(), kProfileFeatureKeys.end(),
                         [&](const char* k) { return key == k; }) == kProfileFeatureKeys.end()) {
            throw invalid("unknown profile key \"" + key + "\"");
        }
    }
    return p;
}

CalendarNote parseCalendarNote(const json& j) {
    static const std::map<std::string, CalendarType> types{{"reminder", CalendarType::Reminder},
                                                           {"call", CalendarType::Call},
                                                           {"meeting", CalendarType::Meeting},
                                                           {"birthday", CalendarType::Birthday}};
    CalendarNote n;
    const std::string type = j.at("type").get<std::string>();
    const auto it = types.find(type);
    if (it == types.end()) {
        throw invalid("calendar type must be reminder, call, meeting or birthday, not \"" + type +
                      "\"");
    }
    n.type = it->second;
    n.start = parseDateTime(j.at("start").get<std::string>());
    if (j.contains("alarm")) {
        n.alarm = parseDateTime(j.at("alarm").get<std::string>());
    }
    n.text = valueOr<std::string>(j, "text", "");
    n.number = valueOr<std::string>(j, "number", "");
    if (n.text.size() > 200 || n.number.size() > 40) {
        throw invalid("a calendar note holds at most 200 bytes of text and a 40-digit number");
    }
    if (!n.number.empty() && n.type != CalendarType::Call) {
        throw invalid("only call notes have a number");
    }
    return n;
}

std::vector<std::string> parseRows(const json& j) {
    return j.at("rows").get<std::vector<std::string>>();
}

std::string parseNoteText(const json& j, const char* key) {
    const std::string text = j.at(key).get<std::string>();
    if (text.size() > 0xFF) {
        throw invalid(std::string(key) + " is longer than 255 bytes");
    }
    return text;
}

WapSettingsSet parseWapSet(const json& j) {
    static const std::map<std::string, WapBearer> bearers{
        {"data", WapBearer::Data}, {"sms", WapBearer::Sms}, {"ussd", WapBearer::Ussd}};
    WapSettingsSet w;
    w.title = valueOr<std::string>(j, "title", "");
    w.homepage = valueOr<std::string>(j, "homepage", "");
    w.continuous = valueOr<bool>(j, "continuous", false);
    w.secure = valueOr<bool>(j, "secure", false);
    const std::string bearer = valueOr<std::string>(j, "bearer", "data");
    const auto it = bearers.find(bearer);
    if (it == bearers.end()) {
        throw invalid("WAP bearer must be data, sms or ussd, not \"" + bearer + "\"");
    }
    w.bearer = it->second;
    const json data = valueOr<json>(j, "data", json::object());
    w.ipAddress = valueOr<std::string>(data, "ip", "");
    w.dialup = valueOr<std::string>(data, "dialup", "");
    w.user = valueOr<std::string>(data, "user", "");
    w.password = valueOr<std::string>(data, "password", "");
    const std::string authentication = valueOr<std::string>(data, "authentication", "normal");
    if (authentication != "normal" && authentication != "secure") {
        throw invalid("WAP authentication must be normal or secure");
    }
    w.secureAuthentication = authentication == "secure";
    const std::string callType = valueOr<std::string>(data, "callType", "analogue");
    if (callType != "analogue" && callType != "isdn") {
        throw invalid("WAP callType must be analogue or isdn");
    }
    w.isdn = callType == "isdn";
    w.speed = valueOr<int>(data, "speed", 9600);
    if (w.speed != 9600 && w.speed != 14400) {
        throw invalid("WAP speed must be 9600 or 14400");
    }
    const json sms = valueOr<json>(j, "sms", json::object());
    w.smsService = valueOr<std::string>(sms, "service", "");
    w.smsServer = valueOr<std::string>(sms, "server", "");
    const json ussd = valueOr<json>(j, "ussd", json::object());
    w.ussdIsIp = ussd.contains("ip");
    w.ussdService = valueOr<std::string>(ussd, w.ussdIsIp ? "ip" : "service", "");
    w.ussdCode = valueOr<std::string>(ussd, "code", "");
    return w;
}

std::vector<std::uint8_t> pictureBytes(const std::vector<std::string>& rows, std::size_t width,
                                       std::size_t height, bool columnBytes) {
    if (rows.size() != height ||
        std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.size() != width; })) {
        throw invalid("a " + std::to_string(width) + "x" + std::to_string(height) +
                      " picture needs " + std::to_string(height) + " rows of " +
                      std::to_string(width) + " characters");
    }
    std::vector<std::uint8_t> out(width * height / 8, 0x00);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (rows[y][x] != '#') {
                continue;
            }
            if (columnBytes) {
                out[y / 8 * width + x] |= static_cast<std::uint8_t>(1U << (y % 8));
            } else {
                const std::size_t pixel = y * width + x;
                out[pixel / 8] |= static_cast<std::uint8_t>(0x80U >> (pixel % 8));
            }
        }
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> startupLogoBytes(const std::vector<std::string>& rows) {
    return pictureBytes(rows, 84, 48, true);
}

std::vector<std::uint8_t> operatorLogoBytes(const std::vector<std::string>& rows) {
    return pictureBytes(rows, 72, 14, false);
}

std::array<std::uint8_t, 3> encodeNetworkCode(const std::string& code) {
    std::string digits;
    for (const char c : code) {
        if (c != ' ') {
            digits.push_back(c);
        }
    }
    if (code.size() < 6 || code[3] != ' ' || (digits.size() != 5 && digits.size() != 6) ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        throw invalid("network code \"" + code + "\" must be \"MCC MNC\", e.g. \"234 15\"");
    }
    const auto digit = [&](std::size_t i) {
        return static_cast<std::uint8_t>(i < digits.size() ? digits[i] - '0' : 0x0F);
    };
    return {static_cast<std::uint8_t>(digit(1) << 4 | digit(0)),
            static_cast<std::uint8_t>(digit(5) << 4 | digit(2)),
            static_cast<std::uint8_t>(digit(4) << 4 | digit(3))};
}

std::string decodeNetworkCode(const std::array<std::uint8_t, 3>& bytes) {
    std::string out;
    const auto put = [&](int nibble) {
        if (nibble <= 9) {
            out.push_back(static_cast<char>('0' + nibble));
        }
    };
    put(bytes[0] & 0x0F);
    put(bytes[0] >> 4);
    put(bytes[1] & 0x0F);
    out.push_back(' ');
    put(bytes[2] & 0x0F);
    put(bytes[2] >> 4);
    put(bytes[1] >> 4);
    return out;
}

bool isAtCharset(const std::string& name) {
    static const std::vector<std::string> known{"GSM", "IRA", "UCS2", "UTF-8", "PCCP437", "8859-1"};
    return std::find(known.begin(), known.end(), name) != known.end();
}

bool RequestMatch::matches(std::uint8_t messageType,
                           const std::vector<std::uint8_t>& payload) const {
    if (!command.empty()) {
        return false;
    }
    if (!type) {
        return true;
    }
    if (*type != messageType || payload.size() < 2 + prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), payload.begin() + 2);
}

bool RequestMatch::matches(const std::string& commandLine) const {
    if (type) {
        return false;
    }
    if (commandLine.size() < command.size()) {
        return false;
    }
    return std::equal(command.begin(), command.end(), commandLine.begin(), [](char a, char b) {
        return a == std::toupper(static_cast<unsigned char>(b));
    });
}

PhoneDescription parsePhoneDescription(const std::string& jsonText) {
    json j;
    try {
        j = json::parse(jsonText, nullptr, true, true);
    } catch (const json::exception& e) {
        throw invalid(e.what());
    }
    try {
        PhoneDescription d;
        const json& id = j.at("identity");
        d.manufacturer = valueOr<std::string>(id, "manufacturer", "Nokia");
        d.modelCode = id.at("model").get<std::string>();
        d.firmwareVersion = valueOr<std::string>(id, "firmware", "05.45");
        d.firmwareDate = valueOr<std::string>(id, "firmwareDate", "08-05-01");
        d.imei = valueOr<std::string>(id, "imei", "");
        d.originalImei = valueOr<std::string>(id, "originalImei", d.imei);
        d.hardware = valueOr<std::string>(id, "hardware", "");
        d.productCode = valueOr<std::string>(id, "productCode", "");
        d.manufactureMonth = valueOr<std::string>(id, "manufactureMonth", "");
        d.ppm = valueOr<std::string>(id, "ppm", "");
        d.mcuChecksum = valueOr<std::string>(id, "mcuChecksum", "1A2B");
        d.dspRom = valueOr<std::string>(id, "dspRom", "A");
        d.language = static_cast<std::uint8_t>(valueOr<int>(id, "language", 0x21));
        d.wap = valueOr<bool>(j, "wap", j.contains("bookmarks") || j.contains("wapSettings"));
        if (j.contains("memories")) {
            for (const auto& [name, mem] : j.at("memories").items()) {
                Memory m;
                m.size = mem.at("size").get<int>();
                for (const json& e : valueOr<json>(mem, "entries", json::array())) {
                    m.entries.push_back(parseEntry(e));
                }
                d.memories[name] = std::move(m);
            }
        }
        if (j.contains("sms")) {
            d.sms = parseSmsStore(j.at("sms"));
        }
        if (j.contains("phoneSms")) {
            d.phoneSms = parseSmsStore(j.at("phoneSms"));
        }
        for (const json& c : valueOr<json>(j, "smsCentres", json::array())) {
            d.smsCentres.push_back(parseCentre(c));
        }
        for (const json& b : valueOr<json>(j, "bookmarks", json::array())) {
            d.bookmarks.push_back(
                {b.at("title").get<std::string>(), b.at("address").get<std::string>()});
        }
        if (j.contains("clock") && !j.at("clock").is_null() &&
            j.at("clock").get<std::string>() != "not set") {
            d.clock = parseDateTime(j.at("clock").get<std::string>());
        }
        const json pages = valueOr<json>(j, "netmonitor", json::object());
        for (const auto& [page, text] : pages.items()) {
            d.netmonitorPages[std::stoi(page)] = text.get<std::string>();
        }
        for (const json& r : valueOr<json>(j, "selfTests", json::array())) {
            d.selfTestResults.push_back(parseSelfTestResult(r));
        }
        for (const json& r : valueOr<json>(j, "ringtones", json::array())) {
            d.ringtones.push_back(parseRingtone(r));
        }
        d.securityStatus = parseSecurityStatus(valueOr<std::string>(j, "securityStatus", "none"));
        d.status = parseStatus(valueOr<json>(j, "status", json::object()));
        d.network = parseNetwork(valueOr<json>(j, "network", json::object()));
        if (j.contains("atCharsets")) {
            d.atCharsets = parseCharsets(j.at("atCharsets"));
        }
        d.atAnswers = parseAtAnswers(valueOr<json>(j, "atAnswers", json::object()));
        if (j.contains("faults")) {
            d.faults = parseFaults(j.at("faults"));
        }
        if (j.contains("alarm") && !j.at("alarm").is_null()) {
            d.alarm = parseAlarm(j.at("alarm"));
        }
        if (j.contains("profiles")) {
            d.profiles.clear();
            for (const json& p : j.at("profiles")) {
                d.profiles.push_back(parseProfile(p));
            }
        }
        d.activeProfile = valueOr<int>(j, "activeProfile", 1);
        if (!d.profiles.empty() &&
            (d.activeProfile < 1 || d.activeProfile > static_cast<int>(d.profiles.size()))) {
            throw invalid("activeProfile must name one of the profiles");
        }
        for (const json& n : valueOr<json>(j, "calendar", json::array())) {
            d.calendar.push_back(parseCalendarNote(n));
        }
        if (j.contains("startupLogo")) {
            d.startup.logo = startupLogoBytes(parseRows(j.at("startupLogo")));
        }
        if (j.contains("welcomeNote")) {
            d.startup.welcomeNote = parseNoteText(j, "welcomeNote");
        }
        if (j.contains("dealerNote")) {
            d.startup.dealerNote = parseNoteText(j, "dealerNote");
        }
        if (j.contains("operatorLogo")) {
            const json& logo = j.at("operatorLogo");
            OperatorLogo op;
            op.network = encodeNetworkCode(logo.at("network").get<std::string>());
            op.bitmap = operatorLogoBytes(parseRows(logo));
            d.operatorLogo = op;
        }
        if (j.contains("wapSettings")) {
            const json& wap = j.at("wapSettings");
            for (const json& w : valueOr<json>(wap, "sets", json::array())) {
                d.wapSettings.push_back(parseWapSet(w));
            }
            d.activeWapSettings = valueOr<int>(wap, "active", 1);
            if (d.wapSettings.size() > 6) {
                throw invalid("the phone holds at most 6 WAP settings sets");
            }
            if (d.activeWapSettings < 1 ||
                d.activeWapSettings > std::max<int>(1, static_cast<int>(d.wapSettings.size()))) {
                throw invalid("wapSettings active must name one of the sets");
            }
        }
        d.imsi = valueOr<std::string>(id, "imsi", "");
        d.replyDelayMs = valueOr<int>(j, "replyDelayMs", 0);
        if (d.replyDelayMs < 0) {
            throw invalid("replyDelayMs must not be negative");
        }
        d.pin = valueOr<std::string>(j, "pin", d.pin);
        d.puk = valueOr<std::string>(j, "puk", d.puk);
        return d;
    } catch (const json::exception& e) {
        throw invalid(e.what());
    }
}

PhoneDescription loadPhoneDescription(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return parsePhoneDescription(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

} // namespace phonesim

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
        // "MCC MNC" in the layout of the SIM's PLMN bytes: MCC2 MCC1, MNC3 MCC3, MNC2 MNC1.
        const std::string code = j.at("code").get<std::string>();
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
        n.code = {static_cast<std::uint8_t>(digit(1) << 4 | digit(0)),
                  static_cast<std::uint8_t>(digit(5) << 4 | digit(2)),
                  static_cast<std::uint8_t>(digit(4) << 4 | digit(3))};
    }
    if (j.contains("lac")) {
        n.lac = parseHexField<2>(j.at("lac").get<std::string>());
    }
    if (j.contains("cell")) {
        n.cell = parseHexField<2>(j.at("cell").get<std::string>());
    }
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

} // namespace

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
        d.wap = valueOr<bool>(j, "wap", j.contains("bookmarks"));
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

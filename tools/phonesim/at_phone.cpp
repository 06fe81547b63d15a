// The AT command table of the simulated phone and its handlers.
#include "at_phone.h"

#include "phonebook_writes.h"
#include "sms_pdu.h"
#include "sms_saving.h"
#include "text_coding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace phonesim {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kNumberLength = 40;
constexpr std::size_t kShortestTextLength = 20;

// +CME ERROR numbers (GSM 07.07 9.2) and +CMS ERROR numbers (GSM 07.05 3.2.5).
constexpr int kCmeNotAllowed = 3;
constexpr int kCmeNotSupported = 4;
constexpr int kCmePhoneSimPinRequired = 5;
constexpr int kCmeSimPinRequired = 11;
constexpr int kCmeSimPukRequired = 12;
constexpr int kCmeIncorrectPassword = 16;
constexpr int kCmeInvalidIndex = 21;
constexpr int kCmeWriteMemoryFull = 20;
constexpr int kCmeUnknown = 100;
constexpr int kCmsNotSupported = 303;
constexpr int kCmsInvalidIndex = 321;
constexpr int kCmsSimPinRequired = 311;
constexpr int kCmsPhoneSimPinRequired = 312;
constexpr int kCmsSimPukRequired = 316;

// Security states as the 08 status codes them.
constexpr std::uint8_t kWaitsForPhoneCode = 0x01;
constexpr std::uint8_t kWaitsForPin = 0x02;
constexpr std::uint8_t kWaitsForPuk = 0x04;
constexpr std::uint8_t kWaitsForNothing = 0x06;
constexpr int kPinAttempts = 3;

// Commands that read or write what the SIM holds: refused while it waits for a code, the
// phonebook's with +CME ERROR (GSM 07.07 9.2), the SMS commands' with +CMS ERROR (07.05 3.2.5).
constexpr std::array<std::string_view, 6> kSimPhonebookCommands = {"+CPBS", "+CPBR", "+CPBW",
                                                                   "+CPBF", "+CNUM", "+CIMI"};
constexpr std::array<std::string_view, 9> kSimMessageCommands = {
    "+CPMS", "+CMGL", "+CMGR", "+CMGS", "+CMGW", "+CMGD", "+CMSS", "+CSCA", "+CNMI"};

// Phonebook memories in the order +CPBS=? lists them; call registers carry a date.
constexpr std::array<std::string_view, 7> kPhonebookMemories = {"ME", "SM", "ON", "DC",
                                                                "RC", "MC", "VM"};

bool isCallRegister(const std::string& memory) {
    return memory == "DC" || memory == "RC" || memory == "MC";
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string quote(const std::string& text) {
    return "\"" + text + "\"";
}

// Numbers stay in digits whatever the character set, with their '+' and the type that says it:
// libgammu takes them so in every set, gnokii in no other way.
std::string numberFields(const std::string& number) {
    const bool international = !number.empty() && number.front() == '+';
    return quote(number) + "," + (international ? "145" : "129");
}

std::vector<std::string> splitArguments(const std::string& arguments) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (const char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

// A whole decimal number, or -1.
int number(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) != 0; })) {
        return -1;
    }
    return std::stoi(text);
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// "yy/MM/dd,hh:mm:ss", the date form of +CCLK; the call registers write the year in full, as
// handsets do (and as gnokii reads it).
std::string atDate(const DateTime& dt, bool fullYear = false) {
    const std::string year = fullYear ? std::to_string(dt.year) : twoDigits(dt.year);
    return year + "/" + twoDigits(dt.month) + "/" + twoDigits(dt.day) + "," + twoDigits(dt.hour) +
           ":" + twoDigits(dt.minute) + ":" + twoDigits(dt.second);
}

// "yy/MM/dd,hh:mm:ss[±zz]" or with a four-digit year, as +CCLK= carries it.
bool parseAtDate(const std::string& text, DateTime& dt) {
    char sign = 0;
    int zone = 0;
    const int fields = std::sscanf(text.c_str(), "%d/%d/%d,%d:%d:%d%c%d", &dt.year, &dt.month,
                                   &dt.day, &dt.hour, &dt.minute, &dt.second, &sign, &zone);
    if (fields != 6 && !(fields == 8 && (sign == '+' || sign == '-'))) {
        return false;
    }
    if (dt.year < 100) {
        dt.year += 2000;
    }
    return dt.month >= 1 && dt.month <= 12 && dt.day >= 1 && dt.day <= 31 && dt.hour < 24 &&
           dt.minute < 60 && dt.second < 60;
}

int smsStatus(SmsState state) {
    switch (state) {
    case SmsState::Unread:
        return 0;
    case SmsState::Read:
        return 1;
    case SmsState::Unsent:
        return 2;
    case SmsState::Sent:
        return 3;
    }
    return 1;
}

std::string verboseCmeError(int code) {
    switch (code) {
    case kCmeNotAllowed:
        return "operation not allowed";
    case kCmeNotSupported:
        return "operation not supported";
    case kCmeInvalidIndex:
        return "invalid index";
    case kCmeWriteMemoryFull:
        return "memory full";
    case kCmePhoneSimPinRequired:
        return "PH-SIM PIN required";
    case kCmeSimPinRequired:
        return "SIM PIN required";
    case kCmeSimPukRequired:
        return "SIM PUK required";
    case kCmeIncorrectPassword:
        return "incorrect password";
    default:
        return "unknown";
    }
}

AtResponse ok(std::vector<std::string> lines = {}) {
    return AtResponse{std::move(lines), AtResponse::Result::Ok, 0, {}};
}

AtResponse error() {
    return AtResponse{{}, AtResponse::Result::Error, 0, {}};
}

} // namespace

bool parseAtCommand(const std::string& line, AtCommand& command) {
    if (line.size() < 2 || std::toupper(static_cast<unsigned char>(line[0])) != 'A' ||
        std::toupper(static_cast<unsigned char>(line[1])) != 'T') {
        return false;
    }
    command = AtCommand{};
    command.line = line;
    const std::string rest = line.substr(2);
    if (rest.empty()) {
        return true;
    }
    std::string tail;
    if (std::string_view("+*^$#%").find(rest[0]) != std::string_view::npos) {
        const std::size_t end = std::min(rest.find_first_of("=?"), rest.size());
        command.name = upper(rest.substr(0, end));
        tail = rest.substr(end);
    } else {
        const std::size_t length = rest[0] == '&' && rest.size() > 1 ? 2 : 1;
        command.name = upper(rest.substr(0, length));
        tail = rest.substr(length);
    }
    if (tail == "?") {
        command.form = AtCommand::Form::Read;
    } else if (tail == "=?") {
        command.form = AtCommand::Form::Test;
    } else if (!tail.empty() && tail[0] == '=') {
        command.form = AtCommand::Form::Set;
        command.arguments = tail.substr(1);
    } else {
        command.arguments = tail; // basic commands: ATE0, ATI4
    }
    return true;
}

AtPhone::AtPhone(PhoneDescription description, RecordLog& record)
    : m_description(std::move(description)), m_record(record), m_clock(m_description.clock) {
    const auto& sets = m_description.atCharsets;
    m_initialCharset = std::find(sets.begin(), sets.end(), "GSM") != sets.end() || sets.empty()
                           ? "GSM"
                           : sets.front();
    m_charset = m_initialCharset;
    m_simWaitsFor = m_description.securityStatus;
    m_pin = m_description.pin;
}

const std::vector<AtPhone::TableRow>& AtPhone::table() {
    static const std::vector<TableRow> rows = {
        {"", &AtPhone::plainAt},
        {"E", &AtPhone::echo},
        {"Z", &AtPhone::reset},
        {"&F", &AtPhone::reset},
        {"+CMEE", &AtPhone::errorReports},
        {"+CSCS", &AtPhone::characterSet},
        {"+CGMI", &AtPhone::manufacturer},
        {"+CGMM", &AtPhone::model},
        {"+CGMR", &AtPhone::revision},
        {"+CGSN", &AtPhone::serialNumber},
        {"+CPIN", &AtPhone::simStatus},
        {"+CFUN", &AtPhone::functionality},
        {"+CPBS", &AtPhone::phonebookStorage},
        {"+CPBR", &AtPhone::phonebookRead},
        {"+CPBW", &AtPhone::phonebookWrite},
        {"+CPMS", &AtPhone::messageStorage},
        {"+CMGF", &AtPhone::messageFormat},
        {"+CMGL", &AtPhone::messageList},
        {"+CMGR", &AtPhone::messageRead},
        {"+CSCA", &AtPhone::serviceCentre},
        {"+CCLK", &AtPhone::clock},
        {"+CALA", &AtPhone::alarmClock},
        {"+CIMI", &AtPhone::subscriberIdentity},
        {"+CSQ", &AtPhone::signalQuality},
        {"+CBC", &AtPhone::batteryCharge},
        {"+CREG", &AtPhone::registration},
        {"+CGREG", &AtPhone::packetRegistration},
        {"+CGATT", &AtPhone::packetAttach},
        {"+COPS", &AtPhone::operatorSelection},
        {"+CMGS", &AtPhone::sendMessage},
        {"+CMGW", &AtPhone::writeMessage},
    };
    return rows;
}

std::string AtPhone::answer(const std::string& commandLine) {
    const std::string own = ownAnswer(commandLine);
    // A canned reply stands in for the bytes only: the phone takes the command as its table
    // does (AT+CPMS="SM" still selects the store), so that it stays in step with the reply.
    const auto canned = m_cannedReplies.find(commandLine);
    return canned == m_cannedReplies.end() ? own : canned->second;
}

std::string AtPhone::ownAnswer(const std::string& commandLine) {
    const std::string echoed = m_echo ? commandLine + "\r" : "";
    if (const auto given = m_description.atAnswers.find(commandLine);
        given != m_description.atAnswers.end()) {
        AtResponse response{given->second, AtResponse::Result::Given, 0, given->second.back()};
        response.lines.pop_back();
        return echoed + format(response);
    }
    AtCommand command;
    AtResponse response = error();
    if (parseAtCommand(commandLine, command)) {
        const auto& rows = table();
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const TableRow& r) { return command.name == r.name; });
        if (const auto refused = refusedWithoutSim(command)) {
            response = *refused;
        } else if (row != rows.end()) {
            response = (this->*(row->handler))(command);
        }
    }
    if (awaitingPdu()) {
        return echoed + "\r\n> ";
    }
    return echoed + format(response);
}

void AtPhone::setCannedReply(const std::string& commandLine, std::string reply) {
    m_cannedReplies[commandLine] = std::move(reply);
}

bool AtPhone::hasCannedReply(const std::string& commandLine) const {
    return m_cannedReplies.count(commandLine) != 0;
}

// Information lines and the result code as V.250's verbose form lays them out: each line after
// CR LF, a blank line, the result code between CR LF.
std::string AtPhone::format(const AtResponse& response) const {
    std::string out;
    if (!response.lines.empty()) {
        out += kCrLf;
        for (const std::string& line : response.lines) {
            out += line;
            out += kCrLf;
        }
    }
    out += kCrLf;
    switch (response.result) {
    case AtResponse::Result::Ok:
        out += "OK";
        break;
    case AtResponse::Result::Error:
        out += "ERROR";
        break;
    case AtResponse::Result::CmeError:
        if (m_errorReports == 0) {
            out += "ERROR";
        } else if (m_errorReports == 1) {
            out += "+CME ERROR: " + std::to_string(response.errorCode);
        } else {
            out += "+CME ERROR: " + verboseCmeError(response.errorCode);
        }
        break;
    case AtResponse::Result::CmsError:
        out += "+CMS ERROR: " + std::to_string(response.errorCode);
        break;
    case AtResponse::Result::Given:
        out += response.givenCode;
        break;
    }
    out += kCrLf;
    return out;
}

// A text in the selected character set: UCS2 as hex, GSM as the default alphabet's codes,
// UTF-8 as it is, 8859-1 as Latin-1; IRA and PCCP437 keep ASCII only.
std::string AtPhone::encodeText(const std::string& utf8) const {
    if (m_charset == "UCS2") {
        return hex(toUcs2BigEndian(utf8));
    }
    if (m_charset == "UTF-8") {
        return utf8;
    }
    std::string out;
    if (m_charset == "GSM") {
        for (const std::uint8_t septet : toGsmSeptets(utf8)) {
            out.push_back(static_cast<char>(septet));
        }
        return out;
    }
    const char32_t highest = m_charset == "8859-1" ? 0xFF : 0x7F;
    for (const char32_t c : decodeUtf8(utf8)) {
        out.push_back(c <= highest ? static_cast<char>(c) : '?');
    }
    return out;
}

AtResponse AtPhone::cmeError(int code) const {
    return AtResponse{{}, AtResponse::Result::CmeError, code, {}};
}

AtResponse AtPhone::cmsError(int code) const {
    return AtResponse{{}, AtResponse::Result::CmsError, code, {}};
}

AtResponse AtPhone::plainAt(const AtCommand&) {
    return ok();
}

AtResponse AtPhone::echo(const AtCommand& c) {
    if (c.arguments != "" && c.arguments != "0" && c.arguments != "1") {
        return error();
    }
    m_echo = c.arguments == "1";
    return ok();
}

AtResponse AtPhone::reset(const AtCommand& c) {
    if (!c.arguments.empty() && c.arguments != "0") {
        return error();
    }
    m_echo = true;
    m_errorReports = 0;
    m_charset = m_initialCharset;
    m_phonebookMemory = "SM";
    m_registrationReports = 0;
    m_packetRegistrationReports = 0;
    m_operatorFormat = 0;
    return ok();
}

AtResponse AtPhone::errorReports(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({"+CMEE: (0-2)"});
    case AtCommand::Form::Read:
        return ok({"+CMEE: " + std::to_string(m_errorReports)});
    case AtCommand::Form::Set: {
        const int mode = number(c.arguments);
        if (mode < 0 || mode > 2) {
            return cmeError(kCmeNotSupported);
        }
        m_errorReports = mode;
        return ok();
    }
    case AtCommand::Form::Execute:
        m_errorReports = 0;
        return ok();
    }
    return error();
}

AtResponse AtPhone::characterSet(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test: {
        std::string list;
        for (const std::string& cs : m_description.atCharsets) {
            list += (list.empty() ? "" : ",") + quote(cs);
        }
        return ok({"+CSCS: (" + list + ")"});
    }
    case AtCommand::Form::Read:
        return ok({"+CSCS: " + quote(m_charset)});
    case AtCommand::Form::Set: {
        const std::string wanted = upper(unquote(c.arguments));
        const auto& sets = m_description.atCharsets;
        if (std::find(sets.begin(), sets.end(), wanted) == sets.end()) {
            return cmeError(kCmeNotSupported);
        }
        m_charset = wanted;
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

namespace {

// Identification commands answer their text when executed and OK when tested.
AtResponse identification(const AtCommand& c, const std::string& text) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    return c.form == AtCommand::Form::Execute ? ok({text}) : error();
}

} // namespace

AtResponse AtPhone::manufacturer(const AtCommand& c) {
    return identification(c, m_description.manufacturer);
}

AtResponse AtPhone::model(const AtCommand& c) {
    return identification(c, m_description.modelCode);
}

AtResponse AtPhone::revision(const AtCommand& c) {
    return identification(c, m_description.firmwareVersion);
}

AtResponse AtPhone::serialNumber(const AtCommand& c) {
    return identification(c, m_description.imei);
}

AtResponse AtPhone::simStatus(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    if (c.form == AtCommand::Form::Set) {
        return enterCode(c);
    }
    if (c.form != AtCommand::Form::Read) {
        return cmeError(kCmeNotAllowed);
    }
    static const std::map<std::uint8_t, std::string> waiting{
        {0x01, "PH-SIM PIN"}, {0x02, "SIM PIN"},  {0x03, "SIM PIN2"},
        {0x04, "SIM PUK"},    {0x05, "SIM PUK2"}, {0x06, "READY"}};
    const auto it = waiting.find(m_simWaitsFor);
    return ok({"+CPIN: " + (it == waiting.end() ? std::string("READY") : it->second)});
}

// AT+CPIN="pin" while the SIM waits for its PIN (or the phone for its code), AT+CPIN="puk","new
// pin" while it waits for the PUK; three wrong PINs in a row make the SIM wait for the PUK.
AtResponse AtPhone::enterCode(const AtCommand& c) {
    const std::vector<std::string> args = splitArguments(c.arguments);
    const std::string code = unquote(args[0]);
    switch (m_simWaitsFor) {
    case kWaitsForPin:
    case kWaitsForPhoneCode:
        if (args.size() != 1) {
            return cmeError(kCmeNotAllowed);
        }
        if (code != m_pin) {
            if (m_simWaitsFor == kWaitsForPin && ++m_wrongPins >= kPinAttempts) {
                m_simWaitsFor = kWaitsForPuk;
            }
            return cmeError(kCmeIncorrectPassword);
        }
        break;
    case kWaitsForPuk:
        if (args.size() != 2 || unquote(args[1]).empty()) {
            return cmeError(kCmeNotAllowed);
        }
        if (code != m_description.puk) {
            return cmeError(kCmeIncorrectPassword);
        }
        m_pin = unquote(args[1]);
        break;
    default:
        return cmeError(kCmeNotAllowed); // nothing to enter, or a PIN2 this phone never asks for
    }
    m_simWaitsFor = kWaitsForNothing;
    m_wrongPins = 0;
    return ok();
}

std::optional<AtResponse> AtPhone::refusedWithoutSim(const AtCommand& c) const {
    static const std::map<std::uint8_t, std::pair<int, int>> errors{
        {kWaitsForPhoneCode, {kCmePhoneSimPinRequired, kCmsPhoneSimPinRequired}},
        {kWaitsForPin, {kCmeSimPinRequired, kCmsSimPinRequired}},
        {kWaitsForPuk, {kCmeSimPukRequired, kCmsSimPukRequired}}};
    const auto waiting = errors.find(m_simWaitsFor);
    if (waiting == errors.end()) {
        return std::nullopt;
    }
    const auto in = [&c](const auto& names) {
        return std::find(names.begin(), names.end(), c.name) != names.end();
    };
    if (in(kSimPhonebookCommands)) {
        return cmeError(waiting->second.first);
    }
    if (in(kSimMessageCommands)) {
        return cmsError(waiting->second.second);
    }
    return std::nullopt;
}

AtResponse AtPhone::functionality(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({"+CFUN: (1)"});
    case AtCommand::Form::Read:
        return ok({"+CFUN: 1"});
    case AtCommand::Form::Set:
        // Always on: full functionality is all it offers.
        return number(splitArguments(c.arguments).front()) == 1 ? ok() : cmeError(kCmeNotSupported);
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

const Memory* AtPhone::selectedMemory() const {
    const auto it = m_description.memories.find(m_phonebookMemory);
    return it == m_description.memories.end() ? nullptr : &it->second;
}

AtResponse AtPhone::phonebookStorage(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test: {
        std::string list;
        for (const std::string_view memory : kPhonebookMemories) {
            if (m_description.memories.count(std::string(memory)) != 0) {
                list += (list.empty() ? "" : ",") + quote(std::string(memory));
            }
        }
        return ok({"+CPBS: (" + list + ")"});
    }
    case AtCommand::Form::Read: {
        const Memory* memory = selectedMemory();
        if (memory == nullptr) {
            return cmeError(kCmeNotAllowed);
        }
        const std::size_t used = memory->entries.size();
        return ok({"+CPBS: " + quote(m_phonebookMemory) + "," + std::to_string(used) + "," +
                   std::to_string(std::max<std::size_t>(memory->size, used))});
    }
    case AtCommand::Form::Set: {
        const std::string wanted = upper(unquote(splitArguments(c.arguments).front()));
        const bool known = std::find(kPhonebookMemories.begin(), kPhonebookMemories.end(),
                                     wanted) != kPhonebookMemories.end();
        if (!known || m_description.memories.count(wanted) == 0) {
            return cmeError(kCmeNotSupported);
        }
        m_phonebookMemory = wanted;
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

std::string AtPhone::phonebookLine(const PhonebookEntry& entry, bool callRegister) const {
    std::string line = "+CPBR: " + std::to_string(entry.location) + "," +
                       numberFields(entry.number) + "," + quote(encodeText(entry.name));
    if (callRegister && entry.date) {
        line += "," + quote(atDate(*entry.date, true));
    }
    return line;
}

AtResponse AtPhone::phonebookRead(const AtCommand& c) {
    const Memory* memory = selectedMemory();
    if (memory == nullptr) {
        return cmeError(kCmeNotAllowed);
    }
    const int size = std::max(memory->size, 1);
    if (c.form == AtCommand::Form::Test) {
        std::size_t textLength = kShortestTextLength;
        for (const PhonebookEntry& entry : memory->entries) {
            textLength = std::max(textLength, decodeUtf8(entry.name).size());
        }
        return ok({"+CPBR: (1-" + std::to_string(size) + ")," + std::to_string(kNumberLength) +
                   "," + std::to_string(textLength)});
    }
    if (c.form != AtCommand::Form::Set) {
        return error();
    }
    const std::vector<std::string> args = splitArguments(c.arguments);
    const int first = number(args[0]);
    const int last = args.size() > 1 ? number(args[1]) : first;
    if (args.size() > 2 || first < 1 || last < first || last > size) {
        return cmeError(kCmeInvalidIndex);
    }
    std::vector<const PhonebookEntry*> found;
    for (const PhonebookEntry& entry : memory->entries) {
        if (entry.location >= first && entry.location <= last && !entry.number.empty()) {
            found.push_back(&entry);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto* a, const auto* b) { return a->location < b->location; });
    std::vector<std::string> lines;
    for (const PhonebookEntry* entry : found) {
        lines.push_back(phonebookLine(*entry, isCallRegister(m_phonebookMemory)));
    }
    return ok(std::move(lines));
}

// A name in the selected character set, as UTF-8.
std::string AtPhone::decodeText(const std::string& text) const {
    if (m_charset == "UCS2") {
        const auto nibble = [](char c) {
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : (std::toupper(c) - 'A' + 10);
            return static_cast<std::uint8_t>(digit & 0x0F);
        };
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            bytes.push_back(
                static_cast<std::uint8_t>((nibble(text[i]) << 4) | nibble(text[i + 1])));
        }
        return fromUcs2BigEndian(bytes);
    }
    if (m_charset == "GSM") {
        return fromGsmSeptets(text);
    }
    if (m_charset == "8859-1") {
        std::string out;
        for (const char c : text) {
            out += encodeUtf8(static_cast<unsigned char>(c));
        }
        return out;
    }
    return text;
}

// AT+CPBW=index[,"number"[,type[,"text"]]]; the index alone deletes.
AtResponse AtPhone::phonebookWrite(const AtCommand& c) {
    auto memory = m_description.memories.find(m_phonebookMemory);
    if (memory == m_description.memories.end()) {
        return cmeError(kCmeNotAllowed);
    }
    if (c.form == AtCommand::Form::Test) {
        return ok({"+CPBW: (1-" + std::to_string(std::max(memory->second.size, 1)) + ")," +
                   std::to_string(kNumberLength) + ",(129,145)," +
                   std::to_string(kShortestTextLength)});
    }
    if (c.form != AtCommand::Form::Set) {
        return error();
    }
    const std::vector<std::string> args = splitArguments(c.arguments);
    const int location = number(args[0]);
    if (location < 1 || location > std::max(memory->second.size, 1)) {
        return cmeError(kCmeInvalidIndex);
    }
    switch (m_description.faults.refuseWrites) {
    case Faults::WriteRefusal::MemoryFull:
        return cmeError(kCmeWriteMemoryFull);
    case Faults::WriteRefusal::SimLocked:
        return cmeError(kCmeSimPinRequired);
    case Faults::WriteRefusal::None:
        break;
    }
    std::string phoneNumber = args.size() > 1 ? unquote(args[1]) : "";
    if (args.size() > 2 && number(args[2]) == 145 && !phoneNumber.empty() &&
        phoneNumber.front() != '+') {
        phoneNumber.insert(phoneNumber.begin(), '+');
    }
    const std::string name = args.size() > 3 ? decodeText(unquote(args[3])) : "";
    storePhonebookEntry(m_record, memory->first, memory->second, location, name, phoneNumber,
                        c.line);
    return ok();
}

const SmsStore* AtPhone::messageStore(const std::string& name) const {
    if (name == "SM") {
        return &m_description.sms;
    }
    return name == "ME" && m_description.phoneSms ? &*m_description.phoneSms : nullptr;
}

// +CPMS: the stores for reading, writing and receiving; SM always, ME when the description has
// the phone's own store.
AtResponse AtPhone::messageStorage(const AtCommand& c) {
    const auto counts = [this](const std::string& name) {
        const SmsStore& store = *messageStore(name);
        return std::to_string(store.messages.size()) + "," + std::to_string(store.size);
    };
    switch (c.form) {
    case AtCommand::Form::Test: {
        const std::string list = m_description.phoneSms ? "(\"SM\",\"ME\")" : "(\"SM\")";
        return ok({"+CPMS: " + list + "," + list + "," + list});
    }
    case AtCommand::Form::Read: {
        return ok({"+CPMS: " + quote(m_messageStores[0]) + "," + counts(m_messageStores[0]) + "," +
                   quote(m_messageStores[1]) + "," + counts(m_messageStores[1]) + "," +
                   quote(m_messageStores[2]) + "," + counts(m_messageStores[2])});
    }
    case AtCommand::Form::Set: {
        const std::vector<std::string> args = splitArguments(c.arguments);
        if (args.size() > m_messageStores.size()) {
            return cmsError(kCmsNotSupported);
        }
        for (const std::string& arg : args) {
            if (messageStore(upper(unquote(arg))) == nullptr) {
                return cmsError(kCmsNotSupported);
            }
        }
        for (std::size_t i = 0; i < args.size(); ++i) {
            m_messageStores[i] = upper(unquote(args[i]));
        }
        return ok({"+CPMS: " + counts(m_messageStores[0]) + "," + counts(m_messageStores[1]) + "," +
                   counts(m_messageStores[2])});
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

AtResponse AtPhone::messageFormat(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({"+CMGF: (0)"});
    case AtCommand::Form::Read:
        return ok({"+CMGF: 0"});
    case AtCommand::Form::Set:
        // PDU mode only: text mode is refused, as many modems do.
        return c.arguments == "0" ? ok() : cmsError(kCmsNotSupported);
    case AtCommand::Form::Execute:
        return ok();
    }
    return error();
}

std::vector<std::string> AtPhone::messageLines(const SmsMessage& message, bool listing) const {
    const SmsPdu pdu = encodeSmsPdu(message);
    const std::string fields =
        std::to_string(smsStatus(message.state)) + ",," + std::to_string(pdu.tpduLength);
    const std::string header =
        listing ? "+CMGL: " + std::to_string(message.location) + "," + fields : "+CMGR: " + fields;
    return {header, hex(pdu.bytes)};
}

AtResponse AtPhone::messageList(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok({"+CMGL: (0-4)"});
    }
    if (c.form == AtCommand::Form::Read) {
        return error();
    }
    const int status = c.arguments.empty() ? 0 : number(c.arguments);
    if (status < 0 || status > 4) {
        return cmsError(kCmsNotSupported);
    }
    std::vector<const SmsMessage*> listed;
    for (const SmsMessage& message : messageStore(m_messageStores[0])->messages) {
        if (status == 4 || smsStatus(message.state) == status) {
            listed.push_back(&message);
        }
    }
    std::sort(listed.begin(), listed.end(),
              [](const auto* a, const auto* b) { return a->location < b->location; });
    std::vector<std::string> lines;
    for (const SmsMessage* message : listed) {
        const std::vector<std::string> two = messageLines(*message, true);
        lines.insert(lines.end(), two.begin(), two.end());
    }
    return ok(std::move(lines));
}

AtResponse AtPhone::messageRead(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    if (c.form != AtCommand::Form::Set) {
        return error();
    }
    const SmsStore& store = *messageStore(m_messageStores[0]);
    const int location = number(c.arguments);
    if (location < 1 || location > store.size) {
        return cmsError(kCmsInvalidIndex);
    }
    const auto& messages = store.messages;
    const auto message = std::find_if(messages.begin(), messages.end(),
                                      [location](const auto& m) { return m.location == location; });
    if (message == messages.end()) {
        return ok(); // an empty location: no +CMGR line
    }
    return ok(messageLines(*message, false));
}

AtResponse AtPhone::serviceCentre(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    if (c.form != AtCommand::Form::Read) {
        return cmsError(kCmsNotSupported);
    }
    const auto& centres = m_description.smsCentres;
    const auto first =
        std::min_element(centres.begin(), centres.end(),
                         [](const auto& a, const auto& b) { return a.location < b.location; });
    return ok({"+CSCA: " + numberFields(first == centres.end() ? "" : first->number)});
}

AtResponse AtPhone::clock(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok();
    case AtCommand::Form::Read: {
        const std::optional<DateTime> now = m_clock.now();
        if (!now) {
            return cmeError(kCmeUnknown);
        }
        return ok({"+CCLK: " + quote(atDate(*now) + "+00")});
    }
    case AtCommand::Form::Set: {
        DateTime set;
        if (!parseAtDate(unquote(c.arguments), set)) {
            return cmeError(kCmeNotSupported);
        }
        m_clock.set(set);
        m_record.write("set-datetime", {{"value", formatDate(set)}});
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

// 27.007 +CALA: one daily alarm, index 1, type 0, no text, every day ("0"), not silent.
AtResponse AtPhone::alarmClock(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({"+CALA: (1),(0),0,13,(0)"});
    case AtCommand::Form::Read: {
        if (!m_description.alarm) {
            return ok();
        }
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:00", m_description.alarm->hour,
                      m_description.alarm->minute);
        return ok({"+CALA: " + quote(time) + ",1,0,\"\",\"0\",0"});
    }
    case AtCommand::Form::Set: {
        // <time>[,<n>[,<type>[,<text>[,<recurr>[,<silent>]]]]]; <time> is "hh:mm[:ss]" or
        // "yy/MM/dd,hh:mm:ss[+zz]", of which the alarm keeps the time of day.
        const std::string& a = c.arguments;
        std::string time = a.substr(0, a.find(','));
        std::string rest = a.size() > time.size() ? a.substr(time.size() + 1) : "";
        if (!a.empty() && a.front() == '"') {
            const std::size_t close = a.find('"', 1);
            if (close == std::string::npos) {
                return cmeError(kCmeNotSupported);
            }
            time = a.substr(1, close - 1);
            rest = a.size() > close + 2 ? a.substr(close + 2) : "";
        }
        if (const std::size_t comma = time.find(','); comma != std::string::npos) {
            time = time.substr(comma + 1);
        }
        int hour = -1;
        int minute = -1;
        int used = 0;
        if (std::sscanf(time.c_str(), "%2d:%2d%n", &hour, &minute, &used) != 2 || hour < 0 ||
            hour > 23 || minute < 0 || minute > 59 ||
            (time.size() != static_cast<std::size_t>(used) && time[used] != ':')) {
            return cmeError(kCmeNotSupported);
        }
        const std::string index = rest.substr(0, rest.find(','));
        if (!index.empty() && index != "1") {
            return cmeError(kCmeInvalidIndex);
        }
        m_description.alarm = AlarmClock{hour, minute};
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
        m_record.write("alarm-set", {{"time", text}});
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

namespace {

// The description's registration state as 27.007's <stat>: 1 home, 5 roaming, 2 searching,
// 0 none.
int registrationStatus(const NetworkRegistration& network) {
    switch (network.state) {
    case 0x01:
        return 1;
    case 0x02:
        return 5;
    case 0x03:
        return 2;
    default:
        return 0;
    }
}

bool registered(const NetworkRegistration& network) {
    const int status = registrationStatus(network);
    return status == 1 || status == 5;
}

// "23415": the MCC and MNC digits of the PLMN bytes (MCC2 MCC1, MNC3 MCC3, MNC2 MNC1).
std::string networkDigits(const NetworkRegistration& network) {
    const auto& c = network.code;
    const int digits[] = {c[0] & 0x0F, c[0] >> 4, c[1] & 0x0F, c[2] & 0x0F, c[2] >> 4, c[1] >> 4};
    std::string out;
    for (const int d : digits) {
        if (d <= 9) {
            out.push_back(static_cast<char>('0' + d));
        }
    }
    return out;
}

std::string hexField(const std::array<std::uint8_t, 2>& bytes) {
    return quote(hex({bytes[0], bytes[1]}));
}

} // namespace

AtResponse AtPhone::subscriberIdentity(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    if (c.form != AtCommand::Form::Execute) {
        return error();
    }
    return m_description.imsi.empty() ? cmeError(kCmeNotSupported) : ok({m_description.imsi});
}

// <rssi> 0 (-113 dBm or less) to 31 (-51 dBm or more) from the signal bars, <ber> not known.
AtResponse AtPhone::signalQuality(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok({"+CSQ: (0-31,99),(0-7,99)"});
    }
    if (c.form != AtCommand::Form::Execute) {
        return error();
    }
    const int rssi = m_description.status.signalBars * 31 / 4;
    return ok({"+CSQ: " + std::to_string(rssi) + ",99"});
}

// <bcs> 0 powered by the battery, 1 on a charger with the battery connected; <bcl> per cent.
AtResponse AtPhone::batteryCharge(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok({"+CBC: (0-3),(0-100)"});
    }
    if (c.form != AtCommand::Form::Execute) {
        return error();
    }
    const PhoneStatus& status = m_description.status;
    return ok({"+CBC: " + std::string(status.charging ? "1" : "0") + "," +
               std::to_string(status.batteryBars * 25)});
}

// +CREG and +CGREG: n 0 no unsolicited codes, 1 with <stat>, 2 with location too; the phone
// never sends the unsolicited codes themselves.
AtResponse AtPhone::registrationReport(const AtCommand& c, const std::string& name,
                                       int& mode) const {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({name + ": (0-2)"});
    case AtCommand::Form::Read: {
        const NetworkRegistration& network = m_description.network;
        std::string line =
            name + ": " + std::to_string(mode) + "," + std::to_string(registrationStatus(network));
        if (mode == 2 && registered(network)) {
            line += "," + hexField(network.lac) + "," + hexField(network.cell);
        }
        return ok({line});
    }
    case AtCommand::Form::Set: {
        const int wanted = number(c.arguments);
        if (wanted < 0 || wanted > 2) {
            return cmeError(kCmeNotSupported);
        }
        mode = wanted;
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

AtResponse AtPhone::registration(const AtCommand& c) {
    return registrationReport(c, "+CREG", m_registrationReports);
}

AtResponse AtPhone::packetRegistration(const AtCommand& c) {
    return registrationReport(c, "+CGREG", m_packetRegistrationReports);
}

// Attached to the packet service while registered; the state is the description's.
AtResponse AtPhone::packetAttach(const AtCommand& c) {
    switch (c.form) {
    case AtCommand::Form::Test:
        return ok({"+CGATT: (0,1)"});
    case AtCommand::Form::Read:
        return ok({"+CGATT: " + std::string(registered(m_description.network) ? "1" : "0")});
    case AtCommand::Form::Set:
        return c.arguments == "0" || c.arguments == "1" ? ok() : cmeError(kCmeNotSupported);
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

// +COPS: automatic selection only; =3,<format> chooses how the operator is written.
AtResponse AtPhone::operatorSelection(const AtCommand& c) {
    const NetworkRegistration& network = m_description.network;
    switch (c.form) {
    case AtCommand::Form::Test: {
        const std::string name = quote(network.name);
        return ok({"+COPS: (" + std::string(registered(network) ? "2" : "1") + "," + name + "," +
                   name + "," + quote(networkDigits(network)) + "),,(0,3),(0-2)"});
    }
    case AtCommand::Form::Read: {
        const std::string oper = m_operatorFormat == 2 ? networkDigits(network) : network.name;
        if (!registered(network) || oper.empty()) {
            return ok({"+COPS: 0"});
        }
        return ok({"+COPS: 0," + std::to_string(m_operatorFormat) + "," + quote(oper)});
    }
    case AtCommand::Form::Set: {
        const std::vector<std::string> args = splitArguments(c.arguments);
        const int mode = number(args[0]);
        if (mode == 0 && args.size() == 1) {
            return ok();
        }
        const int format = args.size() == 2 ? number(args[1]) : -1;
        if (mode != 3 || format < 0 || format > 2) {
            return cmeError(kCmeNotAllowed);
        }
        m_operatorFormat = format;
        return ok();
    }
    case AtCommand::Form::Execute:
        return error();
    }
    return error();
}

} // namespace phonesim

namespace phonesim {

namespace {
constexpr int kCmsNetworkOutOfOrder = 38;
constexpr int kCmsInvalidPduParameter = 304;
constexpr int kLongestTpdu = 164; // SMS-SUBMIT with a 7-octet validity and 140 octets of data
} // namespace

// AT+CMGS=<length> in PDU mode (27.005 3.5.1): the prompt, then the PDU.
AtResponse AtPhone::sendMessage(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    const int length = c.form == AtCommand::Form::Set ? number(c.arguments) : -1;
    if (length < 1 || length > kLongestTpdu) {
        return cmsError(kCmsInvalidPduParameter);
    }
    m_pduLength = length;
    m_saveStatus = -1;
    return ok();
}

// AT+CMGW=<length>[,<stat>] in PDU mode (27.005 3.5.3): the prompt, then the PDU saved into the
// write store; <stat> 2 (stored unsent) unless given.
AtResponse AtPhone::writeMessage(const AtCommand& c) {
    if (c.form == AtCommand::Form::Test) {
        return ok();
    }
    const std::vector<std::string> args =
        c.form == AtCommand::Form::Set ? splitArguments(c.arguments) : std::vector<std::string>{};
    const int length = args.empty() ? -1 : number(args[0]);
    const int status = args.size() > 1 ? number(args[1]) : 2;
    if (length < 1 || length > kLongestTpdu || status < 0 || status > 3) {
        return cmsError(kCmsInvalidPduParameter);
    }
    m_pduLength = length;
    m_saveStatus = status;
    return ok();
}

std::string AtPhone::savePdu(const std::vector<std::uint8_t>& pdu, const std::string& hex,
                             int status) {
    constexpr int kCmsMemoryFull = 322;
    constexpr int kCmsSimPinRequired = 311;
    const std::string echoed = m_echo ? hex : "";
    std::optional<SmsMessage> message = decodeSmsPdu(pdu);
    if (!message) {
        m_record.write("sms-save-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsInvalidPduParameter));
    }
    switch (m_description.faults.refuseWrites) {
    case Faults::WriteRefusal::MemoryFull:
        m_record.write("sms-save-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsMemoryFull));
    case Faults::WriteRefusal::SimLocked:
        m_record.write("sms-save-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsSimPinRequired));
    case Faults::WriteRefusal::None:
        break;
    }
    SmsStore* store = m_messageStores[1] == "ME" && m_description.phoneSms
                          ? &*m_description.phoneSms
                          : &m_description.sms;
    const int location = firstFreeLocation(*store);
    if (location == 0) {
        m_record.write("sms-save-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsMemoryFull));
    }
    message->location = location;
    message->state = status == 0   ? SmsState::Unread
                     : status == 1 ? SmsState::Read
                     : status == 2 ? SmsState::Unsent
                                   : SmsState::Sent;
    store->messages.push_back(*message);
    m_record.write("sms-save",
                   {{"pdu", hex}, {"store", m_messageStores[1]}, {"location", location}});
    return echoed + format(ok({"+CMGW: " + std::to_string(location)}));
}

std::string AtPhone::sendPdu(const std::string& hex) {
    const int length = std::exchange(m_pduLength, -1);
    const int saveStatus = std::exchange(m_saveStatus, -1);
    const std::string echoed = m_echo ? hex : "";
    std::vector<std::uint8_t> pdu;
    bool digits = hex.size() % 2 == 0;
    for (std::size_t i = 0; digits && i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        digits = std::isxdigit(static_cast<unsigned char>(pair[0])) != 0 &&
                 std::isxdigit(static_cast<unsigned char>(pair[1])) != 0;
        if (digits) {
            pdu.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
        }
    }
    // The SMSC address (its length octet first) comes before the announced octets.
    if (!digits || pdu.empty() || pdu.size() != 1u + pdu[0] + static_cast<std::size_t>(length)) {
        m_record.write(saveStatus >= 0 ? "sms-save-refused" : "sms-send-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsInvalidPduParameter));
    }
    if (saveStatus >= 0) {
        return savePdu(pdu, hex, saveStatus);
    }
    if (m_description.faults.refuseSend) {
        m_record.write("sms-send-refused", {{"pdu", hex}});
        return echoed + format(cmsError(kCmsNetworkOutOfOrder));
    }
    const int reference = m_sent.take(m_record, pdu);
    return echoed + format(ok({"+CMGS: " + std::to_string(reference)}));
}

} // namespace phonesim

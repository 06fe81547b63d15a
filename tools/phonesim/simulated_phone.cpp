// N6110 request handling of the simulated phone: identification, phonebook, SMS, SMSC, clock,
// ringtones, WAP bookmarks and the 0x40 test-mode family.
#include "simulated_phone.h"

#include "phone_clock.h"
#include "phonebook_writes.h"
#include "sms_block.h"
#include "sms_saving.h"
#include "text_coding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace phonesim {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kTypeSms = 0x02;
constexpr std::uint8_t kTypePhonebook = 0x03;
constexpr std::uint8_t kTypeStatus = 0x04;
constexpr std::uint8_t kTypeSettings = 0x05;
constexpr std::uint8_t kTypeSecurity = 0x08;
constexpr std::uint8_t kTypeNetwork = 0x0A;
constexpr std::uint8_t kTypeKeys = 0x0C;
constexpr std::uint8_t kTypeClock = 0x11;
constexpr std::uint8_t kTypeCalendar = 0x13;
constexpr std::uint8_t kTypeSmsStatus = 0x14;
constexpr std::uint8_t kTypeWap = 0x3F;
constexpr std::uint8_t kTypeTestMode = 0x40;
constexpr std::uint8_t kTypeIdentify = 0xD1;
constexpr std::uint8_t kTypeIdentifyReply = 0xD2;

// Phonebook error causes (reply byte 3 = 03, byte 4).
constexpr std::uint8_t kPbkNotSupported = 0x7D;
// SMS read error causes (reply byte 3 = 09, byte 4).
constexpr std::uint8_t kSmsInvalidLocation = 0x02;
constexpr std::uint8_t kSmsEmpty = 0x07;
// Pages for which the netmonitor reply carries no text: the mode switches F0..F3.
constexpr int kFirstModePage = 0xF0;
constexpr int kLastModePage = 0xF3;

struct MemoryCode {
    std::uint8_t code;
    std::string_view name;
    bool callRegister;
};
constexpr std::array<MemoryCode, 7> kMemoryCodes = {{{0x02, "ME", false},
                                                     {0x03, "SM", false},
                                                     {0x05, "ON", false},
                                                     {0x07, "DC", true},
                                                     {0x08, "RC", true},
                                                     {0x09, "MC", true},
                                                     {0x0B, "VM", false}}};

const MemoryCode* memoryByCode(std::uint8_t code) {
    const auto it = std::find_if(kMemoryCodes.begin(), kMemoryCodes.end(),
                                 [code](const MemoryCode& m) { return m.code == code; });
    return it == kMemoryCodes.end() ? nullptr : &*it;
}

Bytes header(std::uint8_t b2, std::uint8_t b3) {
    return {0x01, 0x00, b2, b3};
}

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

PhoneAnswer reply(std::uint8_t type, Bytes payload) {
    return PhoneAnswer{{Message{type, std::move(payload)}}, false};
}

PhoneAnswer noReply() {
    return PhoneAnswer{};
}

// A C-string reply of the 0x40 family: 01 00 cmd sub 00 text 00.
PhoneAnswer testModeText(std::uint8_t command, std::uint8_t sub, std::string_view text) {
    Bytes p = header(command, sub);
    p.push_back(0x00);
    append(p, text);
    p.push_back(0x00);
    return reply(kTypeTestMode, std::move(p));
}

Bytes dateBytes(const DateTime& dt) {
    return {static_cast<std::uint8_t>(dt.year >> 8), static_cast<std::uint8_t>(dt.year & 0xFF),
            static_cast<std::uint8_t>(dt.month),     static_cast<std::uint8_t>(dt.day),
            static_cast<std::uint8_t>(dt.hour),      static_cast<std::uint8_t>(dt.minute),
            static_cast<std::uint8_t>(dt.second)};
}

std::uint8_t smsStateByte(SmsState state) {
    switch (state) {
    case SmsState::Read:
        return 0x01;
    case SmsState::Unread:
        return 0x03;
    case SmsState::Sent:
        return 0x05;
    case SmsState::Unsent:
        return 0x07;
    }
    return 0x01;
}

std::uint8_t smsKindByte(SmsKind kind) {
    switch (kind) {
    case SmsKind::Deliver:
        return 0x00;
    case SmsKind::StatusReport:
        return 0x01;
    case SmsKind::Submit:
        return 0x02;
    }
    return 0x00;
}

std::uint8_t smscFormatByte(SmscFormat format) {
    switch (format) {
    case SmscFormat::Text:
        return 0x00;
    case SmscFormat::Fax:
        return 0x22;
    case SmscFormat::Pager:
        return 0x26;
    case SmscFormat::Email:
        return 0x32;
    }
    return 0x00;
}

// The version text of the D2 and 40/C8 01 replies. Clients split it at blanks and line feeds
// ("V", version, date, model code, copyright) or at line feeds only (gnokii).
std::string versionText(const PhoneDescription& d) {
    return "V " + d.firmwareVersion + "\n" + d.firmwareDate + "\n" + d.modelCode + "\n(c) NMP.";
}

std::uint8_t clampByte(std::size_t value) {
    return static_cast<std::uint8_t>(std::min<std::size_t>(value, 0xFF));
}

} // namespace

SimulatedPhone::SimulatedPhone(PhoneDescription description, RecordLog& record)
    : m_description(std::move(description)), m_record(record), m_clock(m_description.clock) {
    storeBuiltInRingtones();
}

PhoneAnswer SimulatedPhone::handle(const Message& request) {
    if (request.payload.size() < 3) {
        return noReply();
    }
    switch (request.type) {
    case kTypeIdentify:
        return identification(request);
    case kTypePhonebook:
        return phonebook(request);
    case kTypeSms:
        if (request.payload.size() > 3 && request.payload[3] == 0x20) {
            return cellBroadcast(request);
        }
        if (request.payload.size() > 4 && request.payload[3] == 0x01 &&
            request.payload[4] == 0x02) {
            return smsSend(request);
        }
        return request.payload.size() > 3 && request.payload[3] == 0x33 ? smsCentre(request)
                                                                        : smsMessages(request);
    case kTypeStatus:
        return phoneStatus(request);
    case kTypeSecurity:
        return securityStatus(request);
    case kTypeNetwork:
        return networkInfo(request);
    case kTypeKeys:
        return keyMap(request);
    case kTypeSmsStatus:
        return smsMessages(request);
    case kTypeClock:
        return clock(request);
    case kTypeCalendar:
        return calendar(request);
    case kTypeSettings:
        return settings(request);
    case kTypeWap:
        return wap(request);
    case kTypeTestMode:
        return testMode(request);
    default:
        return noReply();
    }
}

PhoneAnswer SimulatedPhone::identification(const Message& request) {
    if (request.payload.size() < 4 || request.payload[3] != 0x03) {
        return noReply();
    }
    Bytes p{0x01, 0x23, 0x00, 0x03};
    append(p, versionText(m_description));
    p.push_back(0x00);
    return reply(kTypeIdentifyReply, std::move(p));
}

PhoneAnswer SimulatedPhone::phonebook(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 5) {
        return noReply();
    }
    const std::uint8_t subtype = q[3];
    const std::uint8_t memoryCode = q[4];
    const MemoryCode* code = memoryByCode(memoryCode);
    const auto memory =
        code ? m_description.memories.find(std::string(code->name)) : m_description.memories.end();
    const bool known = memory != m_description.memories.end();

    if (subtype == 0x07) {
        if (!known) {
            return reply(kTypePhonebook, {0x01, 0x00, 0x00, 0x09, kPbkNotSupported});
        }
        const std::size_t used = memory->second.entries.size();
        const std::size_t size = std::max<std::size_t>(memory->second.size, used);
        Bytes p = header(0x00, 0x08);
        p.push_back(memoryCode);
        p.push_back(clampByte(size - used));
        p.push_back(clampByte(used));
        return reply(kTypePhonebook, std::move(p));
    }
    if (subtype == 0x04) {
        return phonebookWrite(request);
    }
    if (subtype != 0x01 || q.size() < 6) {
        return noReply();
    }
    if (!known) {
        return reply(kTypePhonebook, {0x01, 0x00, 0x00, 0x03, kPbkNotSupported});
    }
    // Call registers are addressed from 0 on the wire.
    const int location = code->callRegister ? q[5] + 1 : q[5];
    const auto& entries = memory->second.entries;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [location](const auto& e) { return e.location == location; });
    Bytes p = header(0x00, 0x02);
    p.push_back(memoryCode);
    if (entry == entries.end()) {
        p.insert(p.end(), {0x00, 0x00, 0x05});
        return reply(kTypePhonebook, std::move(p));
    }
    const Bytes name = toUcs2BigEndian(entry->name);
    p.push_back(clampByte(name.size()));
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(clampByte(entry->number.size()));
    append(p, entry->number);
    p.push_back(static_cast<std::uint8_t>(entry->group));
    if (code->callRegister) {
        // No date: the phone's "never" value.
        const DateTime never{2118, 1, 20, 3, 14, 7, 0};
        p.push_back(0x00);
        const Bytes date = dateBytes(entry->date.value_or(never));
        p.insert(p.end(), date.begin(), date.end());
    }
    return reply(kTypePhonebook, std::move(p));
}

// 04 <mt> <loc> <N> <name: N bytes, UCS-2 and 00 00> <M> <number> <group>; N = M = 0 deletes.
PhoneAnswer SimulatedPhone::phonebookWrite(const Message& request) {
    const Bytes& q = request.payload;
    const auto refuse = [](std::uint8_t cause) {
        return reply(kTypePhonebook, {0x01, 0x00, 0x00, 0x06, cause});
    };
    const MemoryCode* code = q.size() >= 7 ? memoryByCode(q[4]) : nullptr;
    const auto memory =
        code ? m_description.memories.find(std::string(code->name)) : m_description.memories.end();
    if (memory == m_description.memories.end()) {
        return refuse(kPbkNotSupported);
    }
    const std::size_t nameLength = q[6];
    const std::size_t numberAt = 7 + nameLength;
    if (numberAt >= q.size() || numberAt + 1 + q[numberAt] > q.size()) {
        return noReply();
    }
    const int location = q[5];
    std::string name = fromUcs2BigEndian(Bytes(q.begin() + 7, q.begin() + numberAt));
    while (!name.empty() && name.back() == '\0') {
        name.pop_back();
    }
    const auto numberBegin = q.begin() + static_cast<std::ptrdiff_t>(numberAt + 1);
    const std::string number(numberBegin, numberBegin + q[numberAt]);
    switch (m_description.faults.refuseWrites) {
    case Faults::WriteRefusal::MemoryFull:
        return refuse(0x90);
    case Faults::WriteRefusal::SimLocked:
        return refuse(0x8D);
    case Faults::WriteRefusal::None:
        break;
    }
    if (location < 1 || location > std::max<int>(memory->second.size, 1)) {
        return refuse(kPbkNotSupported);
    }
    storePhonebookEntry(m_record, memory->first, memory->second, location, name, number, toHex(q));
    return reply(kTypePhonebook, header(0x00, 0x05));
}

PhoneAnswer SimulatedPhone::smsMessages(const Message& request) {
    const Bytes& q = request.payload;
    const SmsStore& store = m_description.sms;
    if (request.type == kTypeSmsStatus && q.size() >= 4 && q[3] == 0x04) {
        return smsSave(request);
    }
    if (request.type == kTypeSmsStatus) {
        if (q.size() < 4 || q[3] != 0x36) {
            return noReply();
        }
        const auto unread =
            std::count_if(store.messages.begin(), store.messages.end(),
                          [](const auto& m) { return m.state == SmsState::Unread; });
        Bytes p = header(0x00, 0x37);
        p.insert(p.end(),
                 {0x00, 0x00, 0x00, clampByte(static_cast<std::size_t>(store.size)), 0x00, 0x00,
                  clampByte(store.messages.size()), clampByte(static_cast<std::size_t>(unread))});
        return reply(kTypeSmsStatus, std::move(p));
    }
    if (q.size() < 6 || q[3] != 0x07) {
        return noReply();
    }
    const int location = q[5];
    if (location < 1 || location > store.size) {
        return reply(kTypeSmsStatus, {0x01, 0x00, 0x00, 0x09, kSmsInvalidLocation});
    }
    const auto message =
        std::find_if(store.messages.begin(), store.messages.end(),
                     [location](const SmsMessage& m) { return m.location == location; });
    if (message == store.messages.end()) {
        return reply(kTypeSmsStatus, {0x01, 0x00, 0x00, 0x09, kSmsEmpty});
    }
    Bytes p = header(0x00, 0x08);
    p.insert(p.end(), {smsStateByte(message->state), static_cast<std::uint8_t>(location), 0x00,
                       smsKindByte(message->kind)});
    const Bytes block = encodeSmsBlock(*message);
    p.insert(p.end(), block.begin(), block.end());
    return reply(kTypeSmsStatus, std::move(p));
}

PhoneAnswer SimulatedPhone::smsCentre(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 6) {
        return noReply();
    }
    const int location = q[5];
    const auto& centres = m_description.smsCentres;
    const auto centre = std::find_if(centres.begin(), centres.end(),
                                     [location](const auto& c) { return c.location == location; });
    if (centre == centres.end()) {
        return reply(kTypeSms, {0x01, 0x00, 0x00, 0x35});
    }
    Bytes p = header(0x00, 0x34);
    p.insert(p.end(), {static_cast<std::uint8_t>(location), 0x00, smscFormatByte(centre->format),
                       0x00, static_cast<std::uint8_t>(centre->validity)});
    const Bytes recipient = encodeNumberField(centre->defaultRecipient, true);
    p.insert(p.end(), recipient.begin(), recipient.end());
    const Bytes number = encodeNumberField(centre->number, false);
    p.insert(p.end(), number.begin(), number.end());
    append(p, centre->name);
    p.push_back(0x00);
    return reply(kTypeSms, std::move(p));
}

PhoneAnswer SimulatedPhone::clock(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4) {
        return noReply();
    }
    if (q[3] == 0x62) {
        const std::optional<DateTime> time = m_clock.now();
        Bytes p = header(0x00, 0x63);
        p.insert(p.end(), {static_cast<std::uint8_t>(time ? 0x01 : 0x00), 0x01, 0x01, 0x07});
        const Bytes date = time ? dateBytes(*time) : Bytes(7, 0x00);
        p.insert(p.end(), date.begin(), date.end());
        return reply(kTypeClock, std::move(p));
    }
    if (q[3] == 0x6B || q[3] == 0x6D) {
        return alarm(request);
    }
    if (q[3] == 0x60 && q.size() >= 13) {
        const DateTime set{(q[7] << 8) | q[8], q[9], q[10], q[11], q[12], 0, 0};
        m_clock.set(set);
        m_record.write("set-datetime", {{"value", formatDate(set)}});
        return reply(kTypeClock, {0x01, 0x00, 0x00, 0x61, 0x01});
    }
    return noReply();
}

PhoneAnswer SimulatedPhone::settings(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 4) {
        return noReply();
    }
    // The language request is a profile feature read of 1E (33xx) or 21.
    if (q[3] == 0x13 && (q.size() < 7 || q[6] == 0x1E || q[6] == 0x21)) {
        return reply(kTypeSettings, {0x01, 0x00, 0x00, 0x14, 0x01, 0x00, m_description.language});
    }
    switch (q[3]) {
    case 0x10:
        return setProfileFeature(request);
    case 0x13:
        return profileFeature(request);
    case 0x16:
        return startupScreen(request);
    case 0x18:
        return setStartupScreen(request);
    case 0x1A:
        return profileName(request);
    case 0x30:
        return setOperatorLogo(request);
    case 0x33:
        return operatorLogo(request);
    default:
        break;
    }
    if (q[3] == 0x36 && q.size() >= 7) {
        const Bytes tune(q.begin() + 7, q.end());
        m_record.write("ringtone",
                       {{"format", "note"}, {"location", q[4] + 1}, {"data", toHex(tune)}});
        storeRingtone(q[4] + 1, RingtoneFormat::Note, tune);
        return reply(kTypeSettings, {0x01, 0x00, 0x00, 0x37});
    }
    return noReply();
}

PhoneAnswer SimulatedPhone::wap(const Message& request) {
    const Bytes& q = request.payload;
    if (!m_description.wap || q.size() < 4) {
        return noReply();
    }
    switch (q[3]) {
    case 0x00:
        return reply(kTypeWap, {0x01, 0x00, 0x00, 0x01});
    case 0x03:
        return reply(kTypeWap, {0x01, 0x00, 0x00, 0x04});
    case 0x0F:
    case 0x12:
    case 0x15:
    case 0x1B:
        return wapSettings(request);
    case 0x06: {
        if (q.size() < 6) {
            return noReply();
        }
        const std::size_t index = (std::size_t{q[4]} << 8) | q[5];
        if (index >= m_description.bookmarks.size()) {
            return reply(kTypeWap, {0x01, 0x00, 0x00, 0x08, 0x02});
        }
        const WapBookmark& bookmark = m_description.bookmarks[index];
        Bytes p = header(0x00, 0x07);
        p.insert(p.end(), {q[4], q[5]});
        for (const std::string& text : {bookmark.title, bookmark.address}) {
            const Bytes ucs2 = toUcs2BigEndian(text);
            p.push_back(clampByte(ucs2.size() / 2));
            p.insert(p.end(), ucs2.begin(), ucs2.end());
        }
        return reply(kTypeWap, std::move(p));
    }
    default:
        return noReply();
    }
}

PhoneAnswer SimulatedPhone::testMode(const Message& request) {
    const Bytes& q = request.payload;
    const std::uint8_t command = q[2];
    const std::uint8_t sub = q.size() > 3 ? q[3] : 0x00;
    const PhoneDescription& d = m_description;
    switch (command) {
    case 0x64:
        // Byte 5 seeds the MSID request of the DCT3 info commands.
        return reply(kTypeTestMode, {0x01, 0x00, 0x64, sub, 0x00, 0x10});
    case 0x66: {
        Bytes p = header(0x66, 0x01);
        append(p, d.imei);
        p.push_back(0x00);
        return reply(kTypeTestMode, std::move(p));
    }
    case 0xC8:
        switch (sub) {
        case 0x01:
            return testModeText(command, sub, versionText(d));
        case 0x02:
            return testModeText(command, sub, d.mcuChecksum);
        case 0x05:
            return testModeText(command, sub, d.hardware);
        case 0x09:
            return testModeText(command, sub, d.dspRom);
        case 0x12:
            return testModeText(command, sub, d.ppm);
        default:
            return noReply();
        }
    case 0xCA:
        return sub == 0x01 ? testModeText(command, sub, d.productCode) : noReply();
    case 0xCC:
        if (sub == 0x01) {
            return testModeText(command, sub, d.originalImei);
        }
        return sub == 0x02 ? testModeText(command, sub, d.manufactureMonth) : noReply();
    case 0x8A: {
        // Simlock info: all four locks open, zero counters.
        Bytes p = header(0x8A, 0x00);
        p.resize(26, 0x00);
        return reply(kTypeTestMode, std::move(p));
    }
    case 0xB4: {
        Bytes p = header(0xB5, sub);
        p.resize(19, 0x00);
        return reply(kTypeTestMode, std::move(p));
    }
    case 0x7E: {
        const int page = sub;
        const auto text = d.netmonitorPages.find(page);
        const bool modePage = page >= kFirstModePage && page <= kLastModePage;
        if (modePage || page == 0 || text == d.netmonitorPages.end()) {
            return reply(kTypeTestMode, {0x01, 0x00, 0x7E, 0x00});
        }
        Bytes p = header(0x7E, sub);
        append(p, text->second);
        p.push_back(0x00);
        return reply(kTypeTestMode, std::move(p));
    }
    case 0xA0: {
        // Binary ringtone: loc-1, 00 0C 01 2C, name, 00 00 00, tune bytes.
        if (q.size() < 8) {
            return noReply();
        }
        const auto nameEnd = std::find(q.begin() + 8, q.end(), 0x00);
        const auto dataBegin = std::min(q.end(), nameEnd + 3);
        m_record.write("ringtone", {{"format", "binary"},
                                    {"location", q[3] + 1},
                                    {"name", std::string(q.begin() + 8, nameEnd)},
                                    {"data", toHex(Bytes(dataBegin, q.end()))}});
        storeRingtone(q[3] + 1, RingtoneFormat::Binary, Bytes(q.begin() + 5, q.end()));
        return reply(kTypeTestMode, {0x01, 0x00, 0xA0, q[3], 0x00});
    }
    case 0x9E:
        return ringtoneRead(request);
    case 0xCE:
        m_record.write("self-test-start");
        return PhoneAnswer{{}, true};
    case 0xCF: {
        Bytes p = header(0xCF, clampByte(d.selfTestResults.size()));
        p.insert(p.end(), d.selfTestResults.begin(), d.selfTestResults.end());
        return reply(kTypeTestMode, std::move(p));
    }
    default:
        return noReply();
    }
}

} // namespace phonesim

namespace phonesim {

// 01 02 00 <submit fields>: answered 02 with the reference at byte 5, or 03 with the cause at
// byte 6 (0x26 stands for a refusal by the network).
PhoneAnswer SimulatedPhone::smsSend(const Message& request) {
    const Bytes& q = request.payload;
    const auto pdu = pduOfNokiaSubmit(q.size() > 6 ? Bytes(q.begin() + 6, q.end()) : Bytes());
    if (!pdu || m_description.faults.refuseSend) {
        m_record.write("sms-send-refused", {{"frame", toHex(q)}});
        return reply(kTypeSms, {0x01, 0x08, 0x00, 0x03, 0x64, 0x00, 0x26});
    }
    const int reference = m_sent.take(m_record, *pdu);
    return reply(kTypeSms, {0x01, 0x08, 0x00, 0x02, 0x64, static_cast<std::uint8_t>(reference)});
}

} // namespace phonesim

namespace phonesim {

// 04 <status> 02 <location, 0: first free> <type> <DCT3 SMS frame>: answered 05 with the location
// at byte 5, or 06 with the cause at byte 4 (02 full, 03 invalid location).
PhoneAnswer SimulatedPhone::smsSave(const Message& request) {
    const Bytes& q = request.payload;
    if (q.size() < 8) {
        return noReply();
    }
    const Bytes frame(q.begin() + 8, q.end());
    const bool submit = q[7] == 0x02;
    const auto pdu = submit ? pduOfNokiaSubmit(frame) : pduOfNokiaDeliver(frame);
    std::optional<SmsMessage> message = pdu ? decodeSmsPdu(*pdu) : std::nullopt;
    const auto refuse = [&](std::uint8_t cause) {
        m_record.write("sms-save-refused", {{"frame", toHex(q)}});
        return reply(kTypeSmsStatus, {0x01, 0x00, 0x00, 0x06, cause});
    };
    if (!message || m_description.faults.refuseWrites != Faults::WriteRefusal::None) {
        return refuse(0x02);
    }
    SmsStore& store = m_description.sms;
    int location = q[6];
    if (location == 0) {
        location = firstFreeLocation(store);
        if (location == 0) {
            return refuse(0x02);
        }
    } else if (location > store.size) {
        return refuse(0x03);
    }
    const bool unreadOrUnsent = (q[4] & 0x02) != 0;
    message->state = submit ? (unreadOrUnsent ? SmsState::Unsent : SmsState::Sent)
                            : (unreadOrUnsent ? SmsState::Unread : SmsState::Read);
    message->location = location;
    std::erase_if(store.messages,
                  [location](const SmsMessage& m) { return m.location == location; });
    store.messages.push_back(*message);
    m_record.write("sms-save", {{"frame", toHex(q)}, {"location", location}});
    return reply(kTypeSmsStatus,
                 {0x01, 0x00, 0x00, 0x05, 0x02, static_cast<std::uint8_t>(location)});
}

} // namespace phonesim

// The simulated phone's contents and fault switches, as read from a description file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace phonesim {

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int timezoneQuarters = 0; // offset from UTC in quarters of an hour (SMS timestamps only)
};

struct PhonebookEntry {
    int location = 0;
    std::string name;   // UTF-8
    std::string number; // digits, optionally with a leading '+'
    std::optional<DateTime> date;
    int group = 5; // caller group byte; 5 = none
};

struct Memory {
    int size = 0;
    std::vector<PhonebookEntry> entries;
};

enum class SmsKind { Deliver, Submit, StatusReport };
enum class SmsCoding { Default, Ucs2, EightBit };
enum class SmsState { Read, Unread, Sent, Unsent };

struct ConcatInfo {
    int reference = 0;
    int total = 0;
    int part = 0;
};

struct SmsMessage {
    int location = 0;
    SmsKind kind = SmsKind::Deliver;
    SmsState state = SmsState::Read;
    SmsCoding coding = SmsCoding::Default;
    std::string text;               // UTF-8 (default alphabet or UCS-2)
    std::vector<std::uint8_t> data; // 8-bit user data
    std::string number;             // sender (deliver) or recipient (submit, report)
    std::string smsc;
    DateTime timestamp;               // deliver: SCTS; report: SCTS of the original
    DateTime discharge;               // report only
    std::optional<ConcatInfo> concat; // adds a concatenation UDH
    int messageReference = 0;         // submit, report
    int status = 0;                   // report: TP-Status
    int validity = 167;               // submit: relative TP-VP
    int pid = 0;
};

struct SmsStore {
    int size = 0;
    std::vector<SmsMessage> messages;
};

enum class SmscFormat { Text, Fax, Pager, Email };

struct SmsCentre {
    int location = 0;
    std::string name;
    std::string number;
    std::string defaultRecipient;
    SmscFormat format = SmscFormat::Text;
    int validity = 167;
};

enum class RingtoneFormat { Note, Binary };

// A tune the phone holds from the start. `data`: smart-messaging ringtone bytes (note) or the
// Nokia binary tune (binary).
struct Ringtone {
    int location = 0; // 1-based
    RingtoneFormat format = RingtoneFormat::Note;
    std::string name; // binary only
    std::vector<std::uint8_t> data;
};

struct PhoneStatus {
    std::uint8_t signalBars = 3;  // 0-4
    std::uint8_t batteryBars = 3; // 0-4
    bool charging = false;
};

struct NetworkRegistration {
    std::uint8_t state = 0x01; // 01 home, 02 roaming, 03 searching, 04 none
    std::array<std::uint8_t, 3> code{0x00, 0xF1, 0x10}; // "001 01", swapped BCD
    std::array<std::uint8_t, 2> lac{0x00, 0x01};
    std::array<std::uint8_t, 2> cell{0x00, 0x01};
    std::string name; // the operator's name as the AT phone's +COPS gives it; empty: none
};

struct WapBookmark {
    std::string title;
    std::string address;
};

// A request filter: message type, and optionally the payload bytes from offset 2 onwards
// (after the 00 01 header), e.g. "03:0001" (phonebook read) or "40:66" (IMEI); for the AT
// phone the start of a command line, e.g. "AT+CPBR".
struct RequestMatch {
    std::optional<std::uint8_t> type; // empty: every request
    std::vector<std::uint8_t> prefix;
    std::string command; // an AT command's start (upper case); matches no bus message

    bool matches(std::uint8_t messageType, const std::vector<std::uint8_t>& payload) const;
    bool matches(const std::string& commandLine) const;
};

struct CountedFault {
    RequestMatch match;
    int count = 0; // how many matching replies are affected; negative: all of them
};

// Random bytes before each frame the phone sends, from a seeded generator.
struct LineNoise {
    std::uint32_t seed = 1;
    int maxBytes = 4; // each gap holds 1 to maxBytes bytes
};

// Unsolicited result codes the AT phone puts into its replies: before the reply, after its first
// line (before the result code when it has no other) and after the reply.
struct UnsolicitedCodes {
    RequestMatch match;
    int count = -1; // how many matching replies carry them; negative: all of them
    std::vector<std::string> before;
    std::vector<std::string> inside;
    std::vector<std::string> after;
};

// The AT phone's replies written in pieces of `bytes` bytes, `pauseMs` apart.
struct SplitWrites {
    RequestMatch match;
    int bytes = 4;
    int pauseMs = 20;
};

struct Faults {
    bool silent = false;
    int lateReplyMs = 0;
    RequestMatch lateReplyMatch;
    // Set: replies to lateReplyMatch requests are held until a request matching this arrives
    // (lateReplyMs is not used then); lateReplyCount requests are held, negative: all of them.
    std::optional<RequestMatch> lateReplyUntil;
    int lateReplyCount = -1;
    std::optional<CountedFault> badChecksum;
    std::optional<CountedFault> shortReply;
    int shortReplyLength = 2;
    int stopAfterRequests = -1; // per connection; negative: never
    double powerCycleSeconds = 2.0;
    int unplugAfterRequests = -1; // per connection, once per run; negative: never
    std::optional<LineNoise> garbage;
    bool noEcho = false; // the AT phone never echoes, whatever ATE says
    RequestMatch noEchoMatch;
    std::string lineEnds; // "cr" or "lf": the one byte the AT phone ends reply lines with
    RequestMatch lineEndsMatch;
    std::optional<UnsolicitedCodes> unsolicited;
    std::optional<SplitWrites> splitWrites;
    // Phonebook writes and deletes refused as a full memory or a locked SIM answers them.
    enum class WriteRefusal { None, MemoryFull, SimLocked } refuseWrites = WriteRefusal::None;
    // Messages to send are refused (02/03 on the bus, +CMS ERROR over AT) and not recorded.
    bool refuseSend = false;
};

// The alarm clock: one daily alarm.
struct AlarmClock {
    int hour = 0;
    int minute = 0;
};

// A profile's ten features in the 33xx layout, by feature number: 0 keypad tones (00-02, FF off),
// 1 call alert (01 ringing, 02 beep once, 04 off, 05 ring once, 06 ascending), 2 ringtone id,
// 3 volume (06-0A), 4 message tone (00-05), 5 vibration (00 off, 01 on), 6 warning tones
// (FF off, 04 on), 7 screen saver (00 off, 01 on), 8 screen saver timeout (00-05: 5 s, 20 s,
// 1 min, 2 min, 5 min, 10 min), 9 screen saver picture number.
struct Profile {
    std::string name; // the user's name for it; empty: the phone's own (General, Silent, ...)
    std::array<std::uint8_t, 10> features{0x01, 0x01, 0x12, 0x08, 0x01,
                                          0x00, 0x04, 0x00, 0x01, 0x00};
};

enum class CalendarType { Reminder = 1, Call = 2, Meeting = 3, Birthday = 4 };

struct CalendarNote {
    CalendarType type = CalendarType::Reminder;
    DateTime start;
    std::optional<DateTime> alarm;
    std::string text;   // UTF-8; the phone keeps 8-bit characters
    std::string number; // call notes only
};

// Logos in the phone's own layout: the startup logo 84x48 in column bytes (byte (y/8)*84+x,
// bit y%8), the operator logo 72x14 row by row, most significant bit first.
struct StartupScreen {
    std::optional<std::vector<std::uint8_t>> logo; // none: the 17 reply has no logo block
    std::string welcomeNote;
    std::optional<std::string> dealerNote;
};

struct OperatorLogo {
    std::array<std::uint8_t, 3> network{0x00, 0xF0, 0x00}; // swapped BCD; 00 F0 00: no logo
    std::vector<std::uint8_t> bitmap = std::vector<std::uint8_t>(126, 0x00);
};

enum class WapBearer { Data = 0, Sms = 1, Ussd = 2 };

struct WapSettingsSet {
    std::string title;
    std::string homepage;
    bool continuous = false;
    bool secure = false;
    WapBearer bearer = WapBearer::Data; // the bearer in use
    // data call
    std::string ipAddress;
    std::string dialup;
    std::string user;
    std::string password;
    bool secureAuthentication = false;
    bool isdn = false;
    int speed = 9600; // 9600 or 14400
    // SMS
    std::string smsService;
    std::string smsServer;
    // USSD: a service number, or an IP address
    std::string ussdService;
    bool ussdIsIp = false;
    std::string ussdCode;
};

struct PhoneDescription {
    std::string manufacturer; // the AT phone's +CGMI
    std::string modelCode;    // e.g. "NHM-6"; the AT phone's +CGMM
    std::string firmwareVersion;
    std::string firmwareDate;
    std::string imei;
    std::string originalImei;
    std::string hardware;
    std::string productCode;
    std::string manufactureMonth;
    std::string ppm;
    std::string mcuChecksum;
    std::string dspRom;
    std::uint8_t language = 0x21;
    bool wap = false;
    std::map<std::string, Memory> memories; // ME, SM, ON, DC, RC, MC
    SmsStore sms;                           // the SIM's messages (SM)
    std::optional<SmsStore> phoneSms; // the AT phone's own message store (ME), when it has one
    std::vector<SmsCentre> smsCentres;
    std::vector<WapBookmark> bookmarks;
    std::optional<DateTime> clock;
    std::map<int, std::string> netmonitorPages;
    std::vector<std::uint8_t> selfTestResults;
    std::vector<Ringtone> ringtones;
    std::uint8_t securityStatus = 0x06; // the code the phone waits for; 06 = none
    PhoneStatus status;
    NetworkRegistration network;
    // The AT phone's character sets, as +CSCS=? lists them; it starts in GSM, or in the first
    // when GSM is not among them.
    std::vector<std::string> atCharsets{"GSM", "IRA", "UCS2"};
    // Answers that stand in for the table's to exactly these command lines: the information
    // lines, then the result code.
    std::map<std::string, std::vector<std::string>> atAnswers;
    Faults faults;
    std::optional<AlarmClock> alarm;
    // 33xx: General, Silent, Discreet, Loud, My style; five with the phone's names by default
    std::vector<Profile> profiles = std::vector<Profile>(5);
    int activeProfile = 1;
    std::uint8_t startupLogoChoice = 0x00; // profile feature 29: 00 the phone's own logo
    std::vector<CalendarNote> calendar;    // location = position + 1
    StartupScreen startup;
    std::optional<OperatorLogo> operatorLogo;
    std::vector<WapSettingsSet> wapSettings;
    int activeWapSettings = 1;
    std::string imsi;     // the AT phone's +CIMI; empty: not supported
    int replyDelayMs = 0; // the AT phone waits this long before each reply
    // The codes AT+CPIN takes while the SIM waits for them ("securityStatus").
    std::string pin = "0000";
    std::string puk = "12345678";
};

// The description's pictures ('#' black, any other character white; rows top to bottom) in the
// phone's layouts; throw std::runtime_error on a picture of the wrong size.
std::vector<std::uint8_t> startupLogoBytes(const std::vector<std::string>& rows);
std::vector<std::uint8_t> operatorLogoBytes(const std::vector<std::string>& rows);
// "MCC MNC" as the phone's swapped BCD (MCC2 MCC1, MNC3 MCC3, MNC2 MNC1) and back.
std::array<std::uint8_t, 3> encodeNetworkCode(const std::string& code);
std::string decodeNetworkCode(const std::array<std::uint8_t, 3>& bytes);

// The character sets the AT phone can serve texts in.
bool isAtCharset(const std::string& name);

// Throws std::runtime_error with the file name and the reason.
PhoneDescription loadPhoneDescription(const std::filesystem::path& file);
PhoneDescription parsePhoneDescription(const std::string& jsonText);

} // namespace phonesim

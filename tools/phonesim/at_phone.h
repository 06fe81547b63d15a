// The AT personality of the simulated phone: GSM 07.07/07.05 commands answered from the phone
// description, one table row per command.
#pragma once

#include "phone_clock.h"
#include "phone_description.h"
#include "record_log.h"
#include "sms_sending.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace phonesim {

// A command line taken apart: "AT+CPBR=1,10" is name "+CPBR", form Set, arguments "1,10";
// "ATE0" is name "E", form Execute, arguments "0".
struct AtCommand {
    enum class Form { Execute, Read, Test, Set };

    std::string line; // as received, without the CR
    std::string name; // upper case; "" for a bare "AT"
    Form form = Form::Execute;
    std::string arguments;
};

// What a command gives: information lines, then the final result code.
struct AtResponse {
    enum class Result { Ok, Error, CmeError, CmsError, Given };

    std::vector<std::string> lines;
    Result result = Result::Ok;
    int errorCode = 0;     // +CME / +CMS error number
    std::string givenCode; // Given: the result code as the description writes it
};

class AtPhone {
public:
    AtPhone(PhoneDescription description, RecordLog& record);

    // The bytes the phone sends for one command line (echo included when it is on).
    std::string answer(const std::string& commandLine);

    // Makes `reply` the phone's whole answer (echo included) to exactly `commandLine`, in place
    // of the table's, e.g. a reply captured from a real device. The command still has the
    // effect the table gives it.
    void setCannedReply(const std::string& commandLine, std::string reply);
    bool hasCannedReply(const std::string& commandLine) const;

    const PhoneDescription& description() const { return m_description; }

    // After AT+CMGS=<length> has been answered with the "> " prompt: the phone takes the PDU.
    bool awaitingPdu() const { return m_pduLength >= 0; }
    // The hex PDU typed after the prompt, up to the Ctrl-Z: the bytes the phone sends back (the
    // PDU's echo, +CMGS: <mr> and OK, or +CMS ERROR).
    std::string sendPdu(const std::string& hex);
    // ESC instead of Ctrl-Z: nothing is sent.
    void cancelPdu() { m_pduLength = -1; }

private:
    using Handler = AtResponse (AtPhone::*)(const AtCommand&);
    struct TableRow {
        const char* name;
        Handler handler;
    };
    static const std::vector<TableRow>& table();

    std::string ownAnswer(const std::string& commandLine); // from the description and table
    std::string format(const AtResponse& response) const;
    std::string encodeText(const std::string& utf8) const;
    std::string decodeText(const std::string& text) const;
    AtResponse cmeError(int code) const;
    AtResponse cmsError(int code) const;

    AtResponse plainAt(const AtCommand& c);
    AtResponse echo(const AtCommand& c);
    AtResponse reset(const AtCommand& c);
    AtResponse errorReports(const AtCommand& c);
    AtResponse characterSet(const AtCommand& c);
    AtResponse manufacturer(const AtCommand& c);
    AtResponse model(const AtCommand& c);
    AtResponse revision(const AtCommand& c);
    AtResponse serialNumber(const AtCommand& c);
    AtResponse simStatus(const AtCommand& c);
    AtResponse functionality(const AtCommand& c);
    AtResponse phonebookStorage(const AtCommand& c);
    AtResponse phonebookRead(const AtCommand& c);
    AtResponse phonebookWrite(const AtCommand& c);
    AtResponse messageStorage(const AtCommand& c);
    AtResponse messageFormat(const AtCommand& c);
    AtResponse messageList(const AtCommand& c);
    AtResponse messageRead(const AtCommand& c);
    AtResponse serviceCentre(const AtCommand& c);
    AtResponse clock(const AtCommand& c);
    AtResponse alarmClock(const AtCommand& c);
    AtResponse subscriberIdentity(const AtCommand& c);
    AtResponse signalQuality(const AtCommand& c);
    AtResponse batteryCharge(const AtCommand& c);
    AtResponse registration(const AtCommand& c);
    AtResponse packetRegistration(const AtCommand& c);
    AtResponse packetAttach(const AtCommand& c);
    AtResponse operatorSelection(const AtCommand& c);
    AtResponse registrationReport(const AtCommand& c, const std::string& name, int& mode) const;

    const Memory* selectedMemory() const;
    const SmsStore* messageStore(const std::string& name) const; // SM, ME; none: nullptr
    std::string phonebookLine(const PhonebookEntry& entry, bool callRegister) const;
    std::vector<std::string> messageLines(const SmsMessage& message, bool listing) const;

    PhoneDescription m_description;
    RecordLog& m_record;
    PhoneClock m_clock;
    std::map<std::string, std::string> m_cannedReplies;

    bool m_echo = true;
    int m_errorReports = 0; // +CMEE: 0 plain ERROR, 1 numeric, 2 verbose
    std::string m_initialCharset;
    std::string m_charset;
    std::string m_phonebookMemory = "SM";
    std::array<std::string, 3> m_messageStores{"SM", "SM", "SM"}; // read, write, receive
    int m_registrationReports = 0;                                // +CREG=n
    int m_packetRegistrationReports = 0;                          // +CGREG=n
    int m_operatorFormat = 0; // +COPS=3,n: 0 long name, 1 short name, 2 numeric

    // The code the SIM waits for (the 08 status codes; 06: none) and the wrong PINs in a row.
    std::uint8_t m_simWaitsFor = 0x06;
    int m_wrongPins = 0;
    std::string m_pin;
    AtResponse enterCode(const AtCommand& c);
    std::optional<AtResponse> refusedWithoutSim(const AtCommand& c) const;

    AtResponse sendMessage(const AtCommand& c);
    int m_pduLength = -1; // the TPDU octets AT+CMGS announced; negative: no prompt open
    SentMessages m_sent;

    AtResponse writeMessage(const AtCommand& c);
    std::string savePdu(const std::vector<std::uint8_t>& pdu, const std::string& hex, int length);
    int m_saveStatus = -1; // the <stat> of an open AT+CMGW prompt; negative: AT+CMGS's prompt
};

// Splits a line into an AtCommand; false when it does not start with "AT".
bool parseAtCommand(const std::string& line, AtCommand& command);

} // namespace phonesim

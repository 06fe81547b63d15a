// The AT phone's command table: replies as real devices lay them out, character sets, errors,
// the clock and a canned reply standing in for one command.
#include "at_phone.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using phonesim::AtPhone;
using phonesim::parsePhoneDescription;

// The message is the one a Huawei E1752 held at index 0 when its reply to AT+CMGL=4 was
// captured from the wire (gammu issue 126).
constexpr const char* kPhone = R"({
  "identity": {"model": "NHM-6", "manufacturer": "Nokia", "firmware": "04.50",
               "imei": "350612204175382"},
  "memories": {
    "ME": {"size": 50, "entries": [
      {"location": 5, "name": "Zoë Müller", "number": "+4930901820"},
      {"location": 7, "name": "Taxi", "number": "01632960999"},
      {"location": 9, "name": "No number"}]},
    "DC": {"size": 10, "entries": [
      {"location": 1, "name": "Mum", "number": "01632960481", "date": "2024-05-06 08:15:02"}]}
  },
  "sms": {"size": 30, "messages": [
    {"location": 0, "kind": "deliver", "state": "unread", "number": "+33655503456",
     "smsc": "+33660003155", "timestamp": "2015-08-17 19:02:43+02:00", "text": "Test"}]},
  "smsCentres": [{"location": 1, "number": "+447958879879"}],
  "clock": "2024-05-06 09:41:00"
})";

// The status report of gammu's test file tests/at-sms/30.dump, at location 2.
constexpr const char* kReportPhone = R"({
  "identity": {"model": "NHM-6"},
  "sms": {"size": 30, "messages": [
    {"location": 2, "kind": "status-report", "state": "read", "number": "+666666666666",
     "reference": 232, "status": 0, "smsc": "+420603052000",
     "timestamp": "2009-09-07 16:48:22+02:00", "discharge": "2009-09-07 16:48:26+02:00"}]}
})";

struct TempRecord {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("at-phone-" + std::to_string(getpid()));
    ~TempRecord() { std::filesystem::remove(path); }
    std::string text() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

struct AtPhoneTest : ::testing::Test {
    TempRecord recordFile;
    phonesim::RecordLog record{recordFile.path.string()};
    AtPhone phone{parsePhoneDescription(kPhone), record};
};

TEST_F(AtPhoneTest, ListsMessagesByteForByteAsARealModemDoes) {
    // The Huawei E1752's reply as captured from the wire: echo, CR LF, the lines, a blank
    // line, OK.
    EXPECT_EQ(phone.answer("AT+CMGL=4"),
              "AT+CMGL=4\r\r\n+CMGL: 0,0,,23\r\n"
              "07913366003051F5040B913356553054F600005180719120348004D4F29C0E\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CMGL=1"), "AT+CMGL=1\r\r\nOK\r\n") << "no read messages";
    EXPECT_EQ(phone.answer("AT+CMGR=3"), "AT+CMGR=3\r\r\nOK\r\n") << "an empty location";
    EXPECT_EQ(phone.answer("AT+CMGR=31"), "AT+CMGR=31\r\r\n+CMS ERROR: 321\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS?"),
              "AT+CPMS?\r\r\n+CPMS: \"SM\",1,30,\"SM\",1,30,\"SM\",1,30\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CMGF=1"), "AT+CMGF=1\r\r\n+CMS ERROR: 303\r\n") << "PDU mode only";
}

TEST(AtPhoneReports, ReadAsTheCapturedPhoneSentIt) {
    phonesim::RecordLog record;
    AtPhone phone(parsePhoneDescription(kReportPhone), record);
    // The dump keeps only line feeds; the layout around the two lines is this phone's own.
    EXPECT_EQ(phone.answer("AT+CMGR=2"),
              "AT+CMGR=2\r\r\n+CMGR: 1,,25\r\n"
              "079124603050020006E80C91666666666666909070618422809090706184628000\r\n\r\nOK\r\n");
}

TEST_F(AtPhoneTest, EchoesUntilEchoIsSwitchedOff) {
    EXPECT_EQ(phone.answer("AT"), "AT\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("ATE0"), "ATE0\r\r\nOK\r\n") << "typed while echo was on";
    EXPECT_EQ(phone.answer("AT+CGMI"), "\r\nNokia\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("ATE1"), "\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CGSN"), "AT+CGSN\r\r\n350612204175382\r\n\r\nOK\r\n");
}

TEST_F(AtPhoneTest, PhonebookInTheSelectedCharacterSet) {
    ASSERT_EQ(phone.answer("AT+CSCS=?"),
              "AT+CSCS=?\r\r\n+CSCS: (\"GSM\",\"IRA\",\"UCS2\")\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBS=?"), "AT+CPBS=?\r\r\n+CPBS: (\"ME\",\"DC\")\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBS=\"ME\""), "AT+CPBS=\"ME\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBS?"), "AT+CPBS?\r\r\n+CPBS: \"ME\",3,50\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=?"), "AT+CPBR=?\r\r\n+CPBR: (1-50),40,20\r\n\r\nOK\r\n");

    // GSM: the default alphabet's codes; ë is not in it.
    EXPECT_EQ(phone.answer("AT+CPBR=1,9"),
              "AT+CPBR=1,9\r\r\n+CPBR: 5,\"+4930901820\",145,\"Zo? M\x7Eller\"\r\n"
              "+CPBR: 7,\"01632960999\",129,\"Taxi\"\r\n\r\nOK\r\n");
    ASSERT_EQ(phone.answer("AT+CSCS=\"UCS2\""), "AT+CSCS=\"UCS2\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=5"),
              "AT+CPBR=5\r\r\n+CPBR: 5,\"+4930901820\",145,"
              "\"005A006F00EB0020004D00FC006C006C00650072\"\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=9"), "AT+CPBR=9\r\r\nOK\r\n") << "no number: empty";
    EXPECT_EQ(phone.answer("AT+CSCA?"), "AT+CSCA?\r\r\n+CSCA: \"+447958879879\",145\r\n\r\nOK\r\n")
        << "numbers stay in digits";

    ASSERT_EQ(phone.answer("AT+CSCS=\"GSM\""), "AT+CSCS=\"GSM\"\r\r\nOK\r\n");
    ASSERT_EQ(phone.answer("AT+CPBS=\"DC\""), "AT+CPBS=\"DC\"\r\r\nOK\r\n");
    EXPECT_EQ(
        phone.answer("AT+CPBR=1"),
        "AT+CPBR=1\r\r\n+CPBR: 1,\"01632960481\",129,\"Mum\",\"2024/05/06,08:15:02\"\r\n\r\nOK"
        "\r\n")
        << "call registers carry the call's date";
}

TEST_F(AtPhoneTest, ErrorsAsTheErrorReportModeSays) {
    EXPECT_EQ(phone.answer("AT+CPBR=1"), "AT+CPBR=1\r\r\nERROR\r\n") << "SM is not there";
    ASSERT_EQ(phone.answer("AT+CPBS=\"ME\""), "AT+CPBS=\"ME\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=51"), "AT+CPBR=51\r\r\nERROR\r\n");
    ASSERT_EQ(phone.answer("AT+CMEE=1"), "AT+CMEE=1\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=51"), "AT+CPBR=51\r\r\n+CME ERROR: 21\r\n");
    EXPECT_EQ(phone.answer("AT+CPBS=\"FD\""), "AT+CPBS=\"FD\"\r\r\n+CME ERROR: 4\r\n");
    ASSERT_EQ(phone.answer("AT+CMEE=2"), "AT+CMEE=2\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=0"), "AT+CPBR=0\r\r\n+CME ERROR: invalid index\r\n");
    EXPECT_EQ(phone.answer("AT+CMEE?"), "AT+CMEE?\r\r\n+CMEE: 2\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+MODE=2"), "AT+MODE=2\r\r\nERROR\r\n") << "not in the table";
    EXPECT_EQ(phone.answer("AT+CGMM?"), "AT+CGMM?\r\r\nERROR\r\n");
}

TEST_F(AtPhoneTest, ClockRunsAndIsSetWithSeconds) {
    const std::string read = phone.answer("AT+CCLK?");
    EXPECT_TRUE(read.starts_with("AT+CCLK?\r\r\n+CCLK: \"24/05/06,09:41:")) << read;
    EXPECT_TRUE(read.ends_with("+00\"\r\n\r\nOK\r\n")) << read;

    // libgammu writes a two-digit year and the zone in hours.
    EXPECT_EQ(phone.answer("AT+CCLK=\"25/02/03,04:05:06+01\""),
              "AT+CCLK=\"25/02/03,04:05:06+01\"\r\r\nOK\r\n");
    EXPECT_TRUE(phone.answer("AT+CCLK?").starts_with("AT+CCLK?\r\r\n+CCLK: \"25/02/03,04:05:"));
    EXPECT_EQ(phone.answer("AT+CCLK=\"2025/13/03,04:05:06\""),
              "AT+CCLK=\"2025/13/03,04:05:06\"\r\r\nERROR\r\n");
    EXPECT_EQ(recordFile.text(),
              "{\"event\":\"set-datetime\",\"value\":\"2025-02-03 04:05:06\"}\n");
}

TEST_F(AtPhoneTest, AlarmInTheSixFieldsOf27007AndSetFromEitherTimeForm) {
    EXPECT_EQ(phone.answer("AT+CALA?"), "AT+CALA?\r\r\nOK\r\n") << "no alarm: no line";
    EXPECT_EQ(phone.answer("AT+CALA=?"), "AT+CALA=?\r\r\n+CALA: (1),(0),0,13,(0)\r\n\r\nOK\r\n");
    // libgammu's form, then the full one with a date and the index.
    EXPECT_EQ(phone.answer("AT+CALA=\"07:30\""), "AT+CALA=\"07:30\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CALA?"),
              "AT+CALA?\r\r\n+CALA: \"07:30:00\",1,0,\"\",\"0\",0\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CALA=\"24/05/07,06:05:00+04\",1,0,\"\",\"0\""),
              "AT+CALA=\"24/05/07,06:05:00+04\",1,0,\"\",\"0\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CALA?"),
              "AT+CALA?\r\r\n+CALA: \"06:05:00\",1,0,\"\",\"0\",0\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CALA=\"25:00\""), "AT+CALA=\"25:00\"\r\r\nERROR\r\n");
    EXPECT_EQ(phone.answer("AT+CALA=\"08:00\",2"), "AT+CALA=\"08:00\",2\r\r\nERROR\r\n");
    EXPECT_EQ(recordFile.text(), "{\"event\":\"alarm-set\",\"time\":\"07:30\"}\n"
                                 "{\"event\":\"alarm-set\",\"time\":\"06:05\"}\n");
}

TEST_F(AtPhoneTest, CannedReplyStandsInForExactlyOneCommandLine) {
    const std::string captured = "AT+CGMM\r\r\n+CGMM: \"K510i\"\r\n\r\nOK\r\n";
    phone.setCannedReply("AT+CGMM", captured);
    EXPECT_EQ(phone.answer("AT+CGMM"), captured);
    EXPECT_EQ(phone.answer("at+cgmm"), "at+cgmm\r\r\nNHM-6\r\n\r\nOK\r\n")
        << "matched as the device received it";
    EXPECT_EQ(phone.answer("AT+CGMR"), "AT+CGMR\r\r\n04.50\r\n\r\nOK\r\n");
    ASSERT_EQ(phone.answer("ATE0"), "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CGMM"), captured) << "byte for byte, echo included";
    phone.setCannedReply("ATE1", "OK\r\n");
    EXPECT_EQ(phone.answer("ATE1"), "OK\r\n");
    EXPECT_EQ(phone.answer("AT"), "AT\r\r\nOK\r\n") << "the command still switched echo on";
}

TEST(AtCommandLine, SplitsNameFormAndArguments) {
    const struct {
        const char* line;
        const char* name;
        phonesim::AtCommand::Form form;
        const char* arguments;
    } cases[] = {
        {"AT", "", phonesim::AtCommand::Form::Execute, ""},
        {"ATE0", "E", phonesim::AtCommand::Form::Execute, "0"},
        {"at&f", "&F", phonesim::AtCommand::Form::Execute, ""},
        {"AT+cpbr=1,10", "+CPBR", phonesim::AtCommand::Form::Set, "1,10"},
        {"AT+CPBS?", "+CPBS", phonesim::AtCommand::Form::Read, ""},
        {"AT+CPBS=?", "+CPBS", phonesim::AtCommand::Form::Test, ""},
        {"AT+CSCS=\"UCS2\"", "+CSCS", phonesim::AtCommand::Form::Set, "\"UCS2\""},
        {"AT$TSSPCSW=?", "$TSSPCSW", phonesim::AtCommand::Form::Test, ""},
    };
    for (const auto& c : cases) {
        phonesim::AtCommand command;
        ASSERT_TRUE(phonesim::parseAtCommand(c.line, command)) << c.line;
        EXPECT_EQ(command.name, c.name) << c.line;
        EXPECT_EQ(command.form, c.form) << c.line;
        EXPECT_EQ(command.arguments, c.arguments) << c.line;
    }
    phonesim::AtCommand command;
    EXPECT_FALSE(phonesim::parseAtCommand("+CPBR: 1", command));
    EXPECT_FALSE(phonesim::parseAtCommand("A", command));
}

} // namespace

// What a description changes of the table: the character sets offered, answers given for exact
// command lines, and a message store of the phone's own beside the SIM's.
TEST(AtPhoneDescribed, OffersItsCharacterSetsAnswersAndStores) {
    phonesim::RecordLog record;
    AtPhone phone(parsePhoneDescription(R"json({
        "identity": {"model": "E1752"},
        "memories": {"SM": {"size": 5, "entries": [
            {"location": 1, "name": "Zoë", "number": "+4930901820"}]}},
        "atCharsets": ["PCCP437", "UTF-8"],
        "atAnswers": {"AT+CGMM": ["ERROR"], "AT+SPBR=?": ["+SPBR: (1-5)", "OK"]},
        "sms": {"size": 5, "messages": [{"location": 1, "text": "on the SIM"}]},
        "phoneSms": {"size": 9, "messages": []}
    })json"),
                  record);
    EXPECT_EQ(phone.answer("AT+CSCS?"), "AT+CSCS?\r\r\n+CSCS: \"PCCP437\"\r\n\r\nOK\r\n")
        << "starts in the first set when GSM is not offered";
    EXPECT_EQ(phone.answer("AT+CSCS=?"),
              "AT+CSCS=?\r\r\n+CSCS: (\"PCCP437\",\"UTF-8\")\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"),
              "AT+CPBR=1\r\r\n+CPBR: 1,\"+4930901820\",145,\"Zo?\"\r\n\r\nOK\r\n");
    ASSERT_EQ(phone.answer("AT+CSCS=\"UTF-8\""), "AT+CSCS=\"UTF-8\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"),
              "AT+CPBR=1\r\r\n+CPBR: 1,\"+4930901820\",145,\"Zo\xC3\xAB\"\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CSCS=\"UCS2\""), "AT+CSCS=\"UCS2\"\r\r\nERROR\r\n");

    EXPECT_EQ(phone.answer("AT+CGMM"), "AT+CGMM\r\r\nERROR\r\n");
    EXPECT_EQ(phone.answer("AT+SPBR=?"), "AT+SPBR=?\r\r\n+SPBR: (1-5)\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CGMM=?"), "AT+CGMM=?\r\r\nOK\r\n") << "only that line";

    EXPECT_EQ(
        phone.answer("AT+CPMS=?"),
        "AT+CPMS=?\r\r\n+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS=\"ME\",\"SM\""),
              "AT+CPMS=\"ME\",\"SM\"\r\r\n+CPMS: 0,9,1,5,1,5\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS?"),
              "AT+CPMS?\r\r\n+CPMS: \"ME\",0,9,\"SM\",1,5,\"SM\",1,5\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CMGL=4"), "AT+CMGL=4\r\r\nOK\r\n") << "ME is read now";
    EXPECT_EQ(phone.answer("AT+CMGR=7"), "AT+CMGR=7\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS=\"BM\""), "AT+CPMS=\"BM\"\r\r\n+CMS ERROR: 303\r\n");
    ASSERT_EQ(phone.answer("AT+CPMS=\"SM\"").substr(0, 20), "AT+CPMS=\"SM\"\r\r\n+CPMS");
    EXPECT_TRUE(phone.answer("AT+CMGR=1").starts_with("AT+CMGR=1\r\r\n+CMGR: 1,,"));
}

namespace {

constexpr const char* kModem = R"({
  "identity": {"model": "M", "imsi": "234159876543210"},
  "status": {"signal": 3, "battery": 2, "charging": true},
  "network": {"state": "roaming", "code": "262 01", "name": "Telekom.de", "lac": "0A1F",
              "cell": "3E21"}
})";

} // namespace

TEST(AtPhoneDescribed, AnswersTheSubscriberSignalBatteryAndNetworkAs27007WritesThem) {
    phonesim::RecordLog record;
    AtPhone phone{parsePhoneDescription(kModem), record};
    phone.answer("ATE0");
    const std::pair<const char*, const char*> exchanges[] = {
        {"AT+CIMI", "\r\n234159876543210\r\n\r\nOK\r\n"},
        {"AT+CSQ", "\r\n+CSQ: 23,99\r\n\r\nOK\r\n"},
        {"AT+CBC", "\r\n+CBC: 1,50\r\n\r\nOK\r\n"},
        {"AT+CREG?", "\r\n+CREG: 0,5\r\n\r\nOK\r\n"},
        {"AT+CREG=2", "\r\nOK\r\n"},
        {"AT+CREG?", "\r\n+CREG: 2,5,\"0A1F\",\"3E21\"\r\n\r\nOK\r\n"},
        {"AT+CGREG=1", "\r\nOK\r\n"},
        {"AT+CGREG?", "\r\n+CGREG: 1,5\r\n\r\nOK\r\n"},
        {"AT+CGATT?", "\r\n+CGATT: 1\r\n\r\nOK\r\n"},
        {"AT+COPS?", "\r\n+COPS: 0,0,\"Telekom.de\"\r\n\r\nOK\r\n"},
        {"AT+COPS=3,2", "\r\nOK\r\n"},
        {"AT+COPS?", "\r\n+COPS: 0,2,\"26201\"\r\n\r\nOK\r\n"},
        {"AT+COPS=1,2,\"26202\"", "\r\nERROR\r\n"}, // manual selection is not offered
        {"ATZ", "\r\nOK\r\n"},
        {"AT+CREG?", "AT+CREG?\r\r\n+CREG: 0,5\r\n\r\nOK\r\n"}, // reset: echo on, n = 0
    };
    for (const auto& [command, reply] : exchanges) {
        SCOPED_TRACE(command);
        EXPECT_EQ(phone.answer(command), reply);
    }
}

TEST(AtPhoneDescribed, APhoneOutOfTheNetworkAndWithoutAnImsiSaysSo) {
    phonesim::RecordLog record;
    AtPhone phone{parsePhoneDescription(R"({"identity": {"model": "M"},
        "network": {"state": "searching", "code": "234 15"}})"),
                  record};
    phone.answer("ATE0");
    phone.answer("AT+CMEE=1");
    EXPECT_EQ(phone.answer("AT+CIMI"), "\r\n+CME ERROR: 4\r\n");
    EXPECT_EQ(phone.answer("AT+CREG=2"), "\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CREG?"), "\r\n+CREG: 2,2\r\n\r\nOK\r\n") << "no location";
    EXPECT_EQ(phone.answer("AT+CGATT?"), "\r\n+CGATT: 0\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+COPS?"), "\r\n+COPS: 0\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CREG=3"), "\r\n+CME ERROR: 4\r\n");
}

namespace {

AtPhone lockedPhone(phonesim::RecordLog& record, const std::string& status) {
    return AtPhone(parsePhoneDescription(R"({
        "identity": {"model": " MULTIBAND  G850  1900 ", "manufacturer": "WAVECOM MODEM",
                     "imei": "354043045217760"},
        "memories": {"SM": {"size": 5, "entries": [
            {"location": 1, "name": "Depot", "number": "+447700900141"}]}},
        "sms": {"size": 5, "messages": []},
        "smsCentres": [{"location": 1, "number": "+447785016005"}],
        "securityStatus": ")" + status + R"(", "pin": "1234", "puk": "87654321"
    })"),
                   record);
}

} // namespace

// While the SIM waits for its PIN the phone still identifies itself and tells what it waits
// for, but refuses what the SIM holds; the right PIN opens it, a wrong one does not.
TEST(AtPhoneSim, RefusesTheSimsDataUntilThePinIsEntered) {
    phonesim::RecordLog record;
    AtPhone phone = lockedPhone(record, "pin");
    EXPECT_EQ(phone.answer("AT+CGMM"), "AT+CGMM\r\r\n MULTIBAND  G850  1900 \r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CGSN"), "AT+CGSN\r\r\n354043045217760\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"), "AT+CPBR=1\r\r\nERROR\r\n") << "AT+CMEE=0: plain";
    ASSERT_EQ(phone.answer("AT+CMEE=1"), "AT+CMEE=1\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBS=\"SM\""), "AT+CPBS=\"SM\"\r\r\n+CME ERROR: 11\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=?"), "AT+CPBR=?\r\r\n+CME ERROR: 11\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS?"), "AT+CPMS?\r\r\n+CMS ERROR: 311\r\n");
    EXPECT_EQ(phone.answer("AT+CMGR=1"), "AT+CMGR=1\r\r\n+CMS ERROR: 311\r\n");
    EXPECT_EQ(phone.answer("AT+CSCA?"), "AT+CSCA?\r\r\n+CMS ERROR: 311\r\n");
    ASSERT_EQ(phone.answer("AT+CMEE=2"), "AT+CMEE=2\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"), "AT+CPBR=1\r\r\n+CME ERROR: SIM PIN required\r\n");

    EXPECT_EQ(phone.answer("AT+CPIN=\"4321\""),
              "AT+CPIN=\"4321\"\r\r\n+CME ERROR: incorrect password\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("ATZ"), "ATZ\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN=\"1234\""), "AT+CPIN=\"1234\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"),
              "AT+CPBR=1\r\r\n+CPBR: 1,\"+447700900141\",145,\"Depot\"\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("ATZ"), "ATZ\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n")
        << "a reset does not lock the SIM again";
    EXPECT_EQ(phone.answer("AT+CPIN=\"1234\""), "AT+CPIN=\"1234\"\r\r\nERROR\r\n")
        << "nothing to enter";
}

TEST(AtPhoneSim, ThreeWrongPinsMakeTheSimWaitForThePuk) {
    phonesim::RecordLog record;
    AtPhone phone = lockedPhone(record, "pin");
    ASSERT_EQ(phone.answer("AT+CMEE=1"), "AT+CMEE=1\r\r\nOK\r\n");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_EQ(phone.answer("AT+CPIN=\"0000\""), "AT+CPIN=\"0000\"\r\r\n+CME ERROR: 16\r\n");
    }
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"), "AT+CPBR=1\r\r\n+CME ERROR: 12\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN=\"1234\""), "AT+CPIN=\"1234\"\r\r\n+CME ERROR: 3\r\n")
        << "the PUK needs a new PIN with it";
    EXPECT_EQ(phone.answer("AT+CPIN=\"11111111\",\"5555\""),
              "AT+CPIN=\"11111111\",\"5555\"\r\r\n+CME ERROR: 16\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN=\"87654321\",\"5555\""),
              "AT+CPIN=\"87654321\",\"5555\"\r\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPMS?"),
              "AT+CPMS?\r\r\n+CPMS: \"SM\",0,5,\"SM\",0,5,\"SM\",0,5\r\n\r\nOK\r\n");
}

TEST(AtPhoneSim, APin2DoesNotLockTheSimsData) {
    phonesim::RecordLog record;
    AtPhone phone = lockedPhone(record, "pin2");
    EXPECT_EQ(phone.answer("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: SIM PIN2\r\n\r\nOK\r\n");
    EXPECT_EQ(phone.answer("AT+CPBR=1"),
              "AT+CPBR=1\r\r\n+CPBR: 1,\"+447700900141\",145,\"Depot\"\r\n\r\nOK\r\n");
}

// A GSM modem's own faults under the window's reads over AT: a SIM waiting for its PIN, no
// echo, one-byte line ends, unsolicited codes in the replies and replies in small pieces, from
// telvane-phonesim's modem through the real binding and the list view's core. Each row shown is
// checked against the modem's description.
#include "DescribedRows.h"
#include "phone/DebugLog.h"
#include "platform/Utf8Text.h"

#include <clocale>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

constexpr const char* kTimeoutBox = "timeout";    // the library's timeout text and the cable hint
constexpr const char* kNoEchoBox = "no echo";     // the library's timeout text and the echo hint
constexpr const char* kPlainTimeout = "timeout."; // the library's timeout text alone

struct ModemFault {
    const char* name;
    const char* patch; // merged over modem.json
    const char* node;
    int rowsShown; // how many of the described rows are shown; -1: all of them
    const char* endStatus;
    const char* box;      // the message box: nullptr none, one of the above, or its text
    const char* nextNode; // read afterwards by the same window; nullptr: none
};

std::ostream& operator<<(std::ostream& out, const ModemFault& fault) {
    return out << fault.name;
}

// What libgammu 1.42 makes of each: it takes no reply without the echo of its command and ends a
// line only at CR LF, so the connect (or the read a switch matches) waits for its timeout; it
// cuts unsolicited codes out of a reply and joins pieces, so those reads are whole.
const ModemFault kModemFaults[] = {
    {"SimWaitsForItsPin", R"({"securityStatus": "pin", "pin": "1234"})", "SIM", 0, "Query failed",
     "Security error. Maybe no PIN?\n", "Date Time"},
    // The connect ends at its first command that needs an answer read: AT+CSCS?.
    {"NoEcho", R"({"faults": {"noEcho": true}})", "SIM", 0, "Connection failed", kNoEchoBox,
     nullptr},
    {"NoEchoOnThePhonebook", R"({"faults": {"noEcho": {"match": "AT+CPBR"}}})", "SIM", 0,
     "Query failed", kPlainTimeout, "SMS Messages"},
    // Nothing the library can read comes back: it logs no reply, as from a silent phone.
    {"CrLineEnds", R"({"faults": {"lineEnds": "cr"}})", "SIM", 0, "Connection failed", kTimeoutBox,
     nullptr},
    {"LfLineEndsOnThePhonebook", R"({"faults": {"lineEnds": {"end": "lf", "match": "AT+CPBR"}}})",
     "SIM", 0, "Query failed", kPlainTimeout, "SMS Messages"},
    {"UnsolicitedCodes", R"({"faults": {"unsolicited": {"before": ["+CREG: 1"],
       "inside": ["RING"], "after": ["+CMTI: \"SM\",3"]}}})",
     "SIM", -1, "Ready", nullptr, "SMS Messages"},
    {"SplitWrites", R"({"faults": {"splitWrites": {"bytes": 3, "pauseMs": 2}}})", "SIM", -1,
     "Ready", nullptr, "SMS Messages"},
};

struct ModemFaults : ::testing::TestWithParam<ModemFault> {
    // As the programs start: the modem's names hold letters outside ASCII.
    static void SetUpTestSuite() {
        std::setlocale(LC_ALL, "");
        UseUtf8UnderCLocale();
    }

    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim{
        {.phoneFile = phonesim_test::writePhoneVariant(dir.path(), "modem.json",
                                                       nlohmann::json::parse(GetParam().patch)),
         .protocol = "at",
         .recordFile = {}}};
    WindowCore window{sim.slavePath(), "at"};

    bool DeviceIsFree() { return fault_test::DeviceIsFree(window, sim.slavePath()); }

    void ExpectDescribedRows(const std::string& node, int count) {
        ExpectRowsShown(window, DescribedRows("modem.json", node), count);
    }

    std::string ExpectedBox(const char* box) {
        const std::string timeout = window.binding.ErrorString(ERR_TIMEOUT) + "\n";
        if (box == kTimeoutBox)
            return timeout +
                   "Check the cable, that the phone is on, and that the connection type \"at\" "
                   "fits the phone.\n";
        if (box == kNoEchoBox)
            return timeout +
                   "The phone answered AT+CSCS? without echoing the command (see the "
                   "debug log " +
                   DebugLogPath() +
                   "); the library takes no reply that does not begin with the echo.\n";
        if (box == kPlainTimeout)
            return timeout;
        return box;
    }
};

TEST_P(ModemFaults, ShowsWhatWasReadSaysWhatHappenedAndTheNextReadWorks) {
    const ModemFault& fault = GetParam();
    window.Get(fault.node);

    ExpectDescribedRows(fault.node, fault.rowsShown);
    EXPECT_FALSE(window.list.headings.empty());
    EXPECT_EQ(window.status.LastMessage(), fault.endStatus);
    if (!fault.box) {
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
    } else {
        ASSERT_EQ(window.prompts.boxes.size(), 1u);
        EXPECT_EQ(window.prompts.boxes[0].text, ExpectedBox(fault.box));
    }
    EXPECT_TRUE(DeviceIsFree());

    if (fault.nextNode)
        ExpectNextReadWhole(window, sim.slavePath(), "modem.json", fault.nextNode);
}

INSTANTIATE_TEST_SUITE_P(Modem, ModemFaults, ::testing::ValuesIn(kModemFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

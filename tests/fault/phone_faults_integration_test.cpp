// A phone that goes wrong under the window's reads: silent, stopping mid-read, garbled, short and
// late replies, a cable pulled out and line noise from telvane-phonesim, through the real binding
// and the list view's core. Each row shown is checked against the phone description.
#include "DescribedRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

using ::testing::StartsWith;

constexpr const char* kTimeoutBox = "timeout"; // the library's timeout text

struct PhoneFault {
    const char* name;
    const char* faults; // the description's "faults" object
    const char* node;
    int rowsShown; // how many of the described rows are shown; -1: all of them
    const char* endStatus;
    const char* box;      // the message box: nullptr none, kTimeoutBox, or its text
    const char* nextNode; // read afterwards by the same window; nullptr: none
};

std::ostream& operator<<(std::ostream& out, const PhoneFault& fault) {
    return out << fault.name;
}

constexpr const char* kLateAtTwo = "The phone answered late; the list ends at location 2.";
constexpr const char* kLateAtOne = "The phone answered late; the list ends at location 1.";

// "lateReply" with "until" holds a reply until the window sends a given request: "*" (any)
// lets it out with the next send, inside the retry window; a request of the next node's read
// lets it out after every attempt. Locations in "match" are the wire's: call registers count
// from 0.
const PhoneFault kPhoneFaults[] = {
    {"SilentFromTheStart", R"({"silent": true})", "SIM", 0, "Connection failed", kTimeoutBox,
     nullptr},
    // The connect takes two requests and the status one: SIM locations 1 to 4 (3 is empty)
    // and SMS locations 1 to 3 are answered.
    {"StopsMidPhonebook", R"({"stopAfterRequests": 7})", "SIM", 3, "Query failed", kTimeoutBox,
     "Own"},
    {"StopsMidSms", R"({"stopAfterRequests": 6})", "SMS Messages", 3, "Query failed", kTimeoutBox,
     "Own"},
    // A dropped reply cannot be told from a late one: the list ends where it was sent again.
    {"GarbledOnce", R"({"badChecksum": {"match": "03:0001", "count": 1}})", "SIM", 1,
     "Query failed", kLateAtOne, "Own"},
    {"GarbledAlways", R"({"badChecksum": {"match": "03:0001"}})", "SIM", 0, "Query failed",
     kTimeoutBox, "Date Time"},
    {"ShortOnce", R"({"shortReply": {"match": "03:0001", "length": 2, "count": 1}})", "SIM", 1,
     "Query failed", kLateAtOne, nullptr},
    {"ShortAlways", R"({"shortReply": {"match": "03:0001", "length": 2}})", "SIM", 0,
     "Query failed", kTimeoutBox, "Date Time"},
    {"LateWithinTheWait", R"({"lateReply": {"delayMs": 300}})", "SIM", -1, "Ready", nullptr,
     nullptr},
    {"LateInTheRetryWindow", R"({"lateReply": {"match": "03:00010302", "until": "*"}})", "SIM", 2,
     "Query failed", kLateAtTwo, "Own"},
    // A phone one reply behind: each answer comes with the next request of its kind.
    {"OneReplyBehindDialed", R"({"lateReply": {"match": "03:0001", "until": "*"}})", "Dialed", 1,
     "Query failed", kLateAtOne, "Own"},
    {"OneReplyBehindBookmarks", R"({"lateReply": {"match": "3F:0006", "until": "3F:0006"}})",
     "Bookmarks", 1, "Query failed", kLateAtOne, "Own"},
    {"OneReplyBehindSmsc", R"({"lateReply": {"match": "02:0033", "until": "02:0033"}})",
     "SMSC Settings", 1, "Query failed", kLateAtOne, "Own"},
    // The library walks the messages itself, so a message is never asked for again.
    {"OneReplyBehindSms", R"({"lateReply": {"match": "02:0007", "until": "*"}})", "SMS Messages", 0,
     "Query failed", kTimeoutBox, "Own"},
    {"LatePastEveryAttempt", R"({"lateReply": {"match": "03:00010302", "until": "11:0062"}})",
     "SIM", 1, "Query failed", kTimeoutBox, "Date Time"},
    // Pulled at location 3 (the connect's two requests, the status, locations 1 and 2 answered):
    // the library's next write fails; the cable is back for the next read.
    {"CablePulledMidPhonebook", R"({"unplugAfterRequests": 5})", "SIM", 2, "Query failed",
     "Error writing to the device.\n", "Own"},
    // One or two random bytes before every frame: most are skipped, but a 1E before the reply
    // to location 9 makes the library lose that frame and ask again, and a reply sent again
    // cannot be told from a late one. The next read, under the same noise, is whole.
    {"LineNoise", R"({"garbage": {"seed": 1, "maxBytes": 2}})", "SIM", 5, "Query failed",
     "The phone answered late; the list ends at location 9.", "Own"},
};

// The window uses the simulator's link, which names its terminal also after a pulled cable.
phonesim_test::PhonesimOptions OnFbus(const std::filesystem::path& phone,
                                      const std::filesystem::path& link) {
    return {.phoneFile = phone, .protocol = "fbus", .recordFile = {}, .link = link};
}

struct PhoneFaults : ::testing::TestWithParam<PhoneFault> {
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim{
        OnFbus(phonesim_test::writePhoneVariant(
                   dir.path(), "demo.json", {{"faults", nlohmann::json::parse(GetParam().faults)}}),
               dir.path() / "tty")};
    const std::string device = (dir.path() / "tty").string();
    WindowCore window{device, "fbus"};

    bool DeviceIsFree() { return fault_test::DeviceIsFree(window, device); }

    std::string LastProgress() const {
        std::string last;
        for (const auto& event : window.status.events)
            if (event.rfind("P ", 0) == 0)
                last = event;
        return last;
    }

    // The list shown is the first `count` described rows of node (-1: all), each as described.
    void ExpectDescribedRows(const std::string& node, int count) {
        ExpectRowsShown(window, DescribedRows("demo.json", node), count);
    }
};

TEST_P(PhoneFaults, ShowsWhatWasReadSaysWhatHappenedAndFreesTheDevice) {
    const PhoneFault& fault = GetParam();
    window.Get(fault.node);

    ExpectDescribedRows(fault.node, fault.rowsShown);
    EXPECT_FALSE(window.list.headings.empty());
    EXPECT_EQ(window.status.LastMessage(), fault.endStatus);
    EXPECT_EQ(LastProgress(), "P -1 -1") << "the progress indicator is hidden";
    if (!fault.box) {
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
    } else {
        ASSERT_EQ(window.prompts.boxes.size(), 1u);
        if (std::string(fault.box) == kTimeoutBox) {
            EXPECT_THAT(window.prompts.boxes[0].text,
                        StartsWith(window.binding.ErrorString(ERR_TIMEOUT) + "\n"));
        } else {
            EXPECT_EQ(window.prompts.boxes[0].text, fault.box);
        }
    }
    EXPECT_TRUE(DeviceIsFree());

    if (fault.nextNode)
        ExpectNextReadWhole(window, device, "demo.json", fault.nextNode);
}

INSTANTIATE_TEST_SUITE_P(Demo3330, PhoneFaults, ::testing::ValuesIn(kPhoneFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

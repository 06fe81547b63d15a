// A phone that goes wrong under the window's reads: silent, stopping mid-read, garbled, short and
// late replies from telvane-phonesim, through the real binding and the list view's core.
#include "FaultHarness.h"
#include "phone/SerialPort.h"
#include "phonesim_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fault_test {
namespace {

using ::testing::StartsWith;

struct PhoneFault {
    const char* name;
    const char* faults; // the description's "faults" object
    const char* node;
    int rowsShown; // how many rows of the fault-free list are shown; -1: all of them
    const char* endStatus;
    const char* nextNode; // read afterwards by the same window; nullptr: none
};

std::ostream& operator<<(std::ostream& out, const PhoneFault& fault) {
    return out << fault.name;
}

const PhoneFault kPhoneFaults[] = {
    {"SilentFromTheStart", R"({"silent": true})", "SIM", 0, "Connection failed", nullptr},
    // The connect takes two requests and the status one: SIM locations 1 to 4 (3 is empty)
    // and SMS locations 1 to 3 are answered.
    {"StopsMidPhonebook", R"({"stopAfterRequests": 7})", "SIM", 3, "Query failed", "Own"},
    {"StopsMidSms", R"({"stopAfterRequests": 6})", "SMS Messages", 3, "Query failed", "Own"},
    {"GarbledOnce", R"({"badChecksum": {"match": "03:0001", "count": 1}})", "SIM", -1, "Ready",
     nullptr},
    {"GarbledAlways", R"({"badChecksum": {"match": "03:0001"}})", "SIM", 0, "Query failed",
     "Date Time"},
    {"ShortOnce", R"({"shortReply": {"match": "03:0001", "length": 2, "count": 1}})", "SIM", -1,
     "Ready", nullptr},
    {"ShortAlways", R"({"shortReply": {"match": "03:0001", "length": 2}})", "SIM", 0,
     "Query failed", "Date Time"},
    {"LateWithinTheWait", R"({"lateReply": {"delayMs": 300}})", "SIM", -1, "Ready", nullptr},
    // Longer than every attempt: the late replies arrive during the next read's connection.
    {"LatePastEveryAttempt", R"({"lateReply": {"delayMs": 13000, "match": "03:0001"}})", "SIM", 0,
     "Query failed", "Date Time"},
};

phonesim_test::PhonesimOptions OnFbus(const std::filesystem::path& phone) {
    return {.phoneFile = phone, .protocol = "fbus", .recordFile = {}};
}

// The list of node as a fault-free phone gives it, one text line per row.
std::vector<std::string> CleanRows(const std::string& node) {
    phonesim_test::PhonesimProcess sim(OnFbus(phonesim_test::shippedPhone("demo.json")));
    WindowCore window(sim.slavePath(), "fbus");
    window.Get(node);
    EXPECT_EQ(window.status.LastMessage(), "Ready");
    std::vector<std::string> rows;
    for (const auto& row : window.list.rows)
        rows.push_back(::testing::PrintToString(row));
    return rows;
}

struct PhoneFaults : ::testing::TestWithParam<PhoneFault> {
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim{OnFbus(phonesim_test::writePhoneVariant(
        dir.path(), "demo.json", {{"faults", nlohmann::json::parse(GetParam().faults)}}))};
    WindowCore window{sim.slavePath(), "fbus"};

    // Nobody holds the device: the window let it go, and it opens exclusively at once.
    bool DeviceIsFree() {
        PosixSerialPort port;
        const bool opened = port.Open(sim.slavePath()) == ERR_NONE;
        port.Close();
        return opened && !window.binding.IsConnected();
    }

    std::string LastProgress() const {
        std::string last;
        for (const auto& event : window.status.events)
            if (event.rfind("P ", 0) == 0)
                last = event;
        return last;
    }
};

TEST_P(PhoneFaults, ShowsWhatWasReadSaysWhatHappenedAndFreesTheDevice) {
    const PhoneFault& fault = GetParam();
    window.Get(fault.node);

    std::vector<std::string> shown;
    for (const auto& row : window.list.rows)
        shown.push_back(::testing::PrintToString(row));
    std::vector<std::string> expected = CleanRows(fault.node);
    ASSERT_FALSE(expected.empty());
    if (fault.rowsShown >= 0) {
        ASSERT_LE(static_cast<std::size_t>(fault.rowsShown), expected.size());
        expected.resize(fault.rowsShown);
    }
    EXPECT_EQ(shown, expected) << "the records read before the fault, each as the phone holds it";
    EXPECT_FALSE(window.list.headings.empty());

    EXPECT_EQ(window.status.LastMessage(), fault.endStatus);
    EXPECT_EQ(LastProgress(), "P -1 -1") << "the progress indicator is hidden";
    if (std::string(fault.endStatus) == "Ready") {
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
    } else {
        ASSERT_EQ(window.prompts.boxes.size(), 1u);
        EXPECT_THAT(window.prompts.boxes[0].text,
                    StartsWith(window.binding.ErrorString(ERR_TIMEOUT) + "\n"));
    }
    EXPECT_TRUE(DeviceIsFree());

    if (fault.nextNode) {
        window.Get(fault.nextNode);
        EXPECT_EQ(window.status.LastMessage(), "Ready") << "the next read succeeds";
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
        EXPECT_EQ(window.list.rows.size(), 1u) << window.Shown();
        EXPECT_TRUE(DeviceIsFree());
    }
}

INSTANTIATE_TEST_SUITE_P(Demo3330, PhoneFaults, ::testing::ValuesIn(kPhoneFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

// Phonebook replies cut short whose checksum still holds (telvane-phonesim's shortReply), read by
// the window's core through the real binding. libgammu's Nokia parser reads past the end of such
// a reply into what its buffer held before (here the bytes of the firmware reply of the connect)
// and reports success: the list shows what the phone does not hold. The gammu CLI shows the
// same. The program refuses only what no phone can send, a number with a control character.
#include "FaultHarness.h"
#include "phonesim_process.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fault_test {
namespace {

struct ShortReply {
    const char* name;
    const char* patch;       // merged over demo.json
    std::vector<int> shown;  // the locations the list shows, in order
    std::set<int> asOnPhone; // those whose row is the phone's own
    const char* endStatus;
    const char* box; // nullptr: none
};

std::ostream& operator<<(std::ostream& out, const ShortReply& row) {
    return out << row.name;
}

constexpr const char* kCorrupted = "Corrupted data returned by phone.\n";

const ShortReply kShortReplies[] = {
    // Before the name's length: every location reads as empty, and the list is empty.
    {"CutBeforeTheName",
     R"({"faults": {"shortReply": {"match": "03:0001", "length": 5}}})",
     {},
     {},
     "Ready",
     nullptr},
    // Inside the name: the name goes on, and the number is, with stale bytes, until a number
    // holds a line feed.
    {"CutInsideTheName",
     R"({"faults": {"shortReply": {"match": "03:0001", "length": 16}}})",
     {1, 2, 4},
     {},
     "Query failed",
     kCorrupted},
    // Inside the number: only the numbers short enough to fit are the phone's.
    {"CutInsideTheNumber",
     R"({"faults": {"shortReply": {"match": "03:0001", "length": 30}}})",
     {1, 2, 4, 5, 8, 11, 15, 23, 24},
     {11, 24},
     "Ready",
     nullptr},
    // The guard alone: a whole reply whose number holds a control character.
    {"ANumberNoPhoneCanHold",
     R"({"memories": {"SM": {"size": 100, "entries": [
          {"location": 1, "name": "Alice Brown", "number": "+447700900101"},
          {"location": 2, "name": "Bob Carter", "number": "+4477\u000100900202"},
          {"location": 4, "name": "Chloe Davis", "number": "07700900303"}]}}})",
     {1},
     {1},
     "Query failed",
     kCorrupted},
};

phonesim_test::PhonesimOptions OnFbus(const std::filesystem::path& phone) {
    return {.phoneFile = phone, .protocol = "fbus", .recordFile = {}};
}

// The rows of "SIM" as the fault-free demo phone gives them, by location.
std::map<std::string, std::vector<std::string>> CleanSimRows() {
    phonesim_test::PhonesimProcess sim(OnFbus(phonesim_test::shippedPhone("demo.json")));
    WindowCore window(sim.slavePath(), "fbus");
    window.Get("SIM");
    EXPECT_EQ(window.status.LastMessage(), "Ready");
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : window.list.rows)
        rows[row.at(0)] = row;
    return rows;
}

struct ShortReplies : ::testing::TestWithParam<ShortReply> {};

TEST_P(ShortReplies, WhatTheUserSees) {
    const ShortReply& fault = GetParam();
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim(OnFbus(phonesim_test::writePhoneVariant(
        dir.path(), "demo.json", nlohmann::json::parse(fault.patch))));
    WindowCore window(sim.slavePath(), "fbus");
    window.Get("SIM");

    const auto clean = CleanSimRows();
    std::vector<int> shown;
    for (const auto& row : window.list.rows) {
        const int location = std::stoi(row.at(0));
        shown.push_back(location);
        SCOPED_TRACE(location);
        ASSERT_TRUE(clean.count(row.at(0)));
        EXPECT_EQ(row == clean.at(row.at(0)), fault.asOnPhone.count(location) == 1)
            << ::testing::PrintToString(row);
    }
    EXPECT_EQ(shown, fault.shown) << window.Shown();
    EXPECT_EQ(window.status.LastMessage(), fault.endStatus);
    if (fault.box == nullptr)
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
    else
        EXPECT_EQ(window.prompts.Texts(), std::vector<std::string>{fault.box});
}

INSTANTIATE_TEST_SUITE_P(Demo3330, ShortReplies, ::testing::ValuesIn(kShortReplies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

// Phonebook replies cut short whose checksum still holds (telvane-phonesim's shortReply), read by
// the window's core through the real binding. libgammu's Nokia parser reads past the end of such
// a reply into what its buffer held before (here the bytes of the firmware reply of the connect)
// and reports success: the list shows what the phone does not hold. The gammu CLI shows the
// same. The program refuses only what no phone can send, a number with a control character.
#include "FaultHarness.h"
#include "phonesim_process.h"

#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace fault_test {
namespace {

// What libgammu makes of a cut reply depends on what its buffer held before, which differs
// between builds and runs; only what the program itself decides is certain, and is checked.
struct ShortReply {
    const char* name;
    const char* patch; // merged over demo.json
};

std::ostream& operator<<(std::ostream& out, const ShortReply& row) {
    return out << row.name;
}

const ShortReply kShortReplies[] = {
    {"CutBeforeTheName", R"({"faults": {"shortReply": {"match": "03:0001", "length": 5}}})"},
    {"CutInsideTheName", R"({"faults": {"shortReply": {"match": "03:0001", "length": 16}}})"},
    {"CutInsideTheNumber", R"({"faults": {"shortReply": {"match": "03:0001", "length": 30}}})"},
};

phonesim_test::PhonesimOptions OnFbus(const std::filesystem::path& phone) {
    return {.phoneFile = phone, .protocol = "fbus", .recordFile = {}};
}

bool HoldsAControlCharacter(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

struct ShortReplies : ::testing::TestWithParam<ShortReply> {};

// The read ends, by "Ready" or by one error box and "Query failed"; no row holds
// a number no phone can send; every row sits at a location the read asked for; the device is
// free, and the next read of a sound phone is whole.
TEST_P(ShortReplies, TheReadEndsWithoutANumberNoPhoneCanHold) {
    phonesim_test::TempDir dir;
    {
        phonesim_test::PhonesimProcess sim(OnFbus(phonesim_test::writePhoneVariant(
            dir.path(), "demo.json", nlohmann::json::parse(GetParam().patch))));
        WindowCore window(sim.slavePath(), "fbus");
        window.Get("SIM");
        const std::string end = window.status.LastMessage();
        // Which error the library reports for a cut reply depends on those bytes too: the
        // guard's corrupted-data text or one of the library's own.
        if (end == "Ready") {
            EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
        } else {
            EXPECT_EQ(end, "Query failed");
            EXPECT_EQ(window.prompts.boxes.size(), 1u);
        }
        for (const auto& row : window.list.rows) {
            const int location = std::stoi(row.at(0));
            EXPECT_GE(location, 1);
            EXPECT_LE(location, 100); // the demo's SIM size
            EXPECT_FALSE(HoldsAControlCharacter(row.at(3))) << window.Shown();
        }
        std::cout << "With " << GetParam().name << " the list showed:\n"
                  << window.Shown() << "and ended with \"" << end << "\"\n";
    }
    phonesim_test::PhonesimProcess sound(OnFbus(phonesim_test::shippedPhone("demo.json")));
    WindowCore next(sound.slavePath(), "fbus");
    next.Get("SIM");
    EXPECT_EQ(next.status.LastMessage(), "Ready");
    EXPECT_EQ(next.list.rows.size(), 9u); // the demo's SIM entries
}

// The guard alone, which is certain: a whole reply whose number holds a control character.
TEST(ShortReplyGuard, ANumberNoPhoneCanHoldEndsTheReadAsCorrupted) {
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim(OnFbus(phonesim_test::writePhoneVariant(
        dir.path(), "demo.json", nlohmann::json::parse(R"({"memories": {"SM": {"size": 100,
          "entries": [
          {"location": 1, "name": "Alice Brown", "number": "+447700900101"},
          {"location": 2, "name": "Bob Carter", "number": "+4477\u000100900202"},
          {"location": 4, "name": "Chloe Davis", "number": "07700900303"}]}}})"))));
    WindowCore window(sim.slavePath(), "fbus");
    window.Get("SIM");
    ASSERT_EQ(window.list.rows.size(), 1u) << window.Shown();
    EXPECT_EQ(window.list.rows[0].at(0), "1");
    EXPECT_EQ(window.list.rows[0].at(3), "+447700900101");
    EXPECT_EQ(window.status.LastMessage(), "Query failed");
    EXPECT_EQ(window.prompts.Texts(),
              std::vector<std::string>{"Corrupted data returned by phone.\n"});
}

INSTANTIATE_TEST_SUITE_P(Demo3330, ShortReplies, ::testing::ValuesIn(kShortReplies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fault_test

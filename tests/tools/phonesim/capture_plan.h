// Test support: for each reply captured from a real device, the phone that makes a reader of
// Telvane send the captured command, and what the reader's list has to show for it.
#pragma once

#include "phonesim_process.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace phonesim_test {

struct ExpectedCell {
    enum class Match { Equals, StartsWith, EndsWith, Contains };

    std::string column; // the list's heading
    std::string text;
    Match match = Match::Equals;
    std::string field; // the `expect` key it stands for; empty: the phone description's data
};

// A row of the list, picked by the value of one of its cells.
struct ExpectedRow {
    std::string keyColumn;
    std::string keyValue;
    std::vector<ExpectedCell> cells;
};

struct CapturePlan {
    std::filesystem::path file{};
    std::string id{};
    std::string name{};    // the id as a test name (letters, digits, '_'), unique
    std::string problem{}; // set when the entry cannot be planned; the test then fails with it
    std::string area{};
    std::vector<std::string> commands{};                  // as captured
    std::string node{};                                   // the tree node whose reader sends them
    nlohmann::json phonePatch = nlohmann::json::object(); // merged over the shipped modem.json
    bool reached = true; // false: no reader of Telvane sends the command
    std::vector<ExpectedRow> rows{};
    std::vector<std::string> unchecked{}; // `expect` keys that no list of Telvane shows
};

// Names the plan by its capture, for test output.
void PrintTo(const CapturePlan& plan, std::ostream* out);

// A plan for every capture of every *.json file in `folder`, in file and entry order.
std::vector<CapturePlan> CapturePlans(const std::filesystem::path& folder);

// The plan of the capture `id` in `folder`; throws std::runtime_error when there is none.
CapturePlan CapturePlanOf(const std::filesystem::path& folder, const std::string& id);

// The simulator that replays the plan's capture to its phone (written into `dir`), with the
// fault switches `faults` when given.
PhonesimOptions ReplayOptions(const CapturePlan& plan, const std::filesystem::path& dir,
                              const nlohmann::json& faults = nullptr);

// Whether the simulator's record shows `command` answered from the capture.
bool Replayed(const std::vector<nlohmann::json>& records, const std::string& command);

// A row of a list as shown: heading to text.
using ShownRow = std::map<std::string, std::string>;

// How the list shown differs from the plan's rows, one text per difference; none when it agrees.
// `expected` gives the text a cell has to show when it is not the plan's own.
std::vector<std::string>
RowsDiffer(const CapturePlan& plan, const std::vector<ShownRow>& list,
           const std::function<std::string(const ExpectedCell&)>& expected = nullptr);

// The C library's "%c" text of a date in the C locale ("Fri Nov  2 09:27:00 2007"), and with
// " +hhmm" after it when `zone` is given: the text libgammu writes for a date.
std::string ShownDate(const std::string& isoDate, bool withZone);

} // namespace phonesim_test

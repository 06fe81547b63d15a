// What a shipped phone description says a list must show, and the check of the window's list
// against it, for the fault matrices over the simulator.
#pragma once

#include "FaultHarness.h"
#include "phone/SerialPort.h"
#include "phonesim_process.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace fault_test {

// A row as the cells that must show what the description holds, by column heading.
using Cells = std::map<std::string, std::string>;

// The rows of node that the shipped description phoneFile gives, in location order; the
// columns not named are not checked.
inline std::vector<Cells> DescribedRows(const std::string& phoneFile, const std::string& node) {
    std::ifstream in(phonesim_test::shippedPhone(phoneFile));
    const nlohmann::json phone = nlohmann::json::parse(in, nullptr, true, true);
    const std::map<std::string, std::string> memories = {{"Phone Memory", "ME"}, {"SIM", "SM"},
                                                         {"Own", "ON"},          {"Dialed", "DC"},
                                                         {"Received", "RC"},     {"Missing", "MC"}};
    std::map<int, Cells> rows;
    if (const auto memory = memories.find(node); memory != memories.end()) {
        for (const auto& e : phone.at("memories").at(memory->second).at("entries")) {
            const int location = e.at("location");
            rows[location] = {{"Number", std::to_string(location)},
                              {"Location", node},
                              {"Name", e.at("name")},
                              {"Phone", e.at("number")}};
        }
    } else if (node == "Bookmarks") {
        int location = 0;
        for (const auto& b : phone.at("bookmarks")) {
            ++location;
            rows[location] = {{"Number", std::to_string(location)},
                              {"Name", b.at("title")},
                              {"Address", b.at("address")}};
        }
    } else if (node == "SMSC Settings") {
        for (const auto& c : phone.at("smsCentres")) {
            const int location = c.at("location");
            const std::string name = c.at("name");
            rows[location] = {{"Item", std::to_string(location)},
                              {"Set Name", name.empty() ? std::to_string(location) : name},
                              {"Number", c.at("number")}};
        }
    } else if (node == "SMS Messages") {
        for (const auto& m : phone.at("sms").at("messages")) {
            const int location = m.at("location");
            rows[location] = {{"Item", std::to_string(location)},
                              {"Remote Number", m.at("number")}};
        }
    } else if (node == "Date Time") {
        rows[1] = {};
    }
    std::vector<Cells> out;
    for (auto& [location, cells] : rows)
        out.push_back(std::move(cells));
    return out;
}

// The window's list is the first count rows of expected (-1: all of them), each as described.
inline void ExpectRowsShown(const WindowCore& window, std::vector<Cells> expected, int count) {
    ASSERT_FALSE(expected.empty());
    if (count >= 0) {
        ASSERT_LE(static_cast<std::size_t>(count), expected.size());
        expected.resize(static_cast<std::size_t>(count));
    }
    const auto& list = window.list;
    ASSERT_EQ(list.rows.size(), expected.size()) << window.Shown();
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (const auto& [heading, value] : expected[row]) {
            const auto column = std::find(list.headings.begin(), list.headings.end(), heading);
            ASSERT_NE(column, list.headings.end()) << heading;
            EXPECT_EQ(list.rows[row].at(static_cast<std::size_t>(column - list.headings.begin())),
                      value)
                << "row " << row + 1 << ", " << heading << "\n"
                << window.Shown();
        }
    }
}

// Nobody holds device: the window let it go, and it opens exclusively at once.
inline bool DeviceIsFree(WindowCore& window, const std::string& device) {
    PosixSerialPort port;
    const bool opened = port.Open(device) == ERR_NONE;
    port.Close();
    return opened && !window.binding.IsConnected();
}

// After a fault the same window reads node whole: "Ready", no box, the described rows, and the
// device let go again.
inline void ExpectNextReadWhole(WindowCore& window, const std::string& device,
                                const std::string& phoneFile, const std::string& node) {
    window.Get(node);
    EXPECT_EQ(window.status.LastMessage(), "Ready") << "the next read succeeds";
    EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
    ExpectRowsShown(window, DescribedRows(phoneFile, node), -1);
    EXPECT_TRUE(DeviceIsFree(window, device));
}

} // namespace fault_test

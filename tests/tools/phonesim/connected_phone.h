// Test support: a simulator started for one test, with libgammu connected to it.
#pragma once

#include "gammu_session.h"
#include "phonesim_process.h"

#include <gtest/gtest.h>

namespace phonesim_test {

// Starts the simulator on `phoneFile` with a record file in a temporary folder. The
// connection is left to the test (connect()), so that failures to connect can be tested too.
struct SimulatedPhoneFixture {
    explicit SimulatedPhoneFixture(const std::filesystem::path& phoneFile,
                                   const std::string& protocol = "fbus")
        : connection(protocol), sim({.phoneFile = phoneFile,
                                     .protocol = protocol,
                                     .recordFile = dir.path() / "record",
                                     .link = dir.path() / "tty"}) {}

    GSM_Error connect(int replyNum = 1) {
        return gammu.connect(sim.slavePath(), connection, replyNum,
                             (dir.path() / "gammu.log").string());
    }

    // The record file's "request" events as "TT: payload" texts.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const auto& r : sim.records()) {
            if (r.at("event") == "request") {
                out.push_back(r.at("type").get<std::string>() + ": " +
                              r.at("payload").get<std::string>());
            }
        }
        return out;
    }

    TempDir dir;
    std::string connection;
    // The terminal's name that stays when the cable is pulled (PhonesimOptions::link).
    std::string link() const { return (dir.path() / "tty").string(); }
    PhonesimProcess sim;
    GammuSession gammu;
};

} // namespace phonesim_test

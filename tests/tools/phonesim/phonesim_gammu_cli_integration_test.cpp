// The library's own command-line tool (Debian's gammu) reads the demo phone from the simulator.
#include "connected_phone.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace phonesim_test {
namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

TEST(GammuCli, IdentifiesAndListsTheSimPhonebook) {
    if (run("command -v gammu").empty()) {
        GTEST_SKIP() << "gammu is not installed";
    }
    SimulatedPhoneFixture phone(shippedPhone("demo.json"));
    const auto config = phone.dir.path() / "gammurc";
    std::ofstream(config) << "[gammu]\ndevice = " << phone.sim.slavePath()
                          << "\nconnection = fbus\n";
    const std::string gammu = "gammu -c " + config.string() + " ";

    const std::string identify = run(gammu + "identify 2>&1");
    EXPECT_NE(identify.find("3330 (NHM-6)"), std::string::npos) << identify;
    EXPECT_NE(identify.find("350612204175382"), std::string::npos) << identify;
    EXPECT_NE(identify.find("DSP ROM"), std::string::npos) << "the CLI's DCT3 info step\n"
                                                           << identify;

    const std::string memory = run(gammu + "getallmemory SM 2>&1");
    EXPECT_NE(memory.find("Memory SM, Location 23"), std::string::npos) << memory;
    EXPECT_NE(memory.find("\"Ivan Petrov\""), std::string::npos) << memory;
    EXPECT_EQ(memory.find("Location 3\n"), std::string::npos) << "location 3 is empty";
}

} // namespace
} // namespace phonesim_test

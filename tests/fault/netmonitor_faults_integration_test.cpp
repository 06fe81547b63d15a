// A netmonitor page longer than the page buffer, from telvane-phonesim through telvane-cli.
#include "FaultHarness.h"
#include "phonesim_process.h"

#include <gtest/gtest.h>

namespace fault_test {
namespace {

TEST(NetmonitorFaults, PageLongerThanTheBufferIsCutAndTheNextPageIsWhole) {
    std::string longPage;
    for (int line = 0; longPage.size() < 300; ++line)
        longPage += "LINE " + std::to_string(line) + " 0123456789\n";
    phonesim_test::TempDir dir;
    const auto phone = phonesim_test::writePhoneVariant(dir.path(), "demo.json",
                                                        {{"netmonitor", {{"1", longPage}}}});
    phonesim_test::PhonesimProcess sim({.phoneFile = phone, .protocol = "fbus", .recordFile = {}});
    TempDir config;
    TempDir work;

    const CliResult cut = RunBinary({"--port", sim.slavePath(), "netmonitor", "1"}, config, work);
    EXPECT_EQ(cut.code, 0) << cut.err;
    EXPECT_EQ(cut.out, "\nNetMonitor test #1:\n" + longPage.substr(0, 99) + "\n");

    const CliResult next = RunBinary({"--port", sim.slavePath(), "netmonitor", "2"}, config, work);
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.out,
              "\nNetMonitor test #2:\nTOA1 24 PAG\nTOA2 07 3  \nBAL 11 SI 1\nRX 02 02  F\n");
}

} // namespace
} // namespace fault_test

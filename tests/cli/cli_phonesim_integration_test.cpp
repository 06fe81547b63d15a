// The built telvane-cli against telvane-phonesim over FBUS: the same lists as from a real phone.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::IsEmpty;

namespace {
struct CliOnSimulator : ::testing::Test {
    phonesim_test::PhonesimProcess sim{{.phoneFile = phonesim_test::shippedPhone("demo.json"),
                                        .protocol = "fbus",
                                        .recordFile = {}}};
    TempDir config;
    TempDir work;

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", "fbus"});
        return RunBinary(args, config, work);
    }
};
} // namespace

TEST_F(CliOnSimulator, GetPhoneMemoryListsTheEntriesInLocationOrder) {
    const CliResult result = Run({"get", "Phone Memory"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "Number\tLocation\tName\tPhone\n"
                          "1\tPhone Memory\tMum\t01632960481\n"
                          "2\tPhone Memory\tDad mobile\t+447700900417\n"
                          "3\tPhone Memory\tDentist\t01632960733\n"
                          // UTF-8 although the program runs in the C locale
                          "5\tPhone Memory\tZo\xC3\xAB M\xC3\xBCller\t+4930901820\n"
                          "6\tPhone Memory\tTaxi Rank\t01632960999\n"
                          "9\tPhone Memory\tWork desk\t02079460123\n"
                          "12\tPhone Memory\tPizza Roma\t01632960055\n"
                          "40\tPhone Memory\tVoicemail\t901\n");
    EXPECT_THAT(result.err, IsEmpty());
}

TEST_F(CliOnSimulator, NetmonitorPageGoesToStdout) {
    const CliResult result = Run({"netmonitor", "1"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out,
              "\nNetMonitor test #1:\n0051 -67 05\nxxxx 14 3  \nCRX  100 TS\n6 0 N 10 25\n");
    EXPECT_THAT(result.err, IsEmpty());
}

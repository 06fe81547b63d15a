// The built telvane-cli against telvane-phonesim over FBUS: the same lists as from a real phone,
// and Ctrl+C while the phone keeps silent.
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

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

namespace {
// What reached the simulated phone: its requests, as the record file logs them.
std::vector<std::string> Heard(const phonesim_test::PhonesimProcess& sim) {
    std::vector<std::string> heard;
    for (const auto& r : sim.records())
        if (r.at("event") == "request")
            heard.push_back(r.at("type").get<std::string>() + ": " +
                            r.at("payload").get<std::string>());
    return heard;
}
} // namespace

TEST(CliOnASilentPhone, CtrlCEndsTheConnectWithoutItsRetriesAndThePhoneHearsNothingMore) {
    phonesim_test::TempDir dir;
    const std::filesystem::path record = dir.path() / "record";
    phonesim_test::PhonesimProcess sim{
        {.phoneFile = phonesim_test::writePhoneVariant(dir.path(), "demo.json",
                                                       {{"faults", {{"silent", true}}}}),
         .protocol = "fbus",
         .recordFile = record}};
    TempDir config;
    TempDir work;
    const ChildRun run = StartProgram(
        CliCommandLine({"--port", sim.slavePath(), "--connection", "fbus", "get", "SIM"}),
        work.Path(),
        {{"XDG_CONFIG_HOME", config.Path()}, {"XDG_STATE_HOME", work.Path()}, {"LC_ALL", "C"}});
    // Ctrl+C while the library waits for the answer to the connect's first request.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Heard(sim).empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<std::string> heard = Heard(sim);
    ASSERT_EQ(::kill(run.pid, SIGINT), 0);
    const CliResult result = FinishProgram(run);

    ASSERT_EQ(heard.size(), 1u) << "the phone never heard the connect";
    EXPECT_EQ(result.code, 130);
    EXPECT_EQ(result.out, "") << "nothing was read: no headings of a list that looks empty";
    EXPECT_EQ(result.err,
              "telvane-cli: stopping (Ctrl+C again quits at once)\ntelvane-cli: cancelled\n");
    EXPECT_EQ(Heard(sim), heard) << "the request is not sent again";
    std::error_code error;
    const std::uintmax_t recorded = std::filesystem::file_size(record, error);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(std::filesystem::file_size(record, error), recorded)
        << "nothing more reached the phone";
}

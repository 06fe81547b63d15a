// telvane-cli's entry commands against telvane-phonesim over FBUS and AT: what they write is what
// the phone's record holds, and what the gammu CLI reads back.
#include "GammuBackup.h"
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
struct Bus {
    const char* name;
    const char* protocol; // the simulator's, and the connection type
    const char* phone;
    int firstGap; // the SIM's first free location in that phone
};

void PrintTo(const Bus& bus, std::ostream* out) {
    *out << bus.name;
}

constexpr Bus kBuses[] = {
    {"Fbus", "fbus", "demo.json", 3},
    {"At", "at", "modem.json", 4},
};

struct EntryCommands : ::testing::TestWithParam<Bus> {
    phonesim_test::TempDir dir;
    TempDir config;
    TempDir work;

    std::unique_ptr<phonesim_test::PhonesimProcess> Start(const json& patch = json::object()) {
        const auto phone =
            patch.empty() ? phonesim_test::shippedPhone(GetParam().phone)
                          : phonesim_test::writePhoneVariant(dir.path(), GetParam().phone, patch);
        return std::make_unique<phonesim_test::PhonesimProcess>(
            phonesim_test::PhonesimOptions{.phoneFile = phone,
                                           .protocol = GetParam().protocol,
                                           .recordFile = dir.path() / "record"});
    }

    CliResult Run(const phonesim_test::PhonesimProcess& sim, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", GetParam().protocol});
        return RunBinary(args, config, work);
    }

    // The record's memory-write and memory-delete events as "event location name number".
    static std::vector<std::string> Writes(const phonesim_test::PhonesimProcess& sim) {
        std::vector<std::string> out;
        for (const json& r : sim.records()) {
            const std::string event = r.value("event", "");
            if (event == "memory-write")
                out.push_back(event + " " + r.at("memory").get<std::string>() + " " +
                              std::to_string(r.at("location").get<int>()) + " " +
                              r.at("name").get<std::string>() + " " +
                              r.at("number").get<std::string>());
            else if (event == "memory-delete")
                out.push_back(event + " " + r.at("memory").get<std::string>() + " " +
                              std::to_string(r.at("location").get<int>()));
        }
        return out;
    }

    // What the gammu CLI prints for SIM locations 1 to last.
    std::string GammuReads(const phonesim_test::PhonesimProcess& sim, int last) {
        const std::string rc = (dir.path() / "gammurc").string();
        std::ofstream(rc) << "[gammu]\ndevice = " << sim.slavePath()
                          << "\nconnection = " << GetParam().protocol << "\n";
        return RunProgram({kGammuCli, "-c", rc, "getmemory", "SM", "1", std::to_string(last)},
                          work.Path(), {{"LC_ALL", "C.UTF-8"}})
            .out;
    }
};
} // namespace

TEST_P(EntryCommands, AddGoesIntoTheFirstGapEditReplacesAndDeleteEmpties) {
    const auto sim = Start();
    const std::string gap = std::to_string(GetParam().firstGap);

    const CliResult added = Run(*sim, {"entry", "add", "SIM", "Zo\xC3\xAB Lee", "+447700900777"});
    EXPECT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "SIM\t" + gap + "\tZo\xC3\xAB Lee\t+447700900777\n");
    EXPECT_THAT(added.err, IsEmpty());

    const CliResult edited = Run(*sim, {"entry", "set", "SIM", "2", "Bob C", "07700900202"});
    EXPECT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(edited.out, "SIM\t2\tBob C\t07700900202\n");

    const CliResult deleted = Run(*sim, {"entry", "delete", "SIM", "1", "--yes"});
    EXPECT_EQ(deleted.code, 0) << deleted.err;

    EXPECT_EQ(Writes(*sim), (std::vector<std::string>{
                                "memory-write SM " + gap + " Zo\xC3\xAB Lee +447700900777",
                                "memory-write SM 2 Bob C 07700900202", "memory-delete SM 1"}));

    const CliResult listed = Run(*sim, {"get", "SIM"});
    EXPECT_THAT(listed.out, HasSubstr("\n" + gap + "\tSIM\tZo\xC3\xAB Lee\t+447700900777\n"));
    EXPECT_THAT(listed.out, HasSubstr("\n2\tSIM\tBob C\t07700900202\n"));
    EXPECT_THAT(listed.out, ::testing::Not(HasSubstr("\n1\tSIM\t")));

    if (!GammuCliInstalled())
        GTEST_SKIP() << "the gammu CLI (Debian package gammu) is not installed";
    const std::string gammu = GammuReads(*sim, GetParam().firstGap);
    EXPECT_THAT(gammu, HasSubstr("Memory SM, Location 1\nEmpty entry\n"));
    EXPECT_THAT(gammu, HasSubstr("\"Bob C\""));
    EXPECT_THAT(gammu, HasSubstr("\"07700900202\""));
    EXPECT_THAT(gammu, HasSubstr("\"Zo\xC3\xAB Lee\""));
    EXPECT_THAT(gammu, HasSubstr("\"+447700900777\""));
}

TEST_P(EntryCommands, ARefusedWriteIsReportedAndTheNextCommandWorks) {
    const auto sim = Start({{"faults", {{"refuseWrites", "memory-full"}}}});
    const CliResult refused = Run(*sim, {"entry", "set", "SIM", "2", "Bob C", "07700900202"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_THAT(refused.out, IsEmpty());
    EXPECT_FALSE(refused.err.empty());
    EXPECT_THAT(Writes(*sim), IsEmpty());

    const CliResult listed = Run(*sim, {"get", "SIM"});
    EXPECT_EQ(listed.code, 0) << listed.err;
}

TEST_P(EntryCommands, DeleteAsksAndWithoutATerminalDeletesNothing) {
    const auto sim = Start();
    const CliResult kept = Run(*sim, {"entry", "delete", "SIM", "1"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_THAT(kept.err, HasSubstr(" at SIM location 1 from the phone?"));
    EXPECT_THAT(kept.err, HasSubstr("confirm with entry delete --yes"));
    EXPECT_THAT(Writes(*sim), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Buses, EntryCommands, ::testing::ValuesIn(kBuses),
                         [](const auto& info) { return std::string(info.param.name); });

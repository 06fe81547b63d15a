// Replies captured from real handsets and modems, replayed by telvane-phonesim's AT phone: for
// every capture in tests/data/captures/ the built telvane-cli runs the reader that sends the
// captured command, through libgammu, and shows what the capture's `expect` says.
#include "capture_plan.h"
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using nlohmann::json;
using phonesim_test::CapturePlan;
using phonesim_test::ExpectedCell;

namespace {

const std::filesystem::path kCaptures = std::filesystem::path(TELVANE_TEST_DATA) / "captures";

// Where libgammu 1.42 reads a capture wrong in a way Telvane cannot tell, what the list shows
// instead (README, "Known limitations").
struct Shown {
    const char* id;
    const char* field;
    const char* text;
};
const Shown kLibraryReadings[] = {
    // Without the detailed header the library reads only the state and the text of a message.
    {"unnamed-cmgr-text-mode", "sender", ""},
    {"unnamed-cmgr-text-mode", "sent", ""},
};

// Captures whose read fails, with the message box's text; @LOG@ stands for the debug log.
struct FailedRead {
    const char* id;
    const char* message;
};
const FailedRead kFailedReads[] = {
    // The library takes no reply that does not begin with the echo of its command; the debug
    // log shows the reply without it.
    {"huawei-e1752-cscs-no-echo",
     "No response in specified timeout. Probably the phone is not connected.\n"
     "The phone answered AT+CSCS? without echoing the command (see the debug log @LOG@); the "
     "library takes no reply that does not begin with the echo.\n\n"},
};

std::string Expected(const CapturePlan& plan, const ExpectedCell& cell) {
    for (const Shown& shown : kLibraryReadings) {
        if (plan.id == shown.id && cell.field == shown.field)
            return shown.text;
    }
    return cell.text;
}

struct Replay {
    explicit Replay(const CapturePlan& plan, const json& faults = nullptr)
        : sim(phonesim_test::ReplayOptions(plan, dir.path(), faults)) {}

    CliResult Get(const std::string& node) {
        return RunBinary(
            {"--port", sim.slavePath(), "--connection", "at", "--format", "json", "get", node},
            config, work);
    }

    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
};

void ExpectRows(const CapturePlan& plan, const json& list) {
    std::vector<phonesim_test::ShownRow> rows;
    for (const json& row : list)
        rows.push_back(row.get<phonesim_test::ShownRow>());
    const auto shown = [&plan](const ExpectedCell& cell) { return Expected(plan, cell); };
    for (const std::string& difference : phonesim_test::RowsDiffer(plan, rows, shown))
        ADD_FAILURE() << difference;
}

class Capture : public ::testing::TestWithParam<CapturePlan> {};

TEST_P(Capture, TelvaneShowsWhatTheDeviceAnswered) {
    const CapturePlan& plan = GetParam();
    ASSERT_TRUE(plan.problem.empty()) << plan.file << ": " << plan.problem;
    if (!plan.unchecked.empty()) {
        std::string keys;
        for (const std::string& key : plan.unchecked)
            keys += (keys.empty() ? "" : ", ") + key;
        RecordProperty("not_shown", keys);
        std::cout << "[   NOTE   ] no list shows: " << keys << '\n';
    }

    Replay replay(plan);
    const CliResult result = replay.Get(plan.node);

    const auto records = replay.sim.records();
    for (const std::string& captured : plan.commands) {
        EXPECT_EQ(phonesim_test::Replayed(records, captured), plan.reached)
            << captured << (plan.reached ? " never reached" : " answered, yet no reader sends it");
    }

    const auto failed = std::find_if(std::begin(kFailedReads), std::end(kFailedReads),
                                     [&](const FailedRead& f) { return plan.id == f.id; });
    if (failed != std::end(kFailedReads)) {
        std::string message = failed->message;
        message.replace(message.find("@LOG@"), 5, replay.work.Path() + "/telvane/log.txt");
        EXPECT_EQ(result.err, message);
        EXPECT_EQ(result.out, "") << "a failed connect prints no list";
        EXPECT_EQ(result.code, 1);
        return;
    }
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ExpectRows(plan, json::parse(result.out));
}

INSTANTIATE_TEST_SUITE_P(Corpus, Capture,
                         ::testing::ValuesIn(phonesim_test::CapturePlans(kCaptures)),
                         [](const auto& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Capture);

TEST(ReplayedPhone, RefusesAnUnknownCaptureOrAFileNotInTheFormat) {
    TempDir work;
    const std::string corpus = (kCaptures / "at-replies.json").string();
    const std::string notCaptures = work.Path() + "/phone.json";
    std::ofstream(notCaptures) << R"({"id": "x"})";
    const struct {
        std::vector<std::string> args;
        std::string says;
        int code;
    } cases[] = {
        {{"--replay", corpus, "--capture", "no-such-id"},
         "telvane-phonesim: " + corpus +
             ": no capture \"no-such-id\"; the file holds huawei-creg-unquoted-hex, ",
         1},
        {{"--replay", notCaptures, "--capture", "x"},
         "telvane-phonesim: " + notCaptures +
             ": not a capture file: the file must be a JSON array of captures\n",
         1},
        {{"--replay", work.Path() + "/none.json", "--capture", "x"},
         "telvane-phonesim: cannot read " + work.Path() + "/none.json\n",
         1},
        {{"--replay", corpus}, "telvane-phonesim: --replay and --capture go together\n", 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command{phonesim_test::phonesimBinary().string(), "--phone",
                                         phonesim_test::shippedPhone("modem.json").string(),
                                         "--protocol", "at"};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const CliResult result = RunProgram(command, work.Path());
        EXPECT_EQ(result.err.substr(0, c.says.size()), c.says);
        EXPECT_EQ(result.out, "") << "no device before the capture is read";
        EXPECT_EQ(result.code, c.code);
    }
    const CliResult bus = RunProgram({phonesim_test::phonesimBinary().string(), "--phone",
                                      phonesim_test::shippedPhone("modem.json").string(),
                                      "--replay", corpus, "--capture", "wavecom-cgmm-padded"},
                                     work.Path());
    EXPECT_EQ(bus.err, "telvane-phonesim: --replay needs --protocol at\n");
    EXPECT_EQ(bus.code, 2);
}

// The first answer from the capture is garbled: it never ends, the library asks again within
// its attempts, and the second, whole answer is read.
TEST(ReplayedPhone, FaultSwitchesReachTheReplayedReply) {
    const CapturePlan plan = phonesim_test::CapturePlanOf(kCaptures, "sonyericsson-k510-cgmm-code");
    Replay replay(plan, {{"badChecksum", {{"match", "AT+CGMM"}, {"count", 1}}}});
    const CliResult result = replay.Get("Information");
    ASSERT_EQ(result.code, 0) << result.err;
    ExpectRows(plan, json::parse(result.out));

    std::vector<std::string> commands;
    for (const auto& r : replay.sim.records())
        if (r.at("event") == "at-command")
            commands.push_back(r.at("command"));
    const auto first = std::find(commands.begin(), commands.end(), "AT+CGMM");
    ASSERT_NE(first, commands.end());
    ASSERT_NE(first + 1, commands.end());
    EXPECT_EQ(*(first + 1), "AT+CGMM") << "asked again at once: the garbled reply never ended";
    EXPECT_TRUE(phonesim_test::Replayed(replay.sim.records(), "AT+CGMM"));
}

} // namespace

namespace {

// Sends line and CR to the device and returns what comes back until `bytes` bytes have come or
// the device is quiet for a second.
std::string Exchange(const std::string& device, const std::string& line, std::size_t bytes) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return "(cannot open " + device + ")";
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    const std::string sent = line + "\r";
    std::string got;
    if (::write(fd, sent.data(), sent.size()) == static_cast<ssize_t>(sent.size())) {
        pollfd in{fd, POLLIN, 0};
        char buffer[256];
        while (got.size() < bytes && ::poll(&in, 1, 1000) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return got;
}

} // namespace

// libgammu ends a line only at CR LF, so an lf-only capture goes out in the layout the
// byte-exact captures show unless the capture's own bytes are asked for.
TEST(ReplayedPhone, PlaysAnLfOnlyCaptureInTheWireLayoutUnlessStoredIsAsked) {
    const CapturePlan plan = phonesim_test::CapturePlanOf(kCaptures, "sonyericsson-k510-cgmm-code");
    const struct {
        const char* lineEnds;
        std::string sent;
    } cases[] = {
        {"", "AT+CGMM\r\r\nAAB-1022041-BV\r\n\r\nOK\r\n"},
        {"wire", "AT+CGMM\r\r\nAAB-1022041-BV\r\n\r\nOK\r\n"},
        {"stored", "AT+CGMM\nAAB-1022041-BV\nOK\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--line-ends ") + c.lineEnds);
        phonesim_test::TempDir dir;
        phonesim_test::PhonesimOptions options = phonesim_test::ReplayOptions(plan, dir.path());
        options.lineEnds = c.lineEnds;
        phonesim_test::PhonesimProcess sim(options);
        EXPECT_EQ(Exchange(sim.slavePath(), "AT+CGMM", c.sent.size()), c.sent);
    }
}

// A cancel while the library waits on a silent phone, on every bus: the call in progress ends
// without its retries, the operation says "Cancelled" without a box, the device is let go, and
// nothing more reaches the phone.
#include "FaultHarness.h"
#include "phone/CancelToken.h"
#include "phone/SerialPort.h"
#include "phonesim_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace fault_test {
namespace {

using namespace std::chrono_literals;

// The window's core on a simulated phone with faults, with a token to cancel its operations.
struct CancellingCore {
    CancellingCore(const std::string& connection, const nlohmann::json& faults)
        : sim({.phoneFile =
                   phonesim_test::writePhoneVariant(dir.path(), "demo.json", {{"faults", faults}}),
               .protocol = connection,
               .recordFile = record}),
          window(sim.slavePath(), connection) {
        window.link.SetCancelToken(&token);
    }

    // Runs Get from Phone on node on a thread of its own, cancels it once the phone has heard
    // a request for which heard returns true, and waits for its end; what the phone had heard
    // when the cancel came.
    std::vector<std::string> CancelWhen(const std::string& node,
                                        const std::function<bool(const std::string&)>& heard) {
        std::thread operation([this, node] { window.Get(node); });
        // A slow start-up (DLR-3's cable switch waits out a silence) is only waited for.
        const auto limit = std::chrono::steady_clock::now() + 120s;
        std::vector<std::string> before = Heard();
        while (std::none_of(before.begin(), before.end(), heard) &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(10ms);
            before = Heard();
        }
        token.Cancel();
        operation.join();
        return before;
    }

    // What reached the phone: its requests (a Nokia bus) or its command lines (AT).
    std::vector<std::string> Heard() const {
        std::vector<std::string> heard;
        for (const auto& r : sim.records()) {
            if (r.at("event") == "request")
                heard.push_back(r.at("type").get<std::string>() + ": " +
                                r.at("payload").get<std::string>());
            else if (r.at("event") == "at-command")
                heard.push_back(r.at("command").get<std::string>());
        }
        return heard;
    }
    std::uintmax_t Recorded() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(record, error);
        return error ? 0 : size;
    }
    bool DeviceIsFree() {
        PosixSerialPort port;
        const bool opened = port.Open(sim.slavePath()) == ERR_NONE;
        port.Close();
        return opened && !window.binding.IsConnected();
    }

    // The operation ended as a cancel ends it, let the device go, and the phone hears nothing
    // more.
    void ExpectCancelledAndQuiet() {
        EXPECT_EQ(window.status.LastMessage(), "Cancelled");
        EXPECT_TRUE(window.prompts.boxes.empty()) << window.prompts.boxes.front().text;
        EXPECT_TRUE(DeviceIsFree());
        const std::uintmax_t recorded = Recorded();
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(Recorded(), recorded) << "nothing more reached the phone";
    }

    phonesim_test::TempDir dir;
    std::filesystem::path record = dir.path() / "record";
    phonesim_test::PhonesimProcess sim;
    WindowCore window;
    CancelToken token;
};

struct CancelOnASilentPhone : ::testing::TestWithParam<const char*> {
    CancellingCore core{GetParam(), {{"silent", true}}};
};

TEST_P(CancelOnASilentPhone, TheConnectEndsWithoutItsRetriesAndThePhoneHearsNothingMore) {
    // The cancel comes while the library waits for the answer to the connect's first request.
    const std::vector<std::string> heard =
        core.CancelWhen("SIM", [](const std::string&) { return true; });
    ASSERT_EQ(heard.size(), 1u) << "the phone never heard the connect";
    // Over AT the library's start-up goes on past its wake-up "AT" whatever the answer: its next
    // command is written, but no longer to the phone.
    EXPECT_EQ(core.Heard(), heard) << "the request is not sent again, nor any other";
    core.ExpectCancelledAndQuiet();
}

// libgammu's DLR-3 start-up (its cable's switch to FBUS, then the sync bursts) takes seconds
// and does not hear an abort; what it still writes reaches the phone no more, and the switch's
// commands, answered on the stand-in, do not wait out their silence.
TEST(CancelOnASilentDlr3Phone, TheCableSwitchWritesNothingMoreToThePhone) {
    CancellingCore core{"dlr3", {{"silent", true}}};
    std::thread operation([&core] { core.window.Get("SIM"); });
    // Inside the start-up's two 1 s pauses or its cable switch, which the silence stretches to
    // 15 s; a slower start is refused by the cancel before it begins.
    std::this_thread::sleep_for(1s);
    core.token.Cancel();
    operation.join();
    EXPECT_EQ(core.Heard(), std::vector<std::string>{}) << "no frame of the connect came through";
    core.ExpectCancelledAndQuiet();
}

INSTANTIATE_TEST_SUITE_P(EveryBus, CancelOnASilentPhone,
                         ::testing::Values("fbus", "mbus", "dlr3", "at"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace fault_test

namespace fault_test {
namespace {

// The own bus link: the phone acks the test-mode request of "Information" but holds its answer.
struct CancelOnTheOwnBusLink : ::testing::TestWithParam<const char*> {
    CancellingCore core{GetParam(), {{"lateReply", {{"match", "40"}, {"until", "*"}}}}};
};

TEST_P(CancelOnTheOwnBusLink, TheTestModeWaitEndsWithoutItsRetriesAndThePhoneHearsNothingMore) {
    const auto testMode = [](const std::string& request) { return request.starts_with("40: "); };
    const std::vector<std::string> heard = core.CancelWhen("Information", testMode);
    ASSERT_EQ(std::count_if(heard.begin(), heard.end(), testMode), 1) << "never asked";
    EXPECT_EQ(core.Heard(), heard) << "the request is not sent again";
    core.ExpectCancelledAndQuiet();
}

INSTANTIATE_TEST_SUITE_P(EveryNokiaBus, CancelOnTheOwnBusLink,
                         ::testing::Values("fbus", "mbus", "dlr3"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace fault_test

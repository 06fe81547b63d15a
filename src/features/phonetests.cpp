// The phone's self tests: the run through the power cycle and the results reply.
#include "features/phonetests.h"

#include "features/OperationSteps.h"
#include "features/TestResults.h"
#include "features/netmonitor.h"
#include "phone/LastPhoneResult.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

std::string g_strTestResults;

namespace {

constexpr std::uint8_t kTestModeType = 0x40;
constexpr std::uint8_t kResultsCommand = 0xCF;
constexpr int kResultsRequestId = 95;
constexpr int kResultsWaitLimit = 4;
constexpr int kResultsSends = 10;
constexpr std::chrono::milliseconds kReconnectPause{1000};

const std::vector<std::uint8_t> kRunSelfTests = {0x00, 0x01, 0xCE, 0x1D, 0xFE, 0x23, 0x00, 0x00};
const std::vector<std::uint8_t> kReadResults = {0x00, 0x01, kResultsCommand};

// Test names by result index; index 0 has none.
constexpr std::array<std::string_view, 22> kTestNames = {
    "",
    "MCU ROM checksum",
    "MCU RAM interface",
    "MCU RAM component",
    "MCU EEPROM interface",
    "MCU EEPROM component",
    "Real Time Clock battery",
    "CCONT interface",
    "AD converter",
    "SW Reset",
    "Power Off",
    "Security Data",
    "EEPROM Tune checksum",
    "PPM checksum",
    "MCU download DSP",
    "DSP alive",
    "COBBA serial",
    "COBBA paraller",
    "EEPROM security checksum",
    "PPM validity",
    "Warranty state",
    "Simlock check",
};

std::string TestName(std::size_t index) {
    if (index > 0 && index < kTestNames.size())
        return std::string(kTestNames[index]);
    char name[24];
    std::snprintf(name, sizeof name, "Unknown(%02i)", static_cast<int>(index));
    return name;
}

std::string ResultText(std::uint8_t result) {
    switch (result) {
    case 0x00:
        return "\t\t: done, result OK";
    case 0xFE:
        return "\t\t: done, result NOT OK";
    case 0xFF:
        return "\t\t: not done, result unknown";
    default: {
        char text[40];
        std::snprintf(text, sizeof text, "\t\t: result unknown(%i)", result);
        return text;
    }
    }
}

void Sleep(const PhoneTestsTiming& timing, std::chrono::milliseconds duration) {
    if (timing.sleep)
        timing.sleep(duration);
    else
        std::this_thread::sleep_for(duration);
}

// Connects with the library until the phone answers or the bound is reached. A device that has
// gone fails at once, so the attempts are paced.
bool ReconnectAfterTests(FeatureContext& ctx, const PhoneTestsTiming& timing) {
    const auto deadline = timing.now() + timing.reconnectBound;
    while (!ctx.Cancelled()) {
        ctx.link.ConnectPhone(false);
        if (g_lastPhoneResult == ERR_NONE)
            return true;
        ctx.link.DisconnectPhone();
        if (timing.now() >= deadline)
            return false;
        Sleep(timing, kReconnectPause);
    }
    return false;
}

} // namespace

GSM_Error ParsePhoneTestsReply(const std::uint8_t* body, std::size_t length, std::uint8_t, void*) {
    std::string text;
    if (length > 3) {
        const std::size_t count = body[3];
        // A short reply yields lines only for the result bytes it holds.
        for (std::size_t i = 0; i < count && 4 + i < length; ++i)
            text += TestName(i) + ResultText(body[4 + i]) + "\n";
    }
    g_strTestResults = text;
    return ERR_NONE;
}

std::string RunPhoneTests(FeatureContext& ctx, const PhoneTestsTiming& timing) {
    g_strTestResults.clear();
    if (!BeginPhoneOperation(ctx))
        return {};
    if (CheckNetmonitorPhone(ctx) != ERR_NONE) {
        FailPhoneOperation(ctx);
        ctx.link.DisconnectPhone();
        return {};
    }
    if (!AcceptResult(ctx, ctx.phone().EnableTestCommands(1)))
        return {};
    ctx.status.SetMessageText("Power off...", 0);
    if (!AcceptResult(ctx, ctx.phone().WriteFrame(kRunSelfTests, kTestModeType)))
        return {};
    ctx.link.DisconnectPhone();

    ctx.status.SetMessageText("Power on...", 0);
    if (!ReconnectAfterTests(ctx, timing)) {
        if (!ctx.Cancelled())
            ctx.prompts.MessageBox("The phone did not answer after the tests.", MessageButtons::Ok,
                                   MessageIcon::None);
        FailPhoneOperation(ctx);
        return {};
    }
    Sleep(timing, std::chrono::milliseconds(1));
    ctx.status.SetMessageText("Test executing...", 0);

    const std::vector<RawReplyRow> handlers = {
        {ParsePhoneTestsReply, kTestModeType, 2, kResultsCommand, kResultsRequestId}};
    for (int send = 0; send < kResultsSends; ++send) {
        g_lastPhoneResult = ctx.phone().SendFrameAndWait(
            kReadResults, kTestModeType, kResultsWaitLimit, kResultsRequestId, handlers, nullptr);
        if (g_lastPhoneResult == ERR_NONE)
            break;
    }
    if (g_lastPhoneResult != ERR_NONE && ctx.Cancelled()) {
        CancelPhoneOperation(ctx);
        return {};
    }

    EndPhoneOperation(ctx);
    return g_strTestResults;
}

void RunPhoneTests(FeatureContext& ctx) {
    const MessageAnswer answer =
        ctx.prompts.MessageBox("Warning! During the tests your phone will be switched off "
                               "temporary. It's normally.\nDo you want to continue?",
                               MessageButtons::YesNo, MessageIcon::Question);
    if (answer != MessageAnswer::Yes || !ctx.textPane)
        return;
    const std::string results = RunPhoneTests(ctx, PhoneTestsTiming{});
    if (!results.empty())
        ctx.textPane->AppendText("\nTest results:\n" + results);
}

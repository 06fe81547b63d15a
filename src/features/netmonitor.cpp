// The network monitor: the model-and-connection check, page requests and the three mode commands.
#include "features/netmonitor.h"

#include "features/InputNumber.h"
#include "features/OperationSteps.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

// Model lists of the phones with the DCT3 test-mode messages.
constexpr std::array<std::string_view, 3> kNetmonitorModels = {
    "3210|3310|3330|3390|3410|5110|5110i|5130|5190|5210|5510|6110|6130|6150|6190|8210|8250|8290|"
    "8850|8855|8890",
    "6210|6250|7110|7190",
    "9210",
};

constexpr std::array<std::string_view, 5> kNokiaBusConnections = {"fbus", "mbus", "infrared",
                                                                  "dlr3", "irda"};

struct ModeConfirmation {
    int number;
    const char* text;
};

constexpr std::array<ModeConfirmation, 3> kModeConfirmations = {{
    {241, "Netmonitor deactivated."},
    {242, "Limited netmonitor activated."},
    {243, "Full netmonitor activated."},
}};

constexpr std::size_t kPageBufferSize = 100;

void ShowModeResult(FeatureContext& ctx, int number) {
    const std::string text = RunNetMonitor(ctx, number);
    if (!text.empty())
        ctx.prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::Information);
}

} // namespace

GSM_Error CheckNetmonitorPhone(FeatureContext& ctx) {
    const std::string model = ctx.phone().ModelData().model;
    bool knownModel = false;
    for (std::string_view list : kNetmonitorModels)
        knownModel = knownModel || list.find(model) != std::string_view::npos;
    if (!knownModel)
        return ERR_NOTSUPPORTED;
    const std::string connection = ctx.phone().ConnectionType();
    for (std::string_view bus : kNokiaBusConnections)
        if (connection == bus)
            return ERR_NONE;
    return ERR_UNKNOWNCONNECTIONTYPESTRING;
}

std::string RunNetMonitor(FeatureContext& ctx, int number) {
    if (!BeginPhoneOperation(ctx))
        return {};
    const GSM_Error check = CheckNetmonitorPhone(ctx);
    if (check == ERR_UNKNOWNCONNECTIONTYPESTRING) {
        ctx.prompts.MessageBox("Can't do it with current phone protocol", MessageButtons::Ok,
                               MessageIcon::None);
        FailPhoneOperation(ctx);
        ctx.link.DisconnectPhone();
        return {};
    }
    if (check != ERR_NONE) {
        AcceptResult(ctx, check);
        return {};
    }

    char buffer[kPageBufferSize] = {};
    if (!AcceptResult(ctx, ctx.phone().NetmonitorPage(number, buffer)))
        return {};
    buffer[kPageBufferSize - 1] = '\0';
    std::string text = buffer;
    for (const ModeConfirmation& mode : kModeConfirmations)
        if (mode.number == number)
            text = mode.text;

    EndPhoneOperation(ctx);
    return text;
}

void RunNetMonitor(FeatureContext& ctx) {
    if (!ctx.textPane)
        return;
    const std::optional<std::string> typed =
        ctx.prompts.InputTextLabelled("Netmonitor page (0\u2013255 or 241\u2013243)", "00");
    if (!typed)
        return;
    const std::string text = RunNetMonitor(ctx, InputToNumber(*typed));
    if (text.empty())
        return;
    ctx.textPane->AppendText("\nNetMonitor test #" + *typed + ":\n" + text);
}

void OnEnableFullNetmonitor(FeatureContext& ctx) {
    ShowModeResult(ctx, 243);
}
void OnEnableLimitedNetmonitor(FeatureContext& ctx) {
    ShowModeResult(ctx, 242);
}
void OnDisableNetmonitor(FeatureContext& ctx) {
    ShowModeResult(ctx, 241);
}

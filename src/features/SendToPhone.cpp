// The "Send to Phone" dispatcher: each node name runs its send operation.
#include "features/SendToPhone.h"

#include "features/InputNumber.h"
#include "features/datetime.h"
#include "features/netmonitor.h"
#include "features/phonetests.h"
#include "features/ringtones.h"

#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr const char* kInitialLocation = "4";
constexpr const char* kRingtoneLocationLabel = "Ringtone location (1\u2013255)";

void SendClock(FeatureContext& ctx, CTelvaneViewData&) {
    SendDateTime(ctx);
}

// The pane only decides whether anything is sent; the ringtone sent is the one loaded.
void SendLoadedRingtone(FeatureContext& ctx, CTelvaneViewData& view) {
    if (ctx.textPane == nullptr || ctx.textPane->WholeText().empty())
        return;
    const std::optional<std::string> typed =
        ctx.prompts.InputTextLabelled(kRingtoneLocationLabel, kInitialLocation);
    if (!typed)
        return;
    SendRingtone(ctx, view.m_strRingtone, InputToNumber(*typed));
}

void RequestNetmonitorPage(FeatureContext& ctx, CTelvaneViewData&) {
    RunNetMonitor(ctx);
}
void RunTests(FeatureContext& ctx, CTelvaneViewData&) {
    RunPhoneTests(ctx);
}

struct SendAction {
    std::string_view node;
    void (*run)(FeatureContext&, CTelvaneViewData&);
};

constexpr std::array<SendAction, 4> kSendActions = {{
    {"Date Time", SendClock},
    {"Ringtones", SendLoadedRingtone},
    {"NetMonitor", RequestNetmonitorPage},
    {"Test", RunTests},
}};

} // namespace

void SendToPhone(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node) {
    for (const SendAction& action : kSendActions) {
        if (action.node == node) {
            action.run(ctx, view);
            return;
        }
    }
}

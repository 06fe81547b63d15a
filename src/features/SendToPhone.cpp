// The "Send to Phone" dispatcher: each node name runs its send operation.
#include "features/SendToPhone.h"

#include "features/InputNumber.h"
#include "features/alarm.h"
#include "features/datetime.h"
#include "features/logos.h"
#include "features/netmonitor.h"
#include "features/phonetests.h"
#include "features/ringtones.h"
#include "features/smssend.h"

#include <algorithm>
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

void SetAlarm(FeatureContext& ctx, CTelvaneViewData& view) {
    SendAlarm(ctx, view.m_arrAlarm);
}

void SendStartupLogo(FeatureContext& ctx, CTelvaneViewData& view) {
    SendLogo(ctx, view, std::string(kStartupLogoNode));
}
void SendOperatorLogo(FeatureContext& ctx, CTelvaneViewData& view) {
    SendLogo(ctx, view, std::string(kOperatorLogoNode));
}

// The compose dialog offers the named rows with a number of every phonebook and call register
// read, each once, and the first SMS centre set's number, when they were read.
void ComposeAndSendSms(FeatureContext& ctx, CTelvaneViewData& view) {
    SmsComposeRequest request;
    for (const auto& [node, rows] : view.m_phoneBooks)
        for (const auto& row : rows) {
            const std::pair contact{row->m_strName, row->m_strNumber};
            if (!contact.first.empty() && !contact.second.empty() &&
                std::find(request.contacts.begin(), request.contacts.end(), contact) ==
                    request.contacts.end())
                request.contacts.push_back(contact);
        }
    for (const auto& set : view.m_arrSMSC)
        if (set->m_nLocation == 1)
            request.smsc = set->m_strNumber;
    const std::optional<SmsDraft> draft = ctx.prompts.ComposeSms(request);
    if (!draft)
        return;
    const SmsSendResult result = SendSms(ctx, *draft);
    if (result.complete)
        ctx.prompts.MessageBox(result.message, MessageButtons::Ok, MessageIcon::Information);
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

constexpr std::array<SendAction, 8> kSendActions = {{
    {"Date Time", SendClock},
    {"Ringtones", SendLoadedRingtone},
    {"NetMonitor", RequestNetmonitorPage},
    {"Test", RunTests},
    {"Alarm", SetAlarm},
    {"Startup", SendStartupLogo},
    {"Operator", SendOperatorLogo},
    {"SMS Messages", ComposeAndSendSms},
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

// The "Send to Phone" dispatcher: each node name runs its send operation.
#include "features/SendToPhone.h"

#include "features/InputNumber.h"
#include "features/alarm.h"
#include "features/contacts.h"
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

// Without a row to edit: a new entry.
void AddPhoneMemoryEntry(FeatureContext& ctx, CTelvaneViewData& view) {
    EditContactEntry(ctx, view, "Phone Memory", 0);
}
void AddSimEntry(FeatureContext& ctx, CTelvaneViewData& view) {
    EditContactEntry(ctx, view, "SIM", 0);
}

// The node's row at location, or its end.
RecordArray<CPhoneBook>::iterator RowAt(RecordArray<CPhoneBook>& rows, int location) {
    return std::find_if(rows.begin(), rows.end(),
                        [location](const auto& row) { return row->m_nLocation == location; });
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

constexpr std::array<SendAction, 10> kSendActions = {{
    {"Date Time", SendClock},
    {"Ringtones", SendLoadedRingtone},
    {"NetMonitor", RequestNetmonitorPage},
    {"Test", RunTests},
    {"Alarm", SetAlarm},
    {"Startup", SendStartupLogo},
    {"Operator", SendOperatorLogo},
    {"SMS Messages", ComposeAndSendSms},
    {"Phone Memory", AddPhoneMemoryEntry},
    {"SIM", AddSimEntry},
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

void EditContactEntry(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node,
                      int location) {
    const std::optional<ContactLimits> limits = ContactLimitsOf(node);
    if (!limits)
        return;
    RecordArray<CPhoneBook>& rows = view.PhoneBook(node);
    ContactEntryRequest request;
    request.node = node;
    request.location = location;
    request.nameLength = limits->nameLength;
    request.numberLength = limits->numberLength;
    if (const auto row = RowAt(rows, location); location != 0 && row != rows.end()) {
        request.name = (*row)->m_strName;
        request.number = (*row)->m_strNumber;
    }
    const std::optional<ContactDraft> draft = ctx.prompts.EditContact(request);
    if (!draft)
        return;
    std::unique_ptr<CPhoneBook> written =
        WriteContact(ctx, ContactEdit{node, location, draft->name, draft->number});
    if (!written)
        return;
    // What the phone holds now, also when it differs from what was typed; a location the
    // phone left empty has no row.
    const auto row = RowAt(rows, written->m_nLocation);
    const bool empty = written->m_strName.empty() && written->m_strNumber.empty();
    if (row != rows.end()) {
        if (empty)
            rows.erase(row);
        else
            *row = std::move(written);
        return;
    }
    if (empty)
        return;
    const auto after = std::find_if(rows.begin(), rows.end(), [&](const auto& other) {
        return other->m_nLocation > written->m_nLocation;
    });
    rows.insert(after, std::move(written));
}

void DeleteContactEntry(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node,
                        int location) {
    // A location found empty has no entry left to show either.
    bool foundEmpty = false;
    if (!DeleteContact(ctx, node, location, &foundEmpty) && !foundEmpty)
        return;
    RecordArray<CPhoneBook>& rows = view.PhoneBook(node);
    if (const auto row = RowAt(rows, location); row != rows.end())
        rows.erase(row);
}

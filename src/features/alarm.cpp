// The alarm clock: GetAlarm and SetAlarm at location 1.
#include "features/alarm.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kAlarmLocation = 1;

std::string TimeText(int hour, int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

// The library never writes the alarm's date fields: the record is cleared before each call.
GSM_Error AskAlarm(FeatureContext& ctx, GSM_Alarm& alarm) {
    std::memset(&alarm, 0, sizeof alarm);
    alarm.Location = kAlarmLocation;
    return ctx.phone().GetAlarm(&alarm);
}

std::unique_ptr<CAlarm> AlarmRecord(PhoneBinding& phone, const GSM_Alarm& alarm) {
    auto record = std::make_unique<CAlarm>();
    record->m_nLocation = alarm.Location;
    record->m_strTime = TimeText(alarm.DateTime.Hour, alarm.DateTime.Minute);
    record->m_strRepeating = alarm.Repeating ? "Yes" : "No";
    record->m_strText = phone.DecodeUnicode(alarm.Text);
    return record;
}

// libgammu's AT connection types ("at", "at19200", "blueat", "bluerfat", "irdaat", ...).
bool IsAtConnection(std::string connection) {
    for (char& c : connection)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return connection.starts_with("at") || connection.ends_with("at");
}

// Over AT, libgammu 1.42 answers "empty" both for no alarm and for a +CALA reply it cannot
// read (the six-field form of 3GPP TS 27.007 among them): the phone may well have one set.
void NoteUnreadableAtAlarm(FeatureContext& ctx) {
    if (!IsAtConnection(ctx.phone().ConnectionType()))
        return;
    ctx.prompts.MessageBox(
        "The phone's alarm could not be read: libgammu 1.42 reads an AT phone's alarm only as "
        "\"+CALA: <time>\" or in five fields, and takes any other answer for no alarm. The phone "
        "may have an alarm set.",
        MessageButtons::Ok, MessageIcon::Information);
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}
} // namespace

std::optional<AlarmTime> ParseAlarmTime(std::string_view text) {
    text = Trimmed(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != colon && !IsDigit(text[i]))
            return std::nullopt;
    AlarmTime time;
    for (std::size_t i = 0; i < colon; ++i)
        time.hour = time.hour * 10 + (text[i] - '0');
    time.minute = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
    if (time.hour > 23 || time.minute > 59)
        return std::nullopt;
    return time;
}

void ReadAlarm(FeatureContext& ctx, RecordArray<CAlarm>& records) {
    if (!BeginPhoneOperation(ctx))
        return;
    GSM_Alarm alarm;
    const GSM_Error result = AskAlarm(ctx, alarm);
    if (result == ERR_EMPTY) {
        // No alarm set: no row, and no error.
        g_lastPhoneResult = result;
        NoteUnreadableAtAlarm(ctx);
    } else {
        if (!AcceptResult(ctx, result))
            return;
        records.push_back(AlarmRecord(ctx.phone(), alarm));
    }
    EndPhoneOperation(ctx);
}

void SendAlarm(FeatureContext& ctx, RecordArray<CAlarm>& records) {
    if (!BeginPhoneOperation(ctx))
        return;
    GSM_Alarm current;
    const GSM_Error read = AskAlarm(ctx, current);
    const bool isSet = read == ERR_NONE;
    if (read == ERR_EMPTY)
        g_lastPhoneResult = read;
    else if (!AcceptResult(ctx, read))
        return;
    if (ctx.Cancelled()) {
        CancelPhoneOperation(ctx);
        return;
    }

    const std::optional<std::string> typed = ctx.prompts.InputTextLabelled(
        "Alarm time (HH:MM)",
        isSet ? TimeText(current.DateTime.Hour, current.DateTime.Minute) : "");
    if (!typed) {
        EndPhoneOperation(ctx);
        return;
    }
    const std::optional<AlarmTime> time = ParseAlarmTime(*typed);
    if (!time) {
        ctx.prompts.MessageBox("\"" + *typed +
                                   "\" is not an alarm time. Type it as HH:MM, from 00:00 to "
                                   "23:59; the alarm was not changed.",
                               MessageButtons::Ok, MessageIcon::Warning);
        EndPhoneOperation(ctx);
        return;
    }

    GSM_Alarm wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.Location = kAlarmLocation;
    wanted.DateTime.Hour = time->hour;
    wanted.DateTime.Minute = time->minute;
    // The phone's alarm rings every day; its text is kept.
    wanted.Repeating = true;
    if (isSet)
        std::memcpy(wanted.Text, current.Text, sizeof wanted.Text);
    if (!AcceptResult(ctx, ctx.phone().SetAlarm(&wanted)))
        return;

    GSM_Alarm back;
    const GSM_Error reread = AskAlarm(ctx, back);
    if (reread == ERR_EMPTY) {
        g_lastPhoneResult = reread;
    } else if (!AcceptResult(ctx, reread)) {
        return;
    }
    if (reread == ERR_EMPTY || back.DateTime.Hour != time->hour ||
        back.DateTime.Minute != time->minute) {
        const std::string sent = "The alarm was sent as " + TimeText(time->hour, time->minute);
        const bool unreadable = reread == ERR_EMPTY && IsAtConnection(ctx.phone().ConnectionType());
        const std::string shown =
            reread == ERR_EMPTY ? "no alarm" : TimeText(back.DateTime.Hour, back.DateTime.Minute);
        ctx.prompts.MessageBox(unreadable ? sent + ", but libgammu 1.42 could not read the "
                                                   "phone's alarm back to check it."
                                          : sent + ", but the phone reads back " + shown + ".",
                               MessageButtons::Ok, MessageIcon::Error);
        records.clear();
        if (reread != ERR_EMPTY)
            records.push_back(AlarmRecord(ctx.phone(), back));
        ctx.link.DisconnectPhone();
        FailPhoneOperation(ctx);
        return;
    }
    records.clear();
    records.push_back(AlarmRecord(ctx.phone(), back));
    EndPhoneOperation(ctx);
}

// WAP settings: GetWAPSettings from location 1 until the location is invalid.
#include "features/wapsettings.h"

#include "features/LocationReads.h"
#include "features/RawEnum.h"

#include <algorithm>
#include <cstring>

namespace {
// Ends a run on a phone that never says "invalid location".
constexpr int kWapSettingsLocations = 20;

std::string BearerText(int bearer) {
    switch (bearer) {
    case WAPSETTINGS_BEARER_SMS:
        return "SMS";
    case WAPSETTINGS_BEARER_DATA:
        return "Data";
    case WAPSETTINGS_BEARER_USSD:
        return "USSD";
    case WAPSETTINGS_BEARER_GPRS:
        return "GPRS";
    }
    return std::to_string(bearer);
}

std::string SpeedText(int speed) {
    switch (speed) {
    case WAPSETTINGS_SPEED_9600:
        return "9600";
    case WAPSETTINGS_SPEED_14400:
        return "14400";
    case WAPSETTINGS_SPEED_AUTO:
        return "Automatic";
    }
    return std::to_string(speed);
}

// The bearer whose fields the data-call columns show: the data call's, else the active one's,
// else the first.
const GSM_WAPSettings& DataCallSettings(const GSM_MultiWAPSettings& set, int count) {
    for (int i = 0; i < count; ++i)
        if (RawEnumValue(set.Settings[i].Bearer) == WAPSETTINGS_BEARER_DATA)
            return set.Settings[i];
    for (int i = 0; i < count; ++i)
        if (RawEnumValue(set.Settings[i].Bearer) == RawEnumValue(set.ActiveBearer))
            return set.Settings[i];
    return set.Settings[0];
}
} // namespace

void DecodeWAPSettings(PhoneBinding& phone, const GSM_MultiWAPSettings& set, CWAPsettings& record) {
    const int count =
        std::clamp(static_cast<int>(set.Number), 0, static_cast<int>(std::size(set.Settings)));
    record.m_nLocation = set.Location;
    // The library copies the name, the home page and the connection only into the first bearer
    // of some models; the first holds them on every model.
    const GSM_WAPSettings& first = set.Settings[0];
    record.m_strSetName = phone.DecodeUnicode(reinterpret_cast<const unsigned char*>(first.Title));
    record.m_strHomepage =
        phone.DecodeUnicode(reinterpret_cast<const unsigned char*>(first.HomePage));
    record.m_strConnectionType = first.IsContinuous ? "Continuous" : "Temporary";
    record.m_strConnectionSecurity = first.IsSecurity ? "On" : "Off";
    record.m_strBearer = BearerText(RawEnumValue(set.ActiveBearer));
    const GSM_WAPSettings& data = DataCallSettings(set, count);
    const auto text = [&phone](const char* field) {
        return phone.DecodeUnicode(reinterpret_cast<const unsigned char*>(field));
    };
    record.m_strDialUpNumber = text(data.DialUp);
    record.m_strIPAddress = text(data.IPAddress);
    record.m_strLoginType = data.ManualLogin ? "Manual" : "Automatic";
    record.m_strAuthenticationType = data.IsNormalAuthentication ? "Normal" : "Secure";
    record.m_strDataCallType = data.IsISDNCall ? "ISDN" : "Analogue";
    record.m_strDataCallSpeed = SpeedText(RawEnumValue(data.Speed));
    record.m_strUserName = text(data.User);
    record.m_strPassword = text(data.Password);
}

void ReadWAPSettings(FeatureContext& ctx, RecordArray<CWAPsettings>& records) {
    auto set = std::make_unique<GSM_MultiWAPSettings>();
    ReadLocationRun(
        ctx, kWapSettingsLocations,
        [&](int location) {
            std::memset(set.get(), 0, sizeof *set);
            set->Location = location;
            return ctx.phone().GetWAPSettings(set.get());
        },
        [&](int location) {
            auto record = std::make_unique<CWAPsettings>();
            DecodeWAPSettings(ctx.phone(), *set, *record);
            record->m_nLocation = location;
            records.push_back(std::move(record));
        });
}

// Profiles: GetProfile from location 1 until the location is invalid, then each profile's own name.
#include "features/profiles.h"

#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "features/RawEnum.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
// Ends a run on a phone that never says "invalid location".
constexpr int kProfileLocations = 20;

// The models of libgammu 1.42's n6110 driver.
constexpr std::array<std::string_view, 24> kFirstNameOnlyModels = {
    "2100", "3210",  "3310", "3330", "3390", "3390b", "3410", "3610",
    "5110", "5110i", "5130", "5190", "5210", "5510",  "6110", "6130",
    "6150", "6190",  "8210", "8250", "8290", "8850",  "8855", "8890"};
// Models whose profiles follow the 33xx layout, and those with the 51xx names.
constexpr std::array<std::string_view, 8> kProfiles33Models = {"2100",  "3310", "3330", "3390",
                                                               "3390b", "3410", "3610", "5510"};
constexpr std::array<std::string_view, 5> kProfiles51Models = {"3210", "5110", "5110i", "5130",
                                                               "5190"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& models, const std::string& model) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

// The names the phones give a profile that was never renamed, by location from 1.
constexpr std::array<std::string_view, 7> kNames = {"General", "Silent", "Meeting", "Outdoor",
                                                    "Pager",   "Car",    "Headset"};
constexpr std::array<std::string_view, 5> kNames33 = {"General", "Silent", "Discreet", "Loud",
                                                      "My style"};
constexpr std::array<std::string_view, 3> kNames51 = {"Personal", "Car", "Headset"};

std::string DefaultName(const std::string& model, int location) {
    const auto index = static_cast<std::size_t>(location - 1);
    if (Holds(kProfiles33Models, model))
        return index < kNames33.size() ? std::string(kNames33[index]) : std::string();
    if (Holds(kProfiles51Models, model) && index < kNames51.size())
        return std::string(kNames51[index]);
    return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

struct ValueText {
    int value;
    std::string_view text;
};

constexpr ValueText kValueTexts[] = {
    {PROFILE_KEYPAD_LEVEL1, "Level 1"},
    {PROFILE_KEYPAD_LEVEL2, "Level 2"},
    {PROFILE_KEYPAD_LEVEL3, "Level 3"},
    {PROFILE_KEYPAD_OFF, "Off"},
    {PROFILE_CALLALERT_RINGING, "Ringing"},
    {PROFILE_CALLALERT_BEEPONCE, "Beep once"},
    {PROFILE_CALLALERT_OFF, "Off"},
    {PROFILE_CALLALERT_RINGONCE, "Ring once"},
    {PROFILE_CALLALERT_ASCENDING, "Ascending"},
    {PROFILE_CALLALERT_CALLERGROUPS, "Caller groups"},
    {PROFILE_VOLUME_LEVEL1, "Level 1"},
    {PROFILE_VOLUME_LEVEL2, "Level 2"},
    {PROFILE_VOLUME_LEVEL3, "Level 3"},
    {PROFILE_VOLUME_LEVEL4, "Level 4"},
    {PROFILE_VOLUME_LEVEL5, "Level 5"},
    {PROFILE_MESSAGE_NOTONE, "No tone"},
    {PROFILE_MESSAGE_STANDARD, "Standard"},
    {PROFILE_MESSAGE_SPECIAL, "Special"},
    {PROFILE_MESSAGE_BEEPONCE, "Beep once"},
    {PROFILE_MESSAGE_ASCENDING, "Ascending"},
    {PROFILE_MESSAGE_PERSONAL, "Personal"},
    {PROFILE_VIBRATION_OFF, "Off"},
    {PROFILE_VIBRATION_ON, "On"},
    {PROFILE_VIBRATION_FIRST, "Vibrate first"},
    {PROFILE_WARNING_ON, "On"},
    {PROFILE_WARNING_OFF, "Off"},
    {PROFILE_SAVER_ON, "On"},
    {PROFILE_SAVER_OFF, "Off"},
    {PROFILE_SAVER_TIMEOUT_5SEC, "5 seconds"},
    {PROFILE_SAVER_TIMEOUT_20SEC, "20 seconds"},
    {PROFILE_SAVER_TIMEOUT_1MIN, "1 minute"},
    {PROFILE_SAVER_TIMEOUT_2MIN, "2 minutes"},
    {PROFILE_SAVER_TIMEOUT_5MIN, "5 minutes"},
    {PROFILE_SAVER_TIMEOUT_10MIN, "10 minutes"},
};

struct FeatureColumn {
    GSM_Profile_Feat_ID id;
    std::string CProfile::*field;
    int first; // the feature's own values; 0 for a plain number
    int last;
};

constexpr FeatureColumn kFeatureColumns[] = {
    {Profile_CallAlert, &CProfile::m_strIncomingCallAlert, PROFILE_CALLALERT_RINGING,
     PROFILE_CALLALERT_CALLERGROUPS},
    {Profile_RingtoneID, &CProfile::m_strRingtoneID, 0, 0},
    {Profile_RingtoneVolume, &CProfile::m_strRingingVolume, PROFILE_VOLUME_LEVEL1,
     PROFILE_VOLUME_LEVEL5},
    {Profile_Vibration, &CProfile::m_strVibratingAlert, PROFILE_VIBRATION_OFF,
     PROFILE_VIBRATION_FIRST},
    {Profile_MessageTone, &CProfile::m_strMessageAlertTone, PROFILE_MESSAGE_NOTONE,
     PROFILE_MESSAGE_PERSONAL},
    {Profile_KeypadTone, &CProfile::m_strKeypadTones, PROFILE_KEYPAD_LEVEL1, PROFILE_KEYPAD_OFF},
    {Profile_WarningTone, &CProfile::m_strWarningTones, PROFILE_WARNING_ON, PROFILE_WARNING_OFF},
    {Profile_ScreenSaver, &CProfile::m_strScreenSaver, PROFILE_SAVER_ON, PROFILE_SAVER_OFF},
    {Profile_ScreenSaverTime, &CProfile::m_strScreenSaverTimeOut, PROFILE_SAVER_TIMEOUT_5SEC,
     PROFILE_SAVER_TIMEOUT_10MIN},
    {Profile_ScreenSaverNumber, &CProfile::m_strScreenSaverNumber, 0, 0},
};

// The menu's name of a value of the feature; any other value as its number.
std::string ValueText(const FeatureColumn& column, int value) {
    const bool named = column.first != 0 && value >= column.first && value <= column.last;
    if (named)
        for (const auto& entry : kValueTexts)
            if (entry.value == value)
                return std::string(entry.text);
    return std::to_string(value);
}

// The profile name request of the n6110 phones, asked over the program's own bus link with the
// profile's number (libgammu 1.42 always asks for profile 1's): 05 00 01 00 1A <profile from 0>,
// answered by 05 00 01 00 1B 01 01 03 <length + 2> <profile> <length> <name>. Length 0 means the
// phone's own name for the profile.
constexpr std::uint8_t kSettingsType = 0x05;
constexpr std::uint8_t kNameRequest = 0x1A;
constexpr std::uint8_t kNameReply = 0x1B;
constexpr std::uint8_t kNameReplyOk = 0x01;
constexpr int kNameRequestId = 0x051A;
constexpr int kNameWaitSeconds = 4; // as the library waits for it

struct NameReply {
    bool ok = false;
    std::vector<std::uint8_t> name; // empty: the phone's own name
};

GSM_Error ParseNameReply(const std::uint8_t* body, std::size_t length, std::uint8_t,
                         void* context) {
    auto& reply = *static_cast<NameReply*>(context);
    reply.ok = length > 9 && body[4] == kNameReplyOk;
    if (reply.ok) {
        const std::size_t end = std::min<std::size_t>(length, 10 + std::size_t{body[9]});
        reply.name.assign(body + 10, body + std::max<std::size_t>(end, 10));
    }
    return ERR_NONE;
}

// The name's bytes as the phone sent them: 8-bit text, or UCS-2 (big-endian) where the count is
// even and a byte is below 0x20, as the high bytes of UCS-2 letters are and 8-bit letters never.
std::string NameBytesText(PhoneBinding& phone, const std::vector<std::uint8_t>& bytes) {
    const bool wide = bytes.size() % 2 == 0 && std::any_of(bytes.begin(), bytes.end(),
                                                           [](std::uint8_t b) { return b < 0x20; });
    std::vector<unsigned char> text;
    if (wide) {
        for (std::size_t i = 0; i + 1 < bytes.size() && (bytes[i] || bytes[i + 1]); i += 2)
            text.insert(text.end(), {bytes[i], bytes[i + 1]});
    } else {
        for (const std::uint8_t b : bytes)
            text.insert(text.end(), {0, b});
    }
    text.insert(text.end(), {0, 0});
    return phone.DecodeUnicode(text.data());
}

std::string NameText(PhoneBinding& phone, const GSM_Profile& profile) {
    const std::string model = phone.ModelData().model;
    if (profile.Location > 1 && ReadsOnlyFirstProfileName(model)) {
        const std::string name = DefaultName(model, profile.Location);
        return name.empty() ? "(name not read)" : name + " (default name)";
    }
    return phone.DecodeUnicode(reinterpret_cast<const unsigned char*>(profile.Name));
}
} // namespace

bool ReadsOnlyFirstProfileName(const std::string& model) {
    return Holds(kFirstNameOnlyModels, model);
}

void DecodeProfile(PhoneBinding& phone, const GSM_Profile& profile, CProfile& record) {
    record.m_nLocation = profile.Location;
    record.m_strName = NameText(phone, profile);
    if (profile.Active)
        record.m_strName += " (active)";
    const int features =
        std::clamp(profile.FeaturesNumber, 0, static_cast<int>(std::size(profile.FeatureID)));
    for (int i = 0; i < features; ++i)
        for (const FeatureColumn& column : kFeatureColumns)
            if (column.id == RawEnumValue(profile.FeatureID[i]))
                record.*column.field = ValueText(column, RawEnumValue(profile.FeatureValue[i]));
}

namespace {
// Each profile's own name, asked of the phone over the own bus link where the library reads only
// profile 1's. A profile whose name is not read this way (no bus link for the connection type,
// no answer) keeps the name it was listed with. False when a cancel ended the operation.
bool ReadOwnNames(FeatureContext& ctx, RecordArray<CProfile>& records,
                  const std::vector<bool>& active) {
    const std::string model = ctx.phone().ModelData().model;
    if (active.empty() || !ReadsOnlyFirstProfileName(model))
        return true;
    const std::size_t first = records.size() - active.size(); // the rows of this read
    const std::vector<RawReplyRow> handlers = {
        {ParseNameReply, kSettingsType, 3, kNameReply, kNameRequestId}};
    for (std::size_t i = 0; i < active.size(); ++i) {
        CProfile& record = *records[first + i];
        NameReply reply;
        const std::vector<std::uint8_t> request = {
            0x00, 0x01, 0x00, kNameRequest, static_cast<std::uint8_t>(record.m_nLocation - 1)};
        const GSM_Error result = ctx.phone().SendFrameAndWait(
            request, kSettingsType, kNameWaitSeconds, kNameRequestId, handlers, &reply);
        if (ctx.Cancelled()) {
            CancelPhoneOperation(ctx);
            return false;
        }
        if (i == 0 && (result == ERR_NOTSUPPORTED || result == ERR_UNKNOWNCONNECTIONTYPESTRING ||
                       result == ERR_NOTCONNECTED))
            return true; // no bus link of the program's own: the library keeps the device
        if (result != ERR_NONE || !reply.ok)
            break;
        std::string name = reply.name.empty() ? DefaultName(model, record.m_nLocation)
                                              : NameBytesText(ctx.phone(), reply.name);
        if (name.empty())
            continue; // the phone's own name, which the model's table does not give
        record.m_strName = std::move(name) + (active[i] ? " (active)" : "");
    }
    // The device goes back to the library for whatever the connection is held for next.
    ctx.link.DisconnectPhone();
    return true;
}
} // namespace

void ReadProfiles(FeatureContext& ctx, RecordArray<CProfile>& records) {
    GSM_Profile profile;
    std::vector<bool> active;
    ReadLocationRun(
        ctx, kProfileLocations,
        [&](int location) {
            std::memset(&profile, 0, sizeof profile);
            profile.Location = location;
            return ctx.phone().GetProfile(&profile);
        },
        [&](int location) {
            auto record = std::make_unique<CProfile>();
            DecodeProfile(ctx.phone(), profile, *record);
            record->m_nLocation = location;
            records.push_back(std::move(record));
            active.push_back(profile.Active);
        },
        [&] { return ReadOwnNames(ctx, records, active); });
}

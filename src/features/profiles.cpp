// Profiles: GetProfile from location 1 until the location is invalid.
#include "features/profiles.h"

#include "features/LocationReads.h"
#include "features/RawEnum.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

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

void ReadProfiles(FeatureContext& ctx, RecordArray<CProfile>& records) {
    GSM_Profile profile;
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
        });
}

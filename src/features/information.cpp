// Reading the phone's identification data item by item.
#include "features/information.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// The results an item answers when the phone or the library lacks it.
struct SkippedResults {
    bool notSupported = true;
    bool notImplemented = true;
    bool securityError = false;
    bool unknownError = false;

    constexpr bool Contains(GSM_Error result) const {
        return (notSupported && result == ERR_NOTSUPPORTED) ||
               (notImplemented && result == ERR_NOTIMPLEMENTED) ||
               (securityError && result == ERR_SECURITYERROR) ||
               (unknownError && result == ERR_UNKNOWN);
    }
};

constexpr SkippedResults kSkipMissing{};
constexpr SkippedResults kSkipMissingOrLocked{true, true, true};
// libgammu's AT driver answers a plain ERROR to one of the network commands (AT+CGREG on a
// modem without packet service) with ERR_UNKNOWN.
constexpr SkippedResults kSkipMissingLockedOrRefused{true, true, true, true};

struct InformationItem {
    GSM_Error (PhoneBinding::*read)(char*);
    std::string CInformation::*field;
    SkippedResults skipped;
    // A phone without this item has none of the next one either.
    bool notSupportedSkipsNext = false;
};

// In reading order, after the model and the firmware.
constexpr std::array kItems{
    InformationItem{&PhoneBinding::GetHardware, &CInformation::m_strHardware, kSkipMissing},
    InformationItem{&PhoneBinding::GetIMEI, &CInformation::m_strIMEI, kSkipMissing, true},
    InformationItem{&PhoneBinding::GetOriginalIMEI, &CInformation::m_strOriginalIMEI,
                    kSkipMissingOrLocked},
    InformationItem{&PhoneBinding::GetManufactureMonth, &CInformation::m_strManufactured,
                    kSkipMissingOrLocked},
    InformationItem{&PhoneBinding::GetProductCode, &CInformation::m_strProductCode, kSkipMissing},
    InformationItem{&PhoneBinding::GetSIMIMSI, &CInformation::m_strSIMIMSI, kSkipMissingOrLocked},
};

// Room for any identification text the library writes.
using TextBuffer = std::array<char, GSM_MAX_INFO_LENGTH + 1>;

enum class ItemOutcome { Read, Skipped, Failed };

ItemOutcome ReadItem(FeatureContext& ctx, GSM_Error (PhoneBinding::*read)(char*),
                     SkippedResults skipped, std::string& value) {
    TextBuffer buffer{};
    const GSM_Error result = (ctx.phone().*read)(buffer.data());
    if (skipped.Contains(result)) {
        g_lastPhoneResult = result;
        return ItemOutcome::Skipped;
    }
    if (!AcceptResult(ctx, result))
        return ItemOutcome::Failed;
    buffer.back() = '\0';
    value = buffer.data();
    return ItemOutcome::Read;
}

std::string ModelText(PhoneBinding& phone, const std::string& manufacturer) {
    return manufacturer + ModelTableName(phone) + " (" + phone.ModelCode() + ")";
}

// Emptied before the call: a value the driver does not fill reads as not reported.
void Clear(GSM_SignalQuality& signal) {
    std::memset(&signal, 0, sizeof signal);
    signal.SignalStrength = signal.SignalPercent = signal.BitErrorRate = -1;
}
void Clear(GSM_BatteryCharge& battery) {
    std::memset(&battery, 0, sizeof battery);
    battery.BatteryPercent = -1;
}
void Clear(GSM_NetworkInfo& network) {
    std::memset(&network, 0, sizeof network);
}

// The phone's state after its identification: what a phone that does not report an item
// answers (a phone waiting for its PIN reports no network) leaves that row out.
template <typename Record>
ItemOutcome ReadState(FeatureContext& ctx, GSM_Error (PhoneBinding::*read)(Record*),
                      std::string (*text)(PhoneBinding&, const Record&), SkippedResults skipped,
                      std::string& value) {
    Record record;
    Clear(record);
    const GSM_Error result = (ctx.phone().*read)(&record);
    if (skipped.Contains(result)) {
        g_lastPhoneResult = result;
        return ItemOutcome::Skipped;
    }
    if (!AcceptResult(ctx, result))
        return ItemOutcome::Failed;
    if (std::string read = text(ctx.phone(), record); !read.empty())
        value = std::move(read);
    return ItemOutcome::Read;
}

std::string SignalRecordText(PhoneBinding&, const GSM_SignalQuality& signal) {
    return SignalText(signal);
}
std::string BatteryRecordText(PhoneBinding&, const GSM_BatteryCharge& battery) {
    return BatteryText(battery);
}

} // namespace

std::string SignalText(const GSM_SignalQuality& signal) {
    const std::string level =
        signal.SignalPercent >= 0 ? std::to_string(signal.SignalPercent) + " percent" : "";
    if (signal.SignalStrength == -1)
        return level;
    const std::string strength = std::to_string(signal.SignalStrength) + " dBm";
    return level.empty() ? strength : strength + " (" + level + ")";
}

std::string BatteryText(const GSM_BatteryCharge& battery) {
    const char* state = nullptr;
    switch (battery.ChargeState) {
    case GSM_BatteryPowered:
        state = "powered from battery";
        break;
    case GSM_BatteryConnected:
        state = "battery connected, but not powered from battery";
        break;
    case GSM_BatteryCharging:
        state = "battery connected and is being charged";
        break;
    case GSM_BatteryFull:
        state = "battery connected and is fully charged";
        break;
    case GSM_BatteryNotConnected:
        state = "battery not connected";
        break;
    case GSM_PowerFault:
        state = "detected power failure";
        break;
    }
    const std::string level =
        battery.BatteryPercent >= 0 ? std::to_string(battery.BatteryPercent) + " percent" : "";
    if (state == nullptr)
        return level;
    return level.empty() ? std::string(state) : level + " (" + state + ")";
}

std::string NetworkText(PhoneBinding& phone, const GSM_NetworkInfo& network) {
    if (network.State != GSM_HomeNetwork && network.State != GSM_RoamingNetwork)
        return {};
    const std::string code(network.NetworkCode,
                           strnlen(network.NetworkCode, sizeof network.NetworkCode));
    // The name fills its field, without a terminator, when it is as long as the field.
    std::array<unsigned char, sizeof network.NetworkName + 2> name16{};
    std::memcpy(name16.data(), network.NetworkName, sizeof network.NetworkName);
    std::string name = phone.DecodeUnicode(name16.data());
    if (name.empty() && !code.empty())
        name = phone.NetworkName(code);
    std::string text = name.empty() ? code : code.empty() ? name : name + " (" + code + ")";
    if (!text.empty() && network.State == GSM_RoamingNetwork)
        text += ", roaming";
    return text;
}

std::string ModelTableName(PhoneBinding& phone) {
    // For a code the model table lacks, the library gives the table's end row, which has no
    // model code (and "unknown" for its name): the model name part stays empty then.
    const PhoneModelData row = phone.ModelData();
    return row.number.empty() ? std::string() : row.model;
}

void ReadInformation(FeatureContext& ctx, CInformation& information) {
    if (!BeginPhoneOperation(ctx))
        return;

    std::string manufacturer;
    constexpr SkippedResults kNothingSkipped{false, false, false};
    if (ReadItem(ctx, &PhoneBinding::GetManufacturer, kNothingSkipped, manufacturer) !=
        ItemOutcome::Read)
        return;
    information.m_strModel = ModelText(ctx.phone(), manufacturer);

    information.m_strFirmware = ctx.phone().FirmwareVersion();
    std::string postProgramming;
    switch (ReadItem(ctx, &PhoneBinding::GetPPM, kSkipMissing, postProgramming)) {
    case ItemOutcome::Failed:
        return;
    case ItemOutcome::Read:
        information.m_strFirmware += " " + postProgramming;
        break;
    case ItemOutcome::Skipped:
        break;
    }
    if (const std::string date = ctx.phone().FirmwareDate(); !date.empty())
        information.m_strFirmwareDate = date;

    bool skipNext = false;
    for (const InformationItem& item : kItems) {
        if (std::exchange(skipNext, false))
            continue;
        if (ReadItem(ctx, item.read, item.skipped, information.*item.field) == ItemOutcome::Failed)
            return;
        skipNext = item.notSupportedSkipsNext && g_lastPhoneResult == ERR_NOTSUPPORTED;
    }
    if (ReadState(ctx, &PhoneBinding::GetSignalQuality, SignalRecordText, kSkipMissingOrLocked,
                  information.m_strSignal) == ItemOutcome::Failed ||
        ReadState(ctx, &PhoneBinding::GetBatteryCharge, BatteryRecordText, kSkipMissingOrLocked,
                  information.m_strBattery) == ItemOutcome::Failed ||
        ReadState(ctx, &PhoneBinding::GetNetworkInfo, NetworkText, kSkipMissingLockedOrRefused,
                  information.m_strNetwork) == ItemOutcome::Failed)
        return;
    EndPhoneOperation(ctx);
}

// Reading the phone's identification data item by item.
#include "features/information.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <array>
#include <utility>

namespace {

// The results an item answers when the phone or the library lacks it.
struct SkippedResults {
    bool notSupported = true;
    bool notImplemented = true;
    bool securityError = false;

    constexpr bool Contains(GSM_Error result) const {
        return (notSupported && result == ERR_NOTSUPPORTED) ||
               (notImplemented && result == ERR_NOTIMPLEMENTED) ||
               (securityError && result == ERR_SECURITYERROR);
    }
};

constexpr SkippedResults kSkipMissing{};
constexpr SkippedResults kSkipMissingOrLocked{true, true, true};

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

} // namespace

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
    EndPhoneOperation(ctx);
}

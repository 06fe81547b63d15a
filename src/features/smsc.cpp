// Reading the SMS centre settings sets from locations 1 to 10.
#include "features/smsc.h"

#include "features/LocationReads.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr int kSMSCLocations = 10;

struct FormatText {
    GSM_SMSFormat format;
    std::string_view text;
};

constexpr std::array kFormatTexts{
    FormatText{SMS_FORMAT_Pager, "Pager"},
    FormatText{SMS_FORMAT_Fax, "Fax"},
    FormatText{SMS_FORMAT_Email, "Email"},
    FormatText{SMS_FORMAT_Text, "Text"},
};

struct ValidityText {
    int relative; // the relative TP-Validity-Period octet
    std::string_view text;
};

constexpr std::array kValidityTexts{
    ValidityText{SMS_VALID_1_Hour, "1 hour"},  ValidityText{SMS_VALID_6_Hours, "6 hours"},
    ValidityText{SMS_VALID_1_Day, "24 hours"}, ValidityText{SMS_VALID_3_Days, "72 hours"},
    ValidityText{SMS_VALID_1_Week, "1 week"},  ValidityText{SMS_VALID_Max_Time, "Maximum time"},
};

std::unique_ptr<CSMSC> MakeRecord(PhoneBinding& phone, const GSM_SMSC& smsc, int location) {
    auto record = std::make_unique<CSMSC>();
    record->m_nLocation = location;
    record->m_strSetName = phone.DecodeUnicode(smsc.Name);
    if (record->m_strSetName.empty())
        record->m_strSetName = std::to_string(location);
    record->m_strNumber = phone.DecodeUnicode(smsc.Number);
    record->m_strDefaultNumber = phone.DecodeUnicode(smsc.DefaultNumber);
    record->m_strFormat = SMSCFormatText(smsc.Format);
    record->m_strValidity = SMSCValidityText(smsc.Validity.Relative);
    return record;
}

} // namespace

std::string SMSCFormatText(int format) {
    const auto it = std::find_if(kFormatTexts.begin(), kFormatTexts.end(),
                                 [format](const FormatText& row) { return row.format == format; });
    return it == kFormatTexts.end() ? std::string() : std::string(it->text);
}

std::string SMSCValidityText(int relative) {
    const auto it =
        std::find_if(kValidityTexts.begin(), kValidityTexts.end(),
                     [relative](const ValidityText& row) { return row.relative == relative; });
    return it == kValidityTexts.end() ? std::string("Unknown") : std::string(it->text);
}

void ReadSMSC(FeatureContext& ctx, RecordArray<CSMSC>& records) {
    GSM_SMSC smsc;
    ReadLocationRun(
        ctx, kSMSCLocations,
        [&](int location) {
            std::memset(&smsc, 0, sizeof smsc);
            smsc.Location = location;
            return ctx.phone().GetSMSC(&smsc);
        },
        [&](int location) { records.push_back(MakeRecord(ctx.phone(), smsc, location)); });
}

// Reading the SMS messages and turning message groups into records.
#include "features/sms.h"

#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

template <typename Key> struct KeyedText {
    Key key;
    std::string_view text;
};

template <typename Key, std::size_t N>
const std::string_view* FindText(const std::array<KeyedText<Key>, N>& table, Key key) {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [key](const KeyedText<Key>& row) { return row.key == key; });
    return it == table.end() ? nullptr : &it->text;
}

constexpr auto kStateTexts = std::to_array<KeyedText<GSM_SMS_State>>({
    {SMS_Sent, "Sent"},
    {SMS_UnSent, "UnSent"},
    {SMS_Read, "Read"},
    {SMS_UnRead, "UnRead"},
});

// Compressed and uncompressed forms of an alphabet read alike.
constexpr auto kCodingTexts = std::to_array<KeyedText<GSM_Coding_Type>>({
    {SMS_Coding_Unicode_No_Compression, "Unicode"},
    {SMS_Coding_Unicode_Compression, "Unicode"},
    {SMS_Coding_Default_No_Compression, "Default GSM alphabet"},
    {SMS_Coding_Default_Compression, "Default GSM alphabet"},
    {SMS_Coding_8bit, "8 bit"},
});

// TP-Status values of GSM 03.40 with their texts; the spellings are the program's own.
constexpr auto kTPStatusTexts = std::to_array<KeyedText<unsigned char>>({
    {0x00, "SM received by the SME"},
    {0x01, "SM forwarded by the SC to the SME but the SC is unable to confirm delivery"},
    {0x02, "SM replaced by the SC"},
    {0x20, "Congestion"},
    {0x21, "SME busy"},
    {0x22, "No response from SME"},
    {0x23, "Service rejected"},
    {0x24, "Quality of service not aviable"},
    {0x25, "Error in SME"},
    {0x40, "Remote procedure error"},
    {0x41, "Incompatibile destination"},
    {0x42, "Connection rejected by SME"},
    {0x43, "Not obtainable"},
    {0x44, "Quality of service not available"},
    {0x45, "No internetworking available"},
    {0x46, "SM Validity Period Expired"},
    {0x47, "SM deleted by originating SME"},
    {0x48, "SM Deleted by SC Administration"},
    {0x49, "SM does not exist"},
    {0x60, "Congestion"},
    {0x61, "SME busy"},
    {0x62, "No response from SME"},
    {0x63, "Service rejected"},
    {0x64, "Quality of service not available"},
    {0x65, "Error in SME"},
});

// Error classes of the TP-Status byte, in the order they are tested.
constexpr auto kTPStatusClassPrefixes = std::to_array<KeyedText<unsigned char>>({
    {0x20, "Temporary error, "},
    {0x40, "Permanent error, "},
});

constexpr std::string_view kEightBitText = "8 bit SMS, cannot be displayed here";

template <typename Key, std::size_t N>
void SetFromTable(const std::array<KeyedText<Key>, N>& table, Key key, std::string& field) {
    if (const std::string_view* text = FindText(table, key))
        field = *text;
}

// The library's one-word summary of a status byte, for a part stored without it.
std::string LibraryStatusSummary(PhoneBinding& phone, unsigned char status) {
    auto report = std::make_unique<GSM_SMSMessage>();
    std::memset(report.get(), 0, sizeof *report);
    GSM_SMSMessageLayout layout;
    std::memset(&layout, 255, sizeof layout);
    layout.TPStatus = 0;
    unsigned char frame[] = {status};
    GSM_DecodeSMSFrameStatusReportData(GSM_GetGlobalDebug(), report.get(), frame, layout);
    return phone.DecodeUnicode(report->Text);
}

// A part's text, never read past its field: an 8-bit part holds Length bytes and no terminator.
std::string PartText(PhoneBinding& phone, const GSM_SMSMessage& part) {
    std::array<unsigned char, sizeof part.Text + 2> text{};
    std::size_t bytes = sizeof part.Text;
    if (part.Coding == SMS_Coding_8bit)
        bytes = std::min(bytes, static_cast<std::size_t>(std::max(part.Length, 0)) / 2 * 2);
    std::copy_n(part.Text, bytes, text.begin());
    return phone.DecodeUnicode(text.data());
}

// A received message or a status report is stored read or unread. libgammu 1.42 names the state
// "sent" when the reply holds none ("+CMGR: <length>"), which no received part can be, so
// that state is not shown for one.
void SetState(const GSM_SMSMessage& part, std::string& field) {
    const bool stored = part.State == SMS_Sent || part.State == SMS_UnSent;
    if (part.PDU != SMS_Submit && stored)
        return;
    SetFromTable(kStateTexts, part.State, field);
}

// A time stamp with its zone; a zone that no clock keeps (outside -12:00 to +14:00, e.g. "+80"
// quarter hours from a phone that swapped the digits) is left out rather than shown.
std::string StampText(PhoneBinding& phone, const GSM_DateTime& stamp) {
    constexpr int kHour = 3600;
    const bool realZone = stamp.Timezone >= -12 * kHour && stamp.Timezone <= 14 * kHour;
    return phone.DateTimeText(stamp, realZone);
}

void ApplyCommon(PhoneBinding& phone, const GSM_SMSMessage& part, bool showText, CSMS& record) {
    SetFromTable(kCodingTexts, part.Coding, record.m_strCoding);
    SetState(part, record.m_strStatus);
    record.m_strRemoteNumber = phone.DecodeUnicode(part.Number);
    // A part of a long message: which of how many ("2/3").
    if (part.UDH.AllParts > 1 && part.UDH.PartNumber >= 1)
        record.m_strDetails =
            std::to_string(part.UDH.PartNumber) + "/" + std::to_string(part.UDH.AllParts);
    if (!showText)
        return;
    record.m_strText =
        part.Coding == SMS_Coding_8bit ? std::string(kEightBitText) : PartText(phone, part);
}

void ApplyStatusReport(PhoneBinding& phone, const GSM_SMSMessage& part, CSMS& record) {
    SetState(part, record.m_strStatus);
    record.m_strRemoteNumber = phone.DecodeUnicode(part.Number);
    record.m_strSentDate = StampText(phone, part.DateTime);
    record.m_strSMSCNumber = phone.DecodeUnicode(part.SMSC.Number);
    record.m_strSMSCResponse = StampText(phone, part.SMSCTime);
    record.m_strDeliveryStatus = PartText(phone, part);
    if (record.m_strDeliveryStatus.empty())
        record.m_strDeliveryStatus = LibraryStatusSummary(phone, part.DeliveryStatus);

    const unsigned char status = part.DeliveryStatus;
    const auto prefix =
        std::find_if(kTPStatusClassPrefixes.begin(), kTPStatusClassPrefixes.end(),
                     [status](const KeyedText<unsigned char>& row) { return status & row.key; });
    if (prefix != kTPStatusClassPrefixes.end())
        record.m_strDetails = prefix->text;
    record.m_strDetails += TPStatusText(status);
}

std::string FolderName(PhoneBinding& phone, const GSM_SMSFolders& folders, int folder) {
    // Folder numbers count from 1; a part outside the list has no folder name.
    if (folder < 1 || folder > folders.Number || folder > GSM_MAX_SMS_FOLDERS)
        return {};
    return phone.DecodeUnicode(folders.Folder[folder - 1].Name);
}

} // namespace

std::string TPStatusText(unsigned char status) {
    if (const std::string_view* text = FindText(kTPStatusTexts, status))
        return std::string(*text);
    char reserved[48];
    std::snprintf(reserved, sizeof reserved, "Reserved/Specific to SC: %x", status);
    return reserved;
}

void DecodeSMSPart(PhoneBinding& phone, const GSM_SMSMessage& part, bool showText, CSMS& record) {
    switch (part.PDU) {
    case SMS_Deliver:
        record.m_strSMSCNumber = phone.DecodeUnicode(part.SMSC.Number);
        record.m_strSentDate = StampText(phone, part.DateTime);
        ApplyCommon(phone, part, showText, record);
        break;
    case SMS_Submit:
        ApplyCommon(phone, part, showText, record);
        break;
    case SMS_Status_Report:
        ApplyStatusReport(phone, part, record);
        break;
    }
}

void DecodeSMSGroup(PhoneBinding& phone, const GSM_MultiSMSMessage& group, CSMS& record) {
    const int parts = std::clamp(static_cast<int>(group.Number), 0, GSM_MAX_MULTI_SMS);
    // The decoder takes a writable group; it gets a copy of the parts.
    auto copy = std::make_unique<GSM_MultiSMSMessage>();
    std::memset(copy.get(), 0, sizeof *copy);
    copy->Number = parts;
    std::copy_n(group.SMS, parts, copy->SMS);
    const bool recognised = phone.DecodeMultiPartSMS(copy.get());
    // A text in the default alphabet or Unicode is always shown, each part of a long one too;
    // the verdict decides only for 8-bit parts (ringtones, logos, port messages).
    for (int i = 0; i < parts; ++i) {
        const bool showText = group.SMS[i].Coding != SMS_Coding_8bit || !recognised;
        DecodeSMSPart(phone, group.SMS[i], showText, record);
    }
}

void ReadSMS(FeatureContext& ctx, RecordArray<CSMS>& records) {
    // One library attempt per request, and no second call after a timeout: the library walks
    // the locations itself and goes on after the location it left in the group, so calling
    // again would ask for the next message while the late reply may still come.
    if (!BeginLocationRead(ctx))
        return;
    GSM_SMSFolders folders;
    std::memset(&folders, 0, sizeof folders);
    if (!AcceptResult(ctx, ctx.phone().GetSMSFolders(&folders)))
        return;

    // One group receives every message: the library continues from the location it left there.
    auto group = std::make_unique<GSM_MultiSMSMessage>();
    std::memset(group.get(), 0, sizeof *group);
    for (bool start = true;; start = false) {
        group->SMS[0].Folder = 0;
        const GSM_Error result = ctx.phone().GetNextSMS(group.get(), start);
        if (result == ERR_EMPTY) {
            g_lastPhoneResult = result;
            break;
        }
        if (!AcceptResult(ctx, result))
            return;
        auto record = std::make_unique<CSMS>();
        record->m_nLocation = group->SMS[0].Location;
        record->m_strFolder = FolderName(ctx.phone(), folders, group->SMS[0].Folder);
        DecodeSMSGroup(ctx.phone(), *group, *record);
        const int parts = std::clamp(static_cast<int>(group->Number), 0, GSM_MAX_MULTI_SMS);
        record->m_parts.assign(group->SMS, group->SMS + parts);
        records.push_back(std::move(record));
    }
    EndPhoneOperation(ctx);
}

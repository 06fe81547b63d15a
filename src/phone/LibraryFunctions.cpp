// The binding's calls that need no phone: libgammu's pure functions, and the test-mode services'
// defaults for a binding without the bus link.
#include "phone/PhoneBinding.h"
#include "phone/RingtoneRendering.h"

#include <cstring>
#include <vector>

GSM_Error PhoneBinding::EnableTestCommands(std::uint8_t) {
    return ERR_NOTSUPPORTED;
}
GSM_Error PhoneBinding::NetmonitorPage(int, char*) {
    return ERR_NOTSUPPORTED;
}
GSM_Error PhoneBinding::SendFrameAndWait(const std::vector<std::uint8_t>&, std::uint8_t, int, int,
                                         const std::vector<RawReplyRow>&, void*) {
    return ERR_NOTSUPPORTED;
}
GSM_Error PhoneBinding::WriteFrame(const std::vector<std::uint8_t>&, std::uint8_t) {
    return ERR_NOTSUPPORTED;
}

std::string PhoneBinding::ErrorString(GSM_Error error) {
    const char* text = GSM_ErrorString(error);
    return text ? text : "Unknown error.";
}

std::string PhoneBinding::DecodeUnicode(const unsigned char* text) {
    const char* decoded = DecodeUnicodeString(text);
    return decoded ? decoded : "";
}

void PhoneBinding::EncodeUnicode(unsigned char* dest, const char* src, std::size_t length) {
    ::EncodeUnicode(dest, src, length);
}

void PhoneBinding::GetCurrentDateTime(GSM_DateTime* dateTime) {
    GSM_GetCurrentDateTime(dateTime);
}

std::string PhoneBinding::DateTimeText(const GSM_DateTime& dateTime, bool withTimeZone) {
    const char* text = OSDateTime(dateTime, withTimeZone);
    return text ? text : "";
}

GSM_Error PhoneBinding::RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                                        GSM_RingtoneFormat format) {
    return GSM_RingtoneConvert(dest, src, format);
}

GSM_Error PhoneBinding::RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                          std::string& bytes) {
    const RingtoneFileFormat format = RingtoneFormatForPath(fileName);
    const GSM_Error error = RenderRingtone(format, *ringtone, bytes);
    if (error == ERR_NONE && format == RingtoneFileFormat::Wav)
        CorrectWavSizes(bytes);
    return error;
}

bool PhoneBinding::DecodeMultiPartSMS(GSM_MultiSMSMessage* sms) {
    GSM_MultiPartSMSInfo info;
    std::memset(&info, 0, sizeof info);
    // EMS off: text formatting and national-language shifts are no multi-part content.
    const bool special = GSM_DecodeMultiPartSMS(GSM_GetGlobalDebug(), &info, sms, false);
    GSM_FreeMultiPartSMSInfo(&info);
    return special;
}

std::string PhoneBinding::NetworkName(const std::string& code) {
    // The library answers "unknown" (as Unicode) for a code its table lacks.
    const unsigned char* name = GSM_GetNetworkName(code.c_str());
    const std::string text = name ? DecodeUnicode(name) : std::string();
    return text == "unknown" ? std::string() : text;
}


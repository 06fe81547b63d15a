// Requests refused once cancelled; everything else passed on unchanged.
#include "phone/CancellableBinding.h"

void CancellableBinding::SetToken(const CancelToken* token) {
    m_abort.Reset();
    m_token = token;
    if (token)
        token->Attach(m_abort, [this] { m_binding.AbortOperation(); });
}

void CancellableBinding::Configure(const PhoneConfig& config) {
    m_binding.Configure(config);
}
GSM_Error CancellableBinding::InitConnection(int replyAttempts) {
    const GSM_Error error = Ask(&PhoneBinding::InitConnection, replyAttempts);
    // A cancel just as the connect began may have come before the library's call could hear it.
    return error == ERR_NONE && Cancelled() ? ERR_ABORTED : error;
}
GSM_Error CancellableBinding::TerminateConnection() {
    return m_binding.TerminateConnection();
}
bool CancellableBinding::IsConnected() {
    return m_binding.IsConnected();
}
bool CancellableBinding::HasOperationsTable() {
    return m_binding.HasOperationsTable();
}
void CancellableBinding::AbortOperation() {
    m_binding.AbortOperation();
}

GSM_Error CancellableBinding::GetIMEI(char* value) {
    return Ask(&PhoneBinding::GetIMEI, value);
}
GSM_Error CancellableBinding::GetDateTime(GSM_DateTime* dateTime) {
    return Ask(&PhoneBinding::GetDateTime, dateTime);
}
GSM_Error CancellableBinding::GetMemory(GSM_MemoryEntry* entry) {
    return Ask(&PhoneBinding::GetMemory, entry);
}
GSM_Error CancellableBinding::GetMemoryStatus(GSM_MemoryStatus* status) {
    return Ask(&PhoneBinding::GetMemoryStatus, status);
}
GSM_Error CancellableBinding::GetSMSC(GSM_SMSC* smsc) {
    return Ask(&PhoneBinding::GetSMSC, smsc);
}
GSM_Error CancellableBinding::GetSMSFolders(GSM_SMSFolders* folders) {
    return Ask(&PhoneBinding::GetSMSFolders, folders);
}
GSM_Error CancellableBinding::GetManufacturer(char* value) {
    return Ask(&PhoneBinding::GetManufacturer, value);
}
GSM_Error CancellableBinding::GetNextSMS(GSM_MultiSMSMessage* sms, bool start) {
    return Ask(&PhoneBinding::GetNextSMS, sms, start);
}
GSM_Error CancellableBinding::GetWAPBookmark(GSM_WAPBookmark* bookmark) {
    return Ask(&PhoneBinding::GetWAPBookmark, bookmark);
}
GSM_Error CancellableBinding::SetRingtone(GSM_Ringtone* ringtone, int* length) {
    return Ask(&PhoneBinding::SetRingtone, ringtone, length);
}
GSM_Error CancellableBinding::SetDateTime(GSM_DateTime* dateTime) {
    return Ask(&PhoneBinding::SetDateTime, dateTime);
}
GSM_Error CancellableBinding::SendSMS(GSM_SMSMessage* sms, int* status, int* reference) {
    return Ask(&PhoneBinding::SendSMS, sms, status, reference);
}
GSM_Error CancellableBinding::GetManufactureMonth(char* value) {
    return Ask(&PhoneBinding::GetManufactureMonth, value);
}
GSM_Error CancellableBinding::GetProductCode(char* value) {
    return Ask(&PhoneBinding::GetProductCode, value);
}
GSM_Error CancellableBinding::GetOriginalIMEI(char* value) {
    return Ask(&PhoneBinding::GetOriginalIMEI, value);
}
GSM_Error CancellableBinding::GetHardware(char* value) {
    return Ask(&PhoneBinding::GetHardware, value);
}
GSM_Error CancellableBinding::GetPPM(char* value) {
    return Ask(&PhoneBinding::GetPPM, value);
}
GSM_Error CancellableBinding::GetSIMIMSI(char* value) {
    return Ask(&PhoneBinding::GetSIMIMSI, value);
}
GSM_Error CancellableBinding::GetAlarm(GSM_Alarm* alarm) {
    return Ask(&PhoneBinding::GetAlarm, alarm);
}
GSM_Error CancellableBinding::SetAlarm(GSM_Alarm* alarm) {
    return Ask(&PhoneBinding::SetAlarm, alarm);
}
GSM_Error CancellableBinding::GetProfile(GSM_Profile* profile) {
    return Ask(&PhoneBinding::GetProfile, profile);
}
GSM_Error CancellableBinding::GetNextCalendar(GSM_CalendarEntry* note, bool start) {
    return Ask(&PhoneBinding::GetNextCalendar, note, start);
}
GSM_Error CancellableBinding::GetWAPSettings(GSM_MultiWAPSettings* settings) {
    return Ask(&PhoneBinding::GetWAPSettings, settings);
}
GSM_Error CancellableBinding::SetMemory(GSM_MemoryEntry* entry) {
    return Ask(&PhoneBinding::SetMemory, entry);
}
GSM_Error CancellableBinding::DeleteMemory(GSM_MemoryEntry* entry) {
    return Ask(&PhoneBinding::DeleteMemory, entry);
}
GSM_Error CancellableBinding::GetBitmap(GSM_Bitmap* bitmap) {
    return Ask(&PhoneBinding::GetBitmap, bitmap);
}
GSM_Error CancellableBinding::SetBitmap(GSM_Bitmap* bitmap) {
    return Ask(&PhoneBinding::SetBitmap, bitmap);
}
GSM_Error CancellableBinding::GetNetworkInfo(GSM_NetworkInfo* info) {
    return Ask(&PhoneBinding::GetNetworkInfo, info);
}
GSM_Error CancellableBinding::GetNextMemory(GSM_MemoryEntry* entry, bool start) {
    return Ask(&PhoneBinding::GetNextMemory, entry, start);
}
GSM_Error CancellableBinding::GetSignalQuality(GSM_SignalQuality* signal) {
    return Ask(&PhoneBinding::GetSignalQuality, signal);
}
GSM_Error CancellableBinding::GetBatteryCharge(GSM_BatteryCharge* battery) {
    return Ask(&PhoneBinding::GetBatteryCharge, battery);
}

std::string CancellableBinding::ModelCode() {
    return m_binding.ModelCode();
}
std::string CancellableBinding::FirmwareVersion() {
    return m_binding.FirmwareVersion();
}
std::string CancellableBinding::FirmwareDate() {
    return m_binding.FirmwareDate();
}
PhoneModelData CancellableBinding::ModelData() {
    return m_binding.ModelData();
}
std::string CancellableBinding::ConnectionType() {
    return m_binding.ConnectionType();
}

GSM_Error CancellableBinding::EnableTestCommands(std::uint8_t switchValue) {
    return Ask(&PhoneBinding::EnableTestCommands, switchValue);
}
GSM_Error CancellableBinding::NetmonitorPage(int testNumber, char* buffer) {
    return Ask(&PhoneBinding::NetmonitorPage, testNumber, buffer);
}
GSM_Error CancellableBinding::SendFrameAndWait(const std::vector<std::uint8_t>& frame,
                                               std::uint8_t msgType, int timeoutSeconds,
                                               int requestId,
                                               const std::vector<RawReplyRow>& handlers,
                                               void* context) {
    return Ask(&PhoneBinding::SendFrameAndWait, frame, msgType, timeoutSeconds, requestId, handlers,
               context);
}
GSM_Error CancellableBinding::WriteFrame(const std::vector<std::uint8_t>& frame,
                                         std::uint8_t msgType) {
    return Ask(&PhoneBinding::WriteFrame, frame, msgType);
}

std::string CancellableBinding::ErrorString(GSM_Error error) {
    return m_binding.ErrorString(error);
}
std::string CancellableBinding::DecodeUnicode(const unsigned char* text) {
    return m_binding.DecodeUnicode(text);
}
void CancellableBinding::EncodeUnicode(unsigned char* dest, const char* src, std::size_t length) {
    m_binding.EncodeUnicode(dest, src, length);
}
void CancellableBinding::GetCurrentDateTime(GSM_DateTime* dateTime) {
    m_binding.GetCurrentDateTime(dateTime);
}
std::string CancellableBinding::DateTimeText(const GSM_DateTime& dateTime, bool withTimeZone) {
    return m_binding.DateTimeText(dateTime, withTimeZone);
}
GSM_Error CancellableBinding::RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                                              GSM_RingtoneFormat format) {
    return m_binding.RingtoneConvert(dest, src, format);
}
GSM_Error CancellableBinding::RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                                std::string& bytes) {
    return m_binding.RingtoneFileBytes(fileName, ringtone, bytes);
}
bool CancellableBinding::DecodeMultiPartSMS(GSM_MultiSMSMessage* sms) {
    return m_binding.DecodeMultiPartSMS(sms);
}
std::string CancellableBinding::NetworkName(const std::string& code) {
    return m_binding.NetworkName(code);
}
GSM_Error CancellableBinding::AddSMS(GSM_SMSMessage* sms) {
    return Ask(&PhoneBinding::AddSMS, sms);
}
GSM_Error CancellableBinding::GetSMS(GSM_MultiSMSMessage* sms) {
    return Ask(&PhoneBinding::GetSMS, sms);
}
GSM_Error CancellableBinding::AddCalendar(GSM_CalendarEntry* note) {
    return Ask(&PhoneBinding::AddCalendar, note);
}

// The binding the link works through: once its token is cancelled, every request to the phone
// answers ERR_ABORTED without reaching the library, so an operation ends after the call in
// progress. A cancel also asks the wrapped binding to abort the call in progress. Closing the
// connection and the library's pure functions always pass.
#pragma once

#include "phone/CancelToken.h"
#include "phone/PhoneBinding.h"

class CancellableBinding : public PhoneBinding {
public:
    explicit CancellableBinding(PhoneBinding& binding) : m_binding(binding) {}
    CancellableBinding(const CancellableBinding&) = delete;
    CancellableBinding& operator=(const CancellableBinding&) = delete;

    // None: nothing is ever refused.
    void SetToken(const CancelToken* token);
    const CancelToken* Token() const { return m_token; }
    bool Cancelled() const { return m_token != nullptr && m_token->Cancelled(); }

    void Configure(const PhoneConfig& config) override;
    GSM_Error InitConnection(int replyAttempts) override;
    GSM_Error TerminateConnection() override;
    bool IsConnected() override;
    bool HasOperationsTable() override;
    void AbortOperation() override;

    GSM_Error GetIMEI(char* value) override;
    GSM_Error GetDateTime(GSM_DateTime* dateTime) override;
    GSM_Error GetMemory(GSM_MemoryEntry* entry) override;
    GSM_Error GetMemoryStatus(GSM_MemoryStatus* status) override;
    GSM_Error GetSMSC(GSM_SMSC* smsc) override;
    GSM_Error GetSMSFolders(GSM_SMSFolders* folders) override;
    GSM_Error GetManufacturer(char* value) override;
    GSM_Error GetNextSMS(GSM_MultiSMSMessage* sms, bool start) override;
    GSM_Error GetWAPBookmark(GSM_WAPBookmark* bookmark) override;
    GSM_Error SetRingtone(GSM_Ringtone* ringtone, int* length) override;
    GSM_Error SetDateTime(GSM_DateTime* dateTime) override;
    GSM_Error SendSMS(GSM_SMSMessage* sms, int* status, int* reference) override;
    GSM_Error GetManufactureMonth(char* value) override;
    GSM_Error GetProductCode(char* value) override;
    GSM_Error GetOriginalIMEI(char* value) override;
    GSM_Error GetHardware(char* value) override;
    GSM_Error GetPPM(char* value) override;
    GSM_Error GetSIMIMSI(char* value) override;
    GSM_Error GetAlarm(GSM_Alarm* alarm) override;
    GSM_Error SetAlarm(GSM_Alarm* alarm) override;
    GSM_Error GetProfile(GSM_Profile* profile) override;
    GSM_Error GetNextCalendar(GSM_CalendarEntry* note, bool start) override;
    GSM_Error GetWAPSettings(GSM_MultiWAPSettings* settings) override;
    GSM_Error SetMemory(GSM_MemoryEntry* entry) override;
    GSM_Error DeleteMemory(GSM_MemoryEntry* entry) override;
    GSM_Error GetBitmap(GSM_Bitmap* bitmap) override;
    GSM_Error SetBitmap(GSM_Bitmap* bitmap) override;
    GSM_Error GetNetworkInfo(GSM_NetworkInfo* info) override;
    GSM_Error GetNextMemory(GSM_MemoryEntry* entry, bool start) override;
    GSM_Error GetSignalQuality(GSM_SignalQuality* signal) override;
    GSM_Error GetBatteryCharge(GSM_BatteryCharge* battery) override;
    GSM_Error AddSMS(GSM_SMSMessage* sms) override;
    GSM_Error GetSMS(GSM_MultiSMSMessage* sms) override;
    GSM_Error AddCalendar(GSM_CalendarEntry* note) override;

    std::string ModelCode() override;
    std::string FirmwareVersion() override;
    std::string FirmwareDate() override;
    PhoneModelData ModelData() override;
    std::string ConnectionType() override;

    GSM_Error EnableTestCommands(std::uint8_t switchValue) override;
    GSM_Error NetmonitorPage(int testNumber, char* buffer) override;
    GSM_Error SendFrameAndWait(const std::vector<std::uint8_t>& frame, std::uint8_t msgType,
                               int timeoutSeconds, int requestId,
                               const std::vector<RawReplyRow>& handlers, void* context) override;
    GSM_Error WriteFrame(const std::vector<std::uint8_t>& frame, std::uint8_t msgType) override;

    std::string ErrorString(GSM_Error error) override;
    std::string DecodeUnicode(const unsigned char* text) override;
    void EncodeUnicode(unsigned char* dest, const char* src, std::size_t length) override;
    void GetCurrentDateTime(GSM_DateTime* dateTime) override;
    std::string DateTimeText(const GSM_DateTime& dateTime, bool withTimeZone) override;
    GSM_Error RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                              GSM_RingtoneFormat format) override;
    GSM_Error RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                std::string& bytes) override;
    bool DecodeMultiPartSMS(GSM_MultiSMSMessage* sms) override;
    std::string NetworkName(const std::string& code) override;

private:
    // Calls the wrapped binding's request unless the operation was cancelled. A timeout ends
    // the hold of a cancel held back (CancelToken::Deferral): the phone is not answering.
    template <typename Request, typename... Args> GSM_Error Ask(Request request, Args&&... args) {
        if (Cancelled())
            return ERR_ABORTED;
        const GSM_Error result = (m_binding.*request)(std::forward<Args>(args)...);
        if (result == ERR_TIMEOUT && m_token)
            m_token->EndHoldOnSilence();
        return result;
    }

    PhoneBinding& m_binding;
    const CancelToken* m_token = nullptr;
    CancelToken::Attachment m_abort;
};

// A binding double: every phone operation answers from a script; the calls are logged by name.
#pragma once

#include "phone/PhoneBinding.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ScriptedBinding : public PhoneBinding {
public:
    // Connection behaviour.
    GSM_Error initResult = ERR_NONE;
    GSM_Error terminateResult = ERR_NONE;
    bool hasOperationsTable = true; // what a connect leaves behind
    bool tableBeforeConnect = false;

    // Phone operations: unset ones answer ERR_NOTSUPPORTED.
    std::function<GSM_Error(char*)> getIMEI, getManufacturer, getManufactureMonth, getProductCode,
        getOriginalIMEI, getHardware, getPPM, getSIMIMSI;
    std::function<GSM_Error(GSM_DateTime*)> getDateTime, setDateTime;
    std::function<GSM_Error(GSM_MemoryEntry*)> getMemory;
    std::function<GSM_Error(GSM_MemoryStatus*)> getMemoryStatus;
    std::function<GSM_Error(GSM_MemoryEntry*)> setMemory, deleteMemory;
    std::function<GSM_Error(GSM_SMSC*)> getSMSC;
    std::function<GSM_Error(GSM_SMSFolders*)> getSMSFolders;
    std::function<GSM_Error(GSM_MultiSMSMessage*, bool)> getNextSMS;
    std::function<GSM_Error(GSM_WAPBookmark*)> getWAPBookmark;
    std::function<GSM_Error(GSM_Alarm*)> getAlarm, setAlarm;
    std::function<GSM_Error(GSM_Profile*)> getProfile;
    std::function<GSM_Error(GSM_CalendarEntry*, bool)> getNextCalendar;
    std::function<GSM_Error(GSM_MultiWAPSettings*)> getWAPSettings;
    std::function<GSM_Error(GSM_Bitmap*)> getBitmap, setBitmap;
    std::function<GSM_Error(GSM_NetworkInfo*)> getNetworkInfo;
    std::function<GSM_Error(GSM_Ringtone*, int*)> setRingtone;
    std::function<GSM_Error(GSM_SMSMessage*, int*, int*)> sendSMS;
    std::function<GSM_Error(std::uint8_t)> enableTestCommands;
    std::function<GSM_Error(int, char*)> netmonitorPage;
    std::function<GSM_Error(const std::vector<std::uint8_t>&, std::uint8_t, int, int,
                            const std::vector<RawReplyRow>&, void*)>
        sendFrameAndWait;
    std::function<GSM_Error(const std::vector<std::uint8_t>&, std::uint8_t)> writeFrame;
    std::function<GSM_Error(GSM_MemoryEntry*, bool)> getNextMemory;
    std::function<GSM_Error(GSM_SignalQuality*)> getSignalQuality;
    std::function<GSM_Error(GSM_BatteryCharge*)> getBatteryCharge;
    std::function<GSM_Error(GSM_SMSMessage*)> addSMS;
    std::function<GSM_Error(GSM_MultiSMSMessage*)> getSMS;
    std::function<GSM_Error(GSM_CalendarEntry*)> addCalendar;
    // Optional override of the computer's clock.
    std::function<void(GSM_DateTime*)> currentDateTime;

    std::string modelCode = "NHM-5";
    std::string firmwareVersion = "V 06.39";
    std::string firmwareDate = "20-05-02";
    PhoneModelData modelData{"3310", "NHM-5"};

    // Every call by name, in order ("InitConnection", "GetMemory", ...).
    std::vector<std::string> calls;
    std::vector<PhoneConfig> configs;
    std::vector<int> replyAttempts; // what each connect asked the library for
    int CountCalls(const std::string& name) const;
    // How often the call in progress was asked to end at once (from any thread).
    std::atomic<int> aborts{0};
    void AbortOperation() override { ++aborts; }

    void Configure(const PhoneConfig& config) override;
    GSM_Error InitConnection(int replyAttempts) override;
    GSM_Error TerminateConnection() override;
    bool IsConnected() override { return m_connected; }
    bool HasOperationsTable() override { return m_table || tableBeforeConnect; }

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

    std::string ModelCode() override { return modelCode; }
    std::string FirmwareVersion() override { return firmwareVersion; }
    std::string FirmwareDate() override { return firmwareDate; }
    PhoneModelData ModelData() override { return modelData; }
    std::string ConnectionType() override {
        return configs.empty() ? std::string() : configs.back().connection;
    }

    GSM_Error EnableTestCommands(std::uint8_t switchValue) override;
    GSM_Error NetmonitorPage(int testNumber, char* buffer) override;
    GSM_Error SendFrameAndWait(const std::vector<std::uint8_t>& frame, std::uint8_t msgType,
                               int timeoutSeconds, int requestId,
                               const std::vector<RawReplyRow>& handlers, void* context) override;
    GSM_Error WriteFrame(const std::vector<std::uint8_t>& frame, std::uint8_t msgType) override;
    void GetCurrentDateTime(GSM_DateTime* dateTime) override;

    // An operation that failed while connected drops the connection, as the library's checks do.
    void SimulateDrop() { m_connected = false; }

private:
    GSM_Error Text(const char* name, const std::function<GSM_Error(char*)>& op, char* value);
    bool m_connected = false;
    bool m_table = false;
};

// Fills a unicode field from 8-bit text (test data only: ASCII).
void SetUnicode(unsigned char* dest, const std::string& text);
// A memory entry sub-entry helper.
void AddTextEntry(GSM_MemoryEntry* entry, GSM_EntryType type, const std::string& text);

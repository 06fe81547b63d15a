// The program's binding to libgammu: one call per library operation the program uses.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <gammu.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The configuration written into the phone state before every connect.
struct PhoneConfig {
    std::string model;      // empty: the library detects the model
    std::string device;     // after the com1:..com4: mapping
    std::string connection; // the library's connection type name
    std::string logFile;    // empty: no debug log
    std::string logLevel = "textall";
    bool syncTime = false;
    bool lockDevice = false;
};

// What the library knows of the connected model.
struct PhoneModelData {
    std::string model;  // the model table's name, e.g. "3310"
    std::string number; // the model code, e.g. "NHM-5"
};

// A handler of frames received during a raw send-and-wait: return ERR_NONE to end the wait.
using RawReplyHandler = GSM_Error (*)(const std::uint8_t* body, std::size_t length,
                                      std::uint8_t msgType, void* context);

// One reply-handler table row: the handler runs for frames of msgType whose body byte at
// byteIndex equals value (byteIndex < 0: any frame of that type), while requestId is awaited.
struct RawReplyRow {
    RawReplyHandler handler = nullptr;
    std::uint8_t msgType = 0;
    int byteIndex = -1;
    std::uint8_t value = 0;
    int requestId = 0;
};

class PhoneBinding {
public:
    virtual ~PhoneBinding() = default;

    // Connection (the phone state).
    virtual void Configure(const PhoneConfig& config) = 0;
    virtual GSM_Error InitConnection(int replyAttempts) = 0;
    virtual GSM_Error TerminateConnection() = 0;
    virtual bool IsConnected() = 0;
    // Whether a connect has ever got as far as the library choosing the phone's operations.
    virtual bool HasOperationsTable() = 0;

    // Operations of the connected phone.
    virtual GSM_Error GetIMEI(char* value) = 0;
    virtual GSM_Error GetDateTime(GSM_DateTime* dateTime) = 0;
    virtual GSM_Error GetMemory(GSM_MemoryEntry* entry) = 0;
    virtual GSM_Error GetMemoryStatus(GSM_MemoryStatus* status) = 0;
    virtual GSM_Error GetSMSC(GSM_SMSC* smsc) = 0;
    virtual GSM_Error GetSMSFolders(GSM_SMSFolders* folders) = 0;
    virtual GSM_Error GetManufacturer(char* value) = 0;
    virtual GSM_Error GetNextSMS(GSM_MultiSMSMessage* sms, bool start) = 0;
    virtual GSM_Error GetWAPBookmark(GSM_WAPBookmark* bookmark) = 0;
    virtual GSM_Error SetRingtone(GSM_Ringtone* ringtone, int* length) = 0;
    virtual GSM_Error SetDateTime(GSM_DateTime* dateTime) = 0;
    // Sends one message and waits for the phone's answer: ERR_NONE once it came, with status 0
    // and the message reference when the phone took it, the phone's error number and -1 when
    // it refused; ERR_TIMEOUT when no answer came.
    virtual GSM_Error SendSMS(GSM_SMSMessage* sms, int* status, int* reference) = 0;
    virtual GSM_Error GetManufactureMonth(char* value) = 0;
    virtual GSM_Error GetProductCode(char* value) = 0;
    virtual GSM_Error GetOriginalIMEI(char* value) = 0;
    virtual GSM_Error GetHardware(char* value) = 0;
    virtual GSM_Error GetPPM(char* value) = 0;
    virtual GSM_Error GetSIMIMSI(char* value) = 0;
    virtual GSM_Error GetAlarm(GSM_Alarm* alarm) = 0;
    virtual GSM_Error SetAlarm(GSM_Alarm* alarm) = 0;
    virtual GSM_Error GetProfile(GSM_Profile* profile) = 0;
    virtual GSM_Error GetNextCalendar(GSM_CalendarEntry* note, bool start) = 0;
    virtual GSM_Error GetWAPSettings(GSM_MultiWAPSettings* settings) = 0;
    // Phonebook writes: the entry at its location replaced, or the location emptied.
    virtual GSM_Error SetMemory(GSM_MemoryEntry* entry) = 0;
    virtual GSM_Error DeleteMemory(GSM_MemoryEntry* entry) = 0;
    virtual GSM_Error GetBitmap(GSM_Bitmap* bitmap) = 0;
    virtual GSM_Error SetBitmap(GSM_Bitmap* bitmap) = 0;
    virtual GSM_Error GetNetworkInfo(GSM_NetworkInfo* info) = 0;
    // The driver's own walk through a memory: from its first entry (start) or the entry after
    // entry->Location; ERR_EMPTY past the last one.
    virtual GSM_Error GetNextMemory(GSM_MemoryEntry* entry, bool start) = 0;
    virtual GSM_Error GetSignalQuality(GSM_SignalQuality* signal) = 0;
    virtual GSM_Error GetBatteryCharge(GSM_BatteryCharge* battery) = 0;
    // A message saved into sms->Folder at the first free place, sms->Location (and Folder) set
    // to where it went; one saved message read back from sms->SMS[0].Location and Folder.
    virtual GSM_Error AddSMS(GSM_SMSMessage* sms) = 0;
    virtual GSM_Error GetSMS(GSM_MultiSMSMessage* sms) = 0;
    // A calendar note added where the phone puts it (note->Location set when the driver says).
    virtual GSM_Error AddCalendar(GSM_CalendarEntry* note) = 0;

    // Fields of the phone state set by connect.
    virtual std::string ModelCode() = 0;
    virtual std::string FirmwareVersion() = 0;
    virtual std::string FirmwareDate() = 0;
    virtual PhoneModelData ModelData() = 0;
    virtual std::string ConnectionType() = 0; // the connection text of the last configuration

    // Nokia test-mode services (type 0x40 messages), over the program's own bus link.
    virtual GSM_Error EnableTestCommands(std::uint8_t switchValue);
    virtual GSM_Error NetmonitorPage(int testNumber, char* buffer /* 100 bytes */);
    virtual GSM_Error SendFrameAndWait(const std::vector<std::uint8_t>& frame, std::uint8_t msgType,
                                       int timeoutSeconds, int requestId,
                                       const std::vector<RawReplyRow>& handlers, void* context);
    // A message that gets no reply: returns once the phone has acknowledged it on the bus.
    virtual GSM_Error WriteFrame(const std::vector<std::uint8_t>& frame, std::uint8_t msgType);

    // Library functions called directly. They are pure, so the defaults call libgammu itself.
    virtual std::string ErrorString(GSM_Error error);
    virtual std::string DecodeUnicode(const unsigned char* text);
    virtual void EncodeUnicode(unsigned char* dest, const char* src, std::size_t length);
    virtual void GetCurrentDateTime(GSM_DateTime* dateTime);
    virtual std::string DateTimeText(const GSM_DateTime& dateTime, bool withTimeZone);
    virtual GSM_Error RingtoneConvert(GSM_Ringtone* dest, GSM_Ringtone* src,
                                      GSM_RingtoneFormat format);
    // The file the library's save-ringtone-file operation writes under fileName, made in memory:
    // the format chosen from the name as the library chooses it, a WAV's chunk sizes corrected.
    virtual GSM_Error RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                        std::string& bytes);
    virtual bool DecodeMultiPartSMS(GSM_MultiSMSMessage* sms);
    // The network's name the library's table gives for code ("244 05"); empty when unknown.
    virtual std::string NetworkName(const std::string& code);
    // The library's name for a network code ("234 15"); empty for a code its table lacks.

    // Asks the call in progress, on another thread, to end at once with ERR_ABORTED; the link is
    // then closed by the operation's end, and the next connect starts afresh. Safe to call from
    // any thread at any time; the default does nothing.
    virtual void AbortOperation() {}
};

class TestModeLink;

// The real binding: one GSM_StateMachine for the binding's life. The test-mode services close
// the library's connection and use the own bus link on the same device until the next
// terminate or connect.
class GammuBinding : public PhoneBinding {
public:
    GammuBinding();
    ~GammuBinding() override;
    GammuBinding(const GammuBinding&) = delete;
    GammuBinding& operator=(const GammuBinding&) = delete;

    void Configure(const PhoneConfig& config) override;
    GSM_Error InitConnection(int replyAttempts) override;
    GSM_Error TerminateConnection() override;
    bool IsConnected() override;
    bool HasOperationsTable() override;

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
    std::string ConnectionType() override { return m_config.connection; }

    std::string ErrorString(GSM_Error error) override;
    void AbortOperation() override;

    GSM_Error EnableTestCommands(std::uint8_t switchValue) override;
    GSM_Error NetmonitorPage(int testNumber, char* buffer) override;
    GSM_Error SendFrameAndWait(const std::vector<std::uint8_t>& frame, std::uint8_t msgType,
                               int timeoutSeconds, int requestId,
                               const std::vector<RawReplyRow>& handlers, void* context) override;
    GSM_Error WriteFrame(const std::vector<std::uint8_t>& frame, std::uint8_t msgType) override;

private:
    GSM_Error TakeOverDevice();
    GSM_Error CheckedEntry(GSM_Error error, GSM_MemoryEntry& entry);

    GSM_StateMachine* m_state = nullptr;
    PhoneConfig m_config;
    bool m_hadOperations = false;
    int m_replyAttempts = 1;
    std::unique_ptr<TestModeLink> m_testMode;

    // After an abort the library refuses every request on the state machine: the connection
    // on it is closed, and a new one takes its place, configured as the old one was.
    void RenewAbortedState();
    // The connect's start-up steps do not hear an abort: the device under them is swapped for
    // a pseudo-terminal nobody reads, so that nothing more reaches the phone and the device is
    // let go at once.
    void StandInForTheDevice();
    void EndStandIn();

    std::mutex m_stateMutex; // guards m_state's replacement, m_connecting and the stand-in
    std::atomic<bool> m_aborted{false};
    bool m_connecting = false; // the worker is inside the library's connect
    int m_standIn = -1;        // the stand-in's master side while it lives
    // Answers the AT commands of a cable's switch to FBUS (DLR-3) written to the stand-in, so
    // that the switch's waits for the cable's answer end at once instead of running out.
    std::thread m_standInAnswers;
    int m_standInEnding = -1; // an eventfd that ends m_standInAnswers
};

// Connection types that make the library run a program: never handed to it.
bool IsProxyConnection(const std::string& connection);
// "com1:".."com4:" (any case) become /dev/ttyS0../dev/ttyS3; other texts pass unchanged.
std::string MapPortToDevice(const std::string& port);

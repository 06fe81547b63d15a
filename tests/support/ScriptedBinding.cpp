// The scripted binding.
#include "support/ScriptedBinding.h"

#include <algorithm>
#include <cstring>

int ScriptedBinding::CountCalls(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void ScriptedBinding::Configure(const PhoneConfig& config) {
    calls.push_back("Configure");
    configs.push_back(config);
}

GSM_Error ScriptedBinding::InitConnection(int attempts) {
    calls.push_back("InitConnection");
    replyAttempts.push_back(attempts);
    if (hasOperationsTable)
        m_table = true;
    m_connected = initResult == ERR_NONE;
    return initResult;
}

GSM_Error ScriptedBinding::TerminateConnection() {
    calls.push_back("TerminateConnection");
    m_connected = false;
    return terminateResult;
}

GSM_Error ScriptedBinding::Text(const char* name, const std::function<GSM_Error(char*)>& op,
                                char* value) {
    calls.push_back(name);
    return op ? op(value) : ERR_NOTSUPPORTED;
}

#define TELVANE_SCRIPTED(Name, member, Type)                                                       \
    GSM_Error ScriptedBinding::Name(Type* value) {                                                 \
        calls.push_back(#Name);                                                                    \
        return member ? member(value) : ERR_NOTSUPPORTED;                                          \
    }

TELVANE_SCRIPTED(GetDateTime, getDateTime, GSM_DateTime)
TELVANE_SCRIPTED(SetDateTime, setDateTime, GSM_DateTime)
TELVANE_SCRIPTED(GetMemory, getMemory, GSM_MemoryEntry)
TELVANE_SCRIPTED(GetMemoryStatus, getMemoryStatus, GSM_MemoryStatus)
TELVANE_SCRIPTED(GetSMSC, getSMSC, GSM_SMSC)
TELVANE_SCRIPTED(GetSMSFolders, getSMSFolders, GSM_SMSFolders)
TELVANE_SCRIPTED(GetWAPBookmark, getWAPBookmark, GSM_WAPBookmark)
TELVANE_SCRIPTED(GetAlarm, getAlarm, GSM_Alarm)
TELVANE_SCRIPTED(SetAlarm, setAlarm, GSM_Alarm)
TELVANE_SCRIPTED(GetProfile, getProfile, GSM_Profile)
TELVANE_SCRIPTED(GetWAPSettings, getWAPSettings, GSM_MultiWAPSettings)
TELVANE_SCRIPTED(SetMemory, setMemory, GSM_MemoryEntry)
TELVANE_SCRIPTED(DeleteMemory, deleteMemory, GSM_MemoryEntry)
TELVANE_SCRIPTED(GetBitmap, getBitmap, GSM_Bitmap)
TELVANE_SCRIPTED(SetBitmap, setBitmap, GSM_Bitmap)
TELVANE_SCRIPTED(GetNetworkInfo, getNetworkInfo, GSM_NetworkInfo)
TELVANE_SCRIPTED(GetSignalQuality, getSignalQuality, GSM_SignalQuality)
TELVANE_SCRIPTED(GetBatteryCharge, getBatteryCharge, GSM_BatteryCharge)
TELVANE_SCRIPTED(AddSMS, addSMS, GSM_SMSMessage)
TELVANE_SCRIPTED(GetSMS, getSMS, GSM_MultiSMSMessage)
TELVANE_SCRIPTED(AddCalendar, addCalendar, GSM_CalendarEntry)
#undef TELVANE_SCRIPTED

GSM_Error ScriptedBinding::SendSMS(GSM_SMSMessage* sms, int* status, int* reference) {
    calls.push_back("SendSMS");
    *status = 0;
    *reference = -1;
    return sendSMS ? sendSMS(sms, status, reference) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::GetIMEI(char* v) {
    return Text("GetIMEI", getIMEI, v);
}
GSM_Error ScriptedBinding::GetManufacturer(char* v) {
    return Text("GetManufacturer", getManufacturer, v);
}
GSM_Error ScriptedBinding::GetManufactureMonth(char* v) {
    return Text("GetManufactureMonth", getManufactureMonth, v);
}
GSM_Error ScriptedBinding::GetProductCode(char* v) {
    return Text("GetProductCode", getProductCode, v);
}
GSM_Error ScriptedBinding::GetOriginalIMEI(char* v) {
    return Text("GetOriginalIMEI", getOriginalIMEI, v);
}
GSM_Error ScriptedBinding::GetHardware(char* v) {
    return Text("GetHardware", getHardware, v);
}
GSM_Error ScriptedBinding::GetPPM(char* v) {
    return Text("GetPPM", getPPM, v);
}
GSM_Error ScriptedBinding::GetSIMIMSI(char* v) {
    return Text("GetSIMIMSI", getSIMIMSI, v);
}

GSM_Error ScriptedBinding::GetNextSMS(GSM_MultiSMSMessage* sms, bool start) {
    calls.push_back("GetNextSMS");
    return getNextSMS ? getNextSMS(sms, start) : ERR_NOTSUPPORTED;
}
GSM_Error ScriptedBinding::GetNextCalendar(GSM_CalendarEntry* note, bool start) {
    calls.push_back("GetNextCalendar");
    return getNextCalendar ? getNextCalendar(note, start) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::GetNextMemory(GSM_MemoryEntry* entry, bool start) {
    calls.push_back("GetNextMemory");
    return getNextMemory ? getNextMemory(entry, start) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::SetRingtone(GSM_Ringtone* ringtone, int* length) {
    calls.push_back("SetRingtone");
    return setRingtone ? setRingtone(ringtone, length) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::EnableTestCommands(std::uint8_t switchValue) {
    calls.push_back("EnableTestCommands");
    return enableTestCommands ? enableTestCommands(switchValue) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::NetmonitorPage(int testNumber, char* buffer) {
    calls.push_back("NetmonitorPage");
    return netmonitorPage ? netmonitorPage(testNumber, buffer) : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::SendFrameAndWait(const std::vector<std::uint8_t>& frame,
                                            std::uint8_t msgType, int timeoutSeconds, int requestId,
                                            const std::vector<RawReplyRow>& handlers,
                                            void* context) {
    calls.push_back("SendFrameAndWait");
    return sendFrameAndWait
               ? sendFrameAndWait(frame, msgType, timeoutSeconds, requestId, handlers, context)
               : ERR_NOTSUPPORTED;
}

GSM_Error ScriptedBinding::WriteFrame(const std::vector<std::uint8_t>& frame,
                                      std::uint8_t msgType) {
    calls.push_back("WriteFrame");
    return writeFrame ? writeFrame(frame, msgType) : ERR_NOTSUPPORTED;
}

void ScriptedBinding::GetCurrentDateTime(GSM_DateTime* dateTime) {
    if (currentDateTime)
        currentDateTime(dateTime);
    else
        PhoneBinding::GetCurrentDateTime(dateTime);
}

void SetUnicode(unsigned char* dest, const std::string& text) {
    std::size_t i = 0;
    for (unsigned char c : text) {
        dest[i++] = 0;
        dest[i++] = c;
    }
    dest[i++] = 0;
    dest[i] = 0;
}

void AddTextEntry(GSM_MemoryEntry* entry, GSM_EntryType type, const std::string& text) {
    GSM_SubMemoryEntry& sub = entry->Entries[entry->EntriesNum++];
    std::memset(&sub, 0, sizeof sub);
    sub.EntryType = type;
    SetUnicode(sub.Text, text);
}

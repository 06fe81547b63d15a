// The binding over libgammu 1.42's public API.
#include "phone/PhoneBinding.h"
#include "phone/TestModeLink.h"
#include "platform/DeviceHolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
// libgammu frees the configuration's text fields with the state machine, so they are malloc'ed.
char* Duplicate(const std::string& text) {
    return strdup(text.c_str());
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsNumber(GSM_EntryType kind) {
    constexpr GSM_EntryType kNumbers[] = {
        PBK_Number_General, PBK_Number_Mobile,    PBK_Number_Fax,  PBK_Number_Pager,
        PBK_Number_Other,   PBK_Number_Messaging, PBK_Number_Video};
    return std::find(std::begin(kNumbers), std::end(kNumbers), kind) != std::end(kNumbers);
}

bool HoldsAControlCharacter(const GSM_SubMemoryEntry& sub) {
    for (std::size_t unit = 0; unit + 1 < sizeof sub.Text; unit += 2) {
        const int code = sub.Text[unit] << 8 | sub.Text[unit + 1];
        if (code == 0)
            break;
        if (code < 0x20 || code == 0x7F)
            return true;
    }
    return false;
}

bool IsImpossibleNumber(const GSM_SubMemoryEntry& sub) {
    return IsNumber(sub.EntryType) && HoldsAControlCharacter(sub);
}

// libgammu's Nokia parser reads past a reply that was cut short but whose checksum holds, and
// takes whatever lies there for the entry. Only what no Nokia phone sends is told for certain: a
// number holding a control character. Such an entry is refused as corrupted data.
bool HoldsAnImpossibleNumber(const GSM_MemoryEntry& entry) {
    const int count = std::clamp(entry.EntriesNum, 0, GSM_PHONEBOOK_ENTRIES);
    return std::any_of(entry.Entries, entry.Entries + count, IsImpossibleNumber);
}

// An AT reply is text that ends only with its result code, so nothing of it is cut: a number
// holding control characters is what the phone stores there (some Samsung phones keep raw
// bytes in the number field). It is no number to show; the entry keeps the rest.
void DropImpossibleNumbers(GSM_MemoryEntry& entry) {
    const int count = std::clamp(entry.EntriesNum, 0, GSM_PHONEBOOK_ENTRIES);
    entry.EntriesNum = static_cast<int>(
        std::remove_if(entry.Entries, entry.Entries + count, IsImpossibleNumber) - entry.Entries);
}

bool IsAtConnection(GSM_StateMachine* state) {
    switch (GSM_GetUsedConnection(state)) {
    case GCT_AT:
    case GCT_BLUEAT:
    case GCT_IRDAAT:
    case GCT_DKU2AT:
        return true;
    default:
        return false;
    }
}

bool IsCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// When its flock on a terminal fails, libgammu 1.42 reports an open error without closing the
// descriptor, which it has put into exclusive mode: nobody else could open the terminal while
// this program runs. The library never uses a descriptor of a connection it did not open.
void ReleaseLeftOpen(const std::string& device, const std::vector<int>& before) {
    for (int fd : OwnDescriptorsOn(device)) {
        if (std::find(before.begin(), before.end(), fd) != before.end())
            continue;
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}
void WriteConfig(GSM_StateMachine* state, const PhoneConfig& config) {
    GSM_Config* cfg = GSM_GetConfig(state, 0);
    std::free(cfg->Device);
    std::free(cfg->Connection);
    std::free(cfg->DebugFile);
    std::memset(cfg, 0, sizeof *cfg);
    std::snprintf(cfg->Model, sizeof cfg->Model, "%s", config.model.c_str());
    std::snprintf(cfg->DebugLevel, sizeof cfg->DebugLevel, "%s", config.logLevel.c_str());
    cfg->Device = Duplicate(config.device);
    cfg->Connection = Duplicate(config.connection);
    cfg->DebugFile = Duplicate(config.logFile);
    cfg->SyncTime = config.syncTime;
    cfg->LockDevice = config.lockDevice;
    cfg->StartInfo = false;
    cfg->UseGlobalDebugFile = false;
    GSM_SetConfigNum(state, 1);
}
} // namespace

bool IsProxyConnection(const std::string& connection) {
    return Lower(connection).rfind("proxy", 0) == 0;
}

std::string MapPortToDevice(const std::string& port) {
    const std::string lower = Lower(port);
    if (lower.size() == 5 && lower.rfind("com", 0) == 0 && lower[4] == ':' && lower[3] >= '1' &&
        lower[3] <= '4')
        return std::string("/dev/ttyS") + static_cast<char>('0' + (lower[3] - '1'));
    return port;
}

GammuBinding::GammuBinding()
    : m_state(GSM_AllocStateMachine()),
      m_testMode(std::make_unique<TestModeLink>(std::make_unique<PosixSerialPort>())) {}

GammuBinding::~GammuBinding() {
    if (m_state) {
        if (GSM_IsConnected(m_state))
            GSM_TerminateConnection(m_state);
        GSM_FreeStateMachine(m_state);
    }
    EndStandIn();
}

void GammuBinding::Configure(const PhoneConfig& config) {
    RenewAbortedState();
    m_config = config;
    WriteConfig(m_state, config);
}

void GammuBinding::AbortOperation() {
    const std::lock_guard lock(m_stateMutex);
    m_aborted = true;
    GSM_AbortOperation(m_state);
    m_testMode->Abort();
    if (m_connecting)
        StandInForTheDevice();
}

namespace {
// The connection types whose start-up first switches a cable to FBUS with AT commands.
bool SwitchesACable(const std::string& connection) {
    for (const char* type : {"dlr3", "dku5", "fbuspl2303", "bluefbus", "fbusblue"})
        if (connection.starts_with(type))
            return true;
    return false;
}
} // namespace

void GammuBinding::StandInForTheDevice() {
    if (m_standIn >= 0)
        return;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return;
    const char* name =
        ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    const int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (slave < 0) {
        ::close(master);
        return;
    }
    // While connecting, only the library holds the device; it closes it only when the connect
    // has returned, and then with m_connecting cleared.
    for (int fd : OwnDescriptorsOn(m_config.device)) {
        ::ioctl(fd, TIOCNXCL);
        ::dup2(slave, fd);
    }
    ::close(slave);
    m_standIn = master;
    if (!SwitchesACable(m_config.connection))
        return;
    // The switch waits after each of its three commands until an answer has come and ended
    // (10 s each on a silence), and hears no abort: the command in progress and each one after
    // it get a line end, and nothing else is answered. Nothing of this reaches the phone: the
    // device is no longer under the library.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    [[maybe_unused]] const ssize_t pending = ::write(master, "\r\n", 2);
    const int ending = ::eventfd(0, EFD_CLOEXEC);
    if (ending < 0)
        return; // the switch's waits run out as without the answers
    m_standInEnding = ending;
    m_standInAnswers = std::thread([master, ending] {
        char buffer[512];
        bool libraryGone = false;
        for (;;) {
            // Once the library has closed its side the master only hangs up: wait for the end.
            pollfd ready[2] = {{ending, POLLIN, 0}, {libraryGone ? -1 : master, POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 && errno != EINTR)
                return;
            if (ready[0].revents)
                return;
            if (ready[1].revents & POLLIN) {
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got >= 2 && buffer[0] == 'A' && buffer[1] == 'T') {
                    [[maybe_unused]] const ssize_t written = ::write(master, "\r\n", 2);
                } else if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    libraryGone = true;
                }
            } else if (ready[1].revents & (POLLHUP | POLLERR)) {
                libraryGone = true;
            }
        }
    });
}

void GammuBinding::EndStandIn() {
    const std::lock_guard lock(m_stateMutex);
    if (m_standInEnding >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t woken = ::write(m_standInEnding, &one, sizeof one);
    }
    if (m_standInAnswers.joinable())
        m_standInAnswers.join();
    if (m_standInEnding >= 0)
        ::close(m_standInEnding);
    m_standInEnding = -1;
    if (m_standIn >= 0)
        ::close(m_standIn);
    m_standIn = -1;
}

void GammuBinding::RenewAbortedState() {
    if (!m_aborted)
        return;
    if (GSM_IsConnected(m_state))
        GSM_TerminateConnection(m_state);
    EndStandIn();
    GSM_StateMachine* fresh = GSM_AllocStateMachine();
    WriteConfig(fresh, m_config);
    GSM_StateMachine* old = nullptr;
    {
        const std::lock_guard lock(m_stateMutex);
        old = std::exchange(m_state, fresh);
        m_aborted = false;
        m_testMode->Rearm();
    }
    // A connect that did not succeed leaves its debug log open; terminating closed any other.
    GSM_SetDebugFileDescriptor(nullptr, FALSE, GSM_GetDebug(old));
    GSM_FreeStateMachine(old);
}

GSM_Error GammuBinding::InitConnection(int replyAttempts) {
    RenewAbortedState();
    m_testMode->Close();
    m_replyAttempts = replyAttempts;
    if (IsProxyConnection(m_config.connection))
        return ERR_UNKNOWNCONNECTIONTYPESTRING;
    const bool terminal = IsCharacterDevice(m_config.device);
    const std::vector<int> before =
        terminal ? OwnDescriptorsOn(m_config.device) : std::vector<int>{};
    {
        const std::lock_guard lock(m_stateMutex);
        m_connecting = true;
    }
    const GSM_Error error = GSM_InitConnection(m_state, replyAttempts);
    {
        const std::lock_guard lock(m_stateMutex);
        m_connecting = false;
    }
    if (error == ERR_NONE)
        m_hadOperations = true;
    else if (terminal && error == ERR_DEVICEOPENERROR && !GSM_IsConnected(m_state))
        ReleaseLeftOpen(m_config.device, before);
    return error;
}

GSM_Error GammuBinding::TerminateConnection() {
    // The library's connection was closed when the bus link took the device over.
    if (m_testMode->IsOpen()) {
        m_testMode->Close();
        return ERR_NONE;
    }
    // libgammu 1.42 closes the device itself when a connect fails and refuses to terminate a
    // connection that is not open; there is nothing left to release then.
    if (!GSM_IsConnected(m_state)) {
        EndStandIn();
        return ERR_NONE;
    }
    const GSM_Error error = GSM_TerminateConnection(m_state);
    EndStandIn();
    return error;
}

bool GammuBinding::IsConnected() {
    return m_testMode->IsOpen() || GSM_IsConnected(m_state);
}
bool GammuBinding::HasOperationsTable() {
    return m_hadOperations;
}

GSM_Error GammuBinding::GetIMEI(char* value) {
    return GSM_GetIMEI(m_state, value);
}
GSM_Error GammuBinding::GetDateTime(GSM_DateTime* dateTime) {
    return GSM_GetDateTime(m_state, dateTime);
}
GSM_Error GammuBinding::GetMemory(GSM_MemoryEntry* entry) {
    return CheckedEntry(GSM_GetMemory(m_state, entry), *entry);
}
GSM_Error GammuBinding::GetMemoryStatus(GSM_MemoryStatus* status) {
    return GSM_GetMemoryStatus(m_state, status);
}
GSM_Error GammuBinding::GetSMSC(GSM_SMSC* smsc) {
    return GSM_GetSMSC(m_state, smsc);
}
GSM_Error GammuBinding::GetSMSFolders(GSM_SMSFolders* folders) {
    return GSM_GetSMSFolders(m_state, folders);
}
GSM_Error GammuBinding::GetManufacturer(char* value) {
    return GSM_GetManufacturer(m_state, value);
}
GSM_Error GammuBinding::GetNextSMS(GSM_MultiSMSMessage* sms, bool start) {
    return GSM_GetNextSMS(m_state, sms, start);
}
GSM_Error GammuBinding::GetWAPBookmark(GSM_WAPBookmark* bookmark) {
    return GSM_GetWAPBookmark(m_state, bookmark);
}
GSM_Error GammuBinding::SetRingtone(GSM_Ringtone* ringtone, int* length) {
    return GSM_SetRingtone(m_state, ringtone, length);
}
GSM_Error GammuBinding::SetDateTime(GSM_DateTime* dateTime) {
    return GSM_SetDateTime(m_state, dateTime);
}

namespace {
// What the library's send-SMS callback reported.
struct SendAnswer {
    bool answered = false;
    int status = 0;
    int reference = -1;
};

void OnSendStatus(GSM_StateMachine*, int status, int reference, void* user) {
    auto* answer = static_cast<SendAnswer*>(user);
    answer->answered = true;
    answer->status = status;
    answer->reference = reference;
}

// How long the network's answer to one message may take.
constexpr auto kSendAnswerWait = std::chrono::seconds(30);
} // namespace

// The library only writes the message; its answer (02/02 or 02/03 on the Nokia buses, +CMGS or
// an error over AT) arrives as an incoming frame, read here until the callback has run.
GSM_Error GammuBinding::SendSMS(GSM_SMSMessage* sms, int* status, int* reference) {
    SendAnswer answer;
    GSM_SetSendSMSStatusCallback(m_state, OnSendStatus, &answer);
    GSM_Error error = GSM_SendSMS(m_state, sms);
    const auto deadline = std::chrono::steady_clock::now() + kSendAnswerWait;
    while (error == ERR_NONE && !answer.answered) {
        if (std::chrono::steady_clock::now() > deadline) {
            error = ERR_TIMEOUT;
            break;
        }
        // A read that fails (a cable pulled, the device gone) will not bring the answer.
        if (GSM_ReadDevice(m_state, TRUE) < 0) {
            error = ERR_DEVICEREADERROR;
            break;
        }
    }
    GSM_SetSendSMSStatusCallback(m_state, nullptr, nullptr);
    *status = answer.status;
    *reference = answer.reference;
    return error;
}
GSM_Error GammuBinding::GetManufactureMonth(char* value) {
    return GSM_GetManufactureMonth(m_state, value);
}
GSM_Error GammuBinding::GetProductCode(char* value) {
    return GSM_GetProductCode(m_state, value);
}
GSM_Error GammuBinding::GetOriginalIMEI(char* value) {
    return GSM_GetOriginalIMEI(m_state, value);
}
GSM_Error GammuBinding::GetHardware(char* value) {
    return GSM_GetHardware(m_state, value);
}
GSM_Error GammuBinding::GetPPM(char* value) {
    return GSM_GetPPM(m_state, value);
}
GSM_Error GammuBinding::GetSIMIMSI(char* value) {
    return GSM_GetSIMIMSI(m_state, value);
}
GSM_Error GammuBinding::GetAlarm(GSM_Alarm* alarm) {
    return GSM_GetAlarm(m_state, alarm);
}
GSM_Error GammuBinding::SetAlarm(GSM_Alarm* alarm) {
    return GSM_SetAlarm(m_state, alarm);
}
GSM_Error GammuBinding::GetProfile(GSM_Profile* profile) {
    return GSM_GetProfile(m_state, profile);
}
GSM_Error GammuBinding::GetNextCalendar(GSM_CalendarEntry* note, bool start) {
    return GSM_GetNextCalendar(m_state, note, start);
}
GSM_Error GammuBinding::GetWAPSettings(GSM_MultiWAPSettings* settings) {
    return GSM_GetWAPSettings(m_state, settings);
}
GSM_Error GammuBinding::SetMemory(GSM_MemoryEntry* entry) {
    return GSM_SetMemory(m_state, entry);
}
GSM_Error GammuBinding::DeleteMemory(GSM_MemoryEntry* entry) {
    return GSM_DeleteMemory(m_state, entry);
}
GSM_Error GammuBinding::GetBitmap(GSM_Bitmap* bitmap) {
    return GSM_GetBitmap(m_state, bitmap);
}
GSM_Error GammuBinding::SetBitmap(GSM_Bitmap* bitmap) {
    return GSM_SetBitmap(m_state, bitmap);
}
GSM_Error GammuBinding::GetNetworkInfo(GSM_NetworkInfo* info) {
    return GSM_GetNetworkInfo(m_state, info);
}
GSM_Error GammuBinding::GetNextMemory(GSM_MemoryEntry* entry, bool start) {
    return CheckedEntry(GSM_GetNextMemory(m_state, entry, start), *entry);
}
GSM_Error GammuBinding::GetSignalQuality(GSM_SignalQuality* signal) {
    return GSM_GetSignalQuality(m_state, signal);
}
GSM_Error GammuBinding::GetBatteryCharge(GSM_BatteryCharge* battery) {
    return GSM_GetBatteryCharge(m_state, battery);
}
GSM_Error GammuBinding::AddSMS(GSM_SMSMessage* sms) {
    return GSM_AddSMS(m_state, sms);
}
GSM_Error GammuBinding::GetSMS(GSM_MultiSMSMessage* sms) {
    return GSM_GetSMS(m_state, sms);
}
GSM_Error GammuBinding::AddCalendar(GSM_CalendarEntry* note) {
    return GSM_AddCalendar(m_state, note);
}

// An entry read whole: what the phone cannot hold is refused (Nokia) or dropped (AT).
GSM_Error GammuBinding::CheckedEntry(GSM_Error error, GSM_MemoryEntry& entry) {
    if (error != ERR_NONE || !HoldsAnImpossibleNumber(entry))
        return error;
    if (!IsAtConnection(m_state))
        return ERR_CORRUPTED;
    DropImpossibleNumbers(entry);
    return ERR_NONE;
}

std::string GammuBinding::ModelCode() {
    char value[GSM_MAX_MODEL_LENGTH + 1] = {};
    if (GSM_GetModel(m_state, value) != ERR_NONE)
        return {};
    return value;
}

namespace {
// The firmware version and date texts the library keeps after connect; empty when it has none.
std::pair<std::string, std::string> Firmware(GSM_StateMachine* state) {
    char value[GSM_MAX_VERSION_LENGTH + 1] = {};
    char date[GSM_MAX_VERSION_LENGTH + 1] = {};
    double number = 0;
    if (GSM_GetFirmware(state, value, date, &number) != ERR_NONE)
        return {};
    return {value, date};
}
} // namespace

std::string GammuBinding::FirmwareVersion() {
    return Firmware(m_state).first;
}

std::string GammuBinding::FirmwareDate() {
    return Firmware(m_state).second;
}

PhoneModelData GammuBinding::ModelData() {
    PhoneModelData data;
    if (const GSM_PhoneModel* model = GSM_GetModelInfo(m_state)) {
        data.model = model->model ? model->model : "";
        data.number = model->number ? model->number : "";
    }
    return data;
}

std::string GammuBinding::ErrorString(GSM_Error error) {
    if (GSM_IsConnected(m_state))
        GSM_LogError(m_state, "Telvane", error);
    return PhoneBinding::ErrorString(error);
}

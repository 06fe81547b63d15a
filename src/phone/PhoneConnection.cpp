// ConnectPhone, DisconnectPhone and CheckPhoneResult.
#include "phone/PhoneConnection.h"

#include "phone/DebugLog.h"
#include "phone/LastPhoneResult.h"

#include <cerrno>
#include <cstdio>

GSM_Error g_lastPhoneResult = ERR_NONE;

PhoneConnection::PhoneConnection(PhoneBinding& binding, const ProgramOptions& options,
                                 IPrompts& prompts)
    : m_binding(binding), m_options(options), m_prompts(prompts),
      // stdio, not iostream: the streams' static set-up would be paid by every start.
      m_notice([](const std::string& line) {
          std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
      }) {}

PhoneConfig PhoneConnection::CurrentConfig() const {
    PhoneConfig config;
    config.device = MapPortToDevice(m_options.Port());
    config.connection = m_options.Connection();
    config.logFile = DebugLogPath();
    return config;
}

namespace {
// Results in which the phone answered the request it was sent: the link is as good as before.
bool IsAnswerOfThePhone(GSM_Error result) {
    switch (result) {
    case ERR_NOTSUPPORTED:
    case ERR_NOTIMPLEMENTED:
    case ERR_OTHERCONNECTIONREQUIRED:
    case ERR_EMPTY:
    case ERR_INVALIDLOCATION:
    case ERR_SECURITYERROR:
    case ERR_PERMISSION:
        return true;
    default:
        return false;
    }
}
} // namespace

bool PhoneConnection::ConnectPhone(bool reportErrors, int attempts) {
    if (m_holdAttempts > 0) {
        if (m_binding.IsConnected()) {
            g_lastPhoneResult = ERR_NONE;
            return true;
        }
        attempts = m_holdAttempts;
    }
    PhoneConfig config = CurrentConfig();
    std::string reason;
    if (PrepareDebugLog(config.logFile, reason)) {
        m_lastLogNotice.clear();
    } else {
        const std::string line =
            "Cannot open " + config.logFile + ": " + reason + "; going on without the log";
        if (line != m_lastLogNotice && m_notice)
            m_notice(line);
        m_lastLogNotice = line;
        config.logFile.clear();
    }
    m_binding.Configure(config);
    g_lastPhoneResult = m_binding.InitConnection(attempts);
    if (!reportErrors)
        return true;
    m_connecting = true;
    const bool connected = CheckPhoneResult(g_lastPhoneResult);
    m_connecting = false;
    return connected;
}

bool PhoneConnection::DisconnectPhone() {
    if (!m_binding.HasOperationsTable())
        return true;
    g_lastPhoneResult = m_binding.TerminateConnection();
    return CheckPhoneResult(g_lastPhoneResult);
}

bool PhoneConnection::ReleasePhone() {
    if ((m_holdAttempts > 0 || m_deferRelease) && m_binding.IsConnected())
        return true;
    return DisconnectPhone();
}

bool PhoneConnection::CheckPhoneResult(GSM_Error result) {
    if (result == ERR_NONE)
        return true;
    if (!Cancelled()) {
        std::string text = m_binding.ErrorString(result) + "\n";
        if (m_diagnose && m_connecting) {
            const std::string extra = m_diagnose(result, CurrentConfig());
            if (!extra.empty())
                text += extra + "\n";
        }
        m_prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::None);
    }
    const bool keep = m_holdAttempts > 0 && IsAnswerOfThePhone(result);
    if (m_binding.IsConnected() && !keep)
        m_binding.TerminateConnection();
    return false;
}

ConnectionHold::ConnectionHold(PhoneConnection& link, int attempts) : m_link(link) {
    m_link.m_holdAttempts = attempts > 0 ? attempts : 1;
}

ConnectionHold::~ConnectionHold() {
    m_link.m_holdAttempts = 0;
    if (m_link.m_binding.IsConnected())
        m_link.DisconnectPhone();
}

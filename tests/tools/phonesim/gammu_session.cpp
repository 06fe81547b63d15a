// libgammu connection scope for the simulator's integration tests.
#include "gammu_session.h"

#include <cstring>
#include <stdexcept>

namespace phonesim_test {

GammuSession::GammuSession() : m_state(GSM_AllocStateMachine()) {
    if (m_state == nullptr) {
        throw std::runtime_error("GSM_AllocStateMachine failed");
    }
}

GammuSession::~GammuSession() {
    disconnect();
    GSM_FreeStateMachine(m_state);
}

GSM_Error GammuSession::connect(const std::string& device, const std::string& connection,
                                int replyNum, const std::string& logFile) {
    GSM_Config* config = GSM_GetConfig(m_state, 0);
    free(config->Device);
    free(config->Connection);
    free(config->DebugFile);
    config->Device = strdup(device.c_str());
    config->Connection = strdup(connection.c_str());
    config->DebugFile = strdup(logFile.c_str());
    config->Model[0] = '\0';
    std::strcpy(config->DebugLevel, logFile.empty() ? "" : "textall");
    config->UseGlobalDebugFile = FALSE;
    config->SyncTime = FALSE;
    config->LockDevice = FALSE;
    config->StartInfo = FALSE;
    GSM_SetConfigNum(m_state, 1);
    const GSM_Error error = GSM_InitConnection(m_state, replyNum);
    m_connected = error == ERR_NONE;
    return error;
}

GSM_Error GammuSession::disconnect() {
    if (!m_connected) {
        return ERR_NONE;
    }
    m_connected = false;
    return GSM_TerminateConnection(m_state);
}

std::string utf8(const unsigned char* ucs2) {
    std::string out;
    for (std::size_t i = 0; ucs2[i] != 0 || ucs2[i + 1] != 0; i += 2) {
        const unsigned cp = (unsigned{ucs2[i]} << 8) | ucs2[i + 1];
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace phonesim_test

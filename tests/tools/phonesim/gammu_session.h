// Test support: one libgammu state machine connected to a device with a chosen connection.
#pragma once

#include <gammu.h>
#include <string>

namespace phonesim_test {

class GammuSession {
public:
    GammuSession();
    ~GammuSession(); // terminates a live connection
    GammuSession(const GammuSession&) = delete;
    GammuSession& operator=(const GammuSession&) = delete;

    // GSM_InitConnection with an empty model; `logFile` non-empty turns on the "textall" log.
    GSM_Error connect(const std::string& device, const std::string& connection, int replyNum = 1,
                      const std::string& logFile = {});
    GSM_Error disconnect();

    GSM_StateMachine* get() const { return m_state; }

private:
    GSM_StateMachine* m_state;
    bool m_connected = false;
};

// The library's UCS-2 text as UTF-8.
std::string utf8(const unsigned char* ucs2);

} // namespace phonesim_test

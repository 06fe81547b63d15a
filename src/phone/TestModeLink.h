// The Nokia test-mode services over the own bus link: enable, netmonitor page, raw messages.
#pragma once

#include "phone/NokiaBusLink.h"
#include "phone/SerialPort.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr std::uint8_t kTestModeMessageType = 0x40;
inline constexpr std::size_t kNetmonitorPageSize = 100;

// The message bodies of the two test-mode requests the link builds itself.
std::vector<std::uint8_t> EnableTestCommandsBody(std::uint8_t switchValue);
std::vector<std::uint8_t> NetmonitorPageBody(int testNumber); // the number's low 8 bits

class TestModeLink {
public:
    explicit TestModeLink(std::unique_ptr<ISerialPort> port)
        : m_port(std::move(port)), m_link(*m_port) {}

    GSM_Error Open(const std::string& device, const std::string& connection, int attempts) {
        return m_link.Open(device, connection, attempts);
    }
    void Close() { m_link.Close(); }
    bool IsOpen() const { return m_link.IsOpen(); }
    void Abort() { m_link.Abort(); }
    void Rearm() { m_link.Rearm(); }

    // 00 01 64 <switchValue>, waiting for the 40/64 reply.
    GSM_Error EnableTestCommands(std::uint8_t switchValue);
    // Enable, then 00 01 7E <nn>; the page text (at most 99 characters) into the 100-byte
    // buffer, which stays empty for a reply without text.
    GSM_Error NetmonitorPage(int testNumber, char* buffer);
    GSM_Error SendFrameAndWait(const std::vector<std::uint8_t>& body, std::uint8_t msgType,
                               int timeoutSeconds, int requestId,
                               const std::vector<RawReplyRow>& handlers, void* context) {
        return m_link.SendAndWait(body, msgType, timeoutSeconds, requestId, handlers, context);
    }
    GSM_Error WriteFrame(const std::vector<std::uint8_t>& body, std::uint8_t msgType) {
        return m_link.WriteAcknowledged(body, msgType);
    }

private:
    std::unique_ptr<ISerialPort> m_port;
    NokiaBusLink m_link;
};

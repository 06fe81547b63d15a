// The Nokia test-mode services over the own bus link.
#include "phone/TestModeLink.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWaitLimit = 4;
// Request identifiers of the link's own requests; callers' requests use theirs.
constexpr int kEnableRequestId = 4;
constexpr int kNetmonitorRequestId = 5;
constexpr std::uint8_t kEnableCommand = 0x64;
constexpr std::uint8_t kNetmonitorCommand = 0x7E;

GSM_Error AcceptReply(const std::uint8_t*, std::size_t, std::uint8_t, void*) {
    return ERR_NONE;
}

// Body byte 3 = 0: a mode switch, no text; otherwise a C string from byte 4.
GSM_Error CopyPageText(const std::uint8_t* body, std::size_t length, std::uint8_t, void* context) {
    char* buffer = static_cast<char*>(context);
    if (length <= 4 || body[3] == 0x00)
        return ERR_NONE;
    const std::uint8_t* text = body + 4;
    const std::size_t available = length - 4;
    const std::size_t size =
        std::find(text, text + std::min(available, kNetmonitorPageSize - 1), 0x00) - text;
    std::memcpy(buffer, text, size);
    buffer[size] = '\0';
    return ERR_NONE;
}

} // namespace

std::vector<std::uint8_t> EnableTestCommandsBody(std::uint8_t switchValue) {
    return {0x00, 0x01, kEnableCommand, switchValue};
}

std::vector<std::uint8_t> NetmonitorPageBody(int testNumber) {
    return {0x00, 0x01, kNetmonitorCommand,
            static_cast<std::uint8_t>(static_cast<unsigned>(testNumber) & 0xFF)};
}

GSM_Error TestModeLink::EnableTestCommands(std::uint8_t switchValue) {
    const RawReplyRow rows[] = {
        {AcceptReply, kTestModeMessageType, 2, kEnableCommand, kEnableRequestId}};
    return m_link.SendAndWait(EnableTestCommandsBody(switchValue), kTestModeMessageType, kWaitLimit,
                              kEnableRequestId, rows, nullptr);
}

GSM_Error TestModeLink::NetmonitorPage(int testNumber, char* buffer) {
    if (const GSM_Error enabled = EnableTestCommands(1); enabled != ERR_NONE)
        return enabled;
    std::memset(buffer, 0, kNetmonitorPageSize);
    const RawReplyRow rows[] = {
        {CopyPageText, kTestModeMessageType, 2, kNetmonitorCommand, kNetmonitorRequestId}};
    return m_link.SendAndWait(NetmonitorPageBody(testNumber), kTestModeMessageType, kWaitLimit,
                              kNetmonitorRequestId, rows, buffer);
}

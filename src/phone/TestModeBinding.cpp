// The real binding's test-mode services: the library's connection handed over to the own bus link.
#include "phone/PhoneBinding.h"
#include "phone/TestModeLink.h"

GSM_Error GammuBinding::TakeOverDevice() {
    if (m_aborted)
        return ERR_ABORTED;
    if (m_testMode->IsOpen())
        return ERR_NONE;
    if (const GSM_Error supported = NokiaBusLink::Supports(m_config.connection);
        supported != ERR_NONE)
        return supported;
    if (!GSM_IsConnected(m_state))
        return ERR_NOTCONNECTED;
    // The library holds the device exclusively; it lets go only when terminated.
    if (const GSM_Error closed = GSM_TerminateConnection(m_state); closed != ERR_NONE)
        return closed;
    return m_testMode->Open(m_config.device, m_config.connection, m_replyAttempts);
}

GSM_Error GammuBinding::EnableTestCommands(std::uint8_t switchValue) {
    if (const GSM_Error taken = TakeOverDevice(); taken != ERR_NONE)
        return taken;
    return m_testMode->EnableTestCommands(switchValue);
}

GSM_Error GammuBinding::NetmonitorPage(int testNumber, char* buffer) {
    if (const GSM_Error taken = TakeOverDevice(); taken != ERR_NONE)
        return taken;
    return m_testMode->NetmonitorPage(testNumber, buffer);
}

GSM_Error GammuBinding::SendFrameAndWait(const std::vector<std::uint8_t>& frame,
                                         std::uint8_t msgType, int timeoutSeconds, int requestId,
                                         const std::vector<RawReplyRow>& handlers, void* context) {
    if (const GSM_Error taken = TakeOverDevice(); taken != ERR_NONE)
        return taken;
    return m_testMode->SendFrameAndWait(frame, msgType, timeoutSeconds, requestId, handlers,
                                        context);
}

GSM_Error GammuBinding::WriteFrame(const std::vector<std::uint8_t>& frame, std::uint8_t msgType) {
    if (const GSM_Error taken = TakeOverDevice(); taken != ERR_NONE)
        return taken;
    return m_testMode->WriteFrame(frame, msgType);
}

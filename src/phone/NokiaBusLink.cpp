// The Nokia bus link: bringing the bus up, framing messages out, dispatching replies.
#include "phone/NokiaBusLink.h"

#include <algorithm>

using namespace telvane::nokia;
using namespace std::chrono_literals;

namespace {

constexpr auto kPollStep = 50ms;
// The phone acks a frame as soon as it has it; the library's shortest reply wait.
constexpr auto kAckWait = 2s;
// Input that never pauses must not stall the start-up.
constexpr auto kDrainLimit = 2s;
constexpr int kAtPolls = 100;
constexpr auto kAtPollStep = 100ms;
constexpr const char* kAtSwitch[] = {"AT\r\n", "AT&F\r\n", "AT*NOKIAFBUS\r\n"};

Bytes SyncBurst(std::size_t count, bool terminated) {
    Bytes burst(count, 0x55);
    if (terminated)
        burst.push_back(0xC1);
    return burst;
}

} // namespace

GSM_Error NokiaBusLink::Supports(const std::string& connection) {
    if (connection == "fbus" || connection == "dlr3" || connection == "mbus")
        return ERR_NONE;
    if (connection == "infrared" || connection == "irda")
        return ERR_NOTSUPPORTED; // no IrDA in this build
    return ERR_UNKNOWNCONNECTIONTYPESTRING;
}

GSM_Error NokiaBusLink::Open(const std::string& device, const std::string& connection,
                             int attempts) {
    Close();
    if (const GSM_Error supported = Supports(connection); supported != ERR_NONE)
        return supported;
    m_attempts = std::max(1, attempts);
    m_protocol = connection == "mbus" ? BusProtocol::Mbus : BusProtocol::Fbus;
    m_receiver = BusReceiver(m_protocol);
    m_fbusSequence.reset();
    m_mbusSequence.reset();
    if (m_aborted)
        return ERR_ABORTED;
    if (const GSM_Error opened = m_port.Open(device); opened != ERR_NONE)
        return opened;
    GSM_Error started = ERR_NONE;
    if (m_protocol == BusProtocol::Mbus) {
        m_port.SetSpeed(9600, SerialParity::Odd);
        m_port.SetLines(false, true);
        if (!Pause(200ms))
            started = ERR_ABORTED;
    } else {
        started = StartFbus(connection == "dlr3");
    }
    if (started != ERR_NONE)
        Close();
    return started;
}

bool NokiaBusLink::Pause(std::chrono::milliseconds duration) {
    if (m_aborted)
        return false;
    m_port.Sleep(duration);
    return !m_aborted;
}

void NokiaBusLink::Abort() {
    m_aborted.store(true);
    m_port.Interrupt();
}

void NokiaBusLink::Rearm() {
    m_aborted.store(false);
    m_port.Rearm();
}

GSM_Error NokiaBusLink::StartFbus(bool dlr3) {
    if (dlr3) {
        m_port.SetLines(false, false);
        if (!Pause(1s))
            return ERR_ABORTED;
        m_port.SetLines(true, true);
        if (!Pause(1s))
            return ERR_ABORTED;
        m_port.SetSpeed(19200, SerialParity::None);
        SwitchCableToFbus();
        m_port.SetSpeed(115200, SerialParity::None);
    } else {
        m_port.SetSpeed(115200, SerialParity::None);
        m_port.SetLines(true, false);
    }
    for (const Bytes& burst : {SyncBurst(32, true), SyncBurst(250, false)}) {
        if (m_aborted)
            return ERR_ABORTED;
        if (!m_port.Write(burst))
            return ERR_DEVICEWRITEERROR;
        if (!Pause(1s))
            return ERR_ABORTED;
    }
    Drain();
    return m_aborted ? ERR_ABORTED : ERR_NONE;
}

// The DLR-3 cable's AT commands; whatever it answers is only waited for.
void NokiaBusLink::SwitchCableToFbus() {
    for (const char* command : kAtSwitch) {
        if (m_aborted)
            return;
        const std::string text = command;
        m_port.Write(Bytes(text.begin(), text.end()));
        bool answered = false;
        for (int poll = 0; poll < kAtPolls && !m_aborted; ++poll) {
            if (!m_port.Read(kAtPollStep).empty())
                answered = true;
            else if (answered)
                break;
        }
    }
}

void NokiaBusLink::Drain() {
    const auto limit = m_port.Now() + kDrainLimit;
    while (!m_aborted && !m_port.Read(kPollStep).empty() && m_port.Now() < limit) {
    }
    m_receiver.Reset();
}

void NokiaBusLink::Close() {
    m_port.Close();
}

GSM_Error NokiaBusLink::Send(std::span<const std::uint8_t> body, std::uint8_t type,
                             BusAcknowledgement& last) {
    if (m_aborted)
        return ERR_ABORTED;
    if (!m_port.IsOpen())
        return ERR_NOTCONNECTED;
    Bytes frames;
    if (m_protocol == BusProtocol::Mbus) {
        const MbusFrame frame =
            m_mbusSequence.stamp(MbusFrame{.destination = kAddressPhone,
                                           .source = kMbusAddressPc,
                                           .type = type,
                                           .payload = Bytes(body.begin(), body.end()),
                                           .sequence = 0});
        frames = encodeMbusFrame(frame);
        last = BusAcknowledgement{std::nullopt, frame.sequence};
    } else {
        for (const FbusFrame& frame :
             splitFbusMessage(kAddressPhone, kFbusAddressPc, type, body, m_fbusSequence)) {
            const Bytes wire = encodeFbusFrame(frame);
            frames.insert(frames.end(), wire.begin(), wire.end());
            last = BusAcknowledgement{type, static_cast<std::uint8_t>(frame.sequence & 0x07)};
        }
    }
    return m_port.Write(frames) ? ERR_NONE : ERR_DEVICEWRITEERROR;
}

bool NokiaBusLink::ReadUntil(std::chrono::steady_clock::time_point deadline,
                             const std::function<bool(const ReceivedFrame&)>& done) {
    while (!m_aborted && m_port.IsOpen() && m_port.Now() < deadline) {
        m_receiver.Feed(m_port.Read(kPollStep));
        while (std::optional<ReceivedFrame> frame = m_receiver.Next()) {
            // The ack goes out before the message is looked at, as the phone expects.
            if (!frame->ack.empty() && !m_aborted)
                m_port.Write(frame->ack);
            if (done(*frame))
                return true;
        }
    }
    return false;
}

bool NokiaBusLink::Dispatch(const AssembledMessage& message, int requestId,
                            std::span<const RawReplyRow> handlers, void* context) {
    for (const RawReplyRow& row : handlers) {
        if (!row.handler || row.msgType != message.type || row.requestId != requestId)
            continue;
        if (row.byteIndex >= 0 &&
            (static_cast<std::size_t>(row.byteIndex) >= message.payload.size() ||
             message.payload[static_cast<std::size_t>(row.byteIndex)] != row.value))
            continue;
        if (row.handler(message.payload.data(), message.payload.size(), message.type, context) ==
            ERR_NONE)
            return true;
    }
    return false;
}

GSM_Error NokiaBusLink::SendAndWait(std::span<const std::uint8_t> body, std::uint8_t type,
                                    int timeoutSeconds, int requestId,
                                    std::span<const RawReplyRow> handlers, void* context) {
    for (int attempt = 0; attempt < m_attempts; ++attempt) {
        BusAcknowledgement sent;
        if (const GSM_Error written = Send(body, type, sent); written != ERR_NONE)
            return written;
        const auto deadline = m_port.Now() + std::chrono::seconds(std::max(1, timeoutSeconds));
        if (ReadUntil(deadline, [&](const ReceivedFrame& frame) {
                return frame.message && Dispatch(*frame.message, requestId, handlers, context);
            }))
            return ERR_NONE;
        if (m_aborted)
            return ERR_ABORTED;
    }
    return ERR_TIMEOUT;
}

GSM_Error NokiaBusLink::WriteAcknowledged(std::span<const std::uint8_t> body, std::uint8_t type) {
    for (int attempt = 0; attempt < m_attempts; ++attempt) {
        BusAcknowledgement sent;
        if (const GSM_Error written = Send(body, type, sent); written != ERR_NONE)
            return written;
        if (ReadUntil(m_port.Now() + kAckWait, [&](const ReceivedFrame& frame) {
                return frame.acknowledged && frame.acknowledged->sequence == sent.sequence &&
                       (!frame.acknowledged->type || frame.acknowledged->type == sent.type);
            }))
            return ERR_NONE;
        if (m_aborted)
            return ERR_ABORTED;
    }
    return ERR_TIMEOUT;
}

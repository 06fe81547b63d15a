// The PC side's receive path of the Nokia bus.
#include "phone/BusReceiver.h"

using namespace telvane::nokia;

void BusReceiver::Feed(ByteView bytes) {
    if (m_protocol == BusProtocol::Fbus)
        m_fbus.feed(bytes);
    else
        m_mbus.feed(bytes);
    // Skipped bytes (sync, echo, junk) are of no use here.
    m_fbus.takeSkippedBytes();
    m_mbus.takeSkippedBytes();
}

std::optional<ReceivedFrame> BusReceiver::Next() {
    ReceivedFrame received;
    if (m_protocol == BusProtocol::Fbus) {
        std::optional<FbusFrame> frame = m_fbus.nextFrame();
        m_fbus.takeSkippedBytes();
        if (!frame)
            return std::nullopt;
        if (frame->isAck()) {
            if (frame->chunk.size() == 2)
                received.acknowledged = BusAcknowledgement{
                    frame->chunk[0], static_cast<std::uint8_t>(frame->chunk[1] & 0x07)};
            return received;
        }
        if (frame->type != 0x00)
            received.ack = encodeFbusAck(kAddressPhone, kFbusAddressPc, frame->type,
                                         static_cast<std::uint8_t>(frame->sequence & 0x0F));
        received.message = m_assembler.add(*frame);
        return received;
    }
    std::optional<MbusFrame> frame = m_mbus.nextFrame();
    m_mbus.takeSkippedBytes();
    if (!frame)
        return std::nullopt;
    if (frame->isAck()) {
        received.acknowledged = BusAcknowledgement{std::nullopt, frame->sequence};
        return received;
    }
    received.ack = encodeMbusAck(kAddressPhone, kMbusAddressPc, frame->sequence);
    received.message = AssembledMessage{frame->type, std::move(frame->payload)};
    return received;
}

void BusReceiver::Reset() {
    m_fbus.discardPending();
    m_fbus.takeSkippedBytes();
    m_assembler = FbusMessageAssembler{};
    m_mbus.discardPending();
    m_mbus.takeSkippedBytes();
}

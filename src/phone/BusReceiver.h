// The PC side's receive path of the Nokia bus: frames from the phone, acks owed, whole messages.
#pragma once

#include "nokiaframes/nokia_frames.h"

#include <cstdint>
#include <optional>

enum class BusProtocol { Fbus, Mbus };

// What an ack from the phone acknowledges: the PC frame's type (FBUS; MBUS acks name none) and
// its sequence byte (FBUS: the counter bits only).
struct BusAcknowledgement {
    std::optional<std::uint8_t> type;
    std::uint8_t sequence = 0;
};

// One accepted frame from the phone: the ack the PC owes for it (may be empty), and either the
// phone's ack of a PC frame or, when the frame completed a message, that message.
struct ReceivedFrame {
    telvane::nokia::Bytes ack;
    std::optional<BusAcknowledgement> acknowledged;
    std::optional<telvane::nokia::AssembledMessage> message;
};

class BusReceiver {
public:
    explicit BusReceiver(BusProtocol protocol) : m_protocol(protocol) {}

    void Feed(telvane::nokia::ByteView bytes);
    std::optional<ReceivedFrame> Next();
    // Forgets partial frames and messages (a new connection).
    void Reset();

private:
    BusProtocol m_protocol;
    // Frames from the phone (00) to the PC; anything else, the bus echo included, is skipped.
    telvane::nokia::FbusDecoder m_fbus{telvane::nokia::kFbusAddressPc,
                                       telvane::nokia::kAddressPhone};
    telvane::nokia::FbusMessageAssembler m_assembler;
    telvane::nokia::MbusDecoder m_mbus{telvane::nokia::kMbusAddressPc,
                                       telvane::nokia::kAddressPhone};
};

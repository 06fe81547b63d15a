// The phone's side of the cable: FBUS v2 (plain or after the DLR-3 AT switch) or MBUS v2
// framing around the simulated phone, with the fault switches applied.
#pragma once

#include "line_faults.h"
#include "link_session.h"
#include "nokiaframes/nokia_frames.h"
#include "record_log.h"
#include "simulated_phone.h"
#include "timed_output.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace phonesim {

enum class Protocol { Fbus, Dlr3, Mbus };

class BusSession : public LinkSession {
public:
    BusSession(Protocol protocol, SimulatedPhone& phone, RecordLog& record);

    void receive(telvane::nokia::ByteView bytes, TimePoint now) override;
    telvane::nokia::Bytes takeDue(TimePoint now) override;
    std::optional<TimePoint> nextDue() const override;
    bool takeUnplug() override;

private:
    void feedFrames(telvane::nokia::ByteView bytes, TimePoint now);
    void handleFbusFrame(const telvane::nokia::FbusFrame& frame, TimePoint now);
    void handleMbusFrame(const telvane::nokia::MbusFrame& frame, TimePoint now);
    void handleMessage(const Message& request, TimePoint now);
    void scanAtCommands(const telvane::nokia::Bytes& skipped, TimePoint now);
    void startConnection();
    bool deaf(TimePoint now) const;
    std::chrono::milliseconds delayFor(std::uint8_t type,
                                       const std::vector<std::uint8_t>& payload) const;
    telvane::nokia::Bytes encodeReply(const Message& reply);
    void schedule(TimePoint when, telvane::nokia::Bytes bytes);

    Protocol m_protocol;
    SimulatedPhone& m_phone;
    RecordLog& m_record;
    const Faults& m_faults;

    telvane::nokia::FbusDecoder m_fbusDecoder;
    telvane::nokia::FbusMessageAssembler m_assembler;
    telvane::nokia::FbusSequenceCounter m_fbusSequence;
    telvane::nokia::MbusDecoder m_mbusDecoder;
    telvane::nokia::MbusSequenceCounter m_mbusSequence;
    std::uint8_t m_mbusPeer = telvane::nokia::kMbusAddressPc; // the PC address that last asked

    TimedOutput m_outbox;
    std::optional<TimePoint> m_lastInput;
    int m_syncRun = 0; // consecutive 0x55 bytes: a connect's sync burst
    std::string m_atLine;
    int m_requestsThisConnection = 0;
    int m_badChecksumsLeft;
    int m_shortRepliesLeft;
    int m_holdsLeft;
    std::vector<telvane::nokia::Bytes> m_heldReplies; // encoded, waiting for lateReplyUntil
    std::optional<TimePoint> m_poweredOffUntil;
    LineFaults m_line;
    bool m_unplugged = false; // the cable was pulled; not yet taken by the serving loop
};

} // namespace phonesim

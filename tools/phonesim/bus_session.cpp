// Link-level behaviour of the simulated phone: framing, acks, AT switch, connection starts and
// the fault switches.
#include "bus_session.h"

#include <algorithm>
#include <utility>

namespace phonesim {

namespace nk = telvane::nokia;

namespace {

// libgammu writes its frames back to back; a pause this long ends any half-received frame.
constexpr auto kInterFrameSilence = std::chrono::milliseconds(500);
// Burst A of a connect is 32 × 0x55; fewer in a row do not occur in N6110 traffic.
constexpr int kSyncRunForConnect = 16;
constexpr std::size_t kMaxAtLine = 64;
constexpr std::string_view kAtReply = "\r\nOK\r\n";

} // namespace

BusSession::BusSession(Protocol protocol, SimulatedPhone& phone, RecordLog& record)
    : m_protocol(protocol), m_phone(phone), m_record(record), m_faults(phone.description().faults),
      m_fbusDecoder(nk::kAddressPhone, nk::kFbusAddressPc),
      m_mbusDecoder(nk::kAddressPhone, std::nullopt),
      m_badChecksumsLeft(m_faults.badChecksum ? m_faults.badChecksum->count : 0),
      m_shortRepliesLeft(m_faults.shortReply ? m_faults.shortReply->count : 0),
      m_holdsLeft(m_faults.lateReplyUntil ? m_faults.lateReplyCount : 0), m_line(m_faults) {}

void BusSession::receive(nk::ByteView bytes, TimePoint now) {
    if (m_unplugged) {
        return; // nothing reaches a pulled cable
    }
    if (m_lastInput && now - *m_lastInput > kInterFrameSilence) {
        m_fbusDecoder.discardPending();
        m_mbusDecoder.discardPending();
        m_atLine.clear();
    }
    m_lastInput = now;
    if (m_protocol == Protocol::Mbus) {
        feedFrames(bytes, now);
        return;
    }
    // Split at the sync burst so that the requests after it count for the new connection.
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        m_syncRun = bytes[i] == 0x55 ? m_syncRun + 1 : 0;
        if (m_syncRun == kSyncRunForConnect) {
            feedFrames(bytes.subspan(segmentStart, i + 1 - segmentStart), now);
            m_fbusDecoder.discardPending();
            m_fbusDecoder.takeSkippedBytes();
            startConnection();
            segmentStart = i + 1;
        }
    }
    feedFrames(bytes.subspan(segmentStart), now);
}

void BusSession::feedFrames(nk::ByteView bytes, TimePoint now) {
    if (m_protocol == Protocol::Mbus) {
        m_mbusDecoder.feed(bytes);
        while (!m_unplugged) {
            const auto frame = m_mbusDecoder.nextFrame();
            if (!frame) {
                break;
            }
            handleMbusFrame(*frame, now);
        }
        m_mbusDecoder.takeSkippedBytes();
        return;
    }
    m_fbusDecoder.feed(bytes);
    while (!m_unplugged) {
        const auto frame = m_fbusDecoder.nextFrame();
        if (!frame) {
            break;
        }
        handleFbusFrame(*frame, now);
    }
    const nk::Bytes skipped = m_fbusDecoder.takeSkippedBytes();
    if (m_protocol == Protocol::Dlr3) {
        scanAtCommands(skipped, now);
    }
}

void BusSession::startConnection() {
    m_requestsThisConnection = 0;
    m_assembler = {};
    m_record.write("connect");
}

bool BusSession::deaf(TimePoint now) const {
    if (m_faults.silent) {
        return true;
    }
    if (m_poweredOffUntil && now < *m_poweredOffUntil) {
        return true;
    }
    return m_faults.stopAfterRequests >= 0 &&
           m_requestsThisConnection >= m_faults.stopAfterRequests;
}

std::chrono::milliseconds BusSession::delayFor(std::uint8_t type,
                                               const std::vector<std::uint8_t>& payload) const {
    if (m_faults.lateReplyMs > 0 && m_faults.lateReplyMatch.matches(type, payload)) {
        return std::chrono::milliseconds(m_faults.lateReplyMs);
    }
    return std::chrono::milliseconds(0);
}

void BusSession::scanAtCommands(const nk::Bytes& skipped, TimePoint now) {
    for (const std::uint8_t byte : skipped) {
        if (byte == '\r' || byte == '\n') {
            if (m_atLine.starts_with("AT") && !deaf(now)) {
                m_record.write("at-command", {{"command", m_atLine}});
                if (m_atLine == "AT*NOKIAFBUS") {
                    startConnection();
                }
                schedule(now, nk::Bytes(kAtReply.begin(), kAtReply.end()));
            }
            m_atLine.clear();
        } else if (byte >= 0x20 && byte < 0x7F && m_atLine.size() < kMaxAtLine) {
            m_atLine.push_back(static_cast<char>(byte));
        } else {
            m_atLine.clear();
        }
    }
}

void BusSession::handleFbusFrame(const nk::FbusFrame& frame, TimePoint now) {
    if (frame.isAck()) {
        return;
    }
    if (frame.type != 0x00 && !deaf(now)) {
        const auto delay =
            frame.isFirstOfMessage() ? delayFor(frame.type, frame.chunk) : delayFor(frame.type, {});
        schedule(now + delay, nk::encodeFbusAck(nk::kFbusAddressPc, nk::kAddressPhone, frame.type,
                                                frame.sequence & 0x07));
    }
    if (auto message = m_assembler.add(frame)) {
        handleMessage(Message{message->type, std::move(message->payload)}, now);
    }
}

void BusSession::handleMbusFrame(const nk::MbusFrame& frame, TimePoint now) {
    if (frame.isAck()) {
        return;
    }
    if (frame.sequence == 0x01 || frame.source != m_mbusPeer) {
        startConnection(); // libgammu's counter starts again at each connect
    }
    m_mbusPeer = frame.source; // libgammu sends from 10, gnokii from 1D
    if (!deaf(now)) {
        schedule(now + delayFor(frame.type, frame.payload),
                 nk::encodeMbusAck(m_mbusPeer, nk::kAddressPhone, frame.sequence));
    }
    handleMessage(Message{frame.type, frame.payload}, now);
}

void BusSession::handleMessage(const Message& request, TimePoint now) {
    if (!deaf(now) && m_line.pullsCableAt(m_requestsThisConnection + 1)) {
        m_record.write("request", {{"type", toHex({request.type})},
                                   {"payload", toHex(request.payload)},
                                   {"answered", false}});
        m_record.write("unplug");
        m_outbox.clear();
        m_heldReplies.clear();
        m_fbusDecoder.discardPending();
        m_fbusDecoder.takeSkippedBytes();
        m_mbusDecoder.discardPending();
        m_mbusDecoder.takeSkippedBytes();
        m_assembler = {};
        m_unplugged = true;
        return;
    }
    const bool answered = !deaf(now);
    m_record.write("request", {{"type", toHex({request.type})},
                               {"payload", toHex(request.payload)},
                               {"answered", answered}});
    if (!answered) {
        return;
    }
    ++m_requestsThisConnection;
    // Held replies go out once the awaited request has come, before it is answered.
    if (m_faults.lateReplyUntil && !m_heldReplies.empty() &&
        m_faults.lateReplyUntil->matches(request.type, request.payload)) {
        for (nk::Bytes& wire : m_heldReplies) {
            schedule(now, std::move(wire));
        }
        m_heldReplies.clear();
    }
    const bool hold = m_faults.lateReplyUntil && m_holdsLeft != 0 &&
                      m_faults.lateReplyMatch.matches(request.type, request.payload);
    if (hold) {
        --m_holdsLeft;
    }
    PhoneAnswer answer = m_phone.handle(request);
    if (answer.startsPowerCycle) {
        m_poweredOffUntil =
            now + std::chrono::milliseconds(static_cast<int>(m_faults.powerCycleSeconds * 1000));
    }
    const auto delay = delayFor(request.type, request.payload);
    for (Message& reply : answer.replies) {
        const bool shorten = m_faults.shortReply && m_shortRepliesLeft != 0 &&
                             m_faults.shortReply->match.matches(request.type, request.payload);
        if (shorten) {
            --m_shortRepliesLeft;
            reply.payload.resize(std::min(reply.payload.size(),
                                          static_cast<std::size_t>(m_faults.shortReplyLength)));
        }
        nk::Bytes wire = encodeReply(reply);
        const bool corrupt = m_faults.badChecksum && m_badChecksumsLeft != 0 &&
                             m_faults.badChecksum->match.matches(request.type, request.payload);
        if (corrupt) {
            --m_badChecksumsLeft;
            wire.back() ^= 0x5A;
        }
        if (hold) {
            m_heldReplies.push_back(std::move(wire));
        } else {
            schedule(now + delay, std::move(wire));
        }
    }
}

nk::Bytes BusSession::encodeReply(const Message& reply) {
    if (m_protocol == Protocol::Mbus) {
        const nk::MbusFrame frame = m_mbusSequence.stamp({.destination = m_mbusPeer,
                                                          .source = nk::kAddressPhone,
                                                          .type = reply.type,
                                                          .payload = reply.payload,
                                                          .sequence = 0});
        return nk::encodeMbusFrame(frame);
    }
    return nk::encodeFbusMessage(nk::kFbusAddressPc, nk::kAddressPhone, reply.type, reply.payload,
                                 m_fbusSequence);
}

void BusSession::schedule(TimePoint when, nk::Bytes bytes) {
    nk::Bytes wire = m_line.noiseBeforeFrame();
    wire.insert(wire.end(), bytes.begin(), bytes.end());
    m_outbox.add(when, std::move(wire));
}

bool BusSession::takeUnplug() {
    return std::exchange(m_unplugged, false);
}

nk::Bytes BusSession::takeDue(TimePoint now) {
    return m_outbox.takeDue(now);
}

std::optional<BusSession::TimePoint> BusSession::nextDue() const {
    return m_outbox.nextDue();
}

} // namespace phonesim

// Command-line framing of the AT phone and the fault switches on its replies.
#include "at_session.h"

#include <algorithm>
#include <utility>

namespace phonesim {

namespace nk = telvane::nokia;

namespace {

constexpr std::uint8_t kEscape = 0x1B; // libgammu starts each connection with ESC CR
constexpr std::uint8_t kCtrlZ = 0x1A;  // ends the PDU typed after the "> " prompt
constexpr std::size_t kMaxLine = 1024;

// Where the last line of a reply (its result code) starts, whatever its line ends: CR LF from
// the table, bare LF in many captured replies, blank lines after it in some.
std::size_t resultCodeStart(const std::string& reply) {
    const std::size_t last = reply.find_last_not_of("\r\n");
    if (last == std::string::npos) {
        return reply.size();
    }
    const std::size_t lineEnd = reply.find_last_of("\r\n", last);
    return lineEnd == std::string::npos ? 0 : lineEnd + 1;
}

} // namespace

AtSession::AtSession(AtPhone& phone, RecordLog& record)
    : m_phone(phone), m_record(record), m_faults(phone.description().faults), m_line(m_faults),
      m_badChecksumsLeft(m_faults.badChecksum ? m_faults.badChecksum->count : 0),
      m_shortRepliesLeft(m_faults.shortReply ? m_faults.shortReply->count : 0),
      m_holdsLeft(m_faults.lateReplyUntil ? m_faults.lateReplyCount : 0) {}

void AtSession::receive(nk::ByteView bytes, TimePoint now) {
    for (const std::uint8_t byte : bytes) {
        if (m_unplugged) {
            return; // nothing reaches a pulled cable
        }
        if (m_phone.awaitingPdu() && byte == kCtrlZ) {
            const std::string pdu = std::exchange(m_input, {});
            m_record.write("at-pdu", {{"pdu", pdu}});
            send(now, m_phone.sendPdu(pdu));
            continue;
        }
        if (m_phone.awaitingPdu() && byte == kEscape) {
            m_phone.cancelPdu();
        }
        if (m_phone.awaitingPdu() && (byte == '\r' || byte == '\n')) {
            continue; // a PDU may be typed over several lines
        }
        if (byte == kEscape) {
            m_input.clear();
            startConnection();
        } else if (byte == '\r') {
            const std::string line = std::exchange(m_input, {});
            if (!line.empty()) {
                handleLine(line, now);
            }
        } else if (byte != '\n' && m_input.size() < kMaxLine) {
            m_input.push_back(static_cast<char>(byte));
        }
    }
}

void AtSession::startConnection() {
    m_requestsThisConnection = 0;
    m_record.write("connect");
}

bool AtSession::deaf() const {
    return m_faults.silent || (m_faults.stopAfterRequests >= 0 &&
                               m_requestsThisConnection >= m_faults.stopAfterRequests);
}

void AtSession::handleLine(const std::string& line, TimePoint now) {
    AtCommand command;
    if (!parseAtCommand(line, command)) {
        return; // not a command: a phone ignores the line
    }
    if (!deaf() && m_line.pullsCableAt(m_requestsThisConnection + 1)) {
        m_record.write("at-command", {{"command", line}, {"answered", false}});
        m_record.write("unplug");
        m_outbox.clear();
        m_heldReplies.clear();
        m_input.clear();
        m_unplugged = true;
        return;
    }
    const bool answered = !deaf();
    nlohmann::json fields = {{"command", line}, {"answered", answered}};
    if (m_phone.hasCannedReply(line)) {
        fields["replayed"] = true;
    }
    m_record.write("at-command", fields);
    if (!answered) {
        return;
    }
    ++m_requestsThisConnection;
    std::string reply = m_phone.answer(line);
    if (m_faults.shortReply && m_shortRepliesLeft != 0 &&
        m_faults.shortReply->match.matches(line)) {
        --m_shortRepliesLeft;
        reply.resize(std::min(reply.size(), static_cast<std::size_t>(m_faults.shortReplyLength)));
    }
    if (m_faults.badChecksum && m_badChecksumsLeft != 0 &&
        m_faults.badChecksum->match.matches(line)) {
        // No checksum on an AT line: the garbled byte is the result code's first, so the
        // client never sees the reply end.
        --m_badChecksumsLeft;
        const std::size_t result = resultCodeStart(reply);
        if (result < reply.size()) {
            reply[result] = static_cast<char>(reply[result] ^ 0x5A);
        }
    }
    // Held replies go out once the awaited command has come, before it is answered.
    if (m_faults.lateReplyUntil && !m_heldReplies.empty() &&
        m_faults.lateReplyUntil->matches(line)) {
        for (const std::string& held : m_heldReplies) {
            send(now, held);
        }
        m_heldReplies.clear();
    }
    if (m_faults.lateReplyUntil && m_holdsLeft != 0 && m_faults.lateReplyMatch.matches(line)) {
        --m_holdsLeft;
        m_heldReplies.push_back(std::move(reply));
        return;
    }
    const bool late = m_faults.lateReplyMs > 0 && m_faults.lateReplyMatch.matches(line);
    send(now + std::chrono::milliseconds(late ? m_faults.lateReplyMs : 0), reply);
}

void AtSession::send(TimePoint when, const std::string& reply) {
    nk::Bytes wire = m_line.noiseBeforeFrame();
    wire.insert(wire.end(), reply.begin(), reply.end());
    m_outbox.add(when, std::move(wire));
}

nk::Bytes AtSession::takeDue(TimePoint now) {
    return m_outbox.takeDue(now);
}

std::optional<AtSession::TimePoint> AtSession::nextDue() const {
    return m_outbox.nextDue();
}

bool AtSession::takeUnplug() {
    return std::exchange(m_unplugged, false);
}

} // namespace phonesim

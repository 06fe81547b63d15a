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

// The reply without the phone's echo of `line` (and the CR or LF that ended it).
std::string withoutEcho(const std::string& line, std::string reply) {
    if (reply.compare(0, line.size(), line) == 0 && reply.size() > line.size() &&
        (reply[line.size()] == '\r' || reply[line.size()] == '\n')) {
        reply.erase(0, line.size() + 1);
    }
    return reply;
}

std::string codeLines(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& code : codes) {
        out += "\r\n" + code + "\r\n";
    }
    return out;
}

// Unsolicited codes before the reply, after the first line of its answer (before its result
// code when it has no other line) and after it.
std::string withUnsolicited(const std::string& line, const std::string& reply,
                            const UnsolicitedCodes& codes) {
    std::size_t answer = 0;
    if (!line.empty() && reply.compare(0, line.size(), line) == 0 && reply.size() > line.size()) {
        answer = line.size() + 1; // past the echo
    }
    const std::size_t result = resultCodeStart(reply);
    std::size_t inside = result;
    const std::size_t first = reply.find_first_not_of("\r\n", answer);
    if (first < result) {
        const std::size_t end = reply.find('\n', first);
        if (end < result) {
            inside = end + 1;
        }
    }
    std::string out = codeLines(codes.before) + reply.substr(0, inside) + codeLines(codes.inside) +
                      reply.substr(inside);
    return out + codeLines(codes.after);
}

// Every CR LF pair as the one byte `end`; the echo's CR stays, it is the command's own, and so
// do the bare line ends of a captured reply.
std::string withLineEnds(const std::string& reply, char end) {
    std::string out;
    for (std::size_t i = 0; i < reply.size(); ++i) {
        if (reply[i] == '\r' && i + 1 < reply.size() && reply[i + 1] == '\n') {
            out.push_back(end);
            ++i;
        } else {
            out.push_back(reply[i]);
        }
    }
    return out;
}

} // namespace

AtSession::AtSession(AtPhone& phone, RecordLog& record)
    : m_phone(phone), m_record(record), m_faults(phone.description().faults), m_line(m_faults),
      m_badChecksumsLeft(m_faults.badChecksum ? m_faults.badChecksum->count : 0),
      m_shortRepliesLeft(m_faults.shortReply ? m_faults.shortReply->count : 0),
      m_holdsLeft(m_faults.lateReplyUntil ? m_faults.lateReplyCount : 0),
      m_unsolicitedLeft(m_faults.unsolicited ? m_faults.unsolicited->count : 0) {}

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
    m_lastCommand = line;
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
    const bool echoless = m_faults.noEcho && m_faults.noEchoMatch.matches(line);
    if (echoless) {
        reply = withoutEcho(line, std::move(reply));
    }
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
    if (m_faults.unsolicited && m_unsolicitedLeft != 0 &&
        m_faults.unsolicited->match.matches(line)) {
        --m_unsolicitedLeft;
        reply = withUnsolicited(echoless ? std::string() : line, reply, *m_faults.unsolicited);
    }
    if (!m_faults.lineEnds.empty() && m_faults.lineEndsMatch.matches(line)) {
        reply = withLineEnds(reply, m_faults.lineEnds == "cr" ? '\r' : '\n');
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
    // The phone's own time to answer comes on top of any fault's.
    when += std::chrono::milliseconds(m_phone.description().replyDelayMs);
    if (!m_faults.splitWrites || !m_faults.splitWrites->match.matches(m_lastCommand)) {
        m_outbox.add(when, std::move(wire));
        return;
    }
    // In pieces, each its own write: a reader sees the reply come in a few bytes at a time. A
    // reply starts after the last piece of the one before, as a modem writes one at a time.
    const auto piece = static_cast<std::size_t>(m_faults.splitWrites->bytes);
    const auto pause = std::chrono::milliseconds(m_faults.splitWrites->pauseMs);
    when = std::max(when, m_lastPieceDue);
    for (std::size_t at = 0; at < wire.size(); at += piece) {
        const auto end =
            wire.begin() + static_cast<std::ptrdiff_t>(std::min(wire.size(), at + piece));
        m_outbox.add(when, nk::Bytes(wire.begin() + static_cast<std::ptrdiff_t>(at), end));
        m_lastPieceDue = when;
        when += pause;
    }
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

// The AT phone's side of the line: command lines in, replies out, with the fault switches
// applied.
#pragma once

#include "at_phone.h"
#include "line_faults.h"
#include "link_session.h"
#include "record_log.h"
#include "timed_output.h"

#include <string>
#include <vector>

namespace phonesim {

class AtSession : public LinkSession {
public:
    AtSession(AtPhone& phone, RecordLog& record);

    void receive(telvane::nokia::ByteView bytes, TimePoint now) override;
    telvane::nokia::Bytes takeDue(TimePoint now) override;
    std::optional<TimePoint> nextDue() const override;
    bool takeUnplug() override;

private:
    void handleLine(const std::string& line, TimePoint now);
    void startConnection();
    bool deaf() const;
    void send(TimePoint when, const std::string& reply);

    AtPhone& m_phone;
    RecordLog& m_record;
    const Faults& m_faults;
    LineFaults m_line;

    std::string m_input; // the command line being typed
    TimedOutput m_outbox;
    int m_requestsThisConnection = 0;
    int m_badChecksumsLeft;
    int m_shortRepliesLeft;
    int m_holdsLeft;
    std::vector<std::string> m_heldReplies; // waiting for lateReplyUntil
    bool m_unplugged = false;
    int m_unsolicitedLeft;
    std::string m_lastCommand;  // the command line being answered (splitWrites' match)
    TimePoint m_lastPieceDue{}; // when the last piece of a split reply goes out
};

} // namespace phonesim

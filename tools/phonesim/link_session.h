// What the serving loop needs of the phone's side of the line, whatever protocol runs on it.
#pragma once

#include "nokiaframes/nokia_frames.h"

#include <chrono>
#include <optional>

namespace phonesim {

class LinkSession {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~LinkSession() = default;

    // Bytes the PC wrote to the line.
    virtual void receive(telvane::nokia::ByteView bytes, TimePoint now) = 0;
    // Output whose time has come; removed from the queue.
    virtual telvane::nokia::Bytes takeDue(TimePoint now) = 0;
    virtual std::optional<TimePoint> nextDue() const = 0;
    // True once after a request pulled the cable ("unplugAfterRequests"): the caller hangs up
    // the line. The session has dropped its pending output and half-received input.
    virtual bool takeUnplug() = 0;
};

} // namespace phonesim

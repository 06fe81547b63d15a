// What the phone is to send, each part at its moment: a queue in time order.
#pragma once

#include "nokiaframes/nokia_frames.h"

#include <chrono>
#include <map>
#include <optional>

namespace phonesim {

class TimedOutput {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    void add(TimePoint when, telvane::nokia::Bytes bytes) {
        m_queue.emplace(when, std::move(bytes));
    }

    // Everything whose moment has come, in order; removed from the queue.
    telvane::nokia::Bytes takeDue(TimePoint now) {
        telvane::nokia::Bytes out;
        while (!m_queue.empty() && m_queue.begin()->first <= now) {
            const telvane::nokia::Bytes& bytes = m_queue.begin()->second;
            out.insert(out.end(), bytes.begin(), bytes.end());
            m_queue.erase(m_queue.begin());
        }
        return out;
    }

    std::optional<TimePoint> nextDue() const {
        if (m_queue.empty()) {
            return std::nullopt;
        }
        return m_queue.begin()->first;
    }

    void clear() { m_queue.clear(); }

private:
    std::multimap<TimePoint, telvane::nokia::Bytes> m_queue;
};

} // namespace phonesim

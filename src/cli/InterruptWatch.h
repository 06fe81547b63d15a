// Ctrl+C during a long command: the first asks the command to stop between two of its steps,
// the second ends the program at once.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

// While it lives, SIGINT is kept from the calling thread (a signal inside a library call would
// cut the phone's line short) and waited for by a thread of its own. The thread that makes it
// must be the only one that could take SIGINT.
class InterruptWatch {
public:
    // first runs on the watching thread when the first SIGINT comes.
    explicit InterruptWatch(std::function<void()> first);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool Requested() const { return m_requested.load(); }

private:
    void Watch();

    std::function<void()> m_first;
    std::atomic<bool> m_requested{false};
    bool m_blocked = false;
    int m_signals = -1; // signalfd of SIGINT
    int m_wake = -1;    // eventfd written when the watch ends
    std::thread m_thread;
};

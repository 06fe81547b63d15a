// SIGINT blocked in the working thread and taken by sigtimedwait in the watching one.
#include "cli/InterruptWatch.h"

#include <csignal>
#include <ctime>
#include <pthread.h>

namespace {
sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}
} // namespace

InterruptWatch::InterruptWatch(std::function<void()> first) : m_first(std::move(first)) {
    const sigset_t set = InterruptSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &set, &before);
    m_blocked = !sigismember(&before, SIGINT);
    // Started after the block: the new thread has SIGINT blocked too, as sigtimedwait needs.
    m_thread = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
    m_done = true;
    m_thread.join();
    if (m_blocked) {
        const sigset_t set = InterruptSet();
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void InterruptWatch::Watch() {
    const sigset_t set = InterruptSet();
    const timespec pause{0, 100 * 1000 * 1000};
    while (!m_done) {
        if (sigtimedwait(&set, nullptr, &pause) != SIGINT)
            continue;
        if (m_requested.exchange(true)) {
            // The second: the program ends as Ctrl+C ends it.
            std::signal(SIGINT, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
            std::raise(SIGINT);
            return;
        }
        if (m_first)
            m_first();
    }
}

// SIGINT blocked in the working thread and read from a signalfd by the watching one, which also
// polls an eventfd that the destructor writes, so that the program's end wakes it at once.
#include "cli/InterruptWatch.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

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
    m_signals = signalfd(-1, &set, SFD_CLOEXEC);
    m_wake = eventfd(0, EFD_CLOEXEC);
    // Started after the block: the new thread has SIGINT blocked too, as the signalfd needs.
    m_thread = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
    m_thread.join();
    ::close(m_signals);
    ::close(m_wake);
    if (m_blocked) {
        const sigset_t set = InterruptSet();
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

void InterruptWatch::Watch() {
    if (m_signals < 0 || m_wake < 0)
        return; // no descriptors: SIGINT stays pending and blocked, as for a long library call
    for (;;) {
        pollfd watched[] = {{m_signals, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        if ((watched[0].revents & POLLIN) == 0)
            continue;
        signalfd_siginfo info{};
        if (::read(m_signals, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
            continue;
        if (m_requested.exchange(true)) {
            // The second: the program ends as Ctrl+C ends it.
            const sigset_t set = InterruptSet();
            std::signal(SIGINT, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
            std::raise(SIGINT);
            return;
        }
        if (m_first)
            m_first();
    }
}

// What both start-up probes measure, through the application object they run on: the time from
// the launch to main(), the time to the window's first frame, and the resident memory once the
// event loop has been idle for a while.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

inline long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Prints main_ms, the launch (TELVANE_BENCH_T0, ns of CLOCK_REALTIME, taken just before the exec)
// to main() (mainNs): the loading of the executable and its libraries. Then first_paint_ms once
// the first expose of a window has been handled, that is once Qt has painted the window and
// handed the frame to the window system, and idle_rss_kib kIdleMs later; then it quits. With
// TELVANE_BENCH_PAINT_ONLY not empty it quits after the first frame.
class ProbeApplication : public QApplication {
public:
    static constexpr int kIdleMs = 2000;

    ProbeApplication(int& argc, char** argv, long long mainNs)
        : QApplication(argc, argv), m_launchNs(LaunchNs(mainNs)) {
        std::printf("main_ms %.1f\n", (mainNs - m_launchNs) / 1e6);
    }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool expose = !m_seen && event->type() == QEvent::Expose && receiver->isWindowType();
        const bool handled = QApplication::notify(receiver, event);
        if (expose && static_cast<QWindow*>(receiver)->isExposed())
            FirstFrame();
        return handled;
    }

private:
    static long long LaunchNs(long long fallback) {
        const char* t0 = std::getenv("TELVANE_BENCH_T0");
        return t0 ? std::atoll(t0) : fallback;
    }

    void FirstFrame() {
        m_seen = true;
        std::printf("first_paint_ms %.1f\n", (NowNs() - m_launchNs) / 1e6);
        std::fflush(stdout);
        const char* only = std::getenv("TELVANE_BENCH_PAINT_ONLY");
        QTimer::singleShot(only && *only ? 0 : kIdleMs, [only] {
            if (!only || !*only)
                std::printf("idle_rss_kib %ld\n", ResidentKiB());
            std::fflush(stdout);
            QApplication::quit();
        });
    }

    long long m_launchNs;
    bool m_seen = false;
};

// The window's start-up as main.cpp does it, timed to the first paint of the main frame, then
// the resident memory once idle. TELVANE_BENCH_T0 (ns, CLOCK_REALTIME) marks the launch.
#include "app/TelvaneApp.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long launchNs) : m_launchNs(launchNs) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            m_seen = true;
            std::printf("first_paint_ms %.1f\n", (NowNs() - m_launchNs) / 1e6);
            std::fflush(stdout);
            // Idle: the event loop settles, then the memory is read.
            QTimer::singleShot(2000, [] {
                std::printf("idle_rss_kib %ld\n", ResidentKiB());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    long long m_launchNs;
    bool m_seen = false;
};

} // namespace

int main(int argc, char* argv[]) {
    const char* t0 = std::getenv("TELVANE_BENCH_T0");
    const long long launch = t0 ? std::atoll(t0) : NowNs();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    FirstPaint probe(launch);
    application.installEventFilter(&probe);
    CTelvaneApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}

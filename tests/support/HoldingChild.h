// A child process that keeps a file open, with an flock or in exclusive mode (TIOCEXCL), until
// the object ends. Its command name is kHolderCommand.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

inline constexpr const char* kHolderCommand = "tv-holder";

// A pseudo-terminal whose slave nobody has open yet.
struct PseudoTerminal {
    int master = -1;
    std::string slave;
    PseudoTerminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        slave = ::ptsname(master);
    }
    ~PseudoTerminal() {
        if (master >= 0)
            ::close(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
};

class HoldingChild {
public:
    enum class How { Open, Flock, Exclusive };

    HoldingChild(const std::string& path, How how) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            ::prctl(PR_SET_NAME, kHolderCommand, 0, 0, 0);
            const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            bool held = fd >= 0;
            if (held && how == How::Flock)
                held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (held && how == How::Exclusive)
                held = ::ioctl(fd, TIOCEXCL) == 0;
            const char answer = held ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char none;
            (void)!::read(release[0], &none, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = '0';
        m_ready = m_pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~HoldingChild() {
        if (m_release >= 0)
            ::close(m_release);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    // True once the child holds the file as asked.
    bool Ready() const { return m_ready; }
    int Pid() const { return static_cast<int>(m_pid); }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_ready = false;
};

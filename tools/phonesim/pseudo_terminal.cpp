// Opens the pseudo-terminal pair in raw mode.
#include "pseudo_terminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace phonesim {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    open();
}

void PseudoTerminal::open() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        fail("posix_openpt");
    }
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        fail("grantpt/unlockpt");
    }
    const char* name = ptsname(m_master);
    if (name == nullptr) {
        fail("ptsname");
    }
    m_slavePath = name;
    openSlave();
    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0) {
        fail("fcntl O_NONBLOCK");
    }
}

void PseudoTerminal::openSlave() {
    m_slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        fail("open pty slave");
    }
    termios raw{};
    if (tcgetattr(m_slave, &raw) != 0) {
        fail("tcgetattr");
    }
    cfmakeraw(&raw);
    if (tcsetattr(m_slave, TCSANOW, &raw) != 0) {
        fail("tcsetattr");
    }
}

void PseudoTerminal::closeAll() {
    if (m_slave >= 0) {
        close(m_slave);
        m_slave = -1;
    }
    if (m_master >= 0) {
        close(m_master);
        m_master = -1;
    }
}

PseudoTerminal::~PseudoTerminal() {
    closeAll();
}

void PseudoTerminal::hangUp() {
    if (ioctl(m_slave, TIOCVHANGUP) == 0) {
        close(m_slave); // hung up with the client's files; a fresh one keeps the line raw
        openSlave();
        tcflush(m_master, TCIOFLUSH);
        return;
    }
    closeAll();
    open();
}

void PseudoTerminal::clearExclusive() const {
    ioctl(m_slave, TIOCNXCL);
}

} // namespace phonesim

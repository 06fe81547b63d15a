// The simulator's pseudo-terminal: a raw master/slave pair whose slave stays open.
#pragma once

#include <string>

namespace phonesim {

class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::system_error
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return m_master; }
    const std::string& slavePath() const { return m_slavePath; }

    // Clears the exclusive mode a client set (TIOCEXCL), so that a non-root user can open the
    // slave again after that client closed it.
    void clearExclusive() const;

    // Hangs the line up as a pulled USB cable does: every open file of the slave reads end of
    // file and fails to write from now on, and the device can be opened afresh at once. Needs
    // CAP_SYS_ADMIN (TIOCVHANGUP); without it the pair is closed and a new one opened in its
    // place, so slavePath() may change. Throws std::system_error.
    void hangUp();

private:
    void open();
    void openSlave();
    void closeAll();

    int m_master = -1;
    int m_slave = -1; // held open: without it the master reads EIO between clients
    std::string m_slavePath;
};

} // namespace phonesim

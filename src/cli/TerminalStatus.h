// Status texts and progress on the terminal: silent unless verbose, then one line each on stderr.
#pragma once

#include "platform/StatusSink.h"

#include <ostream>

class TerminalStatus : public IStatusSink {
public:
    TerminalStatus(std::ostream& err, bool verbose);
    void SetProgress(int position, int range) override;
    void SetMessageText(const std::string& text, int pane) override;
    // Whether an operation ended at its connect ("Connection failed").
    bool ConnectionFailed() const { return m_connectionFailed; }

private:
    std::ostream& m_err;
    bool m_verbose;
    int m_range = 100;
    int m_lastPercent = -1; // -1 while the indicator is hidden
    bool m_connectionFailed = false;
};

// The verbose status lines: "Connecting...", "Ready", and the progress as "NN%".
#include "cli/TerminalStatus.h"

TerminalStatus::TerminalStatus(std::ostream& err, bool verbose) : m_err(err), m_verbose(verbose) {}

void TerminalStatus::SetProgress(int position, int range) {
    if (range > 0)
        m_range = range;
    if (position < 0) {
        m_lastPercent = -1;
        return;
    }
    const long long percent = static_cast<long long>(position) * 100 / m_range;
    if (percent == m_lastPercent)
        return;
    m_lastPercent = static_cast<int>(percent);
    if (m_verbose)
        m_err << percent << "%\n" << std::flush;
}

void TerminalStatus::SetMessageText(const std::string& text, int pane) {
    if (pane == 0 && text == "Connection failed")
        m_connectionFailed = true;
    if (m_verbose && pane == 0)
        m_err << text << "\n" << std::flush;
}

// Appending to the run's text pane.
#include "cli/TerminalTextPane.h"

void TerminalTextPane::AppendText(const std::string& text) {
    m_text += WithCarriageReturns(text);
    m_appended += text;
}

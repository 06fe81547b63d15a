// The text pane of a run: holds the text as the window's pane would, for stdout at the end.
#pragma once

#include "platform/TextPane.h"

#include <string>

class TerminalTextPane : public ITextPane {
public:
    void AppendText(const std::string& text) override;
    // With a CR before each lone LF, as the window's pane holds it (what "Save to file..." saves).
    std::string WholeText() const override { return m_text; }
    // What was appended, unchanged: what the terminal shows.
    const std::string& Appended() const { return m_appended; }

private:
    std::string m_text;
    std::string m_appended;
};

// The text pane that the network monitor, the phone tests and the ringtones write their reports to.
#pragma once

#include <string>

class ITextPane {
public:
    virtual ~ITextPane() = default;
    // Appends at the end whatever the caret or selection; a CR is inserted before each lone LF.
    virtual void AppendText(const std::string& text) = 0;
    virtual std::string WholeText() const = 0;
    // Deletes the text the user selected, as the edit's clear command does; a pane without a
    // selection keeps its text.
    virtual void ClearSelection() {}
};

// The text AppendText inserts: a CR before every LF that has none in front of it.
std::string WithCarriageReturns(const std::string& text);

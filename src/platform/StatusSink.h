// The status operations every phone operation reports through: progress indicator and message
// panes.
#pragma once

#include <string>

class IStatusSink {
public:
    virtual ~IStatusSink() = default;
    // position -1 hides the indicator; otherwise it shows it at position, and a range > 0 sets the
    // range to 0..range first (-1 keeps the range).
    virtual void SetProgress(int position, int range) = 0;
    // Puts text into a status pane and repaints it before returning.
    virtual void SetMessageText(const std::string& text, int pane = 0) = 0;
};

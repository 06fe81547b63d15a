// Which events of a pane ask for its context menu, and which the pane keeps from its control.
#pragma once

#include <functional>

class QEvent;

enum class ContextMenuRequest {
    None,    // an ordinary event: the control handles it
    Open,    // open the menu at the mouse position and keep the event from the control
    Swallow, // keep the event from the control, open nothing
};

// A right press and Shift+F10 open the menu; a context-menu event opens it when it came from the
// keyboard (the mouse's was served by its press). With swallowRightClicks, the rest of a
// right-button click (double click, release) never reaches the control either.
ContextMenuRequest ClassifyContextMenuEvent(const QEvent* event, bool swallowRightClicks);

// Opens the menu through openMenu when event asks for it; true when the event is consumed.
bool ServeContextMenuEvent(const QEvent* event, bool swallowRightClicks,
                           const std::function<void()>& openMenu);

// Context-menu requests from mouse and keyboard.
#include "app/views/ContextMenuRequest.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ContextMenuRequest ClassifyContextMenuEvent(const QEvent* event, bool swallowRightClicks) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (static_cast<const QMouseEvent*>(event)->button() != Qt::RightButton)
            return ContextMenuRequest::None;
        if (event->type() == QEvent::MouseButtonPress)
            return ContextMenuRequest::Open;
        return swallowRightClicks ? ContextMenuRequest::Swallow : ContextMenuRequest::None;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier)
                   ? ContextMenuRequest::Open
                   : ContextMenuRequest::None;
    }
    case QEvent::ContextMenu:
        return static_cast<const QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse
                   ? ContextMenuRequest::Open
                   : ContextMenuRequest::Swallow;
    default:
        return ContextMenuRequest::None;
    }
}

bool ServeContextMenuEvent(const QEvent* event, bool swallowRightClicks,
                           const std::function<void()>& openMenu) {
    switch (ClassifyContextMenuEvent(event, swallowRightClicks)) {
    case ContextMenuRequest::Open:
        openMenu();
        return true;
    case ContextMenuRequest::Swallow:
        return true;
    case ContextMenuRequest::None:
        break;
    }
    return false;
}

// Lock-key state from the X keyboard extension's named indicators; Qt itself has no API for it.
#include "controls/KeyboardLocks.h"

#include <QGuiApplication>

#ifdef TELVANE_HAVE_X11
#include <X11/XKBlib.h>
#endif

std::optional<bool> KeyboardLockState(LockKey key) {
#ifdef TELVANE_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return std::nullopt;
    static constexpr const char* kIndicators[] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    const Atom name = XInternAtom(display, kIndicators[static_cast<int>(key)], True);
    Bool on = False;
    if (name == None || !XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on == True;
#else
    (void)key;
    return std::nullopt;
#endif
}

// The state of the keyboard's lock keys, where the windowing system tells it.
#pragma once

#include <optional>

enum class LockKey { Caps, Num, Scroll };

// On, off, or nothing when the windowing system does not say (not X11, no such indicator).
std::optional<bool> KeyboardLockState(LockKey key);

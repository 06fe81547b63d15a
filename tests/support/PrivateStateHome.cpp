// Every test program runs with a state folder of its own: the library's debug log never lands in
// the user's home, and tests running side by side never share one.
#include "support/DummyPhone.h"
#include "support/ScopedEnv.h"

namespace {

struct PrivateStateHome {
    TempDir dir;
    ScopedEnv home{"XDG_STATE_HOME", dir.Path()};
};

const PrivateStateHome g_stateHome;

} // namespace

// Window test programs draw with the suite's own fonts (tests/support/fonts.conf.in), whatever
// fonts the machine has: fontconfig reads FONTCONFIG_FILE when Qt first asks it for a font, after
// this has run. TELVANE_TEST_MACHINE_FONTS=1 keeps the machine's configuration instead.
#include "support/SuiteFonts.h"

#include <cstdlib>

bool UsingSuiteFonts() {
    const char* machine = std::getenv("TELVANE_TEST_MACHINE_FONTS");
    return !(machine && *machine);
}

namespace {

const bool g_suiteFonts = UsingSuiteFonts() &&
                          ::setenv("FONTCONFIG_FILE", TELVANE_TEST_FONTCONFIG, 1) == 0;

} // namespace

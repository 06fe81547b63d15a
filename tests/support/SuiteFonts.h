// Whether this window test program draws with the suite's own fonts (SuiteFonts.cpp) rather than
// the machine's.
#pragma once

bool UsingSuiteFonts();

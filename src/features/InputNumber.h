// The integer a typed answer stands for, read the way a plain decimal conversion reads it.
#pragma once

#include <string_view>

// Leading blanks skipped, one optional sign, then digits up to the first other character; no
// digits give 0. Values beyond the int range are clamped instead of overflowing.
int InputToNumber(std::string_view text);

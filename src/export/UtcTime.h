// A phone's date and time (its digits in the zone it names) as the same instant in UTC.
#pragma once

#include <gammu.h>
#include <optional>

// The same instant with Timezone 0; none when the fields are no valid date and time.
std::optional<GSM_DateTime> InUtc(const GSM_DateTime& t);

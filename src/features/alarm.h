// Reading the phone's alarm clock and setting it.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <optional>
#include <string>
#include <string_view>

struct AlarmTime {
    int hour = 0;
    int minute = 0;
};

// "HH:MM" (the hour may have one digit; blanks around it are ignored), 00:00 to 23:59.
std::optional<AlarmTime> ParseAlarmTime(std::string_view text);

// The alarm at location 1 as one record; an alarm that is not set gives none (over AT, with a
// note that the library cannot tell an alarm it cannot read from none).
void ReadAlarm(FeatureContext& ctx, RecordArray<CAlarm>& records);

// Reads the alarm, asks for the new time with it as the default, sets it and reads it back; the
// records then hold the alarm read back. A malformed time is refused and nothing is set.
void SendAlarm(FeatureContext& ctx, RecordArray<CAlarm>& records);

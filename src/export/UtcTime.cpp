#include "export/UtcTime.h"

#include <chrono>

std::optional<GSM_DateTime> InUtc(const GSM_DateTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                              day{static_cast<unsigned>(t.Day)}};
    if (!date.ok() || t.Month < 1 || t.Day < 1 || t.Hour < 0 || t.Hour > 23 || t.Minute < 0 ||
        t.Minute > 59 || t.Second < 0 || t.Second > 59)
        return std::nullopt;
    const sys_seconds utc = sys_days{date} + hours{t.Hour} + minutes{t.Minute} + seconds{t.Second} -
                            seconds{t.Timezone};
    const sys_days utcDay = floor<days>(utc);
    const year_month_day utcDate{utcDay};
    const hh_mm_ss time{utc - utcDay};
    GSM_DateTime out = t;
    out.Year = static_cast<int>(utcDate.year());
    out.Month = static_cast<int>(static_cast<unsigned>(utcDate.month()));
    out.Day = static_cast<int>(static_cast<unsigned>(utcDate.day()));
    out.Hour = static_cast<int>(time.hours().count());
    out.Minute = static_cast<int>(time.minutes().count());
    out.Second = static_cast<int>(time.seconds().count());
    out.Timezone = 0;
    return out;
}

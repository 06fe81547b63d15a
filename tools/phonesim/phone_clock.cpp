// The running clock of the simulated phone.
#include "phone_clock.h"

#include <cstdio>

namespace phonesim {

namespace {

std::chrono::sys_seconds toSysSeconds(const DateTime& dt) {
    using namespace std::chrono;
    const sys_days day = year{dt.year} / month{static_cast<unsigned>(dt.month)} /
                         std::chrono::day{static_cast<unsigned>(dt.day)};
    return day + hours{dt.hour} + minutes{dt.minute} + seconds{dt.second};
}

DateTime fromSysSeconds(std::chrono::sys_seconds t) {
    using namespace std::chrono;
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    return DateTime{static_cast<int>(ymd.year()),
                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day())),
                    static_cast<int>(hms.hours().count()),
                    static_cast<int>(hms.minutes().count()),
                    static_cast<int>(hms.seconds().count()),
                    0};
}

} // namespace

PhoneClock::PhoneClock(const std::optional<DateTime>& start) {
    if (start) {
        set(*start);
    }
}

std::optional<DateTime> PhoneClock::now() const {
    if (!m_setTo) {
        return std::nullopt;
    }
    const auto elapsed = std::chrono::floor<std::chrono::seconds>(Clock::now() - m_setAt);
    return fromSysSeconds(*m_setTo + elapsed);
}

void PhoneClock::set(const DateTime& value) {
    m_setTo = toSysSeconds(value);
    m_setAt = Clock::now();
}

std::string formatDate(const DateTime& dt) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return text;
}

} // namespace phonesim

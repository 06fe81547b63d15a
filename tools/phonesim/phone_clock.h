// The phone's clock: it runs from the moment it was set, as a real phone's does.
#pragma once

#include "phone_description.h"

#include <chrono>
#include <optional>
#include <string>

namespace phonesim {

class PhoneClock {
public:
    explicit PhoneClock(const std::optional<DateTime>& start); // empty: not set

    // The time now (set value + host time elapsed since); empty while the clock is not set.
    std::optional<DateTime> now() const;
    void set(const DateTime& value);

private:
    using Clock = std::chrono::system_clock;

    std::optional<std::chrono::sys_seconds> m_setTo;
    Clock::time_point m_setAt;
};

// "YYYY-MM-DD hh:mm:ss", as the record file writes dates.
std::string formatDate(const DateTime& dt);

} // namespace phonesim

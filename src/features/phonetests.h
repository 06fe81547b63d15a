// The phone's self tests: the run through the power cycle and the results reply.
#pragma once

#include "features/FeatureContext.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gammu.h>
#include <string>

// The clock of a run: how long the phone may take to come back after the tests, and how the
// run sleeps (unset: the thread sleeps).
struct PhoneTestsTiming {
    std::chrono::milliseconds reconnectBound{60000};
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
    std::function<void(std::chrono::milliseconds)> sleep;
};

// Runs the tests and reads their results; returns a copy of g_strTestResults (empty when
// nothing was read).
std::string RunPhoneTests(FeatureContext& ctx, const PhoneTestsTiming& timing);

// The "Test" branch of Send to Phone: the warning, the run, the results appended to the text
// pane.
void RunPhoneTests(FeatureContext& ctx);

// The reply handler for the results reply (type 0x40, body byte 2 = 0xCF): replaces
// g_strTestResults with one line per result byte the body holds; always ERR_NONE.
GSM_Error ParsePhoneTestsReply(const std::uint8_t* body, std::size_t length, std::uint8_t msgType,
                               void* context);

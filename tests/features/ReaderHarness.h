// What the reader tests drive a feature with: a binding, recorders for status and prompts, options.
#pragma once

#include "features/FeatureContext.h"
#include "phone/LastPhoneResult.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// A scripted phone whose date texts show their fields and whether the time zone was asked for,
// and whose multi-part verdict can be chosen.
class ReaderBinding : public ScriptedBinding {
public:
    std::optional<bool> multiPartVerdict; // unset: the library decides

    std::string DateTimeText(const GSM_DateTime& dt, bool withTimeZone) override {
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", dt.Year, dt.Month, dt.Day,
                      dt.Hour, dt.Minute, dt.Second);
        return withTimeZone ? std::string(text) + " tz" + std::to_string(dt.Timezone) : text;
    }
    bool DecodeMultiPartSMS(GSM_MultiSMSMessage* sms) override {
        return multiPartVerdict ? *multiPartVerdict : ScriptedBinding::DecodeMultiPartSMS(sms);
    }
};

using ScriptedHarness = FeatureHarness<ReaderBinding>;

// The status events of an operation that connected, read and ended with "Ready".
inline std::vector<std::string> ReadyEvents(const std::vector<std::string>& between) {
    std::vector<std::string> events{"P 0 100", "M Connecting..."};
    events.insert(events.end(), between.begin(), between.end());
    events.insert(events.end(), {"P -1 -1", "M Ready"});
    return events;
}

// The status events of an operation that connected and then had a result rejected.
inline std::vector<std::string> FailedEvents(const std::vector<std::string>& between) {
    std::vector<std::string> events{"P 0 100", "M Connecting..."};
    events.insert(events.end(), between.begin(), between.end());
    events.insert(events.end(), {"P -1 -1", "M Query failed"});
    return events;
}

// libgammu's dummy phone on a fresh copy of the readers' fixture folder.
struct DummyPhoneHarness : FeatureHarness<GammuBinding> {
    DummyPhoneFolder folder{"dummy-readers"};

    DummyPhoneHarness() {
        EXPECT_TRUE(options.SetPort(folder.Path()));
        EXPECT_TRUE(options.SetConnection("none"));
    }
};

// What feature tests drive an operation with: a binding, the link over it, recorders for status,
// prompts and the text pane, the options and the list view's data.
#pragma once

#include "features/FeatureContext.h"
#include "phone/LastPhoneResult.h"
#include "records/TelvaneViewData.h"
#include "support/Recorders.h"

#include <string>
#include <vector>

template <typename Binding> struct FeatureHarness {
    Binding phone;
    ProgramOptions options;
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    PhoneConnection link{phone, options, prompts};
    FeatureContext ctx{link, status, prompts, options, &pane};
    CTelvaneViewData view;

    FeatureHarness() { g_lastPhoneResult = ERR_NONE; }
    // The message box CheckPhoneResult shows for result.
    std::string BoxFor(GSM_Error result) { return phone.ErrorString(result) + "\n"; }
    std::vector<std::string> BoxTexts() const { return prompts.Texts(); }
};

// What a feature operation works with: the link, the status sink, the prompts, the options.
#pragma once

#include "phone/PhoneConnection.h"
#include "platform/Prompts.h"
#include "platform/StatusSink.h"
#include "platform/TextPane.h"
#include "settings/ProgramOptions.h"

struct FeatureContext {
    PhoneConnection& link;
    IStatusSink& status;
    IPrompts& prompts;
    ProgramOptions& options;
    ITextPane* textPane = nullptr; // none when the front end has no text pane

    PhoneBinding& phone() const { return link.Binding(); }
    // The user asked to end the operation: the phone's requests are refused from now on.
    bool Cancelled() const { return link.Cancelled(); }
};

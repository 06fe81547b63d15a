// The network monitor: the model-and-connection check, page requests and the three mode commands.
#pragma once

#include "features/FeatureContext.h"

#include <gammu.h>
#include <string>

// ERR_NONE when the connected model and the connection type suit the Nokia test-mode messages;
// ERR_NOTSUPPORTED for another model, ERR_UNKNOWNCONNECTIONTYPESTRING for another connection.
GSM_Error CheckNetmonitorPhone(FeatureContext& ctx);

// Requests page `number` (its low 8 bits go to the phone). Returns the page text, the
// confirmation for 241-243, or the empty text when nothing was read.
std::string RunNetMonitor(FeatureContext& ctx, int number);

// The "NetMonitor" branch of Send to Phone: asks for a page number and appends the page to the
// text pane.
void RunNetMonitor(FeatureContext& ctx);

// The mode commands: the confirmation in an information box.
void OnEnableFullNetmonitor(FeatureContext& ctx);
void OnEnableLimitedNetmonitor(FeatureContext& ctx);
void OnDisableNetmonitor(FeatureContext& ctx);

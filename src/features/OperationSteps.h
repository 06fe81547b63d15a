// The status protocol every phone operation follows.
#pragma once

#include "features/FeatureContext.h"

// Progress shown at 0 of 100, "Connecting...", ConnectPhone with `attempts` per request. On
// failure: the indicator hidden, "Connection failed", ReleasePhone, and false.
bool BeginPhoneOperation(FeatureContext& ctx, bool showProgress = true,
                         int attempts = kRequestAttempts);
// After a rejected result (CheckPhoneResult has reported it and closed the link).
void FailPhoneOperation(FeatureContext& ctx);
// Indicator hidden, "Ready", ReleasePhone (DisconnectPhone unless a ConnectionHold keeps the
// link for the next operation).
void EndPhoneOperation(FeatureContext& ctx);
// The truncated percentage done / total * 100, range kept.
void ReportProgress(FeatureContext& ctx, int done, int total);
// Stores result in g_lastPhoneResult and judges it; on a rejection ends the operation with
// FailPhoneOperation and returns false.
bool AcceptResult(FeatureContext& ctx, GSM_Error result);

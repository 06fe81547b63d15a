// The status protocol every phone operation follows.
#pragma once

#include "features/FeatureContext.h"

// Once the operation is cancelled (FeatureContext::Cancelled) every request to the phone is
// refused: the result that ends the operation is then reported as "Cancelled", without a box.

// Progress shown at 0 of 100, "Connecting...", ConnectPhone with `attempts` per request. On
// failure: the indicator hidden, "Connection failed" ("Cancelled"), ReleasePhone, and false.
bool BeginPhoneOperation(FeatureContext& ctx, bool showProgress = true,
                         int attempts = kRequestAttempts);
// After a rejected result (CheckPhoneResult has reported it and closed the link): the indicator
// hidden, "Query failed" ("Cancelled").
void FailPhoneOperation(FeatureContext& ctx);
// Ends a cancelled operation while the link may be open: the indicator hidden, "Cancelled",
// DisconnectPhone.
void CancelPhoneOperation(FeatureContext& ctx);
// Indicator hidden, "Ready", ReleasePhone (DisconnectPhone unless a ConnectionHold keeps the
// link for the next operation).
void EndPhoneOperation(FeatureContext& ctx);
// The truncated percentage done / total * 100, range kept.
void ReportProgress(FeatureContext& ctx, int done, int total);
// Stores result in g_lastPhoneResult and judges it; on a rejection ends the operation with
// FailPhoneOperation and returns false.
bool AcceptResult(FeatureContext& ctx, GSM_Error result);

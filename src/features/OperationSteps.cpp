// The status protocol shared by every reader and writer.
#include "features/OperationSteps.h"

#include "phone/LastPhoneResult.h"

namespace {
constexpr const char* kCancelled = "Cancelled";
} // namespace

bool BeginPhoneOperation(FeatureContext& ctx, bool showProgress, int attempts) {
    if (showProgress)
        ctx.status.SetProgress(0, 100);
    ctx.status.SetMessageText("Connecting...", 0);
    if (ctx.link.ConnectPhone(true, attempts))
        return true;
    // The indicator is never left behind after a failed connect.
    ctx.status.SetProgress(-1, -1);
    ctx.status.SetMessageText(ctx.Cancelled() ? kCancelled : "Connection failed", 0);
    ctx.link.ReleasePhone();
    return false;
}

void FailPhoneOperation(FeatureContext& ctx) {
    ctx.status.SetProgress(-1, -1);
    ctx.status.SetMessageText(ctx.Cancelled() ? kCancelled : "Query failed", 0);
}

void CancelPhoneOperation(FeatureContext& ctx) {
    ctx.status.SetProgress(-1, -1);
    ctx.status.SetMessageText(kCancelled, 0);
    ctx.link.DisconnectPhone();
}

void EndPhoneOperation(FeatureContext& ctx) {
    ctx.status.SetProgress(-1, -1);
    ctx.status.SetMessageText("Ready", 0);
    ctx.link.ReleasePhone();
}

void ReportProgress(FeatureContext& ctx, int done, int total) {
    if (total <= 0)
        return;
    ctx.status.SetProgress(static_cast<int>(static_cast<double>(done) / total * 100.0), -1);
}

bool AcceptResult(FeatureContext& ctx, GSM_Error result) {
    g_lastPhoneResult = result;
    if (ctx.link.CheckPhoneResult(result))
        return true;
    FailPhoneOperation(ctx);
    return false;
}

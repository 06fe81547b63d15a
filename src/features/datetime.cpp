// Reading the phone's clock as text and setting it from the computer's clock.
#include "features/datetime.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <cstring>

std::string ReadDateTime(FeatureContext& ctx) {
    if (!BeginPhoneOperation(ctx))
        return {};
    GSM_DateTime dateTime;
    std::memset(&dateTime, 0, sizeof dateTime);
    const GSM_Error result = ctx.phone().GetDateTime(&dateTime);
    std::string text;
    if (result == ERR_EMPTY) {
        // The phone keeps no date: an empty text, and no error.
        g_lastPhoneResult = result;
    } else {
        if (!AcceptResult(ctx, result))
            return {};
        text = ctx.phone().DateTimeText(dateTime, false);
    }
    EndPhoneOperation(ctx);
    return text;
}

void SendDateTime(FeatureContext& ctx) {
    // Taken before connecting: the phone gets the moment the command started.
    GSM_DateTime now;
    std::memset(&now, 0, sizeof now);
    ctx.phone().GetCurrentDateTime(&now);
    now.Timezone = 0;
    if (!BeginPhoneOperation(ctx))
        return;
    if (!AcceptResult(ctx, ctx.phone().SetDateTime(&now)))
        return;
    EndPhoneOperation(ctx);
}

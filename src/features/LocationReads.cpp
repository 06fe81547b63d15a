// Location reads: one library attempt per request, the sends again counted by the reader.
#include "features/LocationReads.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <string>

bool BeginLocationRead(FeatureContext& ctx) {
    return BeginPhoneOperation(ctx, true, 1);
}

LocationAnswer AskUntilAnswered(const std::function<GSM_Error()>& ask) {
    LocationAnswer answer;
    for (int send = 1; send <= kRequestAttempts; ++send) {
        answer.result = ask();
        answer.resent = send > 1;
        if (answer.result != ERR_TIMEOUT)
            break;
    }
    return answer;
}

void EndListAtLateAnswer(FeatureContext& ctx, int location) {
    // After a cancel the list ends here anyway, and nothing is asked.
    if (!ctx.Cancelled())
        ctx.prompts.MessageBox("The phone answered late; the list ends at location " +
                                   std::to_string(location) + ".",
                               MessageButtons::Ok, MessageIcon::None);
    ctx.link.DisconnectPhone();
    FailPhoneOperation(ctx);
}

void ReadLocationRun(FeatureContext& ctx, int count, const std::function<GSM_Error(int)>& ask,
                     const std::function<void(int)>& take,
                     const std::function<bool()>& beforeReady) {
    if (!BeginLocationRead(ctx))
        return;
    for (int location = 1; location <= count; ++location) {
        const LocationAnswer answer = AskUntilAnswered([&] { return ask(location); });
        g_lastPhoneResult = answer.result;
        if (answer.result == ERR_INVALIDLOCATION)
            break; // the phone has no more
        if (answer.result != ERR_EMPTY) {
            if (!AcceptResult(ctx, answer.result))
                return;
            take(location);
        }
        ReportProgress(ctx, location, count);
        if (answer.resent && location < count) {
            EndListAtLateAnswer(ctx, location);
            return;
        }
    }
    if (beforeReady && !beforeReady())
        return;
    EndPhoneOperation(ctx);
}

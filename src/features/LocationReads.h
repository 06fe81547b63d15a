// Reading a list location by location without a late reply landing in another row.
#pragma once

#include "features/FeatureContext.h"

#include <functional>

// Nokia DCT3 replies name no location, and the library takes any reply of the awaited kind as
// the answer to the request it waits for. When the library sends a request again after a
// wait, the reply to the earlier send may still come, and the library takes it as the answer
// to the next location. A location read therefore connects with one library attempt per
// request and sends again itself: it knows when a reply may still be underway, and ends the
// list at that location.

// BeginPhoneOperation with one library attempt per request.
bool BeginLocationRead(FeatureContext& ctx);

struct LocationAnswer {
    GSM_Error result = ERR_NONE;
    bool resent = false; // sent more than once: the reply to an earlier send may still come
};

// Calls `ask`, which fills its record afresh each time, until it gives anything but a
// timeout, at most kRequestAttempts times.
LocationAnswer AskUntilAnswered(const std::function<GSM_Error()>& ask);

// Ends a read whose request for `location` was answered only after it was sent again, with
// further locations to come: "The phone answered late; the list ends at location N." in a
// message box, the link closed, the indicator hidden, "Query failed".
void EndListAtLateAnswer(FeatureContext& ctx, int location);

// A fixed run of locations 1 to `count` (bookmarks, SMS centre sets), read from connect to
// "Ready": `ask` fills the record of a location, `take` keeps what was read there. An empty
// location is skipped, "invalid location" ends the run quietly, any other error is reported
// and ends it with "Query failed". `beforeReady`, when given, runs after the last location while
// the phone is still connected; false means it ended the operation itself.
void ReadLocationRun(FeatureContext& ctx, int count, const std::function<GSM_Error(int)>& ask,
                     const std::function<void(int)>& take,
                     const std::function<bool()>& beforeReady = {});

// Sending an SMS: the text encoded by the library into as many parts as it needs, each part sent
// and its message reference reported.
#pragma once

#include "features/FeatureContext.h"

#include <optional>
#include <string>
#include <vector>

// The most parts the library makes of one text.
constexpr int kSmsPartLimit = GSM_MAX_MULTI_SMS;

// What a text becomes: its characters, the parts and the coding the library chose for it.
struct SmsCount {
    std::size_t characters = 0; // as typed (one per UTF-8 character)
    int parts = 0;
    bool unicode = false; // UCS-2; else the GSM 7-bit alphabet
    bool tooLong = false; // more than kSmsPartLimit parts
};

// The live count of the compose dialog; an empty text has no parts.
SmsCount CountSms(const std::string& text);
// "12 characters, 1 part, GSM 7-bit"; over the limit, the limit is said.
std::string SmsCountText(const SmsCount& count);

// Why draft cannot be sent (the number, the text, its length with the limit); none when it can.
std::optional<std::string> RefuseSms(const SmsDraft& draft);

struct SmsSendResult {
    int parts = 0;               // the parts the text was encoded into
    std::vector<int> references; // one per part sent, in order; -1: the phone gave none
    bool complete = false;       // every part sent
    std::string message;         // what was reported to the user
};

// Refuses a draft that cannot be sent, else connects, takes the SMS centre (the draft's, or
// the number of the phone's first set), sends part after part and stops at the first that
// fails; the message box says which parts went, with their references. Disconnects.
SmsSendResult SendSms(FeatureContext& ctx, const SmsDraft& draft);

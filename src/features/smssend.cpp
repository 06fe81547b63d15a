// Sending an SMS through the library's multi-part encoder and its send-SMS call.
#include "features/smssend.h"

#include "features/OperationSteps.h"
#include "phone/CancelToken.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A concatenated part holds 153 characters of the GSM alphabet or 67 UCS-2 units.
constexpr std::size_t kGsmPartCharacters = 153;
constexpr std::size_t kUcs2PartCharacters = 67;
constexpr std::size_t kMostUnits = kSmsPartLimit * kGsmPartCharacters;
// A destination address holds 20 digits (GSM 03.40 9.1.2.5).
constexpr std::size_t kMostDigits = 20;

std::size_t Utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The library's text form (UCS-2, big endian, two zero bytes at the end).
std::vector<unsigned char> LibraryText(const std::string& utf8) {
    std::vector<unsigned char> text((utf8.size() + 2) * 2, 0);
    DecodeUTF8(text.data(), utf8.c_str(), utf8.size());
    return text;
}

struct Encoded {
    std::unique_ptr<GSM_MultiSMSMessage> sms = std::make_unique<GSM_MultiSMSMessage>();
    bool unicode = false;
    bool tooLong = false;
};

// The library chooses the coding and splits the text; it stops at kSmsPartLimit parts without
// a word, so a text whose parts hold less than all of it is too long.
Encoded Encode(const std::string& utf8) {
    Encoded out;
    std::vector<unsigned char> text = LibraryText(utf8);
    std::size_t units = UnicodeLength(text.data());
    if (units > kMostUnits) {
        // More than any coding can carry: only the coding is asked of the library.
        out.tooLong = true;
        text[kMostUnits * 2] = 0;
        text[kMostUnits * 2 + 1] = 0;
        units = kMostUnits;
    }
    GSM_MultiPartSMSInfo info;
    GSM_ClearMultiPartSMSInfo(&info);
    info.EntriesNum = 1;
    info.Entries[0].ID = SMS_ConcatenatedAutoTextLong;
    info.Entries[0].Buffer = text.data();
    std::memset(out.sms.get(), 0, sizeof *out.sms);
    const GSM_Error error = GSM_EncodeMultiPartSMS(GSM_GetGlobalDebug(), &info, out.sms.get());
    info.Entries[0].Buffer = nullptr;
    if (error != ERR_NONE) {
        out.sms->Number = 0;
        out.tooLong = true;
        return out;
    }
    out.unicode = info.UnicodeCoding;
    std::size_t carried = 0;
    for (int i = 0; i < out.sms->Number; ++i)
        carried += UnicodeLength(out.sms->SMS[i].Text);
    if (carried < units)
        out.tooLong = true;
    return out;
}

// Digits with a '+' in front at most, 1 to 20 of them; what is wrong with it, or none.
std::optional<std::string> RefuseNumber(const std::string& what, const std::string& number) {
    if (number.empty())
        return "The " + what + " is empty: there is no one to send the message to.";
    const std::string digits = number.front() == '+' ? number.substr(1) : number;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "The " + what + " \"" + number +
               "\" is not a phone number: it may hold only digits, with a + in front.";
    if (digits.size() > kMostDigits)
        return "The " + what + " \"" + number + "\" has " + std::to_string(digits.size()) +
               " digits; a number holds at most " + std::to_string(kMostDigits) + ".";
    return std::nullopt;
}

std::string LimitText() {
    return "at most " + std::to_string(kSmsPartLimit) + " parts (" +
           std::to_string(kSmsPartLimit * kGsmPartCharacters) +
           " characters of the GSM alphabet, " +
           std::to_string(kSmsPartLimit * kUcs2PartCharacters) + " in UCS-2)";
}

std::string PartsText(int count) {
    return std::to_string(count) + (count == 1 ? " part" : " parts");
}

// "Part 1: message reference 5" lines for what was sent.
std::string ReferenceLines(const std::vector<int>& references) {
    std::string text;
    for (std::size_t i = 0; i < references.size(); ++i) {
        text += "\nPart " + std::to_string(i + 1) + ": message reference ";
        text += references[i] < 0 ? std::string("none given") : std::to_string(references[i]);
    }
    return text;
}

std::string SentSoFar(const std::vector<int>& references, int parts) {
    if (references.empty())
        return "No part of the message was sent.";
    return std::to_string(references.size()) + " of " + std::to_string(parts) +
           (references.size() == 1 ? " parts was" : " parts were") +
           " sent:" + ReferenceLines(references);
}

} // namespace

SmsCount CountSms(const std::string& text) {
    SmsCount count;
    count.characters = Utf8Length(text);
    if (text.empty())
        return count;
    const Encoded encoded = Encode(text);
    count.parts = encoded.sms->Number;
    count.unicode = encoded.unicode;
    count.tooLong = encoded.tooLong;
    return count;
}

std::string SmsCountText(const SmsCount& count) {
    std::string text = std::to_string(count.characters) +
                       (count.characters == 1 ? " character, " : " characters, ");
    if (count.tooLong)
        text += "more than " + std::to_string(kSmsPartLimit) + " parts";
    else
        text += PartsText(count.parts);
    return text + ", " + (count.unicode ? "UCS-2" : "GSM 7-bit");
}

std::optional<std::string> RefuseSms(const SmsDraft& draft) {
    if (auto refusal = RefuseNumber("number", draft.number))
        return refusal;
    if (!draft.smsc.empty())
        if (auto refusal = RefuseNumber("SMS centre number", draft.smsc))
            return refusal;
    if (draft.text.empty())
        return std::string("The text is empty: there is nothing to send.");
    const SmsCount count = CountSms(draft.text);
    if (count.tooLong)
        return "The text of " + std::to_string(count.characters) +
               " characters is too long: one message holds " + LimitText() + ".";
    return std::nullopt;
}

SmsSendResult SendSms(FeatureContext& ctx, const SmsDraft& draft) {
    SmsSendResult result;
    const auto fail = [&](const std::string& text, bool connected) {
        result.message = text;
        ctx.prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::None);
        if (connected) {
            ctx.link.DisconnectPhone();
            FailPhoneOperation(ctx);
        }
        return result;
    };
    if (const auto refusal = RefuseSms(draft))
        return fail(*refusal, false);
    Encoded encoded = Encode(draft.text);
    GSM_MultiSMSMessage& sms = *encoded.sms;
    result.parts = sms.Number;
    if (!BeginPhoneOperation(ctx))
        return result;
    ctx.status.SetMessageText("Sending...", 0);
    std::vector<unsigned char> smsc = LibraryText(draft.smsc);
    if (draft.smsc.empty()) {
        GSM_SMSC first;
        std::memset(&first, 0, sizeof first);
        first.Location = 1;
        if (!AcceptResult(ctx, ctx.phone().GetSMSC(&first)))
            return result;
        if (UnicodeLength(first.Number) == 0)
            return fail("The phone's first SMS centre set has no number: type the number of the "
                        "SMS centre. No part of the message was sent.",
                        true);
        smsc.assign(first.Number, first.Number + sizeof first.Number);
    }
    const std::vector<unsigned char> number = LibraryText(draft.number);
    for (int i = 0; i < sms.Number; ++i) {
        GSM_SMSMessage& part = sms.SMS[i];
        part.PDU = draft.deliveryReport ? SMS_Status_Report : SMS_Submit;
        CopyUnicodeString(part.Number, number.data());
        part.SMSC.Location = 0;
        CopyUnicodeString(part.SMSC.Number, smsc.data());
        const auto cancelled = [&](const std::string& text) {
            result.message = text;
            ctx.prompts.MessageBox(result.message, MessageButtons::Ok, MessageIcon::Information);
            CancelPhoneOperation(ctx);
            return result;
        };
        // A part is sent whole, its reference taken: a cancel meanwhile stops before the next.
        const CancelToken::Deferral step(ctx.link.Token());
        if (ctx.Cancelled())
            return cancelled("Cancelled. " + SentSoFar(result.references, sms.Number));
        int status = 0;
        int reference = -1;
        const GSM_Error error = ctx.phone().SendSMS(&part, &status, &reference);
        g_lastPhoneResult = error;
        const std::string which = "Part " + std::to_string(i + 1) + " of " +
                                  std::to_string(sms.Number) + " was not sent: ";
        // The phone stopped answering during a cancel.
        if (ctx.Cancelled())
            return cancelled("Cancelled while part " + std::to_string(i + 1) + " of " +
                             std::to_string(sms.Number) +
                             " was sent: whether the phone took it is not known.\n" +
                             (result.references.empty()
                                  ? std::string("No part before it was sent.")
                                  : SentSoFar(result.references, sms.Number)));
        if (error != ERR_NONE)
            return fail(which + ctx.phone().ErrorString(error) + "\n" +
                            SentSoFar(result.references, sms.Number),
                        true);
        if (status != 0)
            return fail(which + "the phone refused it (error " + std::to_string(status) + ").\n" +
                            SentSoFar(result.references, sms.Number),
                        true);
        result.references.push_back(reference);
        ReportProgress(ctx, i + 1, sms.Number);
    }
    result.complete = true;
    result.message = "Sent to " + draft.number + " as " + PartsText(sms.Number) +
                     (draft.deliveryReport ? ", delivery report requested:" : ":") +
                     ReferenceLines(result.references);
    EndPhoneOperation(ctx);
    return result;
}

// Sending an SMS against the scripted phone: the refusals, the live count, parts and references.
#include "ReaderHarness.h"
#include "features/SendToPhone.h"
#include "features/smssend.h"

#include <cstring>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* kNumber = "+447700900123";
constexpr const char* kFirstCentre = "+447958879879";

std::string Utf8(const unsigned char* text) {
    std::vector<char> out(UnicodeLength(text) * 4 + 1, '\0');
    EncodeUTF8(out.data(), text);
    return out.data();
}

// "Message 001 Message 002 ..." cut to length characters.
std::string LongText(std::size_t length) {
    std::string text;
    for (int i = 1; text.size() < length; ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "Message %03d ", i);
        text += word;
    }
    return text.substr(0, length);
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What the scripted phone was asked to send, part by part.
struct SentPart {
    std::string number;
    std::string smsc;
    std::string text;
    GSM_SMSMessageType pdu;
    GSM_UDH udh;
    int partNumber;
    int allParts;
};

struct SmsHarness : ScriptedHarness {
    std::vector<SentPart> sent;
    std::vector<int> smscLocations;

    // Each part answered with the next of answers: {status, reference} or a library error.
    explicit SmsHarness(std::vector<std::pair<GSM_Error, int>> answers = {}) {
        phone.getSMSC = [this](GSM_SMSC* smsc) {
            smscLocations.push_back(smsc->Location);
            EncodeUnicode(smsc->Number, kFirstCentre, std::strlen(kFirstCentre));
            return ERR_NONE;
        };
        phone.sendSMS = [this, answers](GSM_SMSMessage* sms, int* status, int* reference) {
            sent.push_back({Utf8(sms->Number), Utf8(sms->SMSC.Number), Utf8(sms->Text), sms->PDU,
                            sms->UDH.Type, sms->UDH.PartNumber, sms->UDH.AllParts});
            const std::size_t at = sent.size() - 1;
            const auto answer =
                at < answers.size() ? answers[at] : std::pair{ERR_NONE, static_cast<int>(at) + 1};
            if (answer.first != ERR_NONE)
                return answer.first;
            // A negative second: the phone's refusal with that error number.
            *status = answer.second < 0 ? -answer.second : 0;
            *reference = answer.second < 0 ? -1 : answer.second;
            return ERR_NONE;
        };
    }
};

SmsDraft Draft(std::string text, std::string number = kNumber) {
    SmsDraft draft;
    draft.number = std::move(number);
    draft.text = std::move(text);
    return draft;
}

struct CountCase {
    const char* name;
    std::string text;
    const char* expected;
};

TEST(CountSms, TheLibraryChoosesTheCodingAndTheParts) {
    const CountCase cases[] = {
        {"empty", "", "0 characters, 0 parts, GSM 7-bit"},
        {"one character", "a", "1 character, 1 part, GSM 7-bit"},
        {"a full single part", std::string(160, 'a'), "160 characters, 1 part, GSM 7-bit"},
        {"one over: concatenated", std::string(161, 'a'), "161 characters, 2 parts, GSM 7-bit"},
        {"the GSM alphabet's accents", "\xC3\xA9t\xC3\xA9 \xC3\xA0 M\xC3\xBCnchen",
         "13 characters, 1 part, GSM 7-bit"},
        {"a letter outside it", "Zo\xC3\xAB", "3 characters, 1 part, UCS-2"},
        {"70 Cyrillic letters", Repeated("\xD0\x96", 70), "70 characters, 1 part, UCS-2"},
        {"71 Cyrillic letters", Repeated("\xD0\x96", 71), "71 characters, 2 parts, UCS-2"},
        // The euro sign is an escape plus a septet: 80 fill one part, 81 need two.
        {"80 euro signs", Repeated("\xE2\x82\xAC", 80), "80 characters, 1 part, GSM 7-bit"},
        {"81 euro signs", Repeated("\xE2\x82\xAC", 81), "81 characters, 2 parts, GSM 7-bit"},
        {"the part limit", std::string(7650, 'a'), "7650 characters, 50 parts, GSM 7-bit"},
        {"over the part limit", std::string(7651, 'a'),
         "7651 characters, more than 50 parts, GSM 7-bit"},
        {"far over the part limit", std::string(20000, 'a'),
         "20000 characters, more than 50 parts, GSM 7-bit"},
        {"UCS-2 over the part limit", Repeated("\xD0\x96", 3351),
         "3351 characters, more than 50 parts, UCS-2"},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(SmsCountText(CountSms(c.text)), c.expected) << c.name;
}

struct RefusalCase {
    const char* name;
    SmsDraft draft;
    const char* message;
};

TEST(SendSms, RefusesBeforeAnythingIsSent) {
    SmsDraft badCentre = Draft("Hello");
    badCentre.smsc = "centre";
    const RefusalCase cases[] = {
        {"no number", Draft("Hello", ""),
         "The number is empty: there is no one to send the message to."},
        {"a plus alone", Draft("Hello", "+"),
         "The number \"+\" is not a phone number: it may hold only digits, with a + in front."},
        {"a blank inside", Draft("Hello", "07700 900123"),
         "The number \"07700 900123\" is not a phone number: it may hold only digits, with a + "
         "in front."},
        {"a plus inside", Draft("Hello", "0770+0900"),
         "The number \"0770+0900\" is not a phone number: it may hold only digits, with a + in "
         "front."},
        {"a name", Draft("Hello", "Mum"),
         "The number \"Mum\" is not a phone number: it may hold only digits, with a + in front."},
        {"21 digits", Draft("Hello", "+123456789012345678901"),
         "The number \"+123456789012345678901\" has 21 digits; a number holds at most 20."},
        {"an SMS centre that is no number", badCentre,
         "The SMS centre number \"centre\" is not a phone number: it may hold only digits, with "
         "a + in front."},
        {"an empty text", Draft(""), "The text is empty: there is nothing to send."},
        {"over the part limit", Draft(std::string(7651, 'a')),
         "The text of 7651 characters is too long: one message holds at most 50 parts (7650 "
         "characters of the GSM alphabet, 3350 in UCS-2)."},
        {"UCS-2 over the part limit", Draft(Repeated("\xD0\x96", 3351)),
         "The text of 3351 characters is too long: one message holds at most 50 parts (7650 "
         "characters of the GSM alphabet, 3350 in UCS-2)."},
    };
    for (const RefusalCase& c : cases) {
        SmsHarness h;
        const SmsSendResult result = SendSms(h.ctx, c.draft);
        EXPECT_FALSE(result.complete) << c.name;
        EXPECT_THAT(h.BoxTexts(), ElementsAre(c.message)) << c.name;
        EXPECT_THAT(h.phone.calls, IsEmpty()) << c.name;
    }
}

TEST(SendSms, TheLimitItselfAndTwentyDigitsAreTaken) {
    EXPECT_EQ(RefuseSms(Draft(std::string(7650, 'a'), "+12345678901234567890")), std::nullopt);
    EXPECT_EQ(RefuseSms(Draft(Repeated("\xD0\x96", 3350))), std::nullopt);
}

TEST(SendSms, ALongTextGoesAsConcatenatedPartsThroughTheFirstCentre) {
    SmsHarness h({{ERR_NONE, 7}, {ERR_NONE, 8}});
    const std::string text = LongText(200);
    h.prompts.drafts.push_back(Draft(text));
    SendToPhone(h.ctx, h.view, "SMS Messages");

    EXPECT_THAT(h.smscLocations, ElementsAre(1));
    ASSERT_EQ(h.sent.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(h.sent[i].number, kNumber);
        EXPECT_EQ(h.sent[i].smsc, kFirstCentre);
        EXPECT_EQ(h.sent[i].pdu, SMS_Submit);
        EXPECT_EQ(h.sent[i].udh, UDH_ConcatenatedMessages);
        EXPECT_EQ(h.sent[i].partNumber, i + 1);
        EXPECT_EQ(h.sent[i].allParts, 2);
    }
    EXPECT_EQ(h.sent[0].text.size(), 153u);
    EXPECT_EQ(h.sent[0].text + h.sent[1].text, text);
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
    EXPECT_EQ(h.prompts.boxes[0].text, "Sent to +447700900123 as 2 parts:\n"
                                       "Part 1: message reference 7\n"
                                       "Part 2: message reference 8");
    EXPECT_EQ(h.prompts.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
    // Once connected, the status bar says what the wait is for.
    EXPECT_EQ(h.status.events, ReadyEvents({"M Sending...", "P 50 -1", "P 100 -1"}));
}

TEST(SendSms, AFailedSecondPartStopsTheRestAndSaysWhatWasSent) {
    struct Case {
        const char* name;
        std::pair<GSM_Error, int> second;
        std::string reason;
    };
    SmsHarness probe;
    const Case cases[] = {
        {"refused by the phone", {ERR_NONE, -38}, "the phone refused it (error 38)."},
        {"no answer", {ERR_TIMEOUT, 0}, probe.phone.ErrorString(ERR_TIMEOUT)},
    };
    for (const Case& c : cases) {
        SmsHarness h({{ERR_NONE, 41}, c.second});
        const SmsSendResult result = SendSms(h.ctx, Draft(LongText(400)));
        EXPECT_FALSE(result.complete) << c.name;
        EXPECT_EQ(result.parts, 3) << c.name;
        EXPECT_THAT(result.references, ElementsAre(41)) << c.name;
        EXPECT_EQ(h.sent.size(), 2u) << c.name;
        EXPECT_THAT(h.BoxTexts(), ElementsAre("Part 2 of 3 was not sent: " + c.reason +
                                              "\n1 of 3 parts was sent:\n"
                                              "Part 1: message reference 41"))
            << c.name;
        EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1) << c.name;
    }
}

TEST(SendSms, AFailedFirstPartSaysNothingWasSent) {
    SmsHarness h({{ERR_NONE, -21}});
    SendSms(h.ctx, Draft("Hello"));
    EXPECT_THAT(h.BoxTexts(), ElementsAre("Part 1 of 1 was not sent: the phone refused it (error "
                                          "21).\nNo part of the message was sent."));
}

TEST(SendSms, AGivenCentreIsUsedAndADeliveryReportRequested) {
    SmsHarness h;
    SmsDraft draft = Draft("Hello", "07700900123");
    draft.smsc = "+393359609600";
    draft.deliveryReport = true;
    const SmsSendResult result = SendSms(h.ctx, draft);
    EXPECT_TRUE(result.complete);
    EXPECT_THAT(h.smscLocations, IsEmpty());
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].smsc, "+393359609600");
    EXPECT_EQ(h.sent[0].pdu, SMS_Status_Report);
    EXPECT_EQ(h.sent[0].udh, UDH_NoUDH);
    EXPECT_EQ(result.message, "Sent to 07700900123 as 1 part, delivery report requested:\n"
                              "Part 1: message reference 1");
}

// A cancel while a part is sent lets that part go out and get its reference; the next is not
// sent. A phone that stops answering during the cancel leaves that part's fate unknown.
TEST(SendSms, ACancelDuringAPartSendsThatPartAndNoMore) {
    struct Case {
        const char* name;
        std::size_t cancelAt; // the part (from 0) during which the cancel comes
        bool silent;          // the phone does not answer that part
        std::size_t sent;
        std::vector<int> references;
        const char* message;
    };
    const Case cases[] = {
        {"during part 1",
         0,
         false,
         1,
         {7},
         "Cancelled. 1 of 2 parts was sent:\nPart 1: message reference 7"},
        {"during part 2",
         1,
         false,
         2,
         {7, 8},
         "Sent to +447700900123 as 2 parts:\nPart 1: message reference 7\n"
         "Part 2: message reference 8"},
        {"no answer to part 1",
         0,
         true,
         1,
         {},
         "Cancelled while part 1 of 2 was sent: whether the phone took it is not known.\n"
         "No part before it was sent."},
        {"no answer to part 2",
         1,
         true,
         2,
         {7},
         "Cancelled while part 2 of 2 was sent: whether the phone took it is not known.\n"
         "1 of 2 parts was sent:\nPart 1: message reference 7"},
    };
    for (const Case& c : cases) {
        SmsHarness h({{ERR_NONE, 7}, {ERR_NONE, 8}});
        CancelToken token;
        h.link.SetCancelToken(&token);
        const auto send = h.phone.sendSMS;
        h.phone.sendSMS = [&](GSM_SMSMessage* sms, int* status, int* reference) {
            const std::size_t at = h.sent.size();
            const GSM_Error answer = send(sms, status, reference);
            if (at != c.cancelAt)
                return answer;
            token.Cancel();
            return c.silent ? ERR_TIMEOUT : answer;
        };
        const SmsSendResult result = SendSms(h.ctx, Draft(LongText(200)));
        EXPECT_EQ(h.sent.size(), c.sent) << c.name;
        EXPECT_EQ(result.references, c.references) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        const bool complete = c.references.size() == 2;
        EXPECT_EQ(result.complete, complete) << c.name;
        // A message sent whole is reported by the caller; a cancelled one here.
        if (complete) {
            EXPECT_THAT(h.BoxTexts(), IsEmpty()) << c.name;
        } else {
            EXPECT_THAT(h.BoxTexts(), ElementsAre(c.message)) << c.name;
        }
    }
}

TEST(SendSms, AFirstSetWithoutANumberSendsNothing) {
    SmsHarness h;
    h.phone.getSMSC = [](GSM_SMSC*) { return ERR_NONE; };
    SendSms(h.ctx, Draft("Hello"));
    EXPECT_TRUE(h.sent.empty());
    EXPECT_THAT(h.BoxTexts(),
                ElementsAre("The phone's first SMS centre set has no number: type the number of "
                            "the SMS centre. No part of the message was sent."));
}

TEST(SendToPhoneOnSms, TheDialogOffersTheReadNamesAndTheFirstCentre) {
    SmsHarness h;
    for (const auto& [name, number] :
         {std::pair{"Alice Brown", "+447700900101"}, std::pair{"No number", ""},
          std::pair{"", "01632960123"}, std::pair{"Gym", "01632960877"}}) {
        auto row = std::make_unique<CPhoneBook>();
        row->m_strName = name;
        row->m_strNumber = number;
        h.view.PhoneBook("SIM").push_back(std::move(row));
    }
    for (const int location : {2, 1}) {
        auto set = std::make_unique<CSMSC>();
        set->m_nLocation = location;
        set->m_strNumber = location == 1 ? "+447958879879" : "+447785016005";
        h.view.m_arrSMSC.push_back(std::move(set));
    }
    SendToPhone(h.ctx, h.view, "SMS Messages"); // cancelled: nothing sent
    ASSERT_EQ(h.prompts.composeRequests.size(), 1u);
    EXPECT_EQ(h.prompts.composeRequests[0].smsc, "+447958879879");
    EXPECT_THAT(h.prompts.composeRequests[0].contacts,
                ElementsAre(std::pair<std::string, std::string>{"Alice Brown", "+447700900101"},
                            std::pair<std::string, std::string>{"Gym", "01632960877"}));
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

} // namespace

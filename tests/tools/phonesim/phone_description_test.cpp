// The phone description reader: defaults, fault switches and the errors it reports.
#include "phone_description.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using phonesim::parsePhoneDescription;

TEST(PhoneDescription, RejectsBadFilesNamingTheProblem) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({})", "identity"},
        {R"({"identity": {"model": "NHM-5"}, "clock": "2024-13"})", "bad date"},
        {R"({"identity": {"model": "NHM-5"}, "clock": "2024-01-02 03:04+1"})", "time zone"},
        {R"({"identity": {"model": "NHM-5"}, "sms": {"size": 5, "messages": [
            {"location": 1, "kind": "broadcast"}]}})",
         "unknown SMS kind"},
        {R"({"identity": {"model": "NHM-5"}, "sms": {"size": 5, "messages": [
            {"location": 1, "coding": "8bit", "data": "0G"}]}})",
         "hex"},
        {R"({"identity": {"model": "NHM-5"}, "smsCentres": [{"location": 1, "format": "telex"}]})",
         "format"},
        {R"({"identity": {"model": "NHM-5"}, "selfTests": ["maybe"]})", "self-test"},
        {R"({"identity": {"model": "NHM-5"}, "faults": {"badChecksum": {"match": "0302:01"}}})",
         "request match"},
        {R"({"identity": {"model": "NHM-5"}, "ringtones": [
            {"location": 1, "format": "midi", "data": "00"}]})",
         "ringtone format"},
        {R"({"identity": {"model": "NHM-5"}, "securityStatus": "pin3"})", "securityStatus"},
        {R"({"identity": {"model": "NHM-5"}, "status": {"signal": 5}})", "0 to 4 bars"},
        {R"({"identity": {"model": "NHM-5"}, "network": {"code": "23415"}})", "MCC MNC"},
        {R"({"identity": {"model": "NHM-5"}, "network": {"lac": "1A2"}})", "hex digits"},
        {R"({"identity": {"model": "NHM-5"}, "faults": {"garbage": {"maxBytes": 0}}})", "maxBytes"},
        {R"({"identity": {"model": "NHM-5"}, "atCharsets": ["KOI8-R"]})",
         "unknown AT character set \"KOI8-R\""},
        {R"({"identity": {"model": "NHM-5"}, "atCharsets": []})", "at least one character set"},
        {R"({"identity": {"model": "NHM-5"}, "atAnswers": {"AT+CGMM": []}})",
         "the answer to \"AT+CGMM\" needs at least its result code"},
        {R"({"identity": {"model": "NHM-6"}, "alarm": {"time": "7:3x"}})", "bad alarm time"},
        {R"({"identity": {"model": "NHM-6"}, "alarm": {"time": "24:00"}})", "bad alarm time"},
        {R"({"identity": {"model": "NHM-6"}, "profiles": [{"ringer": 1}]})",
         "unknown profile key \"ringer\""},
        {R"({"identity": {"model": "NHM-6"}, "profiles": [{}], "activeProfile": 2})",
         "activeProfile"},
        {R"({"identity": {"model": "NHM-6"}, "calendar": [{"type": "memo", "start": "2024-05-07 09:30"}]})",
         "calendar type"},
        {R"({"identity": {"model": "NHM-6"}, "calendar": [{"type": "meeting", "start": "2024-05-07 09:30",
            "number": "123"}]})",
         "only call notes"},
        {R"({"identity": {"model": "NHM-6"}, "startupLogo": {"rows": ["#"]}})",
         "84x48 picture needs 48 rows of 84"},
        {R"({"identity": {"model": "NHM-6"}, "operatorLogo": {"network": "234 15", "rows": []}})",
         "72x14 picture"},
        {R"({"identity": {"model": "NHM-6"}, "operatorLogo": {"network": "23415", "rows": []}})",
         "MCC MNC"},
        {R"({"identity": {"model": "NHM-6"}, "wapSettings": {"sets": [{"bearer": "gprs"}]}})",
         "WAP bearer"},
        {R"({"identity": {"model": "NHM-6"}, "wapSettings": {"sets": [{"data": {"speed": 28800}}]}})",
         "WAP speed"},
        {R"({"identity": {"model": "NHM-6"}, "wapSettings": {"active": 2, "sets": [{}]}})",
         "active must name one of the sets"},
        {R"({"identity": {"model": "NHM-5"}, "replyDelayMs": -30})", "replyDelayMs"},
        {R"({"identity": )", "parse"},
    };
    for (const auto& c : cases) {
        try {
            parsePhoneDescription(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << e.what() << "\nfor: " << c.json;
        }
    }
}

TEST(PhoneDescription, DefaultsAndClockNotSet) {
    const auto d = parsePhoneDescription(R"({
        "identity": {"model": "NHM-5", "imei": "449172300183215"},
        "clock": "not set",
        "sms": {"size": 3, "messages": [{"location": 2, "kind": "submit"}]}
    })");
    EXPECT_EQ(d.originalImei, "449172300183215");
    EXPECT_FALSE(d.clock);
    EXPECT_FALSE(d.wap);
    ASSERT_EQ(d.sms.messages.size(), 1u);
    EXPECT_EQ(d.sms.messages[0].state, phonesim::SmsState::Sent);
    EXPECT_FALSE(d.faults.silent);
    EXPECT_LT(d.faults.stopAfterRequests, 0);
    EXPECT_EQ(d.imsi, "") << "the AT phone's +CIMI says not supported";
    EXPECT_EQ(d.network.name, "");
    EXPECT_EQ(d.replyDelayMs, 0);

    const auto modem = parsePhoneDescription(R"({
        "identity": {"model": "M", "imsi": "234159876543210"}, "replyDelayMs": 30,
        "network": {"code": "234 15", "name": "Vodafone UK"}})");
    EXPECT_EQ(modem.imsi, "234159876543210");
    EXPECT_EQ(modem.network.name, "Vodafone UK");
    EXPECT_EQ(modem.replyDelayMs, 30);
}

TEST(PhoneDescription, RequestMatchesTypeAndPayloadAfterTheHeader) {
    const auto d = parsePhoneDescription(R"({"identity": {"model": "NHM-5"},
        "faults": {"shortReply": {"match": "03:0001", "length": 4}}})");
    ASSERT_TRUE(d.faults.shortReply);
    const phonesim::RequestMatch& m = d.faults.shortReply->match;
    const struct {
        std::uint8_t type;
        std::vector<std::uint8_t> payload;
        bool matches;
    } rows[] = {
        {0x03, {0x00, 0x01, 0x00, 0x01, 0x03, 0x01, 0x00}, true},
        {0x03, {0x00, 0x01, 0x00, 0x07, 0x03}, false},
        {0x02, {0x00, 0x01, 0x00, 0x01}, false},
        {0x03, {0x00, 0x01, 0x00}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m.matches(row.type, row.payload), row.matches);
    }
    EXPECT_TRUE(phonesim::RequestMatch{}.matches(0x40, {}));
}

TEST(PhoneDescription, LateReplyIsDelayedOrHeldUntilARequest) {
    const auto delayed = parsePhoneDescription(R"({"identity": {"model": "NHM-5"},
        "faults": {"lateReply": {"delayMs": 300}}})");
    EXPECT_EQ(delayed.faults.lateReplyMs, 300);
    EXPECT_FALSE(delayed.faults.lateReplyUntil);

    const auto held = parsePhoneDescription(R"({"identity": {"model": "NHM-5"},
        "faults": {"lateReply": {"match": "03:0001", "until": "11:0062", "count": 2}}})");
    EXPECT_EQ(held.faults.lateReplyMs, 0) << "the ack is not delayed";
    ASSERT_TRUE(held.faults.lateReplyUntil);
    EXPECT_TRUE(held.faults.lateReplyUntil->matches(0x11, {0x00, 0x01, 0x00, 0x62}));
    EXPECT_FALSE(held.faults.lateReplyUntil->matches(0x03, {0x00, 0x01, 0x00, 0x01, 0x03}));
    EXPECT_EQ(held.faults.lateReplyCount, 2);

    const auto any = parsePhoneDescription(R"({"identity": {"model": "NHM-5"},
        "faults": {"lateReply": {"until": "*"}}})");
    ASSERT_TRUE(any.faults.lateReplyUntil);
    EXPECT_TRUE(any.faults.lateReplyUntil->matches(0xD1, {}));
    EXPECT_LT(any.faults.lateReplyCount, 0) << "every matching request is held";
}

} // namespace

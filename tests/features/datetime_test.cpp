// ReadDateTime and SendDateTime against the scripted phone.
#include "ReaderHarness.h"
#include "features/datetime.h"

#include <cstring>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

GSM_DateTime Moment() {
    GSM_DateTime dt;
    std::memset(&dt, 0, sizeof dt);
    dt.Year = 2024;
    dt.Month = 2;
    dt.Day = 29;
    dt.Hour = 23;
    dt.Minute = 59;
    dt.Second = 58;
    dt.Timezone = 3600;
    return dt;
}

TEST(ReadDateTime, TheClockBecomesTheLibrarysTextWithoutTheTimeZone) {
    ScriptedHarness h;
    h.phone.getDateTime = [](GSM_DateTime* dt) {
        *dt = Moment();
        return ERR_NONE;
    };
    EXPECT_EQ(ReadDateTime(h.ctx), "2024-02-29 23:59:58");
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
}

TEST(ReadDateTime, APhoneWithoutADateGivesAnEmptyTextAndReady) {
    ScriptedHarness h;
    h.phone.getDateTime = [](GSM_DateTime*) { return ERR_EMPTY; };
    EXPECT_EQ(ReadDateTime(h.ctx), "");
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadDateTime, ARefusedReadGivesAnEmptyTextAndQueryFailed) {
    ScriptedHarness h;
    h.phone.getDateTime = [](GSM_DateTime* dt) {
        *dt = Moment();
        return ERR_NOTSUPPORTED;
    };
    EXPECT_EQ(ReadDateTime(h.ctx), "");
    EXPECT_EQ(h.status.events, FailedEvents({}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED)));
    EXPECT_FALSE(h.phone.IsConnected());
}

TEST(SendDateTime, ThePhoneGetsTheComputersTimeFromBeforeTheConnectWithTimeZoneZero) {
    ScriptedHarness h;
    h.phone.currentDateTime = [&h](GSM_DateTime* dt) {
        h.phone.calls.push_back("computer clock");
        *dt = Moment();
    };
    GSM_DateTime sent;
    std::memset(&sent, 0xff, sizeof sent);
    h.phone.setDateTime = [&sent](GSM_DateTime* dt) {
        sent = *dt;
        return ERR_NONE;
    };
    SendDateTime(h.ctx);
    EXPECT_THAT(h.phone.calls, ElementsAre("computer clock", "Configure", "InitConnection",
                                           "SetDateTime", "TerminateConnection"));
    const GSM_DateTime expected = Moment();
    EXPECT_EQ(sent.Year, expected.Year);
    EXPECT_EQ(sent.Month, expected.Month);
    EXPECT_EQ(sent.Day, expected.Day);
    EXPECT_EQ(sent.Hour, expected.Hour);
    EXPECT_EQ(sent.Minute, expected.Minute);
    EXPECT_EQ(sent.Second, expected.Second);
    EXPECT_EQ(sent.Timezone, 0);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(SendDateTime, ARefusedSetEndsWithQueryFailed) {
    ScriptedHarness h;
    h.phone.setDateTime = [](GSM_DateTime*) { return ERR_NOTSUPPORTED; };
    SendDateTime(h.ctx);
    EXPECT_EQ(h.status.events, FailedEvents({}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED)));
    EXPECT_EQ(g_lastPhoneResult, ERR_NOTSUPPORTED);
}

} // namespace

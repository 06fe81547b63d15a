// ReadDateTime and SendDateTime through the real binding: the simulated 3330's fixed clock and
// libgammu's dummy phone.
#include "ReaderHarness.h"
#include "SimulatorHarness.h"
#include "features/datetime.h"

#include <gmock/gmock.h>
#include <regex>

using ::testing::IsEmpty;

namespace {

TEST(DateTimeOnSimulator, TheClockReadsAsTheLibrarysTextWithoutTimeZone) {
    SimulatorHarness h(phonesim_test::shippedPhone("demo.json"), "fbus");
    // The demo phone's clock starts at 2024-05-06 09:41:00 and runs; the C locale's long date form.
    const std::string text = ReadDateTime(h.ctx);
    EXPECT_TRUE(std::regex_match(text, std::regex("Mon May  6 09:41:[0-5][0-9] 2024"))) << text;
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.prompts.Texts(), IsEmpty());
}

TEST(DateTimeOnDummyPhone, SettingTheClockEndsWithReady) {
    DummyPhoneHarness h;
    SendDateTime(h.ctx);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
}

} // namespace

// ReadDateTime and SendDateTime through the real binding on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/datetime.h"

#include <ctime>
#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

TEST(DateTimeOnDummyPhone, TheClockReadsAsTheLibrarysTextWithoutTimeZone) {
    DummyPhoneHarness h;
    const std::string text = ReadDateTime(h.ctx);
    // The dummy phone's clock is the computer's: the text names this year.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_NE(text.find(std::to_string(local.tm_year + 1900)), std::string::npos) << text;
    EXPECT_EQ(text.find(" +0"), std::string::npos) << text;
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(DateTimeOnDummyPhone, SettingTheClockEndsWithReady) {
    DummyPhoneHarness h;
    SendDateTime(h.ctx);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
}

} // namespace

// The alarm, calendar, profiles and WAP settings readers and the alarm's send through the real
// binding on libgammu's dummy phone, which keeps an alarm and calendar notes as vCalendar files
// and has no profiles and no WAP settings.
#include "ReaderHarness.h"
#include "export/CalendarExport.h"
#include "features/alarm.h"
#include "features/calendar.h"
#include "features/profiles.h"
#include "features/wapsettings.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct DummyCalendarHarness : FeatureHarness<GammuBinding> {
    DummyPhoneFolder folder{"dummy-calendar"};

    DummyCalendarHarness() {
        EXPECT_TRUE(options.SetPort(folder.Path()));
        EXPECT_TRUE(options.SetConnection("none"));
    }
};

TEST(PhoneSettingsOnDummyPhone, TheAlarmIsReadSetAndReadBack) {
    DummyCalendarHarness h;
    RecordArray<CAlarm> records;
    ReadAlarm(h.ctx, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_nLocation, 1);
    EXPECT_EQ(records[0]->m_strTime, "07:30");
    EXPECT_EQ(records[0]->m_strText, "Wake up");
    EXPECT_EQ(h.status.LastMessage(), "Ready");

    h.prompts.inputs.push_back("06:45");
    SendAlarm(h.ctx, records);
    EXPECT_THAT(h.prompts.inputInitials, ElementsAre("07:30"));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_strTime, "06:45");
    EXPECT_EQ(records[0]->m_strText, "Wake up");
    // The phone's own record holds it.
    EXPECT_THAT(ReadFileBytes(h.folder.Path() + "/alarm/1"), HasSubstr("T064500"));

    RecordArray<CAlarm> again;
    ReadAlarm(h.ctx, again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->m_strTime, "06:45");
}

TEST(PhoneSettingsOnDummyPhone, AMalformedTimeLeavesThePhonesAlarmAsItWas) {
    DummyCalendarHarness h;
    const std::string before = ReadFileBytes(h.folder.Path() + "/alarm/1");
    h.prompts.inputs.push_back("7h30");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    ASSERT_EQ(h.BoxTexts().size(), 1u);
    EXPECT_EQ(ReadFileBytes(h.folder.Path() + "/alarm/1"), before);
}

TEST(PhoneSettingsOnDummyPhone, AnAlarmThatIsNotSetGivesNoRow) {
    DummyPhoneHarness h; // its folder holds no alarm
    RecordArray<CAlarm> records;
    ReadAlarm(h.ctx, records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(PhoneSettingsOnDummyPhone, EveryCalendarNoteIsReadToTheEndOfTheList) {
    DummyCalendarHarness h;
    RecordArray<CCalendarNote> records;
    ReadCalendar(h.ctx, records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->m_nLocation, 1);
    EXPECT_EQ(records[0]->m_strType, "Meeting");
    EXPECT_EQ(records[0]->m_strStart, "Thu Dec 24 09:30:00 2026");
    EXPECT_EQ(records[0]->m_strAlarm, "Thu Dec 24 09:15:00 2026");
    EXPECT_EQ(records[0]->m_strText, "Dentist");
    EXPECT_EQ(records[1]->m_nLocation, 3);
    EXPECT_EQ(records[1]->m_strType, "Call");
    EXPECT_EQ(records[1]->m_strText, "Mum");
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());

    // Written back as the phone shows it.
    std::string text, error;
    ASSERT_TRUE(CalendarText(records, CalendarFileFormat::ICalendar, text, error)) << error;
    EXPECT_THAT(text, HasSubstr("DTSTART:20261224T093000\r\n"));
}

TEST(PhoneSettingsOnDummyPhone, ProfilesAndWapSettingsAreNotSupportedInTheLibrarysWords) {
    DummyPhoneHarness h;
    RecordArray<CProfile> profiles;
    ReadProfiles(h.ctx, profiles);
    EXPECT_THAT(profiles, IsEmpty());
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");

    RecordArray<CWAPsettings> sets;
    ReadWAPSettings(h.ctx, sets);
    EXPECT_THAT(sets, IsEmpty());
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED), h.BoxFor(ERR_NOTSUPPORTED)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

} // namespace

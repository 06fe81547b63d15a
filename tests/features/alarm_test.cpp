// ReadAlarm and SendAlarm against the scripted phone: the record's texts, an alarm that is not
// set, the typed time, the read-back and each failure.
#include "ReaderHarness.h"
#include "features/alarm.h"

#include <cstring>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Row = std::vector<std::string>;

Row RowOf(const CAlarm& r) {
    return {std::to_string(r.m_nLocation), r.m_strTime, r.m_strRepeating, r.m_strText};
}

// The library never writes the date fields: anything in them is what the caller left there.
bool IsCleared(const GSM_Alarm& alarm) {
    GSM_Alarm cleared;
    std::memset(&cleared, 0, sizeof cleared);
    cleared.Location = 1;
    return std::memcmp(&alarm, &cleared, sizeof alarm) == 0;
}

// A phone whose alarm is set to hour:minute (or not set), and which takes what SetAlarm sends.
struct AlarmPhone {
    bool set = true;
    int hour = 7, minute = 30;
    bool repeating = true;
    std::string text;
    int setCalls = 0;
    GSM_Alarm sent{};
    bool askedCleared = true;

    void Install(ReaderBinding& phone) {
        phone.getAlarm = [this](GSM_Alarm* alarm) {
            askedCleared = askedCleared && IsCleared(*alarm);
            if (!set)
                return ERR_EMPTY;
            alarm->DateTime.Hour = hour;
            alarm->DateTime.Minute = minute;
            alarm->Repeating = repeating;
            SetUnicode(alarm->Text, text);
            return ERR_NONE;
        };
        phone.setAlarm = [this](GSM_Alarm* alarm) {
            ++setCalls;
            sent = *alarm;
            set = true;
            hour = alarm->DateTime.Hour;
            minute = alarm->DateTime.Minute;
            return ERR_NONE;
        };
    }
};

TEST(ReadAlarm, TheAlarmIsOneRowOfLocationTimeRepeatingAndText) {
    struct Case {
        int hour, minute;
        bool repeating;
        std::string text;
        Row row;
    };
    const Case cases[] = {
        {7, 30, true, "Wake up", {"1", "07:30", "Yes", "Wake up"}},
        {0, 0, false, "", {"1", "00:00", "No", ""}},
        {23, 59, true, "", {"1", "23:59", "Yes", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[1]);
        ScriptedHarness h;
        AlarmPhone alarm{true, c.hour, c.minute, c.repeating, c.text};
        alarm.Install(h.phone);
        RecordArray<CAlarm> records;
        ReadAlarm(h.ctx, records);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(RowOf(*records[0]), c.row);
        EXPECT_TRUE(alarm.askedCleared) << "the record is cleared before the call";
        EXPECT_EQ(h.status.events, ReadyEvents({}));
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
    }
}

TEST(ReadAlarm, AnAlarmThatIsNotSetGivesNoRowAndReady) {
    ScriptedHarness h;
    AlarmPhone alarm;
    alarm.set = false;
    alarm.Install(h.phone);
    RecordArray<CAlarm> records;
    ReadAlarm(h.ctx, records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadAlarm, OverAtNoAlarmIsNotClaimedBecauseTheLibraryCannotTellItFromAnUnreadReply) {
    for (const char* connection : {"at", "AT19200", "bluerfat"}) {
        SCOPED_TRACE(connection);
        ScriptedHarness h;
        h.options.SetConnection(connection);
        AlarmPhone alarm;
        alarm.set = false;
        alarm.Install(h.phone);
        RecordArray<CAlarm> records;
        ReadAlarm(h.ctx, records);
        EXPECT_THAT(records, IsEmpty());
        ASSERT_EQ(h.prompts.boxes.size(), 1u);
        EXPECT_EQ(h.prompts.boxes[0].icon, MessageIcon::Information);
        EXPECT_THAT(h.prompts.boxes[0].text, ::testing::HasSubstr("may have an alarm set"));
        EXPECT_EQ(h.status.LastMessage(), "Ready");
    }
}

TEST(ReadAlarm, AFailureIsTheLibrarysTextAndQueryFailed) {
    for (const GSM_Error result : {ERR_NOTSUPPORTED, ERR_UNKNOWNRESPONSE, ERR_TIMEOUT}) {
        SCOPED_TRACE(result);
        ScriptedHarness h;
        h.phone.getAlarm = [result](GSM_Alarm*) { return result; };
        RecordArray<CAlarm> records;
        ReadAlarm(h.ctx, records);
        EXPECT_THAT(records, IsEmpty());
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(result)));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
    }
    ScriptedHarness h;
    h.phone.initResult = ERR_DEVICENOTEXIST;
    RecordArray<CAlarm> records;
    ReadAlarm(h.ctx, records);
    EXPECT_EQ(h.status.LastMessage(), "Connection failed");
    EXPECT_EQ(h.phone.CountCalls("GetAlarm"), 0);
}

TEST(ParseAlarmTime, HoursAndMinutesOfADayOnly) {
    struct Case {
        const char* text;
        std::optional<std::pair<int, int>> time;
    };
    const Case cases[] = {
        {"07:30", std::pair{7, 30}}, {"7:30", std::pair{7, 30}}, {" 23:59 ", std::pair{23, 59}},
        {"00:00", std::pair{0, 0}},  {"24:00", std::nullopt},    {"12:60", std::nullopt},
        {"7.30", std::nullopt},      {"7:3", std::nullopt},      {"730", std::nullopt},
        {"", std::nullopt},          {"-1:30", std::nullopt},    {"007:30", std::nullopt},
        {"07:30:00", std::nullopt},  {"ab:cd", std::nullopt},    {"+7:30", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseAlarmTime(c.text);
        ASSERT_EQ(parsed.has_value(), c.time.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->hour, c.time->first);
            EXPECT_EQ(parsed->minute, c.time->second);
        }
    }
}

TEST(SendAlarm, TheTypedTimeIsSetWithTheCurrentAlarmAsDefaultAndReadBack) {
    ScriptedHarness h;
    AlarmPhone alarm{true, 7, 30, true, "Gym"};
    alarm.Install(h.phone);
    h.prompts.inputs.push_back("6:05");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_THAT(h.prompts.inputInitials, ElementsAre("07:30"));
    ASSERT_EQ(alarm.setCalls, 1);
    EXPECT_EQ(alarm.sent.Location, 1);
    EXPECT_EQ(alarm.sent.DateTime.Hour, 6);
    EXPECT_EQ(alarm.sent.DateTime.Minute, 5);
    EXPECT_TRUE(alarm.sent.Repeating);
    EXPECT_EQ(h.phone.DecodeUnicode(alarm.sent.Text), "Gym") << "the alarm's text is kept";
    EXPECT_THAT(h.phone.calls, ElementsAre("Configure", "InitConnection", "GetAlarm", "SetAlarm",
                                           "GetAlarm", "TerminateConnection"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(RowOf(*records[0]), (Row{"1", "06:05", "Yes", "Gym"}));
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_TRUE(alarm.askedCleared);
}

TEST(SendAlarm, WithoutAnAlarmTheDefaultIsEmpty) {
    ScriptedHarness h;
    AlarmPhone alarm;
    alarm.set = false;
    alarm.Install(h.phone);
    h.prompts.inputs.push_back("21:00");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_THAT(h.prompts.inputInitials, ElementsAre(""));
    EXPECT_EQ(alarm.setCalls, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_strTime, "21:00");
}

TEST(SendAlarm, AMalformedTimeIsRefusedAndNothingIsSet) {
    for (const char* typed : {"7.30", "24:00", "12:60", "", "noon"}) {
        SCOPED_TRACE(typed);
        ScriptedHarness h;
        AlarmPhone alarm;
        alarm.Install(h.phone);
        h.prompts.inputs.push_back(typed);
        RecordArray<CAlarm> records;
        SendAlarm(h.ctx, records);
        EXPECT_EQ(alarm.setCalls, 0);
        EXPECT_THAT(h.BoxTexts(),
                    ElementsAre(std::string("\"") + typed +
                                "\" is not an alarm time. Type it as HH:MM, from 00:00 to "
                                "23:59; the alarm was not changed."));
        EXPECT_EQ(h.status.LastMessage(), "Ready");
        EXPECT_FALSE(h.phone.IsConnected());
    }
}

TEST(SendAlarm, CancellingTheInputSendsNothing) {
    ScriptedHarness h;
    AlarmPhone alarm;
    alarm.Install(h.phone);
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_EQ(alarm.setCalls, 0);
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST(SendAlarm, AnAlarmThatReadsBackOtherwiseIsAFailure) {
    ScriptedHarness h;
    AlarmPhone alarm;
    alarm.Install(h.phone);
    h.phone.setAlarm = [](GSM_Alarm*) { return ERR_NONE; }; // takes it, keeps 07:30
    h.prompts.inputs.push_back("08:15");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_THAT(h.BoxTexts(),
                ElementsAre("The alarm was sent as 08:15, but the phone reads back 07:30."));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_strTime, "07:30") << "the list shows what the phone holds";
}

TEST(SendAlarm, AnAlarmTheLibraryCannotReadBackOverAtIsNotCalledUnset) {
    ScriptedHarness h;
    h.options.SetConnection("at");
    AlarmPhone alarm;
    alarm.set = false;
    alarm.Install(h.phone);
    h.phone.getAlarm = [](GSM_Alarm*) { return ERR_EMPTY; }; // the reply it cannot read
    h.prompts.inputs.push_back("08:15");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_EQ(alarm.setCalls, 1);
    EXPECT_THAT(h.BoxTexts(), ElementsAre("The alarm was sent as 08:15, but libgammu 1.42 could "
                                          "not read the phone's alarm back to check it."));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_THAT(records, IsEmpty());
}

TEST(SendAlarm, ASetThatFailsIsTheLibrarysText) {
    ScriptedHarness h;
    AlarmPhone alarm;
    alarm.Install(h.phone);
    h.phone.setAlarm = [](GSM_Alarm*) { return ERR_NOTSUPPORTED; };
    h.prompts.inputs.push_back("08:15");
    RecordArray<CAlarm> records;
    SendAlarm(h.ctx, records);
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTSUPPORTED)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_EQ(h.phone.CountCalls("GetAlarm"), 1);
}

} // namespace

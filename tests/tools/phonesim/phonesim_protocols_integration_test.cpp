// libgammu connects to the simulator over each of its Nokia bus drivers: fbus, dlr3, mbus.
#include "connected_phone.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace phonesim_test {
namespace {

class EveryBus : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryBus, ConnectsAndReads) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"), GetParam());
    ASSERT_EQ(phone.connect(), ERR_NONE);
    GSM_StateMachine* s = phone.gammu.get();

    char model[GSM_MAX_INFO_LENGTH + 1] = {};
    ASSERT_EQ(GSM_GetModel(s, model), ERR_NONE);
    EXPECT_STREQ(model, "NHM-6");

    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = 2;
    ASSERT_EQ(GSM_GetMemory(s, &entry), ERR_NONE);
    ASSERT_GE(entry.EntriesNum, 2);
    EXPECT_EQ(utf8(entry.Entries[0].Text), "Bob Carter");

    // A long message: more than one FBUS frame; one MBUS frame.
    GSM_MultiSMSMessage sms{};
    sms.SMS[0].Location = 6;
    ASSERT_EQ(GSM_GetSMS(s, &sms), ERR_NONE);
    EXPECT_TRUE(utf8(sms.SMS[0].Text).starts_with("Directions: leave the motorway"));

    GSM_DateTime set{};
    set.Year = 2025;
    set.Month = 2;
    set.Day = 3;
    set.Hour = 4;
    set.Minute = 5;
    ASSERT_EQ(GSM_SetDateTime(s, &set), ERR_NONE);
    GSM_DateTime back{};
    ASSERT_EQ(GSM_GetDateTime(s, &back), ERR_NONE);
    EXPECT_EQ((std::vector<int>{back.Year, back.Month, back.Day, back.Hour, back.Minute}),
              (std::vector<int>{2025, 2, 3, 4, 5}));

    ASSERT_EQ(phone.gammu.disconnect(), ERR_NONE);
    EXPECT_EQ(phone.connect(), ERR_NONE) << "the device is free again after a disconnect";
}

// The record file's events of one kind, without their "event" key.
std::vector<nlohmann::json> events(const SimulatedPhoneFixture& phone, const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (auto r : phone.sim.records()) {
        if (r.at("event") == kind) {
            r.erase("event");
            out.push_back(r);
        }
    }
    return out;
}

int feature(const GSM_Profile& profile, GSM_Profile_Feat_ID id) {
    for (int i = 0; i < profile.FeaturesNumber; ++i) {
        if (profile.FeatureID[i] == id) {
            return profile.FeatureValue[i];
        }
    }
    return -1;
}

// WAP settings keep their UCS-2 texts in char arrays.
std::string wapText(const char* ucs2) {
    return utf8(reinterpret_cast<const unsigned char*>(ucs2));
}

TEST_P(EveryBus, ReadsAndWritesTheOrganiser) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"), GetParam());
    ASSERT_EQ(phone.connect(), ERR_NONE);
    GSM_StateMachine* s = phone.gammu.get();

    GSM_Alarm alarm{};
    alarm.Location = 1;
    ASSERT_EQ(GSM_GetAlarm(s, &alarm), ERR_NONE);
    EXPECT_EQ((std::vector<int>{alarm.DateTime.Hour, alarm.DateTime.Minute, alarm.Repeating}),
              (std::vector<int>{7, 30, TRUE}));
    alarm.DateTime.Hour = 6;
    alarm.DateTime.Minute = 45;
    ASSERT_EQ(GSM_SetAlarm(s, &alarm), ERR_NONE);
    EXPECT_EQ(events(phone, "alarm-set"), (std::vector<nlohmann::json>{{{"time", "06:45"}}}));

    GSM_Profile profile{};
    profile.Location = 3;
    ASSERT_EQ(GSM_GetProfile(s, &profile), ERR_NONE);
    EXPECT_TRUE(profile.Active);
    EXPECT_EQ(feature(profile, Profile_CallAlert), PROFILE_CALLALERT_BEEPONCE);
    EXPECT_EQ(feature(profile, Profile_RingtoneID), 23);
    profile = GSM_Profile{};
    profile.Location = 4;
    ASSERT_EQ(GSM_GetProfile(s, &profile), ERR_NONE);
    EXPECT_FALSE(profile.Active);
    EXPECT_EQ(feature(profile, Profile_RingtoneVolume), PROFILE_VOLUME_LEVEL5);
    profile = GSM_Profile{};
    profile.Location = 6;
    EXPECT_EQ(GSM_GetProfile(s, &profile), ERR_INVALIDLOCATION) << "the end of the list";

    // The second note goes; the third moves up to location 2.
    GSM_CalendarEntry note{};
    note.Location = 2;
    ASSERT_EQ(GSM_DeleteCalendar(s, &note), ERR_NONE);
    note = GSM_CalendarEntry{};
    note.Type = GSM_CAL_MEETING;
    note.EntriesNum = 2;
    note.Entries[0].EntryType = CAL_START_DATETIME;
    GSM_DateTime& start = note.Entries[0].Date;
    start.Year = 2024;
    start.Month = 5;
    start.Day = 20;
    start.Hour = 14;
    start.Minute = 5;
    note.Entries[1].EntryType = CAL_TEXT;
    EncodeUnicode(note.Entries[1].Text, "Review", 6);
    ASSERT_EQ(GSM_AddCalendar(s, &note), ERR_NONE);
    std::vector<std::string> texts;
    note = GSM_CalendarEntry{};
    for (bool start = true; GSM_GetNextCalendar(s, &note, start) == ERR_NONE; start = false) {
        for (int i = 0; i < note.EntriesNum; ++i) {
            if (note.Entries[i].EntryType == CAL_TEXT) {
                texts.push_back(std::to_string(note.Location) + " " + utf8(note.Entries[i].Text));
            }
        }
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"1 Team meeting", "2 Pay the rent", "3 Jo's birthday",
                                        "4 Dentist at 10:30", "5 Review"}));
    EXPECT_EQ(events(phone, "calendar-delete"), (std::vector<nlohmann::json>{{{"location", 2}}}));
    EXPECT_EQ(events(phone, "calendar-add"),
              (std::vector<nlohmann::json>{{{"location", 5},
                                            {"type", "meeting"},
                                            {"start", "2024-05-20 14:05:00"},
                                            {"text", "Review"}}}));

    // One pixel of each part of the pictures: the frame, an eye; the operator's "U".
    GSM_Bitmap logo{};
    logo.Type = GSM_StartupLogo;
    ASSERT_EQ(GSM_GetBitmap(s, &logo), ERR_NONE);
    EXPECT_EQ(
        (std::vector<int>{GSM_IsPointBitmap(&logo, 0, 0), GSM_IsPointBitmap(&logo, 1, 1),
                          GSM_IsPointBitmap(&logo, 35, 17), GSM_IsPointBitmap(&logo, 30, 17)}),
        (std::vector<int>{TRUE, FALSE, TRUE, FALSE}));
    logo = GSM_Bitmap{};
    logo.Type = GSM_OperatorLogo;
    ASSERT_EQ(GSM_GetBitmap(s, &logo), ERR_NONE);
    EXPECT_EQ((std::vector<int>{GSM_IsPointBitmap(&logo, 7, 0), GSM_IsPointBitmap(&logo, 6, 0)}),
              (std::vector<int>{TRUE, FALSE}));

    logo = GSM_Bitmap{};
    logo.Type = GSM_OperatorLogo;
    logo.Location = 1;
    logo.BitmapWidth = 72;
    logo.BitmapHeight = 14;
    std::snprintf(logo.NetworkCode, sizeof logo.NetworkCode, "262 01");
    GSM_SetPointBitmap(&logo, 0, 0);
    GSM_SetPointBitmap(&logo, 71, 13);
    ASSERT_EQ(GSM_SetBitmap(s, &logo), ERR_NONE);
    const auto written = events(phone, "operator-logo");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["network"], "262 01");
    const std::string data = written[0]["data"];
    EXPECT_EQ(data.substr(0, 6), "80 00 ");
    EXPECT_EQ(data.substr(data.size() - 6), " 00 01");
    EXPECT_EQ(data.size(), 126u * 3 - 1);

    // libgammu chooses the uploaded logo (profile feature 29) before it sends one.
    logo = GSM_Bitmap{};
    logo.Type = GSM_StartupLogo;
    logo.Location = 1;
    logo.BitmapWidth = 84;
    logo.BitmapHeight = 48;
    GSM_SetPointBitmap(&logo, 83, 47);
    ASSERT_EQ(GSM_SetBitmap(s, &logo), ERR_NONE);
    EXPECT_EQ(events(phone, "profile-feature"),
              (std::vector<nlohmann::json>{{{"profile", 1}, {"feature", 41}, {"value", 0}}}));
    const auto startup = events(phone, "startup-logo");
    ASSERT_EQ(startup.size(), 1u);
    const std::string pixels = startup[0]["data"];
    EXPECT_EQ(pixels.size(), 504u * 3 - 1);
    EXPECT_EQ(pixels.substr(0, 3), "00 ");
    EXPECT_EQ(pixels.substr(pixels.size() - 3), " 80") << "(83,47): the last byte's top bit";
    logo = GSM_Bitmap{};
    logo.Type = GSM_WelcomeNote_Text;
    EncodeUnicode(logo.Text, "Hi Jo", 5);
    ASSERT_EQ(GSM_SetBitmap(s, &logo), ERR_NONE);
    EXPECT_EQ(events(phone, "welcome-note"), (std::vector<nlohmann::json>{{{"text", "Hi Jo"}}}));

    GSM_MultiWAPSettings wap{};
    wap.Location = 2;
    ASSERT_EQ(GSM_GetWAPSettings(s, &wap), ERR_NONE);
    ASSERT_EQ(wap.Number, 3);
    EXPECT_FALSE(wap.Active);
    EXPECT_EQ(wap.ActiveBearer, WAPSETTINGS_BEARER_SMS);
    EXPECT_EQ(wapText(wap.Settings[0].Title), "Work portal");
    EXPECT_EQ(wap.Settings[0].Bearer, WAPSETTINGS_BEARER_DATA);
    EXPECT_EQ(wap.Settings[0].Speed, WAPSETTINGS_SPEED_14400);
    EXPECT_EQ(wapText(wap.Settings[0].User), "alice");
    EXPECT_EQ(wapText(wap.Settings[1].Service), "+447700900889");
    EXPECT_EQ(wapText(wap.Settings[2].Code), "*142#");
}

INSTANTIATE_TEST_SUITE_P(Phonesim, EveryBus, ::testing::Values("fbus", "dlr3", "mbus"));

TEST(Dlr3Bus, AnswersTheAtSwitchBeforeFbus) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"), "dlr3");
    ASSERT_EQ(phone.connect(), ERR_NONE);
    std::vector<std::string> commands;
    for (const auto& r : phone.sim.records()) {
        if (r["event"] == "at-command") {
            commands.push_back(r["command"]);
        }
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"AT", "AT&F", "AT*NOKIAFBUS"}));
}

int exclusiveFlag(int fd) {
    int flag = -1;
    return ioctl(fd, TIOCGEXCL, &flag) == 0 ? flag : -1;
}

TEST(PhonesimDevice, ClearsTheExclusiveModeAClientLeftBehind) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"));
    const int client = open(phone.sim.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(client, 0);
    ASSERT_EQ(ioctl(client, TIOCEXCL), 0) << "as libgammu does at open";
    ASSERT_EQ(exclusiveFlag(client), 1);
    close(client);

    // Root may reopen an exclusive tty; other users could not until the simulator clears it.
    const int probe = open(phone.sim.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    int flag = exclusiveFlag(probe);
    for (int attempt = 0; attempt < 100 && flag != 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        flag = exclusiveFlag(probe);
    }
    close(probe);
    EXPECT_EQ(flag, 0);
}

} // namespace
} // namespace phonesim_test

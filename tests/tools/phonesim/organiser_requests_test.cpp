// The simulated 3330's organiser frames: alarm, profiles, calendar notes, startup screen,
// operator logo and WAP settings, byte for byte as libgammu's n6110 driver and gnokii read them.
#include "record_log.h"
#include "simulated_phone.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using phonesim::Message;
using phonesim::parsePhoneDescription;
using phonesim::SimulatedPhone;
using phonesim::toHex;

// 84 x 48 with black pixels at (0,0), (1,9) and (83,47).
std::string startupRows() {
    std::string rows;
    for (int y = 0; y < 48; ++y) {
        std::string row(84, '.');
        if (y == 0) {
            row[0] = '#';
        }
        if (y == 9) {
            row[1] = '#';
        }
        if (y == 47) {
            row[83] = '#';
        }
        rows += std::string(rows.empty() ? "" : ",") + "\"" + row + "\"";
    }
    return rows;
}

// 72 x 14 with black pixels at (0,0), (9,0) and (71,13).
std::string operatorRows() {
    std::string rows;
    for (int y = 0; y < 14; ++y) {
        std::string row(72, '.');
        if (y == 0) {
            row[0] = '#';
            row[9] = '#';
        }
        if (y == 13) {
            row[71] = '#';
        }
        rows += std::string(rows.empty() ? "" : ",") + "\"" + row + "\"";
    }
    return rows;
}

std::string phoneJson() {
    return R"({
  "identity": {"model": "NHM-6"},
  "alarm": {"time": "07:30"},
  "profiles": [
    {"name": ""},
    {"name": "", "callAlert": 4},
    {"name": "Office", "callAlert": 2, "volume": 6}
  ],
  "activeProfile": 3,
  "calendar": [
    {"type": "reminder", "start": "2024-05-10 08:00:00", "text": "Rent"},
    {"type": "call", "start": "2024-05-07 18:00:00", "alarm": "2024-05-07 17:45:00",
     "text": "Mum", "number": "0163"},
    {"type": "meeting", "start": "2024-05-07 09:30:00", "text": "Team"}
  ],
  "startupLogo": {"rows": [)" +
           startupRows() + R"(]},
  "welcomeNote": "Hi Sam",
  "operatorLogo": {"network": "234 15", "rows": [)" +
           operatorRows() + R"(]},
  "wapSettings": {"active": 2, "sets": [
    {"title": "Ab", "homepage": "h", "bearer": "sms",
     "data": {"ip": "1.2", "dialup": "9", "user": "u", "password": "p", "speed": 14400,
              "callType": "isdn", "authentication": "secure"},
     "sms": {"service": "12", "server": "3"},
     "ussd": {"service": "*1#", "code": "7"}},
    {"title": "W", "homepage": "x", "continuous": true, "secure": true,
     "ussd": {"ip": "1.1", "code": ""}}
  ]}
})";
}

struct TempRecord {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("organiser-" + std::to_string(getpid()));
    ~TempRecord() { std::filesystem::remove(path); }
    std::string text() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

std::vector<std::uint8_t> bytes(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

struct Organiser : ::testing::Test {
    TempRecord recordFile;
    phonesim::RecordLog record{recordFile.path.string()};
    SimulatedPhone phone{parsePhoneDescription(phoneJson()), record};

    // The one reply's type and payload, as "TT: hex".
    std::string ask(std::uint8_t type, const std::vector<std::uint8_t>& payload) {
        const auto answer = phone.handle(Message{type, payload});
        if (answer.replies.size() != 1) {
            return "replies: " + std::to_string(answer.replies.size());
        }
        return toHex({answer.replies[0].type}) + ": " + toHex(answer.replies[0].payload);
    }
    std::string ask(std::uint8_t type, const std::string& hex) { return ask(type, bytes(hex)); }
};

TEST_F(Organiser, AlarmIsReadSetAndRefusesATimeThatIsNone) {
    EXPECT_EQ(ask(0x11, "00 01 00 6D"), "11: 01 00 00 6E 01 20 03 02 02 07 1E 00");
    // libgammu's and gnokii's set request.
    EXPECT_EQ(ask(0x11, "00 01 00 6B 01 20 03 02 06 2D 00"), "11: 01 00 00 6C 01");
    EXPECT_EQ(ask(0x11, "00 01 00 6D"), "11: 01 00 00 6E 01 20 03 02 02 06 2D 00");
    EXPECT_EQ(ask(0x11, "00 01 00 6B 01 20 03 02 18 00 00"), "11: 01 00 00 6C 02");
    EXPECT_EQ(recordFile.text(), "{\"event\":\"alarm-set\",\"time\":\"06:45\"}\n");

    phonesim::RecordLog noRecord;
    SimulatedPhone unset{parsePhoneDescription(R"({"identity": {"model": "NHM-6"}})"), noRecord};
    const auto answer = unset.handle(Message{0x11, bytes("00 01 00 6D")});
    ASSERT_EQ(answer.replies.size(), 1u);
    EXPECT_EQ(toHex(answer.replies[0].payload), "01 00 00 6E 01 20 03 02 00 00 00 00");
}

TEST_F(Organiser, ProfileNameIsTheOneOfTheProfileTheRequestCarries) {
    // libgammu always asks with 00; a request with the right number gets that profile's name.
    EXPECT_EQ(ask(0x05, "00 01 00 1A 00"), "05: 01 00 00 1B 01 01 03 02 00 00");
    EXPECT_EQ(ask(0x05, "00 01 00 1A 02"),
              "05: 01 00 00 1B 01 01 03 08 02 06 4F 66 66 69 63 65"); // "Office"
    EXPECT_EQ(ask(0x05, "00 01 00 1A 03"), "05: 01 00 00 1B 93");
}

TEST_F(Organiser, ProfileFeaturesAreEachProfilesOwn) {
    const struct {
        const char* request;
        const char* reply;
    } cases[] = {
        {"00 01 00 13 01 00 01", "05: 01 00 00 14 01 00 01 04 01 01"}, // call alert: ringing
        {"00 01 00 13 01 01 01", "05: 01 00 00 14 01 01 01 04 04 01"}, // off
        {"00 01 00 13 01 02 01", "05: 01 00 00 14 01 02 01 04 02 01"}, // beep once
        {"00 01 00 13 01 02 03", "05: 01 00 00 14 01 02 03 04 06 01"}, // volume level 1
        {"00 01 00 13 01 00 24", "05: 01 00 00 14 01 00 24 04 02 01"}, // active: the third
        {"00 01 00 13 01 03 00", "05: 01 00 00 15 7D"},                // no fourth profile
        {"00 01 00 13 01 00 0A", "05: 01 00 00 15 7D"},                // no such feature
        // The language request at connect is a feature read too.
        {"00 01 00 13 01 00 1E", "05: 01 00 00 14 01 00 21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(0x05, c.request), c.reply) << c.request;
    }
}

TEST_F(Organiser, ProfileFeatureWriteIsKeptAndRecorded) {
    EXPECT_EQ(ask(0x05, "00 01 00 10 01 01 04 03"), "05: 01 00 00 11 01");
    EXPECT_EQ(ask(0x05, "00 01 00 13 01 01 04"), "05: 01 00 00 14 01 01 04 04 03 01");
    EXPECT_EQ(ask(0x05, "00 01 00 10 01 00 24 00"), "05: 01 00 00 11 01");
    EXPECT_EQ(ask(0x05, "00 01 00 13 01 00 24"), "05: 01 00 00 14 01 00 24 04 00 01");
    EXPECT_EQ(ask(0x05, "00 01 00 10 01 07 04 03"), "05: 01 00 00 12 7D");
    EXPECT_EQ(recordFile.text(),
              "{\"event\":\"profile-feature\",\"feature\":4,\"profile\":2,\"value\":3}\n"
              "{\"event\":\"profile-feature\",\"feature\":36,\"profile\":1,\"value\":0}\n");
}

TEST_F(Organiser, CalendarNotesOfEachKindAndTheEndOfTheList) {
    // Reminder: its text starts with the character-set byte 01; no alarm: year 0.
    EXPECT_EQ(ask(0x13, "00 01 00 66 01"), "13: 01 00 00 67 01 01 10 15 01 07 E8 05 0A 08 00 00 "
                                           "00 00 00 00 00 00 00 05 01 52 65 6E 74");
    // Call with an alarm and its number.
    EXPECT_EQ(ask(0x13, "00 01 00 66 02"), "13: 01 00 00 67 01 02 10 18 02 07 E8 05 07 12 00 00 "
                                           "07 E8 05 07 11 2D 00 03 4D 75 6D 04 30 31 36 33");
    EXPECT_EQ(ask(0x13, "00 01 00 66 03"), "13: 01 00 00 67 01 03 10 14 03 07 E8 05 07 09 1E 00 "
                                           "00 00 00 00 00 00 00 04 54 65 61 6D");
    EXPECT_EQ(ask(0x13, "00 01 00 66 04"), "13: 01 00 00 67 93");
    EXPECT_EQ(ask(0x13, "00 01 00 66 00"), "13: 01 00 00 67 93");
}

TEST_F(Organiser, CalendarDeleteRenumbersAndAddAppends) {
    EXPECT_EQ(ask(0x13, "00 01 00 68 01"), "13: 01 00 00 69 01");
    // The call note is now the first, the meeting the second.
    EXPECT_TRUE(ask(0x13, "00 01 00 66 01").starts_with("13: 01 00 00 67 01 01 10 18 02 "));
    EXPECT_EQ(ask(0x13, "00 01 00 66 03"), "13: 01 00 00 67 93");
    EXPECT_EQ(ask(0x13, "00 01 00 68 03"), "13: 01 00 00 69 93");

    // libgammu's birthday note with an alarm (no character-set byte before its text) ...
    EXPECT_EQ(ask(0x13, "00 01 00 64 01 10 11 04 07 E8 06 0C 00 00 00 07 E8 06 0B 14 00 00 "
                        "02 4A 6F"),
              "13: 01 00 00 65 01");
    // ... and gnokii's call note, with 03 before the text and the time zone after the minute.
    EXPECT_EQ(ask(0x13, "00 01 00 64 01 10 17 02 07 E8 05 08 0A 0F 00 00 00 00 00 00 00 00 "
                        "03 03 4F 6B 02 39 39"),
              "13: 01 00 00 65 01");
    EXPECT_EQ(ask(0x13, "00 01 00 66 03"), "13: 01 00 00 67 01 03 10 12 04 07 E8 06 0C 00 00 00 "
                                           "07 E8 06 0B 14 00 00 02 4A 6F");
    EXPECT_EQ(ask(0x13, "00 01 00 66 04"), "13: 01 00 00 67 01 04 10 15 02 07 E8 05 08 0A 0F 00 "
                                           "00 00 00 00 00 00 00 02 4F 6B 02 39 39");
    EXPECT_EQ(ask(0x13, "00 01 00 64 01 10 05 09 07 E8"), "13: 01 00 00 65 73");
    EXPECT_EQ(recordFile.text(),
              "{\"event\":\"calendar-delete\",\"location\":1}\n"
              "{\"alarm\":\"2024-06-11 20:00:00\",\"event\":\"calendar-add\",\"location\":3,"
              "\"start\":\"2024-06-12 00:00:00\",\"text\":\"Jo\",\"type\":\"birthday\"}\n"
              "{\"event\":\"calendar-add\",\"location\":4,\"number\":\"99\","
              "\"start\":\"2024-05-08 10:15:00\",\"text\":\"Ok\",\"type\":\"call\"}\n");
}

TEST_F(Organiser, StartupScreenInColumnBytesWithItsWelcomeNote) {
    const std::string reply = ask(0x05, "00 01 00 16");
    // 17, two blocks: the logo (height 30, width 54), then the welcome note "Hi Sam".
    ASSERT_EQ(reply.size(), std::string("05: ").size() + (8 + 504 + 8) * 3 - 1) << reply;
    EXPECT_EQ(reply.substr(0, 31), "05: 01 00 00 17 02 01 30 54 01 ");
    const std::size_t logo = 4 + 8 * 3;
    EXPECT_EQ(reply.substr(logo + 85 * 3, 3), "02 ") << "(1,9): row block 1, bit 1";
    EXPECT_EQ(reply.substr(logo + 503 * 3, 3), "80 ") << "(83,47): the last byte, bit 7";
    EXPECT_EQ(reply.substr(logo + 504 * 3), "02 06 48 69 20 53 61 6D");
}

TEST_F(Organiser, StartupLogoAndWelcomeNoteWritesAreKept) {
    std::string logo = "00 01 00 18 01 01 30 54";
    for (int i = 0; i < 504; ++i) {
        logo += i == 0 ? " A5" : " 00";
    }
    EXPECT_EQ(ask(0x05, logo), "05: 01 00 00 19 01");
    EXPECT_EQ(ask(0x05, "00 01 00 18 01 02 02 59 6F"), "05: 01 00 00 19 01"); // "Yo"
    const std::string reply = ask(0x05, "00 01 00 16");
    EXPECT_EQ(reply.substr(0, 31), "05: 01 00 00 17 02 01 30 54 A5 ");
    EXPECT_EQ(reply.substr(reply.size() - 11), "02 02 59 6F");
    // A logo of another size is not taken.
    EXPECT_EQ(ask(0x05, "00 01 00 18 01 01 41 60 00").substr(0, 9), "replies: ");
    const std::string events = recordFile.text();
    EXPECT_EQ(events.substr(0, 39), "{\"data\":\"A5 00 00 00 00 00 00 00 00 00 ");
    EXPECT_NE(
        events.find("\"event\":\"startup-logo\"}\n{\"event\":\"welcome-note\",\"text\":\"Yo\"}\n"),
        std::string::npos)
        << events;
}

TEST_F(Organiser, OperatorLogoWithItsNetworkRowByRow) {
    std::string expected = "05: 01 00 00 34 01 32 F4 51 00 82 00 48 0E 01 80 40";
    for (int i = 2; i < 125; ++i) {
        expected += " 00";
    }
    expected += " 01";
    EXPECT_EQ(ask(0x05, "00 01 00 33 01"), expected);

    // libgammu's write: 262 01, all black.
    std::string write = "00 01 00 30 01 62 F2 10 00 82 00 48 0E 01";
    for (int i = 0; i < 126; ++i) {
        write += " FF";
    }
    EXPECT_EQ(ask(0x05, write), "05: 01 00 00 31 01");
    EXPECT_TRUE(ask(0x05, "00 01 00 33 01")
                    .starts_with("05: 01 00 00 34 01 62 F2 10 00 82 00 48 0E 01 FF FF FF FF FF"));
    EXPECT_TRUE(recordFile.text().starts_with("{\"data\":\"FF FF FF FF FF FF FF FF FF FF FF"));
    EXPECT_NE(recordFile.text().find("\"event\":\"operator-logo\",\"network\":\"262 01\"}"),
              std::string::npos);
    EXPECT_EQ(ask(0x05, "00 01 00 30 01 62 F2 10 00 82 00 48 0E 01 FF"), "05: 01 00 00 32 7D");
}

TEST_F(Organiser, WapSettingsSetsAndTheirBearers) {
    const struct {
        const char* request;
        const char* reply;
    } cases[] = {
        // Title "Ab", home page "h"; temporary, id 00, current bearer location 01 (SMS),
        // bearer locations 00-03, security off.
        {"00 01 00 15 00", "3F: 01 00 00 16 02 00 41 00 62 01 00 68 00 00 00 00 00 00 00 01 00 "
                           "00 01 02 03 00 00"},
        {"00 01 00 15 01", "3F: 01 00 00 16 01 00 57 01 00 78 01 00 00 00 00 00 01 04 00 04 05 "
                           "06 07 01 00"},
        {"00 01 00 15 02", "3F: 01 00 00 17 02"},
        // Data: secure login, ISDN, 14400 (01 at byte 8, 02 at byte 9), IP, dial-up, user,
        // password.
        {"00 01 00 1B 00", "3F: 01 00 00 1C 01 01 01 01 01 02 03 00 31 00 2E 00 32 01 00 39 01 "
                           "00 75 01 00 70"},
        {"00 01 00 1B 01", "3F: 01 00 00 1C 01 00 02 00 31 00 32 01 00 33"},
        {"00 01 00 1B 02", "3F: 01 00 00 1C 01 02 01 03 00 2A 00 31 00 23 01 00 37"},
        {"00 01 00 1B 03", "3F: 01 00 00 1D 05"},
        {"00 01 00 1B 06", "3F: 01 00 00 1C 01 02 00 03 00 31 00 2E 00 31 00"},
        {"00 01 00 1B 08", "3F: 01 00 00 1D 05"},
        {"00 01 00 0F", "3F: 01 00 00 10 01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(0x3F, c.request), c.reply) << c.request;
    }
}

TEST(OrganiserOfABareDescription, FiveProfilesOfThePhonesOwnAndNoLogoBlock) {
    phonesim::RecordLog record;
    SimulatedPhone phone{parsePhoneDescription(R"({"identity": {"model": "NHM-5"}})"), record};
    const auto ask = [&](std::uint8_t type, const char* request) {
        const auto answer = phone.handle(Message{type, bytes(request)});
        return answer.replies.size() == 1 ? toHex(answer.replies[0].payload) : "no reply";
    };
    EXPECT_EQ(ask(0x05, "00 01 00 1A 04"), "01 00 00 1B 01 01 03 02 04 00");
    EXPECT_EQ(ask(0x05, "00 01 00 1A 05"), "01 00 00 1B 93");
    EXPECT_EQ(ask(0x05, "00 01 00 13 01 04 01"), "01 00 00 14 01 04 01 04 01 01");
    EXPECT_EQ(ask(0x05, "00 01 00 13 01 05 01"), "01 00 00 15 7D");
    // Only the (empty) welcome note: no startup logo block.
    EXPECT_EQ(ask(0x05, "00 01 00 16"), "01 00 00 17 01 02 00");
    EXPECT_EQ(ask(0x05, "00 01 00 33 01").substr(0, 41),
              "01 00 00 34 01 00 F0 00 00 82 00 48 0E 01");
    EXPECT_EQ(ask(0x13, "00 01 00 66 01"), "01 00 00 67 93");
    EXPECT_EQ(ask(0x11, "00 01 00 6D"), "01 00 00 6E 01 20 03 02 00 00 00 00");
}

TEST(OrganiserWithoutWap, ThreeThreeTenAnswersNoWapFrame) {
    phonesim::RecordLog record;
    SimulatedPhone phone{parsePhoneDescription(R"({"identity": {"model": "NHM-5"}, "wap": false,
        "wapSettings": {"sets": [{"title": "x"}]}})"),
                         record};
    for (const char* request : {"00 01 00 00", "00 01 00 15 00", "00 01 00 0F"}) {
        EXPECT_TRUE(phone.handle(Message{0x3F, bytes(request)}).replies.empty()) << request;
    }
}

} // namespace

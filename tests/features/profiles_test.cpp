// ReadProfiles against the scripted phone: the features as the phone's menu names them, unknown
// values as their numbers, the active profile, the end of the list, the failures, and the
// library's reading of every name from profile 1.
#include "ReaderHarness.h"
#include "features/RawEnum.h"
#include "features/profiles.h"
#include "phone/CancelToken.h"

#include <gmock/gmock.h>
#include <map>
#include <optional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Row = std::vector<std::string>;

Row RowOf(const CProfile& r) {
    return {std::to_string(r.m_nLocation), r.m_strName,
            r.m_strIncomingCallAlert,      r.m_strRingtoneID,
            r.m_strRingingVolume,          r.m_strVibratingAlert,
            r.m_strMessageAlertTone,       r.m_strKeypadTones,
            r.m_strWarningTones,           r.m_strScreenSaver,
            r.m_strScreenSaverTimeOut,     r.m_strScreenSaverNumber};
}

struct Feature {
    GSM_Profile_Feat_ID id;
    int value;
};

void SetProfile(GSM_Profile& profile, const std::string& name, bool active,
                const std::vector<Feature>& features) {
    SetUnicode(reinterpret_cast<unsigned char*>(profile.Name), name);
    profile.Active = active;
    profile.FeaturesNumber = static_cast<int>(features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        profile.FeatureID[i] = features[i].id;
        SetRawEnumValue(profile.FeatureValue[i], features[i].value);
    }
}

TEST(DecodeProfile, EachFeatureIsNamedAsInThePhonesMenuAndAnUnknownValueByItsNumber) {
    struct Case {
        std::vector<Feature> features;
        Row row;
    };
    const Case cases[] = {
        {{{Profile_CallAlert, PROFILE_CALLALERT_RINGING},
          {Profile_RingtoneID, 23},
          {Profile_RingtoneVolume, PROFILE_VOLUME_LEVEL3},
          {Profile_Vibration, PROFILE_VIBRATION_ON},
          {Profile_MessageTone, PROFILE_MESSAGE_BEEPONCE},
          {Profile_KeypadTone, PROFILE_KEYPAD_OFF},
          {Profile_WarningTone, PROFILE_WARNING_ON},
          {Profile_ScreenSaver, PROFILE_SAVER_OFF},
          {Profile_ScreenSaverTime, PROFILE_SAVER_TIMEOUT_5SEC},
          {Profile_ScreenSaverNumber, 2}},
         {"1", "Office", "Ringing", "23", "Level 3", "On", "Beep once", "Off", "On", "Off",
          "5 seconds", "2"}},
        {{{Profile_CallAlert, PROFILE_CALLALERT_BEEPONCE},
          {Profile_CallAlert, PROFILE_CALLALERT_ASCENDING}, // the last one read counts
          {Profile_RingtoneVolume, PROFILE_VOLUME_LEVEL5},
          {Profile_Vibration, PROFILE_VIBRATION_FIRST},
          {Profile_MessageTone, PROFILE_MESSAGE_NOTONE},
          {Profile_KeypadTone, PROFILE_KEYPAD_LEVEL1},
          {Profile_WarningTone, PROFILE_WARNING_OFF},
          {Profile_ScreenSaver, PROFILE_SAVER_ON},
          {Profile_ScreenSaverTime, PROFILE_SAVER_TIMEOUT_10MIN}},
         {"1", "Office", "Ascending", "", "Level 5", "Vibrate first", "No tone", "Level 1", "Off",
          "On", "10 minutes", ""}},
        {{{Profile_CallAlert, PROFILE_CALLALERT_RINGONCE},
          {Profile_CallAlert, PROFILE_CALLALERT_OFF},
          {Profile_ScreenSaverTime, PROFILE_SAVER_TIMEOUT_1MIN},
          {Profile_MessageTone, PROFILE_MESSAGE_PERSONAL}},
         {"1", "Office", "Off", "", "", "", "Personal", "", "", "", "1 minute", ""}},
        // A value of another feature, or none the library names, shows as its number.
        {{{Profile_CallAlert, PROFILE_VOLUME_LEVEL1},
          {Profile_RingtoneVolume, 99},
          {Profile_ScreenSaverTime, PROFILE_KEYPAD_LEVEL2},
          {Profile_Lights, PROFILE_LIGHTS_AUTO}},
         {"1", "Office", "11", "", "99", "", "", "", "", "", "2", ""}},
        {{}, {"1", "Office", "", "", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[2]);
        ReaderBinding phone;
        GSM_Profile profile{};
        profile.Location = 1;
        SetProfile(profile, "Office", false, c.features);
        CProfile record;
        DecodeProfile(phone, profile, record);
        EXPECT_EQ(RowOf(record), c.row);
    }
}

TEST(DecodeProfile, TheActiveProfileIsMarkedAndAnEmptyNameStaysEmpty) {
    ReaderBinding phone;
    phone.modelData = {"6510", "NPM-9"};
    GSM_Profile profile{};
    profile.Location = 3;
    SetProfile(profile, "Meeting", true, {});
    CProfile record;
    DecodeProfile(phone, profile, record);
    EXPECT_EQ(record.m_strName, "Meeting (active)");
    SetProfile(profile, "", false, {});
    CProfile unnamed;
    DecodeProfile(phone, profile, unnamed);
    EXPECT_EQ(unnamed.m_strName, "");
}

// libgammu 1.42's DCT3 driver asks for the name of profile 1 whatever profile it reads: every
// profile comes back with profile 1's name.
void NamesOfProfileOneOnly(ReaderBinding& phone, int profiles) {
    phone.getProfile = [profiles](GSM_Profile* profile) {
        if (profile->Location > profiles)
            return ERR_INVALIDLOCATION;
        SetProfile(*profile, "Work", profile->Location == 2,
                   {{Profile_CallAlert,
                     profile->Location == 2 ? PROFILE_CALLALERT_OFF : PROFILE_CALLALERT_RINGING}});
        profile->DefaultName = false;
        return ERR_NONE;
    };
}

TEST(ReadProfiles, NoProfileShowsTheNameTheLibraryReadForProfileOne) {
    struct Case {
        std::string model;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"3310",
         {"Work", "Silent (default name) (active)", "Discreet (default name)",
          "Loud (default name)", "My style (default name)", "(name not read)"}},
        {"3330",
         {"Work", "Silent (default name) (active)", "Discreet (default name)",
          "Loud (default name)", "My style (default name)", "(name not read)"}},
        {"6110",
         {"Work", "Silent (default name) (active)", "Meeting (default name)",
          "Outdoor (default name)", "Pager (default name)", "Car (default name)"}},
        {"5110",
         {"Work", "Car (default name) (active)", "Headset (default name)", "Outdoor (default name)",
          "Pager (default name)", "Car (default name)"}},
        // Another driver reads each profile's own name.
        {"6310i", {"Work", "Work (active)", "Work", "Work", "Work", "Work"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ScriptedHarness h;
        h.phone.modelData = {c.model, ""};
        NamesOfProfileOneOnly(h.phone, 6);
        RecordArray<CProfile> records;
        ReadProfiles(h.ctx, records);
        std::vector<std::string> names;
        for (const auto& r : records)
            names.push_back(r->m_strName);
        EXPECT_EQ(names, c.names);
        ASSERT_EQ(records.size(), 6u);
        EXPECT_EQ(records[1]->m_strIncomingCallAlert, "Off");
    }
}

TEST(ReadProfiles, TheListEndsWhereTheLocationIsInvalid) {
    ScriptedHarness h;
    NamesOfProfileOneOnly(h.phone, 3);
    RecordArray<CProfile> records;
    ReadProfiles(h.ctx, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2]->m_nLocation, 3);
    EXPECT_EQ(h.phone.CountCalls("GetProfile"), 4);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST(ReadProfiles, AFailureKeepsTheProfilesReadBeforeIt) {
    struct Case {
        int failing;
        GSM_Error result;
    };
    for (const Case c :
         {Case{1, ERR_NOTSUPPORTED}, Case{3, ERR_UNKNOWNRESPONSE}, Case{2, ERR_NOTIMPLEMENTED}}) {
        SCOPED_TRACE(c.failing);
        ScriptedHarness h;
        h.phone.getProfile = [c](GSM_Profile* profile) {
            if (profile->Location == c.failing)
                return c.result;
            SetProfile(*profile, "P", false, {});
            return ERR_NONE;
        };
        RecordArray<CProfile> records;
        ReadProfiles(h.ctx, records);
        EXPECT_EQ(records.size(), static_cast<std::size_t>(c.failing - 1));
        EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(c.result)));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
    }
}

// The phone's answers to the name request 05 00 01 00 1A <profile from 0>, by profile: the
// name's bytes, or no entry for a request the phone does not answer.
using Bytes = std::vector<std::uint8_t>;
void AnswerNames(ReaderBinding& phone, const std::map<int, Bytes>& names,
                 std::vector<Bytes>* asked = nullptr) {
    phone.sendFrameAndWait = [names, asked](const Bytes& frame, std::uint8_t type, int, int id,
                                            const std::vector<RawReplyRow>& handlers,
                                            void* context) {
        if (asked)
            asked->push_back(frame);
        if (type != 0x05 || frame.size() != 5 || !names.contains(frame[4]))
            return ERR_TIMEOUT;
        const Bytes& name = names.at(frame[4]);
        Bytes reply = {0x00,     0x01,
                       0x00,     0x1B,
                       0x01,     0x01,
                       0x03,     static_cast<std::uint8_t>(name.size() + 2),
                       frame[4], static_cast<std::uint8_t>(name.size())};
        reply.insert(reply.end(), name.begin(), name.end());
        for (const RawReplyRow& row : handlers)
            if (row.msgType == 0x05 && row.requestId == id && reply[3] == row.value &&
                row.byteIndex == 3)
                return row.handler(reply.data(), reply.size(), 0x05, context);
        return ERR_TIMEOUT;
    };
}

const Bytes kOwnName = {};
const Bytes kWork = {'W', 'o', 'r', 'k'};
const Bytes kOfficeUcs2 = {0x00, 'O', 0x00, 'f', 0x00, 'f', 0x00, 'i', 0x00, 'c', 0x00, 'e'};

TEST(ReadProfiles, EachProfilesOwnNameIsAskedOfThePhoneByItsNumber) {
    ScriptedHarness h;
    NamesOfProfileOneOnly(h.phone, 6);
    std::vector<Bytes> asked;
    AnswerNames(
        h.phone,
        {{0, kOwnName}, {1, kWork}, {2, kOfficeUcs2}, {3, kOwnName}, {4, kOwnName}, {5, kOwnName}},
        &asked);
    RecordArray<CProfile> records;
    ReadProfiles(h.ctx, records);
    std::vector<std::string> names;
    for (const auto& r : records)
        names.push_back(r->m_strName);
    // A name never changed is the phone's own for that location; the 3310 has none for the sixth.
    EXPECT_THAT(names, ElementsAre("General", "Work (active)", "Office", "Loud", "My style",
                                   "(name not read)"));
    EXPECT_THAT(
        asked,
        ElementsAre(Bytes{0x00, 0x01, 0x00, 0x1A, 0x00}, Bytes{0x00, 0x01, 0x00, 0x1A, 0x01},
                    Bytes{0x00, 0x01, 0x00, 0x1A, 0x02}, Bytes{0x00, 0x01, 0x00, 0x1A, 0x03},
                    Bytes{0x00, 0x01, 0x00, 0x1A, 0x04}, Bytes{0x00, 0x01, 0x00, 0x1A, 0x05}));
    EXPECT_EQ(records[1]->m_strIncomingCallAlert, "Off");
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_FALSE(h.phone.IsConnected()) << "the device is let go";
}

TEST(ReadProfiles, ANameThePhoneDoesNotGiveKeepsTheNameTheLibraryRead) {
    struct Case {
        const char* what;
        std::string model;
        std::optional<std::map<int, Bytes>> answers; // unset: no bus link of the program's own
        std::vector<std::string> names;
        int asked;
    };
    const Case cases[] = {
        {"no answer from the third on",
         "3310",
         std::map<int, Bytes>{{0, kOwnName}, {1, kWork}},
         {"General", "Work (active)", "Discreet (default name)"},
         3},
        {"no bus link of the program's own",
         "3330",
         std::nullopt,
         {"Work", "Silent (default name) (active)", "Discreet (default name)"},
         1},
        // Another driver reads each profile's own name itself.
        {"another driver",
         "6310i",
         std::map<int, Bytes>{{0, kOwnName}},
         {"Work", "Work (active)", "Work"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHarness h;
        h.phone.modelData = {c.model, ""};
        NamesOfProfileOneOnly(h.phone, 3);
        if (c.answers)
            AnswerNames(h.phone, *c.answers);
        RecordArray<CProfile> records;
        ReadProfiles(h.ctx, records);
        std::vector<std::string> names;
        for (const auto& r : records)
            names.push_back(r->m_strName);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(h.phone.CountCalls("SendFrameAndWait"), c.asked);
        EXPECT_EQ(h.status.LastMessage(), "Ready");
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
    }
}

TEST(ReadProfiles, ACancelWhileTheNamesAreAskedKeepsTheRowsAndEndsAsCancelled) {
    ScriptedHarness h;
    CancelToken token;
    h.link.SetCancelToken(&token);
    NamesOfProfileOneOnly(h.phone, 3);
    AnswerNames(h.phone, {{0, kWork}, {1, kWork}, {2, kWork}});
    const auto answer = h.phone.sendFrameAndWait;
    h.phone.sendFrameAndWait = [&](const Bytes& frame, std::uint8_t type, int timeout, int id,
                                   const std::vector<RawReplyRow>& handlers, void* context) {
        if (frame[4] == 1) {
            token.Cancel();
            return ERR_ABORTED;
        }
        return answer(frame, type, timeout, id, handlers, context);
    };
    RecordArray<CProfile> records;
    ReadProfiles(h.ctx, records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->m_strName, "Work");
    EXPECT_EQ(records[1]->m_strName, "Silent (default name) (active)");
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("SendFrameAndWait"), 2);
    EXPECT_FALSE(h.phone.IsConnected());
}

} // namespace

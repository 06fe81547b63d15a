// The Send-to-Phone dispatcher: which node reaches which operation, and the ringtone branch.
#include "features/SendToPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string NameOf(const GSM_Ringtone& ringtone) {
    std::string name;
    for (std::size_t i = 0; ringtone.Name[i] != 0 || ringtone.Name[i + 1] != 0; i += 2)
        name += static_cast<char>(ringtone.Name[i + 1]);
    return name;
}

struct SendFixture : ::testing::Test, FeatureHarness<ScriptedBinding> {

    std::vector<int> sentLocations;
    std::vector<std::string> sentNames;

    SendFixture() {
        phone.setRingtone = [this](GSM_Ringtone* ringtone, int*) {
            sentLocations.push_back(ringtone->Location);
            sentNames.push_back(NameOf(*ringtone));
            return ERR_NONE;
        };
        phone.setDateTime = [](GSM_DateTime*) { return ERR_NONE; };
        view.m_strRingtone = "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g";
        pane.text = "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g";
    }
};

TEST_F(SendFixture, DateTimeSetsTheClock) {
    SendToPhone(ctx, view, "Date Time");
    EXPECT_EQ(phone.CountCalls("SetDateTime"), 1);
    EXPECT_TRUE(prompts.inputInitials.empty());
}

TEST_F(SendFixture, NetMonitorAsksForAPage) {
    SendToPhone(ctx, view, "NetMonitor"); // the page question is cancelled
    EXPECT_EQ(prompts.inputInitials, std::vector<std::string>{"00"});
    EXPECT_TRUE(phone.calls.empty());
}

TEST_F(SendFixture, TestWarnsBeforeTheRun) {
    prompts.answers.push_back(MessageAnswer::No);
    SendToPhone(ctx, view, "Test");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(phone.calls.empty());
}

TEST_F(SendFixture, OtherNodesDoNothing) {
    for (const char* node : {"date time", "Ringtone", "ringtones", "Clock", "alarm", "SMS Messages",
                             "Test ", "", "Netmonitor"}) {
        SCOPED_TRACE(node);
        SendToPhone(ctx, view, node);
        EXPECT_TRUE(phone.calls.empty());
        EXPECT_TRUE(prompts.inputInitials.empty());
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_TRUE(status.events.empty());
    }
}

TEST_F(SendFixture, RingtoneLocationFromTheTypedText) {
    const struct {
        std::optional<std::string> typed;
        std::vector<int> sent;
    } rows[] = {
        {"4", {4}}, {" 12abc", {12}}, {"abc", {}}, {"0", {}}, {"", {}}, {std::nullopt, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.value_or("<cancel>"));
        sentLocations.clear();
        phone.calls.clear();
        prompts.inputInitials.clear();
        prompts.inputs = {row.typed};
        SendToPhone(ctx, view, "Ringtones");
        EXPECT_EQ(prompts.inputInitials, std::vector<std::string>{"4"});
        EXPECT_EQ(sentLocations, row.sent);
        if (row.sent.empty()) {
            EXPECT_TRUE(phone.calls.empty());
        }
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

// The pane decides whether anything is sent; the text sent is the one loaded.
TEST_F(SendFixture, RingtoneSentIsTheLoadedOneNotThePane) {
    pane.text = "Edited:d=4:c";
    prompts.inputs = {"4", "5"};
    SendToPhone(ctx, view, "Ringtones");
    view.m_strRingtone.clear(); // a failed open
    SendToPhone(ctx, view, "Ringtones");
    EXPECT_EQ(sentNames, (std::vector<std::string>{"Tune", ""}));
    EXPECT_EQ(sentLocations, (std::vector<int>{4, 5}));
}

TEST_F(SendFixture, RingtoneNeedsAPaneWithText) {
    pane.text.clear();
    SendToPhone(ctx, view, "Ringtones");
    ctx.textPane = nullptr;
    SendToPhone(ctx, view, "Ringtones");
    EXPECT_TRUE(prompts.inputInitials.empty());
    EXPECT_TRUE(phone.calls.empty());
}

} // namespace

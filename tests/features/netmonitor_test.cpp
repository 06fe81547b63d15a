// The network monitor against the scripted binding: page requests, mode commands, the checks.
#include "features/netmonitor.h"
#include "phone/LastPhoneResult.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct NetmonitorFixture : ::testing::Test, FeatureHarness<ScriptedBinding> {
    std::vector<int> requested;

    // The phone answers every page with `text`.
    void ServePage(const std::string& text, GSM_Error result = ERR_NONE) {
        phone.netmonitorPage = [this, text, result](int number, char* buffer) {
            requested.push_back(number);
            std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), 100));
            return result;
        };
    }
    std::string ErrorBox(GSM_Error error) { return std::string(GSM_ErrorString(error)) + "\n"; }
};

const std::vector<std::string> kReadyEvents = {"P 0 100", "M Connecting...", "P -1 -1", "M Ready"};
const std::vector<std::string> kFailedEvents = {"P 0 100", "M Connecting...", "P -1 -1",
                                                "M Query failed"};

} // namespace

TEST_F(NetmonitorFixture, TypedPageNumbersAndWhatIsAppended) {
    struct Row {
        std::string typed;
        int number;
        std::string shown;
    };
    const Row rows[] = {
        {"00", 0, "CH: 45 page zero"},
        {"abc", 0, "CH: 45 page zero"},
        {"  7xyz", 7, "CH: 45 page zero"},
        {"243", 243, "Full netmonitor activated."},
        {"242", 242, "Limited netmonitor activated."},
        {"+241", 241, "Netmonitor deactivated."},
        {"499", 499, "CH: 45 page zero"}, // low byte 0xF3, but not the mode number itself
        {"-13", -13, "CH: 45 page zero"},
    };
    ServePage("CH: 45 page zero");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        pane.text.clear();
        status.events.clear();
        requested.clear();
        prompts.inputs.push_back(row.typed);
        RunNetMonitor(ctx);
        EXPECT_EQ(prompts.inputInitials.back(), "00");
        EXPECT_EQ(requested, std::vector<int>{row.number});
        EXPECT_EQ(pane.text,
                  WithCarriageReturns("\nNetMonitor test #" + row.typed + ":\n" + row.shown));
        EXPECT_EQ(status.events, kReadyEvents);
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(NetmonitorFixture, PaneIsAppendedToNeverCleared) {
    pane.text = "earlier";
    ServePage("LAC 1234");
    prompts.inputs.push_back("3");
    RunNetMonitor(ctx);
    EXPECT_EQ(pane.text, "earlier" + WithCarriageReturns("\nNetMonitor test #3:\nLAC 1234"));
}

TEST_F(NetmonitorFixture, NothingHappensWithoutAnAnswerOrAPane) {
    ServePage("text");
    RunNetMonitor(ctx); // the dialog is cancelled
    EXPECT_EQ(prompts.inputInitials.size(), 1u);

    ctx.textPane = nullptr;
    prompts.inputs.push_back("1");
    RunNetMonitor(ctx);
    EXPECT_EQ(prompts.inputInitials.size(), 1u);

    EXPECT_TRUE(phone.calls.empty());
    EXPECT_TRUE(status.events.empty());
    EXPECT_TRUE(pane.text.empty());
}

TEST_F(NetmonitorFixture, PageWithoutTextShowsNothing) {
    ServePage("");
    prompts.inputs.push_back("5");
    RunNetMonitor(ctx);
    EXPECT_TRUE(pane.text.empty());
    EXPECT_EQ(status.events, kReadyEvents);
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 1);
}

TEST_F(NetmonitorFixture, LongPageTextIsCutAt99Characters) {
    ServePage(std::string(150, 'x'));
    EXPECT_EQ(RunNetMonitor(ctx, 1), std::string(99, 'x'));
}

TEST_F(NetmonitorFixture, ModelCheckComesFirstAndUnknownModelsPassOnTheConnection) {
    struct Row {
        std::string model;
        std::string connection;
        GSM_Error expected;
    };
    const Row rows[] = {
        {"3310", "fbus", ERR_NONE},
        {"3330", "mbus", ERR_NONE},
        {"5110i", "dlr3", ERR_NONE},
        {"7110", "infrared", ERR_NONE},
        {"9210", "irda", ERR_NONE},
        {"", "fbus", ERR_NONE}, // a model code the library does not know
        {"", "at19200", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"3310", "at115200", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"3310", "atblue", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"3310", "dlr3blue", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"3310", "FBUS", ERR_UNKNOWNCONNECTIONTYPESTRING},
        {"6610", "fbus", ERR_NOTSUPPORTED},
        {"6610", "at19200", ERR_NOTSUPPORTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model + "/" + row.connection);
        phone.modelData.model = row.model;
        options.SetConnection(row.connection);
        link.ConnectPhone(false);
        EXPECT_EQ(CheckNetmonitorPhone(ctx), row.expected);
    }
}

TEST_F(NetmonitorFixture, UnsuitableConnectionShowsOnlyItsMessageAndSendsNothing) {
    options.SetConnection("at19200");
    phone.modelData.model = "";
    ServePage("text");
    prompts.inputs.push_back("1");
    RunNetMonitor(ctx);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Can't do it with current phone protocol"});
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::None);
    EXPECT_EQ(phone.CountCalls("NetmonitorPage"), 0);
    EXPECT_TRUE(pane.text.empty());
    EXPECT_EQ(status.events, kFailedEvents);
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(NetmonitorFixture, UnsupportedModelShowsTheLibraryText) {
    phone.modelData.model = "6610";
    ServePage("text");
    EXPECT_EQ(RunNetMonitor(ctx, 243), "");
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ErrorBox(ERR_NOTSUPPORTED)});
    EXPECT_EQ(phone.CountCalls("NetmonitorPage"), 0);
    EXPECT_EQ(status.events, kFailedEvents);
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(NetmonitorFixture, FailedRequestEndsAtTheErrorWithoutConfirmation) {
    ServePage("", ERR_TIMEOUT);
    EXPECT_EQ(RunNetMonitor(ctx, 243), "");
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ErrorBox(ERR_TIMEOUT)});
    EXPECT_EQ(status.events, kFailedEvents);
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 1);
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(NetmonitorFixture, ModeCommandsConfirmInAnInformationBox) {
    struct Row {
        void (*command)(FeatureContext&);
        int number;
        std::string confirmation;
    };
    const Row rows[] = {
        {OnEnableFullNetmonitor, 243, "Full netmonitor activated."},
        {OnEnableLimitedNetmonitor, 242, "Limited netmonitor activated."},
        {OnDisableNetmonitor, 241, "Netmonitor deactivated."},
    };
    ServePage("");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        prompts.boxes.clear();
        requested.clear();
        row.command(ctx);
        EXPECT_EQ(requested, std::vector<int>{row.number});
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, row.confirmation);
        EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::Information);
    }
    EXPECT_TRUE(pane.text.empty());
}

TEST_F(NetmonitorFixture, FailedModeCommandShowsOnlyTheError) {
    ServePage("", ERR_TIMEOUT);
    OnEnableLimitedNetmonitor(ctx);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ErrorBox(ERR_TIMEOUT)});
}

// ConnectPhone, DisconnectPhone and CheckPhoneResult against the scripted binding.
#include "phone/LastPhoneResult.h"
#include "phone/PhoneConnection.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <gtest/gtest.h>

namespace {
struct ConnectionFixture : ::testing::Test {
    ScriptedBinding phone;
    ProgramOptions options;
    ScriptedPrompts prompts;
    PhoneConnection link{phone, options, prompts};
};
} // namespace

TEST_F(ConnectionFixture, ConnectWritesTheConfigurationFromTheOptions) {
    const std::pair<std::string, std::string> ports[] = {{"com1:", "/dev/ttyS0"},
                                                         {"COM4:", "/dev/ttyS3"},
                                                         {"com5:", "com5:"},
                                                         {"/dev/ttyUSB0", "/dev/ttyUSB0"}};
    for (const auto& [port, device] : ports) {
        options.SetPort(port);
        options.SetConnection("mbus");
        ASSERT_TRUE(link.ConnectPhone(true));
        const PhoneConfig& config = phone.configs.back();
        EXPECT_EQ(config.device, device);
        EXPECT_EQ(config.connection, "mbus");
        EXPECT_EQ(config.model, "");
        EXPECT_EQ(config.logFile, "log.txt");
        EXPECT_EQ(config.logLevel, "textall");
        EXPECT_FALSE(config.syncTime);
        EXPECT_FALSE(config.lockDevice);
    }
}

TEST_F(ConnectionFixture, FailedConnectIsReportedOnceWithTheLibraryText) {
    phone.initResult = ERR_DEVICENOTEXIST;
    EXPECT_FALSE(link.ConnectPhone(true));
    EXPECT_EQ(g_lastPhoneResult, ERR_DEVICENOTEXIST);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, std::string(GSM_ErrorString(ERR_DEVICENOTEXIST)) + "\n");
    EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::None);
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 0); // not open: nothing to close
}

TEST_F(ConnectionFixture, ConnectWithoutReportingReturnsTrueAndKeepsTheResult) {
    phone.initResult = ERR_TIMEOUT;
    EXPECT_TRUE(link.ConnectPhone(false));
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ConnectionFixture, DisconnectBeforeTheLibraryChoseOperationsCallsNothing) {
    phone.hasOperationsTable = false;
    phone.initResult = ERR_DEVICENOTEXIST;
    link.ConnectPhone(true);
    g_lastPhoneResult = ERR_UNKNOWN;
    EXPECT_TRUE(link.DisconnectPhone());
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 0);
    EXPECT_EQ(g_lastPhoneResult, ERR_UNKNOWN);
}

TEST_F(ConnectionFixture, DisconnectReportsAFailedTerminateOnce) {
    ASSERT_TRUE(link.ConnectPhone(true));
    phone.terminateResult = ERR_DEVICEWRITEERROR;
    EXPECT_FALSE(link.DisconnectPhone());
    EXPECT_EQ(g_lastPhoneResult, ERR_DEVICEWRITEERROR);
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 1);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{std::string(GSM_ErrorString(ERR_DEVICEWRITEERROR)) + "\n"});
}

TEST_F(ConnectionFixture, CheckPhoneResultClosesAnOpenConnection) {
    ASSERT_TRUE(link.ConnectPhone(true));
    g_lastPhoneResult = ERR_TIMEOUT;
    EXPECT_TRUE(link.CheckPhoneResult(ERR_NONE));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_FALSE(link.CheckPhoneResult(ERR_UNKNOWNRESPONSE));
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 1);
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT); // not changed by the check
    EXPECT_FALSE(phone.IsConnected());
}

TEST_F(ConnectionFixture, UnknownCodeShowsTheLibraryTextForIt) {
    EXPECT_FALSE(link.CheckPhoneResult(static_cast<GSM_Error>(9999)));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              std::string(GSM_ErrorString(static_cast<GSM_Error>(9999))) + "\n");
}

TEST_F(ConnectionFixture, DiagnosticLineFollowsTheLibraryText) {
    link.SetDiagnostics([](GSM_Error e, const PhoneConfig& c) {
        return e == ERR_DEVICENOTEXIST ? "No such device: " + c.device : std::string();
    });
    options.SetPort("/dev/nothing");
    phone.initResult = ERR_DEVICENOTEXIST;
    link.ConnectPhone(true);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{std::string(GSM_ErrorString(ERR_DEVICENOTEXIST)) +
                                       "\nNo such device: /dev/nothing\n"});
}

// ConnectPhone, DisconnectPhone and CheckPhoneResult against the scripted binding.
#include "phone/CancelToken.h"
#include "phone/DebugLog.h"
#include "phone/LastPhoneResult.h"
#include "phone/PhoneConnection.h"
#include "support/DummyPhone.h"
#include "support/Recorders.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedBinding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {
struct ConnectionFixture : ::testing::Test {
    TempDir state;
    ScopedEnv stateHome{"XDG_STATE_HOME", state.Path()};
    ScriptedBinding phone;
    ProgramOptions options;
    ScriptedPrompts prompts;
    PhoneConnection link{phone, options, prompts};
};
mode_t ModeOf(const std::string& path) {
    struct stat entry {};
    return ::stat(path.c_str(), &entry) == 0 ? entry.st_mode & 07777 : 0;
}
} // namespace

TEST(DebugLogPath, TheStateFolderOrItsDefaultUnderHome) {
    const ScopedEnv home("HOME", "/home/someone");
    const std::pair<std::optional<std::string>, std::string> rows[] = {
        {"/tmp/state", "/tmp/state/telvane/log.txt"},
        {std::nullopt, "/home/someone/.local/state/telvane/log.txt"},
        {"", "/home/someone/.local/state/telvane/log.txt"},
        {"relative/state", "/home/someone/.local/state/telvane/log.txt"}, // not absolute: ignored
    };
    for (const auto& [value, path] : rows) {
        const ScopedEnv state("XDG_STATE_HOME", value);
        EXPECT_EQ(DebugLogPath(), path) << value.value_or("(unset)");
    }
}

TEST(PrepareDebugLog, MakesTheFoldersAndTheFileForTheUserAlone) {
    TempDir dir;
    std::string reason;
    ASSERT_TRUE(PrepareDebugLog(dir.File("new/state/telvane/log.txt"), reason)) << reason;
    for (const char* folder : {"new", "new/state", "new/state/telvane"})
        EXPECT_EQ(ModeOf(dir.File(folder)), 0700u) << folder;
    EXPECT_EQ(ModeOf(dir.File("new/state/telvane/log.txt")), 0600u);

    // An older log and its folder, open to others, are closed to them.
    std::filesystem::create_directory(dir.File("old"));
    WriteFileBytes(dir.File("old/log.txt"), "an earlier log");
    chmod(dir.File("old").c_str(), 0755);
    chmod(dir.File("old/log.txt").c_str(), 0644);
    ASSERT_TRUE(PrepareDebugLog(dir.File("old/log.txt"), reason)) << reason;
    EXPECT_EQ(ModeOf(dir.File("old")), 0700u);
    EXPECT_EQ(ModeOf(dir.File("old/log.txt")), 0600u);
    EXPECT_EQ(ReadFileBytes(dir.File("old/log.txt")), "an earlier log") << "the library begins it";
}

TEST(PrepareDebugLog, WhereNoLogCanBeWrittenSaysWhy) {
    TempDir dir;
    WriteFileBytes(dir.File("file"), "");
    std::filesystem::create_directories(dir.File("folder/log.txt"));
    const std::pair<std::string, std::string> rows[] = {
        {dir.File("file/telvane/log.txt"), std::strerror(ENOTDIR)},
        {dir.File("folder/log.txt"), std::strerror(EISDIR)},
    };
    for (const auto& [path, why] : rows) {
        std::string reason;
        EXPECT_FALSE(PrepareDebugLog(path, reason)) << path;
        EXPECT_EQ(reason, why) << path;
    }
}

TEST_F(ConnectionFixture, WithoutAPlaceForTheLogTheConnectGoesOnWithoutIt) {
    std::vector<std::string> notices;
    link.SetNotice([&](const std::string& line) { notices.push_back(line); });
    WriteFileBytes(state.File("telvane"), "");
    const std::string path = state.File("telvane/log.txt");
    const std::string notice =
        "Cannot open " + path + ": " + std::strerror(ENOTDIR) + "; going on without the log";
    ASSERT_TRUE(link.ConnectPhone(true));
    ASSERT_TRUE(link.ConnectPhone(true));
    EXPECT_EQ(phone.configs.back().logFile, "");
    EXPECT_EQ(phone.CountCalls("InitConnection"), 2);
    EXPECT_EQ(notices, std::vector<std::string>{notice}) << "said once while it stays so";

    std::filesystem::remove(state.File("telvane"));
    ASSERT_TRUE(link.ConnectPhone(true));
    EXPECT_EQ(phone.configs.back().logFile, path);
    std::filesystem::remove_all(state.File("telvane"));
    WriteFileBytes(state.File("telvane"), "");
    ASSERT_TRUE(link.ConnectPhone(true));
    EXPECT_EQ(notices, (std::vector<std::string>{notice, notice})) << "said again once it recurs";
    EXPECT_TRUE(prompts.boxes.empty());
}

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
        EXPECT_EQ(config.logFile, state.File("telvane/log.txt"));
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

TEST_F(ConnectionFixture, DiagnosticLineFollowsTheLibraryTextOfAFailedConnectOnly) {
    link.SetDiagnostics([](GSM_Error e, const PhoneConfig& c) {
        return "Check " + c.device + " (" + std::to_string(e) + ")";
    });
    options.SetPort("/dev/nothing");
    phone.initResult = ERR_UNKNOWNRESPONSE;
    EXPECT_FALSE(link.ConnectPhone(true));
    const std::string library = GSM_ErrorString(ERR_UNKNOWNRESPONSE);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{library + "\nCheck /dev/nothing (" +
                                       std::to_string(ERR_UNKNOWNRESPONSE) + ")\n"});

    // Once connected, the same error in a read is the library's text alone.
    prompts.boxes.clear();
    phone.initResult = ERR_NONE;
    ASSERT_TRUE(link.ConnectPhone(true));
    EXPECT_FALSE(link.CheckPhoneResult(ERR_UNKNOWNRESPONSE));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{library + "\n"});
}

TEST_F(ConnectionFixture, AHoldKeepsOneConnectionForTheOperationsRunWhileItLives) {
    {
        ConnectionHold hold(link, 1);
        // Each operation connects and releases; only the first reaches the library, with the
        // hold's attempts whatever the operation asks for.
        for (int attempts : {1, 3}) {
            ASSERT_TRUE(link.ConnectPhone(true, attempts));
            EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
            EXPECT_TRUE(link.ReleasePhone());
        }
        EXPECT_EQ(phone.replyAttempts, std::vector<int>{1});
        EXPECT_TRUE(phone.IsConnected());
        // The phone's answers leave the link open; each is still reported.
        for (GSM_Error answer : {ERR_NOTSUPPORTED, ERR_EMPTY, ERR_INVALIDLOCATION})
            EXPECT_FALSE(link.CheckPhoneResult(answer));
        EXPECT_EQ(prompts.boxes.size(), 3u);
        EXPECT_TRUE(phone.IsConnected());
        // A line that failed closes it, and the next operation connects afresh.
        EXPECT_FALSE(link.CheckPhoneResult(ERR_TIMEOUT));
        EXPECT_FALSE(phone.IsConnected());
        ASSERT_TRUE(link.ConnectPhone(true, 3));
        EXPECT_EQ(phone.replyAttempts, (std::vector<int>{1, 1}));
        // Closing on purpose (a late reply may still come) closes it.
        EXPECT_TRUE(link.DisconnectPhone());
        EXPECT_FALSE(phone.IsConnected());
        ASSERT_TRUE(link.ConnectPhone(true, 3));
        EXPECT_EQ(phone.CountCalls("TerminateConnection"), 2);
    }
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 3) << "the hold's end closes the link";
    EXPECT_FALSE(phone.IsConnected());

    // Without a hold every operation has its own connection, as before.
    ASSERT_TRUE(link.ConnectPhone(true, 3));
    EXPECT_FALSE(link.CheckPhoneResult(ERR_NOTSUPPORTED));
    EXPECT_FALSE(phone.IsConnected());
    ASSERT_TRUE(link.ConnectPhone(true, 3));
    EXPECT_TRUE(link.ReleasePhone());
    EXPECT_FALSE(phone.IsConnected());
    EXPECT_EQ(phone.replyAttempts, (std::vector<int>{1, 1, 1, 3, 3}));
}

TEST_F(ConnectionFixture, AfterACancelEveryRequestIsRefusedUnaskedWhileClosingStillWorks) {
    CancelToken token;
    link.SetCancelToken(&token);
    ASSERT_TRUE(link.ConnectPhone(true));
    PhoneBinding& binding = link.Binding();
    char text[GSM_MAX_INFO_LENGTH + 1] = {};
    GSM_DateTime dateTime{};
    GSM_MemoryEntry entry{};
    GSM_MemoryStatus status{};
    GSM_SMSC smsc{};
    GSM_SMSFolders folders{};
    auto sms = std::make_unique<GSM_MultiSMSMessage>();
    GSM_WAPBookmark bookmark{};
    GSM_Ringtone ringtone{};
    int length = 0;
    const std::vector<std::uint8_t> frame{0x00, 0x01};
    GSM_SignalQuality signal{};
    GSM_BatteryCharge battery{};
    GSM_NetworkInfo network{};
    // Every request to the phone the binding offers.
    const std::vector<std::function<GSM_Error()>> requests = {
        [&] { return binding.InitConnection(3); },
        [&] { return binding.GetIMEI(text); },
        [&] { return binding.GetDateTime(&dateTime); },
        [&] { return binding.GetMemory(&entry); },
        [&] { return binding.GetMemoryStatus(&status); },
        [&] { return binding.GetSMSC(&smsc); },
        [&] { return binding.GetSMSFolders(&folders); },
        [&] { return binding.GetManufacturer(text); },
        [&] { return binding.GetNextSMS(sms.get(), true); },
        [&] { return binding.GetWAPBookmark(&bookmark); },
        [&] { return binding.SetRingtone(&ringtone, &length); },
        [&] { return binding.SetDateTime(&dateTime); },
        [&] { return binding.GetManufactureMonth(text); },
        [&] { return binding.GetProductCode(text); },
        [&] { return binding.GetOriginalIMEI(text); },
        [&] { return binding.GetHardware(text); },
        [&] { return binding.GetPPM(text); },
        [&] { return binding.GetSIMIMSI(text); },
        [&] { return binding.EnableTestCommands(1); },
        [&] { return binding.NetmonitorPage(1, text); },
        [&] { return binding.SendFrameAndWait(frame, 0x40, 4, 1, {}, nullptr); },
        [&] { return binding.WriteFrame(frame, 0x40); },
        [&] { return binding.GetNextMemory(&entry, true); },
        [&] { return binding.GetSignalQuality(&signal); },
        [&] { return binding.GetBatteryCharge(&battery); },
        [&] { return binding.GetNetworkInfo(&network); },
    };
    const auto refused = [&] {
        int count = 0;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const std::size_t calls = phone.calls.size();
            const GSM_Error result = requests[i]();
            const bool reached = phone.calls.size() > calls;
            EXPECT_NE(reached, result == ERR_ABORTED) << "request " << i;
            count += result == ERR_ABORTED ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(refused(), 0);
    token.Cancel();
    EXPECT_EQ(refused(), static_cast<int>(requests.size()));

    // The library's own functions and the closing of the link pass; the refused result that
    // ends the operation is not reported.
    EXPECT_EQ(binding.ErrorString(ERR_TIMEOUT), GSM_ErrorString(ERR_TIMEOUT));
    ASSERT_TRUE(binding.IsConnected());
    EXPECT_FALSE(link.CheckPhoneResult(ERR_ABORTED));
    EXPECT_FALSE(link.CheckPhoneResult(ERR_TIMEOUT));
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(phone.CountCalls("TerminateConnection"), 1);
    EXPECT_FALSE(phone.IsConnected());

    token.Reset();
    EXPECT_EQ(refused(), 0);
}

// A step that must not be cut in two (a write and its read-back): a cancel made during it waits
// for the end of the last deferral, then refuses and aborts as any cancel does.
TEST_F(ConnectionFixture, ACancelDuringADeferralTakesEffectWhenTheLastOneEnds) {
    CancelToken token;
    link.SetCancelToken(&token);
    ASSERT_TRUE(link.ConnectPhone(true));
    GSM_MemoryEntry entry{};
    const auto reaches = [&] { return link.Binding().GetMemory(&entry) != ERR_ABORTED; };
    {
        const CancelToken::Deferral outer(&token);
        {
            const CancelToken::Deferral inner(&token);
            token.Cancel();
            EXPECT_FALSE(token.Cancelled());
            EXPECT_TRUE(reaches());
        }
        EXPECT_FALSE(token.Cancelled()) << "the outer step still runs";
        EXPECT_EQ(phone.aborts, 0) << "the call under way is not aborted";
        EXPECT_TRUE(reaches());
    }
    EXPECT_TRUE(token.Cancelled());
    EXPECT_EQ(phone.aborts, 1);
    EXPECT_FALSE(reaches());

    // Begun after the cancel, a deferral holds nothing back, and its end cancels nothing again.
    {
        const CancelToken::Deferral late(&token);
        EXPECT_TRUE(token.Cancelled());
        EXPECT_FALSE(reaches());
        token.Cancel();
        EXPECT_EQ(phone.aborts, 2);
    }
    EXPECT_EQ(phone.aborts, 2);

    // A reset (the next operation) forgets a cancel still held back; no token: nothing held.
    token.Reset();
    {
        const CancelToken::Deferral step(&token);
        token.Cancel();
        token.Reset();
    }
    EXPECT_FALSE(token.Cancelled());
    EXPECT_EQ(phone.aborts, 2);
    EXPECT_TRUE(reaches());
    { const CancelToken::Deferral none(nullptr); }
}

// A phone that stops answering ends the hold: the step's next request is refused, so that it
// does not wait out the library's timeouts again.
TEST_F(ConnectionFixture, ATimeoutDuringADeferralLetsTheCancelHeldBackTakeEffect) {
    CancelToken token;
    link.SetCancelToken(&token);
    ASSERT_TRUE(link.ConnectPhone(true));
    GSM_MemoryEntry entry{};
    GSM_Error answer = ERR_NONE;
    phone.getMemory = [&](GSM_MemoryEntry*) { return answer; };
    const CancelToken::Deferral step(&token);
    answer = ERR_TIMEOUT;
    EXPECT_EQ(link.Binding().GetMemory(&entry), ERR_TIMEOUT);
    EXPECT_FALSE(token.Cancelled()) << "no cancel was held back";
    token.Cancel();
    answer = ERR_NONE;
    EXPECT_EQ(link.Binding().GetMemory(&entry), ERR_NONE) << "held back while the phone answers";
    answer = ERR_TIMEOUT;
    EXPECT_EQ(link.Binding().GetMemory(&entry), ERR_TIMEOUT);
    EXPECT_TRUE(token.Cancelled());
    EXPECT_EQ(phone.aborts, 1);
    EXPECT_EQ(link.Binding().GetMemory(&entry), ERR_ABORTED);
}

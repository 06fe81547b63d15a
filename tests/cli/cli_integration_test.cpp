// The built telvane-cli against libgammu's dummy phone: lists, CSV files, options, exit status.
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "support/DummyPhone.h"
#include "support/Recorders.h"
#include "support/run_binary.h"
#include "views/TelvaneViewCore.h"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

namespace {
struct CliBinaryFixture : ::testing::Test {
    DummyPhoneFolder phone{"dummy-cli"};
    TempDir config;
    TempDir work;

    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", phone.Path(), "--connection", "none"});
        return RunBinary(args, config, work);
    }
};

struct GetCase {
    const char* node;
    const char* out;
};

const GetCase kGetCases[] = {
    {"Information", "Parameter\tValue\n"
                    "Model\tGammu (Dummy)\n"
                    "Firmware\t1.42.0 EN CS\n"
                    "Firmware date\t20150101\n"
                    "Hardware\tFOO DUMMY BAR\n"
                    "IMEI\t999999999999999\n"
                    "Original IMEI\t666666666666666\n"
                    "Manufactured\tApril\n"
                    "Product code\tDUMMY-001\n"
                    "SIM IMSI\t994299429942994\n"},
    {"Phone Memory", "Number\tLocation\tName\tPhone\n"
                     "1\tPhone Memory\tAnn\t5550101\n"
                     "3\tPhone Memory\tDoe, John\t5550103\n"},
    {"SIM", "Number\tLocation\tName\tPhone\n"
            "2\tSIM\tSim Two\t+4955502\n"},
    {"Own", "Number\tLocation\tName\tPhone\n"
            "1\tOwn\tMy number\t5550301\n"},
    {"Dialed", "Number\tLocation\tName\tPhone\tDate and time\n"
               "1\tDialed\t\t5550401\tTue Mar 12 10:15:00 2024\n"},
    {"Received", "Number\tLocation\tName\tPhone\tDate and time\n"
                 "2\tReceived\tBob\t5550501\tThu Mar 14 12:17:00 2024\n"},
    {"Missing", "Number\tLocation\tName\tPhone\tDate and time\n"
                "1\tMissing\t\t5550601\tFri Mar 15 13:18:00 2024\n"},
    {"Bookmarks", "Number\tName\tAddress\n"
                  "1\tMichals weblog\thttps://blog.cihar.com/\n"
                  "2\tWammu website\thttps://wammu.eu/\n"},
    {"SMSC Settings", "Item\tSet Name\tNumber\tDefault Number\tFormat\tValidity\n"
                      "1\tDefault\t123456\t\tText\tMaximum time\n"},
    {"SMS Messages",
     "Item\tFolder\tCoding\tStatus\tRemote Number\tSent Date\tSMSC Number\tSMSC Response\t"
     "Delivery Status\tDetails\tText\n"
     "10001\tInbox\tDefault GSM alphabet\tRead\t555\tThu Dec 24 01:35:05 2026 +0000\t"
     "+4790002100\t\t\t\tHello world\n"
     "20001\tOutbox\tDefault GSM alphabet\tSent\t+15559876\t\t\t\t\t\tSee you at noon\n"},
};
} // namespace

TEST_F(CliBinaryFixture, GetPrintsEveryReadableNodeAsTheWindowShowsIt) {
    for (const auto& c : kGetCases) {
        SCOPED_TRACE(c.node);
        const CliResult result = Run({"get", c.node});
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.out, c.out);
        EXPECT_THAT(result.err, IsEmpty());
    }
    // The dummy phone's clock is the computer's.
    const CliResult clock = Run({"get", "Date Time"});
    EXPECT_EQ(clock.code, 0);
    EXPECT_THAT(clock.out, MatchesRegex("Date Time\n[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 0-9][0-9] "
                                        "[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9]+\n"));
}

TEST_F(CliBinaryFixture, SaveWritesTheSameBytesAsTheWindowsSaveToFile) {
    // The window's path: the same core with a dialog answering the file name.
    DummyPhoneFolder windowPhone{"dummy-cli"};
    GammuBinding binding;
    ProgramOptions options;
    ASSERT_TRUE(options.SetPort(windowPhone.Path()));
    ASSERT_TRUE(options.SetConnection("none"));
    options.listSeparator = ';';
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    PhoneConnection link(binding, options, prompts);
    ListContentRecorder list;
    TelvaneViewCore window(FeatureContext{link, status, prompts, options, &pane}, list);

    for (const char* node :
         {"Phone Memory", "SIM", "Own", "Bookmarks", "SMSC Settings", "SMS Messages"}) {
        SCOPED_TRACE(node);
        const std::string cliFile = work.File("cli.csv");
        const CliResult result = Run({"--separator", ";", "save", node, cliFile});
        EXPECT_EQ(result.code, 0);
        EXPECT_THAT(result.out, IsEmpty());
        EXPECT_THAT(result.err, IsEmpty());

        const std::string windowFile = work.File("window.csv");
        window.RunCommand(NodeCommand::GetFromPhone, node);
        prompts.fileNames.push_back(windowFile);
        window.RunCommand(NodeCommand::SaveToFile, node);
        ASSERT_TRUE(std::filesystem::exists(windowFile));
        EXPECT_EQ(ReadFileBytes(cliFile), ReadFileBytes(windowFile));
    }
    EXPECT_THAT(prompts.boxes, IsEmpty());
}

TEST_F(CliBinaryFixture, SaveOfThePhoneMemoryGivesOneCsvLinePerEntry) {
    const std::string file = work.File("phone.csv");
    const CliResult result = Run({"--separator", ",", "save", "Phone Memory", file});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(ReadFileBytes(file), "1,Ann,5550101\r\n3,\"Doe, John\",5550103\r\n");
}

TEST_F(CliBinaryFixture, AMissingDeviceExitsWithOneAndTheLibraryText) {
    const CliResult result = RunBinary({"--port", "/dev/ttyTV9", "get", "SIM"}, config, work);
    EXPECT_EQ(result.code, 1);
    GammuBinding binding;
    EXPECT_THAT(result.err, StartsWith(binding.ErrorString(ERR_DEVICENOTEXIST) + "\n"));
    EXPECT_THAT(result.out, IsEmpty());
}

TEST_F(CliBinaryFixture, UsageErrorsExitWithTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"get", "Clock"}, {"frobnicate"}, {"save", "SIM"}, {}}) {
        const CliResult result = RunBinary(args, config, work);
        EXPECT_EQ(result.code, 2);
        EXPECT_THAT(result.err, StartsWith("telvane-cli: "));
        EXPECT_THAT(result.out, IsEmpty());
    }
}

TEST_F(CliBinaryFixture, APortLongerThanTheBlocksFieldIsUsedAndStored) {
    // A name as long as those under /dev/serial/by-id, for the dummy phone's folder.
    const std::string port =
        work.File("usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0");
    std::filesystem::create_directory_symlink(phone.Path(), port);
    const CliResult read =
        RunBinary({"--port", port, "--connection", "none", "get", "SIM"}, config, work);
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(read.out, "Number\tLocation\tName\tPhone\n2\tSIM\tSim Two\t+4955502\n");

    ASSERT_EQ(RunBinary({"--port", port, "options", "--save"}, config, work).code, 0);
    EXPECT_THAT(RunBinary({"options"}, config, work).out, StartsWith("port\t" + port + "\n"));
}

TEST_F(CliBinaryFixture, VerboseShowsTheStatusTextsAndProgress) {
    const CliResult result = Run({"--verbose", "get", "Phone Memory"});
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.err, StartsWith("0%\nConnecting...\n"));
    EXPECT_THAT(result.err, ContainsRegex("\nReady\n$"));
}

TEST_F(CliBinaryFixture, OptionsAreStoredOnlyWithSave) {
    EXPECT_EQ(RunBinary({"--port", "/dev/ttyUSB0", "options"}, config, work).out,
              "port\t/dev/ttyUSB0\nconnection\tfbus\nseparator\t,\n");
    EXPECT_THAT(RunBinary({"options"}, config, work).out, StartsWith("port\tcom1:\n"));

    const CliResult saved = RunBinary(
        {"--port", "/dev/ttyUSB0", "--connection", "dlr3", "options", "--save"}, config, work);
    EXPECT_EQ(saved.code, 0);
    EXPECT_THAT(saved.err, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(config.File("telvane/settings.ini")));
    EXPECT_EQ(RunBinary({"options"}, config, work).out,
              "port\t/dev/ttyUSB0\nconnection\tdlr3\nseparator\t,\n");
}

TEST_F(CliBinaryFixture, RingtoneIsShownAndSavedWithoutThePhone) {
    const std::string tune = work.File("tune.rtx");
    WriteFileBytes(tune, "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g");
    const CliResult shown = Run({"ringtone", "show", tune});
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.out, "Ringtone Name\nTune\nTune:d=8,o=6,b=125:4c,d#,p,8a#5.,g\n")
        << "every output ends with a line end";

    const CliResult saved = Run({"ringtone", "save", tune, work.File("tune.mid")});
    EXPECT_EQ(saved.code, 0);
    EXPECT_THAT(ReadFileBytes(work.File("tune.mid")), StartsWith("MThd"));
}

TEST_F(CliBinaryFixture, NetmonitorOnAPhoneWithoutTestModeReportsTheLibraryText) {
    const CliResult result = Run({"netmonitor", "1"});
    EXPECT_EQ(result.code, 1);
    EXPECT_THAT(result.err, Not(IsEmpty()));
    EXPECT_THAT(result.out, IsEmpty());
}

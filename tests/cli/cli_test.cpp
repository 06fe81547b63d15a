// telvane-cli run in process over the scripted binding: arguments, output, options, exit status.
#include "cli/CliArguments.h"
#include "cli/CliRunner.h"
#include "settings/OptionsPersistence.h"
#include "support/DummyPhone.h"
#include "support/ScriptedBinding.h"
#include "views/NodeCommands.h"

#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {
struct CliFixture : ::testing::Test {
    TempDir dir;
    ScriptedBinding binding;
    std::string out, err;

    CancelToken interrupt; // what Ctrl+C sets

    int Run(const std::vector<std::string>& args) {
        FileSettingsStore store(dir.File("settings.ini"));
        std::ostringstream o, e;
        const int code = RunCli(args, binding, store, o, e, {}, &interrupt);
        out = o.str();
        err = e.str();
        return code;
    }

    // Bookmarks at 1 and 2, then past the last location.
    void ScriptBookmarks() {
        binding.getWAPBookmark = [this](GSM_WAPBookmark* b) {
            if (b->Location > 2)
                return ERR_INVALIDLOCATION;
            const std::string title = b->Location == 1 ? "Smith; John" : "Tab\there";
            binding.EncodeUnicode(b->Title, title.c_str(), title.size());
            binding.EncodeUnicode(b->Address, "wap.example", 11);
            return ERR_NONE;
        };
    }
};
} // namespace

TEST_F(CliFixture, UsageErrorsExitWithTwoAndTouchNoPhone) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"fetch"}, "unknown command \"fetch\""},
        {{"--bogus", "get", "SIM"}, "unknown option \"--bogus\""},
        {{"get"}, "get takes 1 argument, not 0"},
        {{"get", "SIM", "extra"}, "get takes 1 argument, not 2"},
        {{"get", "Clock"},
         "get cannot act on \"Clock\"; it acts on \"Information\", \"Phone Memory\", \"SIM\", "
         "\"Own\", \"Dialed\", \"Received\", \"Missing\", \"Calendar\", \"Settings\", "
         "\"Bookmarks\", \"Startup\", \"Operator\", \"SMSC Settings\", \"SMS Messages\", "
         "\"Alarm\", \"Date Time\", \"Profiles\""},
        {{"save", "Dialed", "f.csv"},
         "save cannot act on \"Dialed\"; it acts on \"Phone Memory\", \"SIM\", \"Own\", "
         "\"Calendar\", \"Settings\", \"Bookmarks\", \"Startup\", \"Operator\", \"SMSC Settings\", "
         "\"SMS Messages\", \"Alarm\", \"Profiles\"\n"},
        {{"save", "Ringtones", "f.csv"}, "save cannot act on \"Ringtones\""},
        {{"ringtone"}, "ringtone needs show, send or save"},
        {{"ringtone", "play", "x"}, "unknown ringtone command \"play\""},
        {{"ringtone", "send", "t.rtx", "abc"}, "LOCATION must be a ringtone location number"},
        {{"ringtone", "send", "t.rtx", "0"}, "LOCATION must be"},
        {{"ringtone", "send", "t.rtx", "--", "-3"}, "LOCATION must be"},
        {{"ringtone", "send", "t.rtx", "-3"}, "unknown option \"-3\""},
        {{"netmonitor", "page"}, "netmonitor needs a page number or limited, full or off"},
        {{"selftest"}, "confirm with selftest --yes"},
        {{"alarm"}, "alarm needs set"},
        {{"alarm", "clear"}, "unknown alarm command \"clear\""},
        {{"alarm", "set"}, "alarm set takes 1 argument, not 0"},
        {{"alarm", "set", "7.30"}, "TIME must be HH:MM, from 00:00 to 23:59, not \"7.30\""},
        {{"alarm", "set", "24:00"}, "TIME must be HH:MM"},
        {{"selftest", "--no"}, "unknown option \"--no\""},
        {{"options", "--store"}, "unknown option \"--store\""},
        {{"options", "--save", "now"}, "options takes 0 arguments, not 1"},
        {{"backup"}, "backup takes 1 argument, not 0"},
        {{"backup", "here", "there"}, "backup takes 1 argument, not 2"},
        {{"send-sms"}, "send-sms takes NUMBER and an optional TEXT, not 0 arguments"},
        {{"send-sms", "0770", "Hi", "there"},
         "send-sms takes NUMBER and an optional TEXT, not 3 arguments"},
        {{"--report", "get", "SIM"}, "--report belongs to the send-sms command"},
        {{"--smsc", "+44", "options"}, "--smsc belongs to the send-sms command"},
        {{"send-sms", "0770", "Hi", "--smsc"}, "--smsc needs a value"},
        {{"get", "SIM", "--save"}, "--save belongs to the options command"},
        {{"--yes", "get", "SIM"},
         "--yes belongs to the selftest, logo send and entry delete commands"},
        {{"logo"}, "logo needs show, send or save"},
        {{"logo", "print", "Startup", "x.nsl"}, "unknown logo command \"print\""},
        {{"logo", "show", "Ringtones", "x.nsl"},
         "logo cannot act on \"Ringtones\"; it acts on \"Startup\", \"Operator\""},
        {{"logo", "send", "Operator", "x.nol"}, "confirm with logo send --yes"},
        {{"logo", "save", "Startup", "x.nsl"}, "logo save takes 3 arguments, not 2"},
        {{"--port"}, "--port needs a value"},
        {{"get", "SIM", "-p"}, "-p needs a value"},
        {{"-x", "get", "SIM"}, "unknown option \"-x\""},
        {{"--verbose=yes", "get", "SIM"}, "unknown option \"--verbose\""},
        {{"--format=xml", "get", "SIM"}, "--format is tsv, csv or json, not \"xml\""},
        {{"-f", "json", "options"}, "--format belongs to the get command"},
        {{"--separator", ";;", "options"}, "--separator needs exactly one character"},
        {{"--connection", std::string(32, 'a'), "get", "SIM"},
         "the connection option holds at most 31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Run(c.args), kExitUsage);
        EXPECT_THAT(err, StartsWith("telvane-cli: "));
        EXPECT_THAT(err, HasSubstr(c.message));
        EXPECT_THAT(out, IsEmpty());
    }
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST_F(CliFixture, HelpAndVersion) {
    EXPECT_EQ(Run({"--help"}), kExitOk);
    EXPECT_THAT(out, StartsWith("Usage: telvane-cli"));
    EXPECT_EQ(Run({"get", "--help"}), kExitOk);
    EXPECT_THAT(out, StartsWith("Usage: telvane-cli"));
    EXPECT_EQ(Run({"--version"}), kExitOk);
    EXPECT_EQ(out, "telvane-cli 1.04\n");
    EXPECT_EQ(Run({"-V"}), kExitOk);
    EXPECT_EQ(out, "telvane-cli 1.04\n");
    EXPECT_EQ(Run({"-h"}), kExitOk);
    EXPECT_THAT(out, StartsWith("Usage: telvane-cli"));
    EXPECT_THAT(err, IsEmpty());
}

TEST_F(CliFixture, GetPrintsTheListAsTheWindowShowsIt) {
    ScriptBookmarks();
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(out, "Number\tName\tAddress\n"
                   "1\tSmith; John\twap.example\n"
                   "2\tTab\\there\twap.example\n");
    EXPECT_THAT(err, IsEmpty());
}

TEST_F(CliFixture, VerboseWritesStatusTextsAndProgressToStderr) {
    ScriptBookmarks();
    EXPECT_EQ(Run({"--verbose", "get", "Bookmarks"}), kExitOk);
    EXPECT_THAT(err, StartsWith("0%\nConnecting...\n"));
    EXPECT_THAT(err, HasSubstr("10%\n20%\n"));
    EXPECT_THAT(err, HasSubstr("Ready\n"));
    EXPECT_THAT(out, StartsWith("Number\tName\tAddress\n"));
}

TEST_F(CliFixture, AFailedConnectionExitsWithOneAndTheLibraryText) {
    binding.initResult = ERR_DEVICENOTEXIST;
    EXPECT_EQ(Run({"get", "Information"}), kExitFailed);
    EXPECT_EQ(err, binding.ErrorString(ERR_DEVICENOTEXIST) + "\n\n");
    EXPECT_THAT(out, IsEmpty()) << "nothing was read, so nothing goes to stdout";
}

TEST_F(CliFixture, OptionsTakeEveryGnuForm) {
    ScriptBookmarks();
    EXPECT_EQ(Run({"get", "--port=/dev/ttyUSB0", "Bookmarks", "-c", "dlr3", "-v"}), kExitOk);
    EXPECT_EQ(binding.configs.back().device, "/dev/ttyUSB0");
    EXPECT_EQ(binding.configs.back().connection, "dlr3");
    EXPECT_THAT(err, HasSubstr("Ready\n"));
    EXPECT_EQ(Run({"-vp/dev/ttyS1", "--conn=mbus", "get", "Bookmarks"}), kExitOk)
        << "short options cluster, long ones abbreviate";
    EXPECT_EQ(binding.configs.back().device, "/dev/ttyS1");
    EXPECT_EQ(binding.configs.back().connection, "mbus");
}

TEST_F(CliFixture, NodeNamesMatchWithoutCaseAndAreShownAsTheTreeSpellsThem) {
    binding.getMemoryStatus = [](GSM_MemoryStatus* status) {
        status->MemoryUsed = 1;
        status->MemoryFree = 0;
        return ERR_NONE;
    };
    binding.getMemory = [this](GSM_MemoryEntry* entry) {
        entry->EntriesNum = 1;
        entry->Entries[0].EntryType = PBK_Text_Name;
        binding.EncodeUnicode(entry->Entries[0].Text, "Ann", 3);
        return ERR_NONE;
    };
    EXPECT_EQ(Run({"get", "sim"}), kExitOk);
    EXPECT_EQ(out, "Number\tLocation\tName\tPhone\n1\tSIM\tAnn\t\n");
    binding.getSMSFolders = [](GSM_SMSFolders*) { return ERR_NONE; };
    binding.getNextSMS = [](GSM_MultiSMSMessage*, bool) { return ERR_EMPTY; };
    EXPECT_EQ(Run({"save", "sms MESSAGES", dir.File("none.csv")}), kExitOk);
    EXPECT_THAT(err, HasSubstr("the list of \"SMS Messages\" is empty"));
}

TEST_F(CliFixture, GetPrintsCsvAndJson) {
    ScriptBookmarks();
    EXPECT_EQ(Run({"-s", ";", "--format", "csv", "get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(out, "Number;Name;Address\r\n"
                   "1;\"Smith; John\";wap.example\r\n"
                   "2;Tab\there;wap.example\r\n");
    EXPECT_EQ(Run({"--format=json", "get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(out,
              "[\n"
              "  {\"Number\": \"1\", \"Name\": \"Smith; John\", \"Address\": \"wap.example\"},\n"
              "  {\"Number\": \"2\", \"Name\": \"Tab\\there\", \"Address\": \"wap.example\"}\n"
              "]\n");
    binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_INVALIDLOCATION; };
    EXPECT_EQ(Run({"-f", "json", "get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(out, "[]\n");
}

TEST_F(CliFixture, WarningsOfTheSettingsFileDoNotDecideTheExitStatus) {
    ScriptBookmarks();
    WriteFileBytes(dir.File("settings.ini"), "[Control Panel\\International]\nsList=\n");
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(err, "Registry value inconsistent\n" + dir.File("settings.ini") +
                       ":2: sList is empty\n\n");
    EXPECT_THAT(out, StartsWith("Number\tName\tAddress\n"));

    WriteFileBytes(dir.File("settings.ini"), "not a settings line\n");
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitOk);
    EXPECT_THAT(err,
                StartsWith("Error during RegCreateKeyEx\n" + dir.File("settings.ini") + ":1: "));
    binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_TIMEOUT; };
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitFailed) << "the command's own failure still counts";
}

TEST_F(CliFixture, PortConnectionAndSeparatorHoldForThisRunOnly) {
    ScriptBookmarks();
    EXPECT_EQ(Run({"--port", "/dev/ttyUSB0", "--connection", "dlr3", "get", "Bookmarks"}), kExitOk);
    ASSERT_FALSE(binding.configs.empty());
    EXPECT_EQ(binding.configs.back().device, "/dev/ttyUSB0");
    EXPECT_EQ(binding.configs.back().connection, "dlr3");
    EXPECT_FALSE(std::filesystem::exists(dir.File("settings.ini")) &&
                 ReadFileBytes(dir.File("settings.ini")).find("Options") != std::string::npos);

    EXPECT_EQ(Run({"--port", "/dev/ttyUSB0", "--separator", ";", "options"}), kExitOk);
    EXPECT_EQ(out, "port\t/dev/ttyUSB0\nconnection\tfbus\nseparator\t;\n");
    EXPECT_EQ(Run({"options"}), kExitOk);
    EXPECT_THAT(out, StartsWith("port\tcom1:\nconnection\tfbus\n"));
}

TEST_F(CliFixture, OptionsSaveStoresTheGivenOptionsWithoutAsking) {
    const std::string port(15, 'p'); // exactly what the field holds
    EXPECT_EQ(
        Run({"--port", port, "--connection", "mbus", "--separator", ";", "options", "--save"}),
        kExitOk);
    EXPECT_THAT(err, IsEmpty());
    EXPECT_EQ(Run({"options"}), kExitOk);
    EXPECT_EQ(out, "port\t" + port + "\nconnection\tmbus\nseparator\t;\n");
}

TEST_F(CliFixture, OptionsThatCannotBeStoredExitWithOne) {
    std::filesystem::create_directory(dir.File("settings.ini")); // a folder where the file goes
    EXPECT_EQ(Run({"options", "--save"}), kExitFailed);
    EXPECT_THAT(err, Not(IsEmpty()));
}

TEST_F(CliFixture, SaveWritesTheCsvFileAfterTheRead) {
    ScriptBookmarks();
    const std::string file = dir.File("bookmarks.csv");
    EXPECT_EQ(Run({"--separator", ";", "save", "Bookmarks", file}), kExitOk);
    EXPECT_THAT(out, IsEmpty());
    EXPECT_THAT(err, IsEmpty());
    EXPECT_EQ(ReadFileBytes(file), "1;\"Smith; John\";wap.example\r\n2;Tab\there;wap.example\r\n");
}

TEST_F(CliFixture, SaveAfterAFailedReadLeavesTheFileAsItWas) {
    const std::string file = dir.File("bookmarks.csv");
    WriteFileBytes(file, "earlier backup\r\n");
    binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_TIMEOUT; };
    EXPECT_EQ(Run({"save", "Bookmarks", file}), kExitFailed);
    EXPECT_THAT(err, StartsWith(binding.ErrorString(ERR_TIMEOUT) + "\n\n"));
    EXPECT_THAT(err, HasSubstr("was not written because the read failed"));
    EXPECT_EQ(ReadFileBytes(file), "earlier backup\r\n");
}

TEST_F(CliFixture, AnInterruptEndsTheReadAfterTheCallInProgressAndSavesNothing) {
    ScriptBookmarks();
    const auto bookmark = binding.getWAPBookmark;
    binding.getWAPBookmark = [&](GSM_WAPBookmark* b) {
        if (b->Location == 1)
            interrupt.Cancel();
        return bookmark(b);
    };
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitCancelled);
    EXPECT_EQ(out, "Number\tName\tAddress\n1\tSmith; John\twap.example\n");
    EXPECT_EQ(err, "telvane-cli: cancelled\n");
    EXPECT_EQ(binding.CountCalls("GetWAPBookmark"), 1);

    interrupt.Reset();
    const std::string file = dir.File("bookmarks.csv");
    WriteFileBytes(file, "earlier backup\r\n");
    EXPECT_EQ(Run({"save", "Bookmarks", file}), kExitCancelled);
    EXPECT_THAT(err, HasSubstr("was not written because the read was cancelled"));
    EXPECT_EQ(ReadFileBytes(file), "earlier backup\r\n");
}

TEST_F(CliFixture, AReadStoppedBeforeAnyRowCamePrintsNoList) {
    const auto cancelling = [this](GSM_Error result) {
        return [this, result](auto*) {
            interrupt.Cancel();
            return result;
        };
    };
    const struct {
        const char* what;
        std::string node;
        std::function<void()> script;
        int code;
        const char* err;
    } cases[] = {
        {"Ctrl+C during the connect", "SIM", [this] { interrupt.Cancel(); }, kExitCancelled,
         "telvane-cli: cancelled\n"},
        {"Ctrl+C at the first location", "Bookmarks",
         [&] { binding.getWAPBookmark = cancelling(ERR_ABORTED); }, kExitCancelled,
         "telvane-cli: cancelled\n"},
        {"Ctrl+C at the clock's read", "Date Time",
         [&] { binding.getDateTime = cancelling(ERR_ABORTED); }, kExitCancelled,
         "telvane-cli: cancelled\n"},
        {"Ctrl+C at the model's read", "Information",
         [&] { binding.getManufacturer = cancelling(ERR_ABORTED); }, kExitCancelled,
         "telvane-cli: cancelled\n"},
        {"the first location failed", "Bookmarks",
         [this] { binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_UNKNOWNRESPONSE; }; },
         kExitFailed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        interrupt.Reset();
        c.script();
        EXPECT_EQ(Run({"get", c.node}), c.code);
        EXPECT_EQ(out, "") << "no headings of a list that looks empty";
        if (c.err)
            EXPECT_EQ(err, c.err);
        else
            EXPECT_EQ(err, binding.ErrorString(ERR_UNKNOWNRESPONSE) + "\n\n");
    }

    // A list read whole and found empty still shows its headings.
    interrupt.Reset();
    binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_INVALIDLOCATION; };
    EXPECT_EQ(Run({"get", "Bookmarks"}), kExitOk);
    EXPECT_EQ(out, "Number\tName\tAddress\n");
}

TEST_F(CliFixture, SaveOfAnEmptyListWritesNothingAndSaysSo) {
    binding.getWAPBookmark = [](GSM_WAPBookmark*) { return ERR_INVALIDLOCATION; };
    const std::string file = dir.File("bookmarks.csv");
    EXPECT_EQ(Run({"save", "Bookmarks", file}), kExitOk);
    EXPECT_THAT(err, HasSubstr("the list of \"Bookmarks\" is empty; nothing was written to"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CliFixture, RingtoneShowPrintsTheNameAndTheText) {
    const std::string file = dir.File("tune.rtx");
    WriteFileBytes(file, "Tune:d=8,o=6,b=125:4c,d#,p,8a#5.,g\n");
    EXPECT_EQ(Run({"ringtone", "show", file}), kExitOk);
    EXPECT_EQ(out, "Ringtone Name\nTune\nTune:d=8,o=6,b=125:4c,d#,p,8a#5.,g\n");
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST_F(CliFixture, RingtoneFromAFileThatCannotBeReadExitsWithOne) {
    const std::string file = dir.File("missing.rtx");
    EXPECT_EQ(Run({"ringtone", "send", file, "4"}), kExitFailed);
    EXPECT_THAT(err, HasSubstr(file));
    EXPECT_THAT(out, IsEmpty());
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST_F(CliFixture, RingtoneSendWritesToTheTypedLocation) {
    const std::string file = dir.File("tune.rtx");
    WriteFileBytes(file, "Tune:d=4,o=5,b=63:c,d");
    int location = 0;
    binding.setRingtone = [&](GSM_Ringtone* r, int*) {
        location = r->Location;
        return ERR_NONE;
    };
    EXPECT_EQ(Run({"ringtone", "send", file, " 12abc"}), kExitOk);
    EXPECT_EQ(location, 12);
    EXPECT_EQ(binding.CountCalls("SetRingtone"), 1);
}

TEST_F(CliFixture, RingtoneSaveWritesByTheOutputName) {
    const std::string file = dir.File("tune.rtx");
    WriteFileBytes(file, "Tune:d=4,o=5,b=63:c,d");
    EXPECT_EQ(Run({"ringtone", "save", file, dir.File("tune.mid")}), kExitOk);
    EXPECT_THAT(ReadFileBytes(dir.File("tune.mid")), StartsWith("MThd"));
    EXPECT_EQ(Run({"ringtone", "save", file, dir.File("tune.txt")}), kExitFailed);
    EXPECT_EQ(err, binding.ErrorString(ERR_NOTIMPLEMENTED) + "\n\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("tune.txt")));
}

// A 72 x 14 operator logo of 244 05 whose top left pixel alone is set.
std::string OperatorLogoFile() {
    std::string bytes("NOL\0\x01\0\xF4\0\x05\0\x48\0\x0E\0\x01\0\x01\0\0\0", 20);
    return bytes + "1" + std::string(72 * 14 - 1, '0');
}

TEST_F(CliFixture, LogoShowPrintsTheListAndThePicture) {
    const std::string file = dir.File("op.nol");
    WriteFileBytes(file, OperatorLogoFile());
    EXPECT_EQ(Run({"logo", "show", "operator", file}), kExitOk);
    std::string picture = "#" + std::string(71, '.') + "\n";
    for (int row = 1; row < 14; ++row)
        picture += std::string(72, '.') + "\n";
    EXPECT_EQ(out, "Type\tSize\tNetwork\tNetwork Name\nOperator logo\t72 x 14\t244 05\tElisa\n" +
                       picture);
    EXPECT_THAT(binding.calls, IsEmpty());

    EXPECT_EQ(Run({"logo", "show", "Startup", file}), kExitFailed);
    EXPECT_EQ(err,
              "Cannot open " + file + ": The file holds an operator logo, not a startup logo.\n\n");
    EXPECT_THAT(out, IsEmpty());
}

TEST_F(CliFixture, LogoSendWritesAndReadsBackAndLogoSaveWritesByTheOutputName) {
    const std::string file = dir.File("op.nol");
    WriteFileBytes(file, OperatorLogoFile());
    GSM_Bitmap stored{};
    binding.setBitmap = [&](GSM_Bitmap* bitmap) {
        stored = *bitmap;
        return ERR_NONE;
    };
    binding.getBitmap = [&](GSM_Bitmap* bitmap) {
        *bitmap = stored;
        return ERR_NONE;
    };
    EXPECT_EQ(Run({"logo", "send", "Operator", file, "--yes"}), kExitOk) << err;
    EXPECT_STREQ(stored.NetworkCode, "244 05");
    EXPECT_TRUE(GSM_IsPointBitmap(&stored, 0, 0));
    EXPECT_FALSE(GSM_IsPointBitmap(&stored, 1, 0));
    EXPECT_EQ(binding.CountCalls("GetBitmap"), 1) << "read back";

    EXPECT_EQ(Run({"logo", "save", "Operator", file, dir.File("op.nlm")}), kExitOk) << err;
    EXPECT_THAT(ReadFileBytes(dir.File("op.nlm")),
                StartsWith(std::string("NLM \x01\0\0\x48\x0E", 9)));
    EXPECT_EQ(Run({"logo", "save", "Operator", file, dir.File("op.csv")}), kExitOk) << err;
    EXPECT_EQ(ReadFileBytes(dir.File("op.csv")), "Operator logo,72 x 14,244 05,Elisa\r\n");
}

TEST_F(CliFixture, BackupOfAPhoneThatCannotBeReachedPrintsTheSummaryAndExitsWithTwo) {
    binding.initResult = ERR_TIMEOUT;
    TempDir into;
    EXPECT_EQ(Run({"-p", "/dev/ttyUSB0", "backup", into.Path()}), kExitNothingRead);
    EXPECT_THAT(out, StartsWith("Telvane backup\nConnection: fbus on /dev/ttyUSB0\nStarted: "));
    EXPECT_THAT(out, HasSubstr("\n\nInformation: failed: " + binding.ErrorString(ERR_TIMEOUT) +
                               "\nPhone Memory: not read\n"));
    EXPECT_THAT(out, ::testing::EndsWith(
                         "\nStopped at Information: " + binding.ErrorString(ERR_TIMEOUT) + "\n"));
    EXPECT_THAT(err, IsEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(into.Path()));

    // A folder that is not there is told before the phone is asked.
    binding.calls.clear();
    EXPECT_EQ(Run({"backup", into.File("gone")}), kExitNothingRead);
    EXPECT_EQ(err, "Cannot save " + into.File("gone") + ": No such file or directory\n\n");
    EXPECT_THAT(binding.calls, IsEmpty());
}

TEST_F(CliFixture, HelpAndManPageNameEveryCommandAndNode) {
    ASSERT_EQ(Run({"--help"}), kExitOk);
    const std::string help = out;
    const std::string man = ReadFileBytes(TELVANE_TEST_DATA "/../../src/cli/telvane-cli.1");
    ASSERT_FALSE(man.empty());
    const struct {
        const char* help;
        const char* man;
    } commands[] = {
        {"get NODE", ".BI get \" NODE\""},
        {"save NODE FILE", ".BI save \" NODE FILE\""},
        {"set-clock", ".B set\\-clock"},
        {"alarm set TIME", ".BI \"alarm set\" \" TIME\""},
        {"ringtone show FILE", ".BI \"ringtone show\" \" FILE\""},
        {"ringtone send FILE LOCATION", ".BI \"ringtone send\" \" FILE LOCATION\""},
        {"ringtone save FILE OUT", ".BI \"ringtone save\" \" FILE OUT\""},
        {"logo show NODE FILE", ".BI \"logo show\" \" NODE FILE\""},
        {"logo send NODE FILE --yes", ".BI \"logo send\" \" NODE FILE\" \" \\-\\-yes\""},
        {"logo save NODE FILE OUT", ".BI \"logo save\" \" NODE FILE OUT\""},
        {"netmonitor PAGE|limited|full|off",
         ".BR netmonitor \" \\fIPAGE\\fR|\" limited | full | off"},
        {"selftest --yes", ".B selftest \\-\\-yes"},
        {"options [--save]", ".BR options \" [\" \\-\\-save ]"},
        {"backup DIR", ".BI backup \" DIR\""},
        {"send-sms NUMBER [TEXT|-]", ".BI send\\-sms \" NUMBER\""},
    };
    for (const auto& c : commands) {
        EXPECT_THAT(help, HasSubstr(c.help));
        EXPECT_THAT(man, HasSubstr(c.man));
    }
    // The man page's node lists are the table's.
    auto quotedList = [](const std::vector<std::string_view>& nodes) {
        std::string list;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            list += (i == 0                  ? ""
                     : i + 1 == nodes.size() ? " and "
                                             : ", ") +
                    ("\"" + std::string(nodes[i]) + "\"");
        return list;
    };
    std::string flat = man;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_THAT(flat, HasSubstr(quotedList(NodesForCommand(NodeCommand::GetFromPhone))));
    EXPECT_THAT(flat, HasSubstr(quotedList(SaveCommandNodes())));
}

// vCard and SMS backup files from telvane-cli on libgammu's dummy phone, read back by other
// programs: gammu's vCard reader, Python's vobject, and gammu restoresms onto another phone.
#include "GammuBackup.h"
#include "support/DummyPhone.h"
#include "support/run_binary.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::IsEmpty;

namespace {
constexpr const char* kPython = "/usr/bin/python3"; // Debian's, where python3-vobject installs

struct ExportFixture : ::testing::Test {
    DummyPhoneFolder phone{"dummy-export"};
    TempDir config;
    TempDir work;

    CliResult Cli(const std::string& port, std::vector<std::string> args) {
        args.insert(args.begin(), {"-p", port, "-c", "none"});
        return RunBinary(args, config, work);
    }
    // The contacts of node as a vCard file in the work folder.
    std::string SaveVCard(const std::string& node) {
        const std::string file = work.File("contacts.vcf");
        const CliResult saved = Cli(phone.Path(), {"save", node, file});
        EXPECT_EQ(saved.code, 0) << saved.err;
        EXPECT_THAT(saved.err, IsEmpty());
        return file;
    }
};

} // namespace

TEST_F(ExportFixture, GammuReadsEveryNameAndNumberWithItsKindBack) {
    if (!GammuCliInstalled())
        GTEST_SKIP() << "gammu is not installed (scripts/install-deps.sh installs it)";
    const struct {
        const char* node;
        const char* entries;
    } cases[] = {
        {"Phone Memory", "LastName M\xC3\xBCller\n"
                         "FirstName Zo\xC3\xAB\n"
                         "FormalName Zo\xC3\xAB M\xC3\xBCller\n"
                         "NumberMobile +4917612345678\n"
                         "Work NumberGeneral +49301234567\n"
                         "NumberFax +49301234568\n"
                         "Email zoe@example.org\n"
                         "\n"
                         "Name \xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n"
                         "FormalName \xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n"
                         "NumberGeneral +48221234567\n"
                         "Home NumberMobile +48601234567\n"
                         "NumberOther +48123\n"
                         "NumberVideo +48124\n"
                         "Note Dzwoni\xC4\x87 po 18, nie wcze\xC5\x9bniej\n"
                         "\n"},
        {"SIM", "Name Ana N\xC3\xBA\xC3\xB1"
                "ez\nFormalName Ana N\xC3\xBA\xC3\xB1"
                "ez\n"
                "NumberGeneral +34911234567\n\n"},
        {"Own",
         "Name M\xC3\xB3j numer\nFormalName M\xC3\xB3j numer\nNumberGeneral +48601000000\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const std::string file = SaveVCard(c.node);
        const CliResult converted =
            RunProgram({kGammuCli, "convertbackup", file, work.File("out.backup")}, work.Path(),
                       {{"LC_ALL", "C"}, {"HOME", work.Path()}});
        ASSERT_EQ(converted.code, 0) << converted.out << converted.err;
        EXPECT_EQ(GammuEntries(ReadFileBytes(work.File("out.backup"))), c.entries);
    }
}

TEST_F(ExportFixture, PythonsVobjectReadsTheCardsAsVersion3) {
    if (RunProgram({kPython, "-c", "import vobject"}, work.Path()).code != 0)
        GTEST_SKIP() << "Python's vobject is not installed (Debian package python3-vobject; "
                        "scripts/install-deps.sh installs it)";
    const std::string file = SaveVCard("Phone Memory");
    const CliResult read = RunProgram({kPython, TELVANE_TEST_DATA "/../cli/read_vcards.py", file},
                                      work.Path(), {{"LC_ALL", "C"}});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_EQ(read.out, "VERSION 3.0\n"
                        "FN Zo\xC3\xAB M\xC3\xBCller\n"
                        "N M\xC3\xBCller|Zo\xC3\xAB|||\n"
                        "TEL CELL +4917612345678\n"
                        "TEL VOICE,WORK +49301234567\n"
                        "TEL FAX +49301234568\n"
                        "EMAIL INTERNET zoe@example.org\n"
                        "\n"
                        "VERSION 3.0\n"
                        "FN \xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n"
                        "N \xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87||||\n"
                        "TEL VOICE +48221234567\n"
                        "TEL CELL,HOME +48601234567\n"
                        "TEL OTHER +48123\n"
                        "TEL VIDEO +48124\n"
                        "NOTE Dzwoni\xC4\x87 po 18, nie wcze\xC5\x9bniej\n"
                        "\n");
}

TEST_F(ExportFixture, GammuRestoresTheSmsBackupOntoAnotherPhone) {
    if (!GammuCliInstalled())
        GTEST_SKIP() << "gammu is not installed (scripts/install-deps.sh installs it)";
    const std::string file = work.File("messages.smsbackup");
    const CliResult saved = Cli(phone.Path(), {"save", "SMS Messages", file});
    ASSERT_EQ(saved.code, 0) << saved.err;

    TempDir other; // another dummy phone, without messages
    for (const char* folder : {"pbk", "sms/1", "sms/2", "sms/3", "sms/4", "sms/5"})
        std::filesystem::create_directories(other.File(folder));
    WriteFileBytes(work.File("gammurc"),
                   "[gammu]\ndevice = " + other.Path() + "\nconnection = none\n");
    const CliResult restored =
        RunProgram({kGammuCli, "-c", work.File("gammurc"), "restoresms", file, "-yes"}, work.Path(),
                   {{"LC_ALL", "C"}});
    ASSERT_EQ(restored.code, 0) << restored.out << restored.err;

    const CliResult before = Cli(phone.Path(), {"get", "SMS Messages"});
    const CliResult after = Cli(other.Path(), {"get", "SMS Messages"});
    EXPECT_EQ(after.code, 0);
    EXPECT_EQ(after.out, before.out) << "every message, its folder, state, numbers, dates, text";
    EXPECT_THAT(before.out, ::testing::HasSubstr("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"));
}

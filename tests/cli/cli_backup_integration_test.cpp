// telvane-cli backup against telvane-phonesim: the demo phone over FBUS, the GSM modem over AT,
// the cable pulled in the middle; the files read back by gammu and compared with what
// "Save to file..." writes.
#include "GammuBackup.h"
#include "phone_description.h"
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <filesystem>
#include <fstream>
#include <gammu.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
namespace fs = std::filesystem;

struct BackupRun {
    CliResult cli;
    std::string folder; // the one folder the backup made
};

struct SimulatedPhone {
    SimulatedPhone(const fs::path& phoneFile, std::string connection)
        : connection(std::move(connection)), sim{{.phoneFile = phoneFile,
                                                  .protocol = this->connection,
                                                  .recordFile = dir.path() / "record",
                                                  .link = dir.path() / "tty"}} {}

    CliResult Cli(std::vector<std::string> args) {
        // The simulator's link names its terminal also after a pulled cable.
        args.insert(args.begin(),
                    {"--port", (dir.path() / "tty").string(), "--connection", connection});
        return RunBinary(args, config, work);
    }
    // A backup into a fresh folder inside work.
    BackupRun Backup() {
        TempDir* into = backups.emplace_back(std::make_unique<TempDir>()).get();
        BackupRun run{Cli({"backup", into->Path()}), {}};
        std::vector<std::string> made;
        for (const auto& entry : fs::directory_iterator(into->Path()))
            made.push_back(entry.path().string());
        EXPECT_EQ(made.size(), 1u) << run.cli.out << run.cli.err;
        if (!made.empty())
            run.folder = made.front();
        return run;
    }
    // How many connections the simulator saw: on a Nokia bus libgammu's connect asks for the
    // profile feature once; over AT it starts with ESC, and once more during its set-up.
    int Connections() const {
        int marks = 0;
        for (const auto& r : sim.records())
            marks += connection == "at" ? r.at("event") == "connect"
                                        : r.at("event") == "request" && r.at("type") == "05" &&
                                              r.at("payload") == "00 01 00 13 01 00 1E";
        return connection == "at" ? marks / 2 : marks;
    }

    std::string connection;
    phonesim_test::TempDir dir;
    phonesim_test::PhonesimProcess sim;
    TempDir config;
    TempDir work;
    std::vector<std::unique_ptr<TempDir>> backups;
};

std::string FileIn(const std::string& folder, const std::string& name) {
    return ReadFileBytes(folder + "/" + name);
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The node lines of the summary, as the phone description says they are.
std::string NodeLines(const phonesim::PhoneDescription& phone, const std::string& information,
                      const std::map<std::string, std::string>& unsupported,
                      const std::pair<std::string, std::string>& logos = {}) {
    const auto memory = [&](const char* name) {
        const auto it = phone.memories.find(name);
        return std::to_string(it == phone.memories.end() ? 0 : it->second.entries.size());
    };
    const std::pair<std::string, std::string> counts[] = {
        {"Information", information},
        {"Phone Memory", memory("ME")},
        {"SIM", memory("SM")},
        {"Own", memory("ON")},
        {"Dialed", memory("DC")},
        {"Received", memory("RC")},
        {"Missing", memory("MC")},
        {"Calendar", std::to_string(phone.calendar.size())},
        {"Settings", std::to_string(phone.wapSettings.size())},
        {"Bookmarks", std::to_string(phone.bookmarks.size())},
        {"Startup", logos.first},
        {"Operator", logos.second},
        {"SMSC Settings", std::to_string(phone.smsCentres.size())},
        {"SMS Messages", std::to_string(phone.sms.messages.size())},
        {"Alarm", phone.alarm ? "1" : "0"},
        {"Date Time", phone.clock ? "1" : "0"},
        {"Profiles", std::to_string(phone.profiles.size())},
    };
    std::string lines;
    for (const auto& [node, count] : counts) {
        const auto refused = unsupported.find(node);
        lines += node + ": " +
                 (refused == unsupported.end() ? count : "not supported: " + refused->second) +
                 "\n";
    }
    return lines;
}

// What gammu reads from a vCard file, as GammuEntries gives it.
std::string GammuReads(const std::string& vcf, const TempDir& work) {
    const std::string converted = work.File("converted.backup");
    fs::remove(converted);
    const CliResult run = RunProgram({kGammuCli, "convertbackup", vcf, converted}, work.Path(),
                                     {{"LC_ALL", "C"}, {"HOME", work.Path()}});
    EXPECT_EQ(run.code, 0) << vcf << run.out << run.err;
    return GammuEntries(ReadFileBytes(converted));
}

// The memory's entries as gammu reads the vCards: the name twice (N and FN), the number.
std::string DescribedEntries(const phonesim::Memory& memory) {
    std::string entries;
    for (const auto& e : memory.entries)
        entries +=
            "Name " + e.name + "\nFormalName " + e.name + "\nNumberGeneral " + e.number + "\n\n";
    return entries;
}

// gammu restoresms puts the backup on an empty dummy phone; telvane-cli then reads it there.
CliResult RestoredAndRead(const std::string& smsbackup, const TempDir& config,
                          const TempDir& work) {
    TempDir other;
    for (const char* folder : {"pbk", "sms/1", "sms/2", "sms/3", "sms/4", "sms/5"})
        fs::create_directories(other.File(folder));
    WriteFileBytes(work.File("gammurc"),
                   "[gammu]\ndevice = " + other.Path() + "\nconnection = none\n");
    const CliResult restored =
        RunProgram({kGammuCli, "-c", work.File("gammurc"), "restoresms", smsbackup, "-yes"},
                   work.Path(), {{"LC_ALL", "C"}});
    EXPECT_EQ(restored.code, 0) << restored.out << restored.err;
    return RunBinary({"-p", other.Path(), "-c", "none", "get", "SMS Messages"}, config, work);
}

void ExpectEveryTextRestored(const phonesim::PhoneDescription& phone, const CliResult& read) {
    EXPECT_EQ(read.code, 0) << read.err;
    // A heading line and a row per message.
    EXPECT_EQ(std::count(read.out.begin(), read.out.end(), '\n'),
              static_cast<long>(phone.sms.messages.size()) + 1);
    for (const auto& message : phone.sms.messages)
        EXPECT_THAT(read.out, HasSubstr(message.text));
}

// The demo phone's logo rows: the startup logo and its welcome note; the operator logo.
const std::pair<std::string, std::string> kDemoLogos = {"2", "1"};

// The picture of a logo file as libgammu's reader reads it, a line per row ('#' black).
std::string LibraryReads(const std::string& path) {
    auto read = std::make_unique<GSM_MultiBitmap>();
    read->Bitmap[0].Type = GSM_None;
    std::string copy = path;
    EXPECT_EQ(GSM_ReadBitmapFile(copy.data(), read.get()), ERR_NONE) << path;
    std::string rows;
    GSM_Bitmap& bitmap = read->Bitmap[0];
    for (std::size_t y = 0; y < bitmap.BitmapHeight; ++y) {
        for (std::size_t x = 0; x < bitmap.BitmapWidth; ++x)
            rows +=
                GSM_IsPointBitmap(&bitmap, static_cast<int>(x), static_cast<int>(y)) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}
// The rows of a picture of the demo phone's description, a line each.
std::string DescribedRows(const char* logo) {
    std::ifstream in(phonesim_test::shippedPhone("demo.json"));
    const nlohmann::json phone = nlohmann::json::parse(in);
    std::string text;
    for (const auto& row : phone.at(logo).at("rows"))
        text += row.get<std::string>() + "\n";
    return text;
}

} // namespace

TEST(CliBackup, TheDemoPhoneOverFbusOnOneConnection) {
    if (!GammuCliInstalled())
        GTEST_SKIP() << "gammu is not installed (scripts/install-deps.sh installs it)";
    const fs::path file = phonesim_test::shippedPhone("demo.json");
    const phonesim::PhoneDescription phone = phonesim::loadPhoneDescription(file);
    SimulatedPhone demo(file, "fbus");

    const BackupRun run = demo.Backup();
    EXPECT_EQ(run.cli.code, 0) << run.cli.out << run.cli.err;
    EXPECT_THAT(run.cli.err, IsEmpty());
    // Identification rows over the Nokia bus: all but the SIM IMSI, which it lacks; then
    // signal, battery and network.
    EXPECT_THAT(run.cli.out, ::testing::EndsWith("\n\n" + NodeLines(phone, "11", {}, kDemoLogos)));
    EXPECT_EQ(FileIn(run.folder, "summary.txt"), run.cli.out);
    EXPECT_THAT(fs::path(run.folder).filename().string(),
                ::testing::MatchesRegex("Nokia 3330 [0-9]{4}-[0-9]{2}-[0-9]{2} "
                                        "[0-9]{2}-[0-9]{2}-[0-9]{2}"));
    EXPECT_EQ(Names(run.folder), (std::set<std::string>{"information.csv",
                                                        "phone-memory.vcf",
                                                        "phone-memory.csv",
                                                        "sim.vcf",
                                                        "sim.csv",
                                                        "own.vcf",
                                                        "own.csv",
                                                        "dialed.csv",
                                                        "received.csv",
                                                        "missing.csv",
                                                        "bookmarks.csv",
                                                        "startup.nsl",
                                                        "startup.bmp",
                                                        "startup.csv",
                                                        "operator.nol",
                                                        "operator.bmp",
                                                        "operator.csv",
                                                        "smsc-settings.csv",
                                                        "messages.smsbackup",
                                                        "sms-messages.csv",
                                                        "date-time.csv",
                                                        "summary.txt",
                                                        "calendar.ics",
                                                        "calendar.csv",
                                                        "wap-settings.csv",
                                                        "alarm.csv",
                                                        "profiles.csv"}));
    EXPECT_EQ(demo.Connections(), 1);

    for (const auto& [vcf, memory] : {std::pair{"phone-memory.vcf", "ME"},
                                      std::pair{"sim.vcf", "SM"}, std::pair{"own.vcf", "ON"}}) {
        SCOPED_TRACE(vcf);
        EXPECT_EQ(GammuReads(run.folder + "/" + vcf, demo.work),
                  DescribedEntries(phone.memories.at(memory)));
    }
    ExpectEveryTextRestored(
        phone, RestoredAndRead(run.folder + "/messages.smsbackup", demo.config, demo.work));
    for (const auto& [name, logo] :
         {std::pair{"startup.nsl", "startupLogo"}, std::pair{"startup.bmp", "startupLogo"},
          std::pair{"operator.nol", "operatorLogo"}, std::pair{"operator.bmp", "operatorLogo"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LibraryReads(run.folder + "/" + name), DescribedRows(logo));
    }
    EXPECT_EQ(FileIn(run.folder, "startup.csv"),
              "Startup logo,84 x 48,\r\nWelcome note,,Welcome Sa\r\n");
    EXPECT_EQ(FileIn(run.folder, "operator.csv"),
              "Operator logo,72 x 14,,(libgammu does not give the logo's network)\r\n");
    EXPECT_EQ(FileIn(run.folder, "dialed.csv"),
              "1,Mum,01632960481,Mon May  6 08:15:02 2024\r\n"
              "2,,+447700900777,Sun May  5 19:42:30 2024\r\n"
              "3,Alice Brown,+447700900101,Sat May  4 12:03:11 2024\r\n");
}

TEST(CliBackup, EachSavableNodesCsvIsWhatSaveToFileWrites) {
    // MBUS: its connects are the quickest, and the six saves need one each.
    SimulatedPhone demo(phonesim_test::shippedPhone("demo.json"), "mbus");
    const BackupRun run = demo.Backup();
    ASSERT_EQ(run.cli.code, 0) << run.cli.out << run.cli.err;
    EXPECT_EQ(demo.Connections(), 1);
    const std::pair<const char*, const char*> nodes[] = {{"Phone Memory", "phone-memory.csv"},
                                                         {"SIM", "sim.csv"},
                                                         {"Own", "own.csv"},
                                                         {"Calendar", "calendar.csv"},
                                                         {"Settings", "wap-settings.csv"},
                                                         {"Bookmarks", "bookmarks.csv"},
                                                         {"SMSC Settings", "smsc-settings.csv"},
                                                         {"SMS Messages", "sms-messages.csv"},
                                                         {"Alarm", "alarm.csv"},
                                                         {"Profiles", "profiles.csv"}};
    for (const auto& [node, name] : nodes) {
        SCOPED_TRACE(node);
        const std::string saved = demo.work.File("saved.csv");
        const CliResult save = demo.Cli({"save", node, saved});
        ASSERT_EQ(save.code, 0) << save.err;
        EXPECT_EQ(FileIn(run.folder, name), ReadFileBytes(saved));
        EXPECT_THAT(ReadFileBytes(saved), ::testing::EndsWith("\r\n")) << "not empty";
    }
}

TEST(CliBackup, TheModemOverAtWithWhatItDoesNotSupport) {
    if (!GammuCliInstalled())
        GTEST_SKIP() << "gammu is not installed (scripts/install-deps.sh installs it)";
    const fs::path file = phonesim_test::shippedPhone("modem.json");
    const phonesim::PhoneDescription phone = phonesim::loadPhoneDescription(file);
    SimulatedPhone modem(file, "at");

    const BackupRun run = modem.Backup();
    EXPECT_EQ(run.cli.code, 0) << "what the phone does not support is no failure";
    EXPECT_THAT(run.cli.err, IsEmpty());
    const std::string refused = "Function not supported by phone.";
    // The modem answers AT+CALA? with no alarm, which libgammu 1.42 cannot tell from one it
    // cannot read.
    const std::string kAtAlarmNote =
        "The phone's alarm could not be read: libgammu 1.42 reads an AT phone's alarm only as "
        "\"+CALA: <time>\" or in five fields, and takes any other answer for no alarm. The "
        "phone may have an alarm set.";
    // Over AT: the model, the firmware, the IMEI, the IMSI, signal, battery and network.
    EXPECT_THAT(run.cli.out, ::testing::EndsWith("\n\n" + NodeLines(phone, "7",
                                                                    {{"Phone Memory", refused},
                                                                     {"Dialed", refused},
                                                                     {"Received", refused},
                                                                     {"Missing", refused},
                                                                     {"Calendar", refused},
                                                                     {"Settings", refused},
                                                                     {"Bookmarks", refused},
                                                                     {"Startup", refused},
                                                                     {"Operator", refused},
                                                                     {"Alarm", kAtAlarmNote},
                                                                     {"Profiles", refused}})));
    EXPECT_EQ(modem.Connections(), 1);
    EXPECT_FALSE(Names(run.folder).count("bookmarks.csv")) << "nothing read, nothing written";
    EXPECT_FALSE(Names(run.folder).count("phone-memory.vcf"));
    for (const auto& [vcf, memory] : {std::pair{"sim.vcf", "SM"}, std::pair{"own.vcf", "ON"}}) {
        SCOPED_TRACE(vcf);
        EXPECT_EQ(GammuReads(run.folder + "/" + vcf, modem.work),
                  DescribedEntries(phone.memories.at(memory)));
    }
    ExpectEveryTextRestored(
        phone, RestoredAndRead(run.folder + "/messages.smsbackup", modem.config, modem.work));
}

TEST(CliBackup, ACablePulledMidwayLeavesWholeFilesAndTheNextBackupWorks) {
    phonesim_test::TempDir variants;
    // Past the connect and the identification: the cable goes while the phone memory is read.
    const fs::path file = phonesim_test::writePhoneVariant(
        variants.path(), "demo.json", {{"faults", {{"unplugAfterRequests", 30}}}});
    SimulatedPhone demo(file, "fbus");

    const BackupRun cut = demo.Backup();
    EXPECT_EQ(cut.cli.code, 1);
    const std::string summary = FileIn(cut.folder, "summary.txt");
    EXPECT_EQ(summary, cut.cli.out);
    std::smatch read;
    ASSERT_TRUE(std::regex_search(summary, read,
                                  std::regex("\nInformation: 11\nPhone Memory: ([1-7]), then "
                                             "failed: ([^\n]+)\nSIM: not read\n")))
        << summary;
    EXPECT_THAT(summary, ::testing::EndsWith("\nStopped at Phone Memory: " + read[2].str() + "\n"));
    // What was read before is there, each file whole; no temporary file is left.
    EXPECT_EQ(Names(cut.folder), (std::set<std::string>{"information.csv", "phone-memory.vcf",
                                                        "phone-memory.csv", "summary.txt"}));
    const std::vector<std::string> lines = {
        "1,Mum,01632960481\r\n",        "2,Dad mobile,+447700900417\r\n",
        "3,Dentist,01632960733\r\n",    "5,Zo\xC3\xAB M\xC3\xBCller,+4930901820\r\n",
        "6,Taxi Rank,01632960999\r\n",  "9,Work desk,02079460123\r\n",
        "12,Pizza Roma,01632960055\r\n"};
    const int entries = std::stoi(read[1].str());
    std::string first;
    for (int i = 0; i < entries; ++i)
        first += lines[static_cast<std::size_t>(i)];
    EXPECT_EQ(FileIn(cut.folder, "phone-memory.csv"), first);
    const std::string cards = FileIn(cut.folder, "phone-memory.vcf");
    std::size_t begins = 0;
    for (std::size_t at = cards.find("BEGIN:VCARD"); at != std::string::npos;
         at = cards.find("BEGIN:VCARD", at + 1))
        ++begins;
    EXPECT_EQ(begins, static_cast<std::size_t>(entries));
    EXPECT_THAT(cards, ::testing::EndsWith("END:VCARD\r\n"));

    const BackupRun next = demo.Backup();
    EXPECT_EQ(next.cli.code, 0) << next.cli.out << next.cli.err;
    EXPECT_THAT(next.cli.out, HasSubstr("\nPhone Memory: 8\nSIM: 9\n"));
    EXPECT_THAT(next.cli.out, HasSubstr("\nDate Time: 1\n"));
}

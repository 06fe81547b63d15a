// telvane-cli restore against telvane-phonesim over FBUS and AT: a backup of one phone put on
// another, as the phones' records and their lists show it.
#include "GammuBackup.h"
#include "phonesim_process.h"
#include "support/run_binary.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
struct Bus {
    const char* name;
    const char* protocol;
    const char* phone;
    bool phoneMemory;          // the phone has one besides its SIM
    const char* firstSimEntry; // the SIM's first entry as GammuPhonebooks gives it
};

void PrintTo(const Bus& bus, std::ostream* out) {
    *out << bus.name;
}

constexpr Bus kBuses[] = {
    {"Fbus", "fbus", "demo.json", true,
     "SIMPBK 001 | Name Alice Brown | NumberGeneral +447700900101\n"},
    {"At", "at", "modem.json", false,
     "SIMPBK 001 | NumberGeneral +447700900141 | Name Depot gate\n"},
};

struct Restore : ::testing::TestWithParam<Bus> {
    phonesim_test::TempDir dir;
    TempDir config;
    TempDir work;
    TempDir backups;

    std::unique_ptr<phonesim_test::PhonesimProcess> Start(const json& patch, const char* record) {
        return std::make_unique<phonesim_test::PhonesimProcess>(phonesim_test::PhonesimOptions{
            .phoneFile = patch.empty() ? phonesim_test::shippedPhone(GetParam().phone)
                                       : phonesim_test::writePhoneVariant(dir.path(),
                                                                          GetParam().phone, patch),
            .protocol = GetParam().protocol,
            .recordFile = dir.path() / record});
    }

    CliResult Run(const phonesim_test::PhonesimProcess& sim, std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", sim.slavePath(), "--connection", GetParam().protocol});
        return RunBinary(args, config, work);
    }

    // The original phone (with `patch` over it) backed up; the backup's folder.
    std::string BackUpOriginal(const json& patch = json::object()) {
        const auto original = Start(patch, "original");
        const CliResult backup = Run(*original, {"backup", backups.Path()});
        for (const auto& entry : std::filesystem::directory_iterator(backups.Path())) {
            EXPECT_TRUE(std::filesystem::exists(entry.path() / "sim.vcf")) << backup.out;
            return entry.path().string();
        }
        ADD_FAILURE() << "no backup folder: " << backup.err;
        return {};
    }

    // A phone like the original whose memories hold only what `sim` says, without messages.
    json EmptiedPhone(const json& sim = json::array()) {
        json memories = {{"SM", {{"entries", sim}}}};
        if (GetParam().phoneMemory)
            memories["ME"] = {{"entries", json::array()}};
        return {{"memories", memories}, {"sms", {{"messages", json::array()}}}};
    }

    static int Events(const phonesim_test::PhonesimProcess& sim, const char* event) {
        int count = 0;
        for (const json& r : sim.records())
            count += r.value("event", "") == event;
        return count;
    }

    static int Writes(const phonesim_test::PhonesimProcess& sim) {
        int writes = 0;
        for (const json& r : sim.records())
            writes += r.value("event", "") == "memory-write";
        return writes;
    }

    std::string List(const phonesim_test::PhonesimProcess& sim, const char* node) {
        return Run(sim, {"get", node}).out;
    }

    // Runs the gammu CLI on the phone with `arguments`.
    CliResult Gammu(const phonesim_test::PhonesimProcess& sim, std::vector<std::string> arguments) {
        const std::string rc = work.File("gammurc");
        std::ofstream(rc) << "[gammu]\ndevice = " << sim.slavePath()
                          << "\nconnection = " << GetParam().protocol << "\n";
        arguments.insert(arguments.begin(), {kGammuCli, "-c", rc});
        return RunProgram(arguments, work.Path(), {{"LC_ALL", "C"}, {"HOME", work.Path()}});
    }

    // The file `gammu backup` writes of the phone.
    std::string GammuBackup(const phonesim_test::PhonesimProcess& sim, const std::string& name) {
        const std::string rc = work.File(name + ".gammurc");
        std::ofstream(rc) << "[gammu]\ndevice = " << sim.slavePath()
                          << "\nconnection = " << GetParam().protocol << "\n";
        const std::string file = work.File(name + ".backup");
        const CliResult run = RunProgram({kGammuCli, "-c", rc, "backup", file, "-yes"}, work.Path(),
                                         {{"LC_ALL", "C"}, {"HOME", work.Path()}});
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        return ReadFileBytes(file);
    }
};
} // namespace

TEST_P(Restore, ABackupOnAnEmptyPhoneGivesTheOriginalsLists) {
    const std::string folder = BackUpOriginal();
    std::string simList, memoryList;
    {
        const auto original = Start(json::object(), "original-lists");
        simList = List(*original, "SIM");
        memoryList = List(*original, "Phone Memory");
    }
    const auto target = Start(EmptiedPhone(), "target");
    const CliResult restored = Run(*target, {"restore", folder});
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    EXPECT_THAT(restored.out, HasSubstr(", failed: 0\n"));
    EXPECT_EQ(List(*target, "SIM"), simList);
    if (GetParam().phoneMemory) {
        EXPECT_EQ(List(*target, "Phone Memory"), memoryList);
    }
}

// The gammu CLI, an independent reader, finds on the restored phone the contacts it finds on the
// original: the same locations, names, numbers and kinds.
TEST_P(Restore, GammuBacksUpTheOriginalsContactsFromTheRestoredPhone) {
    if (!GammuCliInstalled())
        GTEST_SKIP() << "the gammu CLI (Debian package gammu) is not installed";
    const std::string folder = BackUpOriginal();
    std::string original;
    {
        const auto phone = Start(json::object(), "original-gammu");
        original = GammuPhonebooks(GammuBackup(*phone, "original"));
    }
    EXPECT_THAT(original, ::testing::StartsWith(GetParam().phoneMemory ? "PhonePBK 001 | "
                                                                       : "SIMPBK 001 | "));
    EXPECT_THAT(original, HasSubstr(GetParam().firstSimEntry));
    const auto target = Start(EmptiedPhone(), "target-gammu");
    const CliResult restored = Run(*target, {"restore", folder});
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    EXPECT_EQ(GammuPhonebooks(GammuBackup(*target, "restored")), original);
}

// A message's time keeps its instant through the backup file and the restore, east and west of
// UTC and across a year's end: the file holds it in UTC, as the library's reader takes it, with
// the phone's zone beside it. The library saves a message's date with zone 0, so the restored
// phone holds the same instant in UTC; the gammu CLI's restore of the file gives it too.
TEST_P(Restore, AMessagesTimeKeepsItsInstantThroughTheBackupAndTheRestore) {
    const auto message = [](int location, const char* timestamp, const char* text) {
        return json{{"location", location},
                    {"kind", "deliver"},
                    {"state", "read"},
                    {"number", "+447700900101"},
                    {"smsc", "+447958879879"},
                    {"timestamp", timestamp},
                    {"text", text}};
    };
    const json zoned = {
        {"sms",
         {{"messages", json::array({message(1, "2024-01-01 00:30:00+02:00", "Happy new year"),
                                    message(2, "2024-05-06 21:15:00-05:00", "Landed")})}}}};
    {
        const auto original = Start(zoned, "zoned");
        const std::string messages = List(*original, "SMS Messages");
        EXPECT_THAT(messages, HasSubstr("\tMon Jan  1 00:30:00 2024 +0200\t"));
        EXPECT_THAT(messages, HasSubstr("\tMon May  6 21:15:00 2024 -0500\t"));
    }
    const std::string folder = BackUpOriginal(zoned);
    const std::string backup = ReadFileBytes(folder + "/messages.smsbackup");
    EXPECT_THAT(backup, HasSubstr("DateTime = 20231231T223000Z\nTimeZone = +02:00\n"));
    EXPECT_THAT(backup, HasSubstr("DateTime = 20240507T021500Z\nTimeZone = -05:00\n"));

    const auto target = Start(EmptiedPhone(), "zoned-target");
    const CliResult restored = Run(*target, {"restore", folder});
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    const std::string messages = List(*target, "SMS Messages");
    EXPECT_THAT(messages, HasSubstr("\tSun Dec 31 22:30:00 2023 +0000\t+447958879879\t\t\t\tHappy "
                                    "new year\n"));
    EXPECT_THAT(messages, HasSubstr("\tTue May  7 02:15:00 2024 +0000\t+447958879879\t\t\t\tLande"
                                    "d\n"));

    if (!GammuCliInstalled())
        GTEST_SKIP() << "the gammu CLI (Debian package gammu) is not installed";
    const auto other = Start(EmptiedPhone(), "zoned-gammu");
    const CliResult gammuRestored =
        Gammu(*other, {"restoresms", folder + "/messages.smsbackup", "-yes"});
    EXPECT_EQ(gammuRestored.code, 0) << gammuRestored.out << gammuRestored.err;
    EXPECT_EQ(List(*other, "SMS Messages"), messages);
    // And the gammu CLI's backup of that phone holds the same instants.
    const CliResult gammuBackup =
        Gammu(*other, {"backupsms", work.File("again.smsbackup"), "-all"});
    EXPECT_EQ(gammuBackup.code, 0) << gammuBackup.out << gammuBackup.err;
    const std::string again = ReadFileBytes(work.File("again.smsbackup"));
    EXPECT_THAT(again, HasSubstr("DateTime = 20231231T223000Z"));
    EXPECT_THAT(again, HasSubstr("DateTime = 20240507T021500Z"));
}

TEST_P(Restore, AnOccupiedLocationIsWrittenOnlyWithReplace) {
    const std::string folder = BackUpOriginal();
    const json occupied = EmptiedPhone(
        json::array({{{"location", 1}, {"name", "Keep me"}, {"number", "+447700900999"}}}));
    {
        const auto target = Start(occupied, "dry");
        const CliResult dry = Run(*target, {"restore", folder, "--dry-run"});
        EXPECT_EQ(dry.code, 0) << dry.err;
        EXPECT_THAT(dry.out, HasSubstr("1 into an occupied location (1)"));
        EXPECT_THAT(dry.out, HasSubstr("Dry run: nothing was written."));
        EXPECT_EQ(Writes(*target), 0);
    }
    {
        const auto target = Start(occupied, "kept");
        const CliResult kept = Run(*target, {"restore", folder});
        EXPECT_EQ(kept.code, 0) << kept.err;
        EXPECT_THAT(kept.out, HasSubstr("SIM 1 "));
        EXPECT_THAT(kept.out, HasSubstr("skipped: occupied on the phone: the phone holds \"Keep "
                                        "me\" (+447700900999) there"));
        EXPECT_THAT(List(*target, "SIM"), HasSubstr("\n1\tSIM\tKeep me\t+447700900999\n"));
    }
    {
        const auto target = Start(occupied, "replaced");
        const CliResult replaced = Run(*target, {"restore", folder, "--replace"});
        EXPECT_EQ(replaced.code, 0) << replaced.err;
        EXPECT_THAT(List(*target, "SIM"), ::testing::Not(HasSubstr("Keep me")));
    }
}

TEST_P(Restore, AFolderThatIsNoBackupIsRefusedAndTheRefusedWritesAreListed) {
    const auto target = Start(EmptiedPhone(), "refused");
    const CliResult refused = Run(*target, {"restore", work.Path()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_THAT(
        refused.err,
        HasSubstr("is not a folder that \"Back Up Phone\" wrote: "
                  "phone-memory.vcf, sim.vcf, messages.smsbackup and calendar.ics are missing."));
    EXPECT_EQ(Writes(*target), 0);

    const std::string folder = BackUpOriginal();
    json lockedPhone = EmptiedPhone();
    lockedPhone["faults"] = {{"refuseWrites", "memory-full"}};
    const auto locked = Start(lockedPhone, "locked");
    const CliResult failed = Run(*locked, {"restore", folder});
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.out, HasSubstr("Written: 0, skipped: "));
    EXPECT_THAT(failed.out, HasSubstr("): failed: "));
    EXPECT_EQ(Writes(*locked), 0);
    // Each message refused with the library's text, and the next one still tried.
    EXPECT_EQ(Events(*locked, "sms-save"), 0);
    EXPECT_GE(Events(*locked, "sms-save-refused"), 2);
    EXPECT_THAT(failed.out, HasSubstr("SMS Messages Outbox \""));
    EXPECT_THAT(failed.out,
                ::testing::ContainsRegex("SMS Messages Inbox \"[^\n]*: failed: Memory full\\.\n"));
}

TEST_P(Restore, TheBackupsMessagesGoBackIntoTheFoldersOfAPhoneWithoutMessages) {
    const std::string folder = BackUpOriginal();
    {
        const auto target = Start(EmptiedPhone(), "messages-dry");
        const CliResult dry = Run(*target, {"restore", folder, "--dry-run"});
        EXPECT_EQ(dry.code, 0) << dry.err;
        EXPECT_THAT(dry.out, HasSubstr("SMS Messages: "));
        EXPECT_EQ(Events(*target, "sms-save"), 0);
    }
    const auto target = Start(EmptiedPhone(), "messages");
    const CliResult restored = Run(*target, {"restore", folder});
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    const std::string messages = List(*target, "SMS Messages");
    if (GetParam().phoneMemory) {
        EXPECT_THAT(restored.out,
                    HasSubstr("SMS Messages: 12 messages in messages.smsbackup: 10 into Inbox, 2 "
                              "into Outbox\n"));
        EXPECT_EQ(Events(*target, "sms-save"), 9);
        // State, number, date and centre as the original holds them; the date at its instant,
        // in UTC (the original's are 08:30:12 +0100 and 17:45:00 +0300).
        EXPECT_THAT(messages, HasSubstr("\tInbox\tDefault GSM alphabet\tUnRead\t+447700900101\tMon "
                                        "May  6 07:30:12 2024 +0000\t"));
        EXPECT_THAT(messages, HasSubstr("\tInbox\tUnicode\tRead\t+74951234567\tSat May  4 "
                                        "14:45:00 2024 +0000\t"));
        EXPECT_THAT(messages, HasSubstr("\tOutbox\tDefault GSM alphabet\tUnSent\t07700900606"
                                        "\t\t\t\t\t\tHappy birthday Jo!\n"));
    } else {
        EXPECT_THAT(restored.out, HasSubstr("SMS Messages Inbox 1 \"STATUS?\" (+447700900142): "
                                            "written\n"));
        EXPECT_EQ(Events(*target, "sms-save"), 3);
        EXPECT_THAT(messages, HasSubstr("\tInbox\tDefault GSM alphabet\tRead\t447700900141\tSun "
                                        "May  5 21:01:09 2024 +0000\t"));
        EXPECT_THAT(messages, HasSubstr("+447785016005\t\t\t\tGate 3 open 22:00\n"));
        EXPECT_THAT(messages, HasSubstr("\tOutbox\tDefault GSM alphabet\tSent\t+447700900142"
                                        "\t\t\t\t\t\tOK: 12.4V, 21C, signal -71 dBm\n"));
    }
    EXPECT_THAT(restored.out, HasSubstr("skipped: a delivery report: the library saves none on a "
                                        "phone\n"));
}

TEST_P(Restore, TheCalendarComesBackAndASecondRestoreWritesNothing) {
    const std::string folder = BackUpOriginal();
    std::string calendarList;
    {
        const auto original = Start(json::object(), "original-calendar");
        calendarList = List(*original, "Calendar");
    }
    json emptied = EmptiedPhone();
    emptied["calendar"] = json::array();
    const auto target = Start(emptied, "calendar");
    const CliResult dry = Run(*target, {"restore", folder, "--dry-run"});
    EXPECT_EQ(dry.code, 0) << dry.err;
    if (GetParam().phoneMemory) {
        EXPECT_THAT(dry.out, HasSubstr("Calendar: 5 notes in calendar.ics: 5 to add\n"));
    }
    EXPECT_EQ(Events(*target, "calendar-add"), 0);
    const CliResult restored = Run(*target, {"restore", folder});
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    if (GetParam().phoneMemory) {
        EXPECT_THAT(restored.out, HasSubstr("Calendar: 5 notes in calendar.ics: 5 to add\n"));
        EXPECT_THAT(restored.out, HasSubstr("Calendar 2 Call 2024-05-07 18:00 \"Call Mum\" "
                                            "(01632960481): written\n"));
        EXPECT_EQ(Events(*target, "calendar-add"), 5);
        EXPECT_THAT(calendarList, HasSubstr("Jo's birthday"));
        EXPECT_EQ(List(*target, "Calendar"), calendarList);
    }
    const int memoryWrites = Writes(*target);
    const int saved = Events(*target, "sms-save");
    EXPECT_GT(saved, 0);

    // Again: every entry, message and note is on the phone already.
    const CliResult again = Run(*target, {"restore", folder});
    EXPECT_EQ(again.code, 0) << again.err << again.out;
    EXPECT_THAT(again.out, HasSubstr(" already on the phone\n"));
    if (GetParam().phoneMemory) {
        EXPECT_THAT(again.out,
                    HasSubstr("Calendar: 5 notes in calendar.ics: 0 to add, 5 already on the "
                              "phone\n"));
    }
    EXPECT_THAT(again.out, HasSubstr("Written: 0, skipped: "));
    EXPECT_EQ(Writes(*target), memoryWrites);
    EXPECT_EQ(Events(*target, "sms-save"), saved);
    EXPECT_EQ(Events(*target, "calendar-add"), GetParam().phoneMemory ? 5 : 0);
}

// The demo phone's SIM and calendar put on a modem, which has no calendar.
TEST(RestoreOnAModem, TheNotesAreSkippedWithTheReasonAndTheContactsWritten) {
    phonesim_test::TempDir dir;
    TempDir config, work, backups, kept;
    std::string folder;
    {
        phonesim_test::PhonesimProcess demo(
            phonesim_test::PhonesimOptions{.phoneFile = phonesim_test::shippedPhone("demo.json"),
                                           .protocol = "fbus",
                                           .recordFile = {}});
        const CliResult backup = RunBinary(
            {"--port", demo.slavePath(), "--connection", "fbus", "backup", backups.Path()}, config,
            work);
        ASSERT_EQ(backup.code, 0) << backup.err;
        for (const auto& entry : std::filesystem::directory_iterator(backups.Path()))
            for (const char* name : {"sim.vcf", "calendar.ics"})
                std::filesystem::copy_file(entry.path() / name,
                                           std::filesystem::path(kept.Path()) / name);
    }
    phonesim_test::PhonesimProcess modem(phonesim_test::PhonesimOptions{
        .phoneFile = phonesim_test::writePhoneVariant(
            dir.path(), "modem.json", {{"memories", {{"SM", {{"entries", json::array()}}}}}}),
        .protocol = "at",
        .recordFile = dir.path() / "modem"});
    const CliResult restored = RunBinary(
        {"--port", modem.slavePath(), "--connection", "at", "restore", kept.Path()}, config, work);
    EXPECT_EQ(restored.code, 0) << restored.err << restored.out;
    EXPECT_THAT(restored.out, ::testing::ContainsRegex(
                                  "\nCalendar: 5 notes in calendar.ics: none added: the phone has "
                                  "no calendar \\([^\n]+\\)\n"));
    EXPECT_THAT(restored.out, HasSubstr("Calendar Birthday 2024-06-12, alarm 2024-06-11 20:00 "
                                        "\"Jo's birthday\": skipped: the phone has no calendar ("));
    EXPECT_THAT(restored.out, HasSubstr("SIM 1 \"Alice Brown\" (+447700900101): written\n"));
}

INSTANTIATE_TEST_SUITE_P(Buses, Restore, ::testing::ValuesIn(kBuses),
                         [](const auto& info) { return std::string(info.param.name); });

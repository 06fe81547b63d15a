// The window end to end: File > "Restore to Phone..." puts a backup of the demo phone, made by
// "Back Up Phone...", on a phone over FBUS whose SIM holds another entry at location 1; the
// question about it is answered Cancel, No and Yes through its buttons. Escape in the middle of a
// restore onto an AT phone that takes its time to answer.
#include "DemoPhoneShown.h"
#include "WindowGestures.h"

#include <filesystem>
#include <fstream>

using user::OkBox;

namespace {

constexpr char kFbus[] = "fbus";

// The demo phone with nothing in its phone memory and "Keep me" alone on its SIM.
const nlohmann::json kOneOnSim = {
    {"memories",
     {{"ME", {{"entries", nlohmann::json::array()}}},
      {"SM",
       {{"entries",
         nlohmann::json::array(
             {{{"location", 1}, {"name", "Keep me"}, {"number", "+447700900999"}}})}}}}}};

const Trigger kRestoreByMenu = MenuEntry("&File", "Res&tore to Phone...");

const std::string kPlanOntoOneOnSim =
    "Phone Memory: 8 entries in phone-memory.vcf: 8 into empty locations\n"
    "SIM: 9 entries in sim.vcf: 8 into empty locations, 1 into an occupied location (1)\n";

const std::string kOneOccupiedQuestion =
    kPlanOntoOneOnSim +
    "\n1 entry of the backup is for locations the phone uses.\nReplace occupied locations? (No "
    "writes only into the empty ones.)";

// The demo phone's phonebooks as the backup holds them.
struct DemoEntry {
    const char* node;
    const char* memory;
    int location;
    std::string name;
    const char* number;
};
const DemoEntry kDemoEntries[] = {
    {"Phone Memory", "ME", 1, "Mum", "01632960481"},
    {"Phone Memory", "ME", 2, "Dad mobile", "+447700900417"},
    {"Phone Memory", "ME", 3, "Dentist", "01632960733"},
    {"Phone Memory", "ME", 5, kZoe, "+4930901820"},
    {"Phone Memory", "ME", 6, "Taxi Rank", "01632960999"},
    {"Phone Memory", "ME", 9, "Work desk", "02079460123"},
    {"Phone Memory", "ME", 12, "Pizza Roma", "01632960055"},
    {"Phone Memory", "ME", 40, "Voicemail", "901"},
    {"SIM", "SM", 1, "Alice Brown", "+447700900101"},
    {"SIM", "SM", 2, "Bob Carter", "+447700900202"},
    {"SIM", "SM", 4, "Chloe Davis", "07700900303"},
    {"SIM", "SM", 5, "Dan Evans", "+447700900404"},
    {"SIM", "SM", 8, "Emma Fox", "+447700900505"},
    {"SIM", "SM", 11, "Gym", "01632960877"},
    {"SIM", "SM", 15, "Hotel Astoria", "+390612345678"},
    {"SIM", "SM", 23, "Ivan Petrov", "+74951234567"},
    {"SIM", "SM", 24, "Jo", "07700900606"},
};

// The summary's line of each entry: outcome for the one at SIM 1, others for the rest.
std::string SummaryLines(const std::string& simOne, const std::string& others) {
    std::string text;
    for (const DemoEntry& e : kDemoEntries)
        text += std::string(e.node) + " " + std::to_string(e.location) + " \"" + e.name + "\" (" +
                e.number +
                "): " + (std::string(e.memory) == "SM" && e.location == 1 ? simOne : others) + "\n";
    return text;
}

// The phone's record of the writes of every entry but the one at SIM 1.
std::vector<std::string> WritesButSimOne() {
    std::vector<std::string> writes;
    for (const DemoEntry& e : kDemoEntries)
        if (!(std::string(e.memory) == "SM" && e.location == 1))
            writes.push_back(std::string(e.memory) + " " + std::to_string(e.location) + " " +
                             e.name + " " + e.number);
    return writes;
}

// The summary box at the end of a restore.
user::Dialog RestoreSummary(const std::string& text) {
    return OkBox(text, QMessageBox::Information);
}

struct WindowRestoresOnFbus : ::testing::Test {
    RecordedPhone original{"demo.json", nullptr, kFbus};
    RecordedPhone target{"demo.json", kOneOnSim, kFbus};
    WindowOnPhone window{original};
    WindowUser& user = window.user;
    TempDir files;

    // File > Restore to Phone... from folder, the question answered with answer, the summary
    // acknowledged; then the phone's writes are writes and the SIM list shows listed.
    void Restore(const std::string& folder, const std::string& question,
                 QMessageBox::StandardButton answer, const std::string& summary,
                 const std::vector<std::string>& writes, const ListLines& listed) {
        target.Mark();
        EXPECT_TRUE(user::Perform(
            [&] { user.Give(kRestoreByMenu); },
            {user::FolderDialog("Restore to Phone", folder),
             user::MessageBox(question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Question, user::Press(answer)),
             RestoreSummary(summary)},
            [&] {
                return user::AllOf(
                    {user::Differs("the writes", target.Writes(), writes),
                     user::Differs("the message", user.Message(), std::string("Ready")),
                     ListDiffers(user.List(), listed)});
            }));
    }
};

TEST_F(WindowRestoresOnFbus, AnOccupiedLocationIsReplacedOnlyWhenTheUserSaysYes) {
    // The original backed up, then the window set to the other phone, whose SIM is shown.
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&File", "&Back Up Phone...")); },
        {user::FolderDialog("Back Up Phone", files.Path()),
         BackupReport(files.Path(), "*", QMessageBox::Information, "*")},
        [&] { return user::Differs("the message", user.Message(), std::string("Ready")); }));
    const std::vector<std::string> folders = FoldersIn(files.Path());
    ASSERT_EQ(folders.size(), 1U);
    const std::string& folder = folders[0];
    // The phonebooks alone: this test is about where their entries go.
    std::filesystem::remove(folder + "/messages.smsbackup");
    std::filesystem::remove(folder + "/calendar.ics");
    ListLines keptSim = kSimList;
    keptSim[1] = {"1", "SIM", "Keep me", "+447700900999"};
    user.ClickNode("SIM");
    ChooseAndRead(user, original, target, kFbus, {"connect"},
                  {keptSim[0], {"1", "SIM", "Keep me", "+447700900999"}});

    // Cancel: nothing is written.
    Restore(folder, kOneOccupiedQuestion, QMessageBox::Cancel,
            "Restore from " + folder + "\n\n" + kPlanOntoOneOnSim + "\nNothing was written.\n", {},
            {keptSim[0], {"1", "SIM", "Keep me", "+447700900999"}});

    // No: the empty locations only; the SIM's list is read again.
    Restore(folder, kOneOccupiedQuestion, QMessageBox::No,
            "Restore from " + folder + "\n\n" + kPlanOntoOneOnSim +
                "\nWritten: 16, skipped: 1, failed: 0\n\n" +
                SummaryLines("skipped: occupied on the phone: the phone holds \"Keep me\" "
                             "(+447700900999) there",
                             "written"),
            WritesButSimOne(), keptSim);

    // Yes: "Keep me" gives way to the backup's entry; the rest is there already.
    const std::string plan =
        "Phone Memory: 8 entries in phone-memory.vcf: 0 into empty locations, 8 already on the "
        "phone\n"
        "SIM: 9 entries in sim.vcf: 0 into empty locations, 1 into an occupied location (1), 8 "
        "already on the phone\n";
    Restore(folder,
            plan + "\n1 entry of the backup is for locations the phone uses.\nReplace occupied "
                   "locations? (No writes only into the empty ones.)",
            QMessageBox::Yes,
            "Restore from " + folder + "\n\n" + plan + "\nWritten: 1, skipped: 16, failed: 0\n\n" +
                SummaryLines("written", "skipped: already on the phone"),
            {"SM 1 Alice Brown +447700900101"}, kSimList);
}

// An AT phone that answers every command 150 ms after it came, as a slow modem does, with
// nothing in its phonebooks.
const nlohmann::json kSlowEmptyPhone = {{"replyDelayMs", 150},
                                        {"memories",
                                         {{"ME", {{"entries", nlohmann::json::array()}}},
                                          {"SM", {{"entries", nlohmann::json::array()}}}}}};

// The SIM of a backup folder, as "Back Up Phone" writes it.
const DemoEntry kBackedUpSim[] = {
    {"SIM", "SM", 1, "Ann Archer", "+447700900111"}, {"SIM", "SM", 2, "Ben Baker", "+447700900222"},
    {"SIM", "SM", 3, "Cara Cole", "+447700900333"},  {"SIM", "SM", 4, "Dev Dunn", "+447700900444"},
    {"SIM", "SM", 5, "Eve East", "+447700900555"},   {"SIM", "SM", 6, "Finn Ford", "+447700900666"},
};

TEST(WindowRestoreOnAt, EscapeStopsBetweenTwoEntriesAndWhatWasWrittenIsListedAndReadBack) {
    RecordedPhone phone{"demo.json", kSlowEmptyPhone, "at"};
    WindowOnPhone window{phone};
    WindowUser& user = window.user;
    TempDir folder;
    {
        std::ofstream vcards(folder.Path() + "/sim.vcf", std::ios::binary);
        for (const DemoEntry& e : kBackedUpSim)
            vcards << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" << e.name << "\r\nFN:" << e.name
                   << "\r\nTEL;TYPE=VOICE:" << e.number << "\r\nX-GAMMU-LOCATION:" << e.location
                   << "\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n";
    }
    const std::string plan = "SIM: 6 entries in sim.vcf: 6 into empty locations\n";

    // Escape once the phone has taken the first entry: the restore ends after an entry, and its
    // summary names what was written.
    user.ClickNode("SIM");
    phone.Mark();
    user::Meanwhile meanwhile(
        {{"the phone has taken the first entry", [&] { return !phone.Writes().empty(); },
          [&] { user.Give(KeyPress("Esc")); }}});
    std::string summary;
    const user::Dialog summaryBox = {
        "the restore's summary",
        [](QWidget& w) {
            auto* box = qobject_cast<QMessageBox*>(&w);
            return box && user::BoxText(*box).startsWith(QStringLiteral("Restore from "));
        },
        [&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            summary = user::BoxText(box).toStdString();
            EXPECT_EQ(box.icon(), QMessageBox::Warning) << "the restore did not end in full";
            user::Click(box.button(QMessageBox::Ok));
        }};
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kRestoreByMenu); },
        {user::FolderDialog("Restore to Phone", folder.Path()),
         user::MessageBox(plan + "\nRestore these entries to the phone?",
                          QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question,
                          user::Press(QMessageBox::Ok)),
         summaryBox},
        [&] {
            return user::AllOf(
                {meanwhile.Missing(), summary.empty() ? "no summary yet" : std::string(),
                 user::Differs("the message", user.Message(), std::string("Cancelled"))});
        }));

    // What the phone took, in order: whole entries from the first on, each read back before
    // the next one was sent, and none after the last read-back.
    const std::vector<std::string> writes = phone.Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_LT(writes.size(), std::size(kBackedUpSim)) << "the restore ran to its end";
    std::string lines;
    ListLines listed = {kSimList[0]};
    for (std::size_t i = 0; i < std::size(kBackedUpSim); ++i) {
        const DemoEntry& e = kBackedUpSim[i];
        const bool written = i < writes.size();
        if (written) {
            EXPECT_EQ(writes[i],
                      "SM " + std::to_string(e.location) + " " + e.name + " " + e.number);
            listed.push_back({std::to_string(e.location), "SIM", e.name, e.number});
        }
        lines += "SIM " + std::to_string(e.location) + " \"" + e.name + "\" (" + e.number +
                 "): " + (written ? "written" : "not written") + "\n";
    }
    EXPECT_EQ(summary, "Restore from " + folder.Path() + "\n\n" + plan +
                           "\nWritten: " + std::to_string(writes.size()) +
                           ", skipped: 0, failed: 0\nStopped: Cancelled\n\n" + lines);
    const std::vector<std::string> events = phone.Events();
    std::vector<std::string> phonebookCommands; // the writes and reads, in the order sent
    for (const std::string& event : events)
        if (event.rfind("AT+CPBW=", 0) == 0 || event.rfind("AT+CPBR=", 0) == 0)
            phonebookCommands.push_back(event.substr(0, event.find(',')));
    std::vector<std::string> expectedCommands;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const std::string location = std::to_string(kBackedUpSim[i].location);
        expectedCommands.push_back("AT+CPBW=" + location);
        expectedCommands.push_back("AT+CPBR=" + location);
    }
    const auto firstWrite =
        std::find_if(phonebookCommands.begin(), phonebookCommands.end(),
                     [](const std::string& c) { return c.rfind("AT+CPBW=", 0) == 0; });
    EXPECT_EQ(std::vector<std::string>(firstWrite, phonebookCommands.end()), expectedCommands)
        << ::testing::PrintToString(events);

    // A later read shows on the phone exactly what the summary calls written.
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&Tools", "&Get from Phone\tF5")); }, {},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        }));
    EXPECT_TRUE(phone.Writes().empty());
}

} // namespace

// The window end to end: File > "Restore to Phone..." puts a backup of the demo phone, made by
// "Back Up Phone...", on a phone over FBUS whose SIM holds another entry at location 1; the
// question about it is answered Cancel, No and Yes through its buttons.
#include "DemoPhoneShown.h"
#include "WindowGestures.h"

#include <filesystem>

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

} // namespace

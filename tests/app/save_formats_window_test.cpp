// "Save to file..." in the window: the save dialog offers vCard, SMS backup, iCalendar and
// vCalendar beside CSV, and the name typed in it chooses what is written.
#include "AppTestSupport.h"
#include "app/TelvaneApp.h"
#include "app/views/LeftView.h"

#include <QFileDialog>
#include <filesystem>
#include <gmock/gmock.h>

using ::testing::StartsWith;

namespace {
struct SaveFormatsWindow : ::testing::Test {
    TempDir work;
    std::filesystem::path previous = std::filesystem::current_path();
    DummyPhoneFolder phone{"dummy-export"};
    CTelvaneApp app;
    CMainFrame* frame = nullptr;

    void SetUp() override {
        std::filesystem::current_path(work.Path()); // the library's log goes there
        ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
        frame = app.MainFrame();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(app.Options().SetPort(phone.Path()));
        ASSERT_TRUE(app.Options().SetConnection("none"));
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    // Reads node, then saves it through the dialog under name; the dialog's filters.
    QStringList ReadAndSave(const char* node, const std::string& name) {
        CFeatureTreeCtrl* tree = frame->LeftView()->Tree();
        const auto found =
            tree->findItems(QString::fromLatin1(node), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1);
        tree->SelectItemByClick(tree->Ref(found.value(0)), Qt::NoModifier);
        EXPECT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
        QStringList filters;
        ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            dialog.selectFile(QString::fromStdString(work.File(name)));
            static_cast<QDialog&>(dialog).accept(); // as the Save button does
        });
        EXPECT_TRUE(frame->Router().Execute(cmd::SaveFile));
        EXPECT_TRUE(answer.Answered());
        return filters;
    }
};
} // namespace

TEST_F(SaveFormatsWindow, PhoneMemoryIsSavedAsVCardByItsName) {
    EXPECT_EQ(
        ReadAndSave("Phone Memory", "contacts.vcf"),
        (QStringList{QStringLiteral("CSV Files (*.csv)"), QStringLiteral("vCard Files (*.vcf)"),
                     QStringLiteral("All Files (*.*)")}));
    EXPECT_THAT(ReadFileBytes(work.File("contacts.vcf")),
                StartsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xBCller;Zo\xC3\xAB;;;\r\n"));
    ReadAndSave("Phone Memory", "contacts.csv");
    EXPECT_THAT(ReadFileBytes(work.File("contacts.csv")), StartsWith("1,\"M\xC3\xBCller, Zo"));
}

TEST_F(SaveFormatsWindow, SmsMessagesAreSavedAsTheLibrarysBackupByItsName) {
    EXPECT_EQ(ReadAndSave("SMS Messages", "messages.smsbackup"),
              (QStringList{QStringLiteral("CSV Files (*.csv)"),
                           QStringLiteral("SMS Backup Files (*.smsbackup)"),
                           QStringLiteral("All Files (*.*)")}));
    EXPECT_THAT(ReadFileBytes(work.File("messages.smsbackup")),
                StartsWith("; SMS backup written by Telvane\n\n[SMSBackup000]\n"));
}

TEST_F(SaveFormatsWindow, TheCalendarIsSavedAsICalendarOrVCalendarByItsNameInLocalTime) {
    DummyPhoneFolder calendar("dummy-calendar");
    ASSERT_TRUE(app.Options().SetPort(calendar.Path()));
    EXPECT_EQ(ReadAndSave("Calendar", "notes.ics"),
              (QStringList{
                  QStringLiteral("CSV Files (*.csv)"), QStringLiteral("iCalendar Files (*.ics)"),
                  QStringLiteral("vCalendar Files (*.vcs)"), QStringLiteral("All Files (*.*)")}));
    const std::string ics = ReadFileBytes(work.File("notes.ics"));
    EXPECT_THAT(ics, StartsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    EXPECT_THAT(ics, ::testing::HasSubstr("DTSTART:20261224T093000\r\n"));
    ReadAndSave("Calendar", "notes.vcs");
    EXPECT_THAT(ReadFileBytes(work.File("notes.vcs")),
                ::testing::HasSubstr("VERSION:1.0\r\nBEGIN:VEVENT\r\n"));
    ReadAndSave("Calendar", "notes.csv");
    EXPECT_EQ(ReadFileBytes(work.File("notes.csv")),
              "1,Meeting,Thu Dec 24 09:30:00 2026,Thu Dec 24 09:15:00 2026,Dentist,,\r\n"
              "3,Call,Sat Jan  2 18:00:00 2027,,Mum,,\r\n");
}

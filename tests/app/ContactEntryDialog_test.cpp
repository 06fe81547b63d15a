// The entry dialog through its widgets: the entry and the memory's limits shown, the refusals
// that keep OK off with their reason, OK giving the typed entry and Cancel nothing.
#include "app/ContactEntryDialog.h"
#include "controls/qt_test_main.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

ContactEntryRequest SimEntry() {
    ContactEntryRequest request;
    request.node = "SIM";
    request.location = 24;
    request.name = "Jo";
    request.number = "07700900606";
    request.nameLength = 14;
    request.numberLength = 20;
    return request;
}

TEST(ContactEntryDialog, ShowsTheEntryAndTheLimitsOfItsMemory) {
    CContactEntryDialog dialog(SimEntry());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SIM: location 24"));
    EXPECT_EQ(dialog.NameField()->text(), QStringLiteral("Jo"));
    EXPECT_EQ(dialog.NumberField()->text(), QStringLiteral("07700900606"));
    EXPECT_EQ(dialog.LimitsLabel()->text(),
              QStringLiteral("A SIM entry holds a name of up to 14 characters and a number of up "
                             "to 20 (the digits 0-9, * # p w, and + in front)."));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ProblemLabel()->text(), QString());

    ContactEntryRequest fresh;
    fresh.node = "Phone Memory";
    fresh.nameLength = 20;
    fresh.numberLength = 40;
    CContactEntryDialog added(fresh);
    EXPECT_EQ(added.windowTitle(), QStringLiteral("Phone Memory: new entry"));
    EXPECT_EQ(added.NameField()->text(), QString());
    // A new entry has no number yet.
    EXPECT_FALSE(added.OkButton()->isEnabled());
    EXPECT_EQ(added.ProblemLabel()->text(),
              QStringLiteral("The number is empty: an entry needs a number."));
}

TEST(ContactEntryDialog, OkStaysOffWhileTheEntryDoesNotFit) {
    struct Case {
        const char* name;
        const char* number;
        const char* problem; // empty: OK is on
    };
    const Case cases[] = {
        // 14 characters, two of them outside ASCII, fit a SIM entry; 15 do not.
        {"Zo\xC3\xAB M\xC3\xBCller Jr.", "+4930901820", ""},
        {"Alexandra Brown", "+447700900101",
         "The name is 15 characters long; a SIM entry holds at most 14."},
        {"Jo", "0770 900",
         "The number \"0770 900\" holds \" \": a number holds only the digits 0-9, * # p w, and + "
         "in front."},
        {"Jo", "0770+900",
         "The number \"0770+900\" holds \"+\": a number holds only the digits 0-9, * # p w, and + "
         "in front."},
        {"Jo", "*31#p0770w12", ""},
        {"Jo", "+123456789012345678901",
         "The number is 22 characters long; a SIM entry holds at most 20."},
        {"", "112", ""},
    };
    CContactEntryDialog dialog(SimEntry());
    for (const Case& c : cases) {
        dialog.NameField()->clear();
        dialog.NumberField()->clear();
        dialog.NameField()->insert(QString::fromUtf8(c.name));
        QTest::keyClicks(dialog.NumberField(), QString::fromLatin1(c.number));
        EXPECT_EQ(dialog.ProblemLabel()->text(), QString::fromUtf8(c.problem)) << c.name;
        EXPECT_EQ(dialog.OkButton()->isEnabled(), *c.problem == '\0') << c.name << c.number;
    }
}

// A reason that appears once the dialog is open takes room of its own: the limits above it
// and the reason stay whole, whatever the font.
TEST(ContactEntryDialog, AReasonThatAppearsCutsNoTextOff) {
    CContactEntryDialog dialog(SimEntry());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.NameField()->selectAll();
    QTest::keyClicks(dialog.NameField(), QStringLiteral("Jonathan Smithers"));
    QTest::keyClicks(dialog.NumberField(), QStringLiteral("-"));
    QApplication::processEvents();
    ASSERT_FALSE(dialog.ProblemLabel()->text().isEmpty());
    for (const QLabel* label : {dialog.LimitsLabel(), dialog.ProblemLabel()})
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->text().toStdString();
}

TEST(ContactEntryDialog, OkGivesTheTypedEntryAndCancelNothing) {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CContactEntryDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->NameField()->selectAll();
        QTest::keyClicks(dialog->NameField(), QStringLiteral("Jo Grant"));
        dialog->NumberField()->selectAll();
        QTest::keyClicks(dialog->NumberField(), QStringLiteral("+447700900606"));
        dialog->OkButton()->click();
    });
    const std::optional<ContactDraft> draft = CContactEntryDialog::Ask(SimEntry());
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->name, "Jo Grant");
    EXPECT_EQ(draft->number, "+447700900606");

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CContactEntryDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->NameField(), QStringLiteral("x"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(CContactEntryDialog::Ask(SimEntry()).has_value());
}

} // namespace

// The window end to end on the simulated phone over FBUS: entries of "SIM" edited in the entry
// dialog (opened by a double click on a sorted list's row), added into the first gap by "Send to
// Phone", deleted by Edit > Delete on a filtered list after the question; on "Phone Memory" a
// name that does not fit refused in the dialog, and Enter on a row opening its entry; the Delete
// key on the list and in the filter; after each write the count beside "Ready" and the row the
// keyboard was on.
#include "WindowGestures.h"
#include "app/views/TelvaneView.h"
#include "controls/MainStatusBar.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

namespace {

constexpr char kFbus[] = "fbus";

// The entry dialog titled title, showing name and number; the fields typed over (unless
// nullopt), then OK or Cancel.
user::Dialog EntryDialog(std::string title, std::string name, std::string number,
                         std::optional<std::string> newName, std::optional<std::string> newNumber,
                         bool ok) {
    return {"the entry dialog \"" + title + "\"",
            [title](QWidget& w) { return w.windowTitle().toStdString() == title; },
            [=](QWidget& w) {
                auto* nameField = w.findChild<QLineEdit*>(QStringLiteral("entryName"));
                auto* numberField = w.findChild<QLineEdit*>(QStringLiteral("entryNumber"));
                ASSERT_TRUE(nameField && numberField);
                EXPECT_EQ(nameField->text().toStdString(), name);
                EXPECT_EQ(numberField->text().toStdString(), number);
                if (newName)
                    user::TypeInto(nameField, QString::fromStdString(*newName));
                if (newNumber)
                    user::TypeInto(numberField, QString::fromStdString(*newNumber));
                user::Click(user::ButtonInRole(w, ok ? QDialogButtonBox::AcceptRole
                                                     : QDialogButtonBox::RejectRole));
            }};
}

const ListLines kSimRead = {
    {"Number", "Location", "Name", "Phone"},      {"1", "SIM", "Alice Brown", "+447700900101"},
    {"2", "SIM", "Bob Carter", "+447700900202"},  {"4", "SIM", "Chloe Davis", "07700900303"},
    {"5", "SIM", "Dan Evans", "+447700900404"},   {"8", "SIM", "Emma Fox", "+447700900505"},
    {"11", "SIM", "Gym", "01632960877"},          {"15", "SIM", "Hotel Astoria", "+390612345678"},
    {"23", "SIM", "Ivan Petrov", "+74951234567"}, {"24", "SIM", "Jo", "07700900606"},
};

struct WindowEditsEntries : WindowOnItsOwn<kFbus> {
    CListCtrlEx& List() { return *window.frame->ListView()->List(); }

    void ReadSim() {
        user.ClickNode("SIM");
        ASSERT_TRUE(user::Perform(
            [&] { user.Give(kGetByButton); }, {},
            [&] {
                return user::AllOf(
                    {user::Differs("the message", user.Message(), std::string("Ready")),
                     ListDiffers(user.List(), kSimRead)});
            }));
    }
    // A click on the heading of column.
    void ClickHeading(int column) {
        QHeaderView* header = List().header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }
    void DoubleClickRow(int row) {
        QTreeWidgetItem* item = List().topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QPoint at = List().visualItemRect(item).topLeft() + QPoint(4, 4);
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, at);
    }
    // After the gesture, the phone's record holds events and the list shows listed.
    user::Outcome Shows(std::vector<std::string> events, ListLines listed) {
        return [this, events, listed] {
            return user::AllOf({RecordDiffers(phone.Events(), events),
                                user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        };
    }
};

TEST_F(WindowEditsEntries, EditAddIntoTheGapAndDeleteReachThePhoneAndTheList) {
    ReadSim();

    // Sorted by name, the other way round: the top row is Jo's, at location 24.
    ClickHeading(2);
    ClickHeading(2);
    ASSERT_EQ(List().topLevelItem(0)->text(2), QStringLiteral("Jo"));
    ListLines edited = kSimRead;
    edited[9] = {"24", "SIM", "Jo Grant", "+447700900606"};
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { DoubleClickRow(0); },
        {EntryDialog("SIM: location 24", "Jo", "07700900606", "Jo Grant", "+447700900606", true)},
        Shows({"memory-write SM 24 Jo Grant +447700900606"}, edited)));

    // The row edited stays selected; a Ctrl+click takes it out. No row selected: a new entry,
    // into the first gap (3).
    ASSERT_EQ(List().selectedItems().size(), 1);
    QTreeWidgetItem* selected = List().selectedItems().constFirst();
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List().visualItemRect(selected).topLeft() + QPoint(4, 4));
    ASSERT_TRUE(List().selectedItems().isEmpty());
    ListLines added = edited;
    added.insert(added.begin() + 3, {"3", "SIM", "Kim Lee", "07700900777"});
    phone.Mark();
    EXPECT_TRUE(
        user::Perform([&] { user.Give(kSendByMenu); },
                      {EntryDialog("SIM: new entry", "", "", "Kim Lee", "07700900777", true)},
                      Shows({"memory-write SM 3 Kim Lee 07700900777"}, added)));

    // The filter shows Bob's row alone; the row clicked is the one deleted.
    user.Give(KeyPress("Ctrl+F"));
    auto* filter = window.frame->findChild<QLineEdit*>(QStringLiteral("ListFilter"));
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("carter"));
    ASSERT_TRUE(List().topLevelItem(0)->isHidden());
    user.ClickRow(1);
    ListLines deleted = added;
    deleted.erase(deleted.begin() + 2);
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&Edit", "&Delete")); },
        {user::MessageBox("Delete \"Bob Carter\" (+447700900202) at SIM location 2 from the phone?",
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          user::Press(QMessageBox::Yes))},
        Shows({"memory-delete SM 2"}, deleted)));
}

// The keyboard goes on where it was: after an edit its row is the current one, after a delete
// the row that took its place; the count shows the rows the list holds now.
TEST_F(WindowEditsEntries, AfterAWriteTheKeyboardStaysOnItsRowAndTheCountFollows) {
    ReadSim();
    CMainStatusBar& bar = *window.frame->StatusBar();
    const auto after = [&](std::vector<std::string> events, ListLines listed, const char* count,
                           const char* current) -> user::Outcome {
        return [=, this, &bar] {
            const QTreeWidgetItem* item = List().currentItem();
            const std::string on = item && item->isSelected() ? item->text(0).toStdString() : "";
            return user::AllOf(
                {Shows(events, listed)(),
                 user::Differs("the count", bar.GetPaneText(CTelvaneView::kCountPane),
                               std::string(count)),
                 user::Differs("the current row's location", on, std::string(current))});
        };
    };

    user.ClickRow(2);
    ListLines edited = kSimRead;
    edited[3] = {"4", "SIM", "Chloe Day", "07700900303"};
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(KeyPress("Return")); },
        {EntryDialog("SIM: location 4", "Chloe Davis", "07700900303", "Chloe Day", std::nullopt,
                     true)},
        after({"memory-write SM 4 Chloe Day 07700900303"}, edited, "9 entries", "4")));

    // The next row down, opened and left as it was.
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] {
            user.Give(KeyPress("Down"));
            user.Give(KeyPress("Return"));
        },
        {EntryDialog("SIM: location 5", "Dan Evans", "+447700900404", std::nullopt, std::nullopt,
                     false)},
        after({}, edited, "9 entries", "5")));

    ListLines deleted = edited;
    deleted.erase(deleted.begin() + 4);
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&Edit", "&Delete")); },
        {user::MessageBox("Delete \"Dan Evans\" (+447700900404) at SIM location 5 from the phone?",
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          user::Press(QMessageBox::Yes))},
        after({"memory-delete SM 5"}, deleted, "8 entries", "8")));
}

// A message box whose text matches pattern ('*': any run), answered with button.
user::Dialog BoxLike(std::string pattern, QMessageBox::StandardButton button) {
    return {"a message box \"" + pattern + "\"",
            [pattern](QWidget& w) {
                auto* box = qobject_cast<QMessageBox*>(&w);
                return box && Matches(user::BoxText(*box).toStdString(), pattern);
            },
            [button](QWidget& w) { user::Click(static_cast<QMessageBox&>(w).button(button)); }};
}

// A restore that writes into a node not shown leaves that node's list as the phone holds it
// when it is shown next.
TEST_F(WindowEditsEntries, ARestoreIntoANodeNotShownListsItsEntriesWhenItIsShown) {
    ReadSim();
    const std::vector<std::string> folders =
        BackUpInto(user, files.Path(), "*", ListLines(kSimRead));
    ASSERT_EQ(folders.size(), 1U);
    std::filesystem::remove(folders[0] + "/messages.smsbackup");
    std::filesystem::remove(folders[0] + "/calendar.ics");
    user.ClickRow(1);
    ListLines deleted = kSimRead;
    deleted.erase(deleted.begin() + 2);
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&Edit", "&Delete")); },
        {user::MessageBox("Delete \"Bob Carter\" (+447700900202) at SIM location 2 from the phone?",
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          user::Press(QMessageBox::Yes))},
        Shows({"memory-delete SM 2"}, deleted)));

    user.ClickNode("Phone Memory");
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&File", "Res&tore to Phone...")); },
        {user::FolderDialog("Restore to Phone", folders[0]),
         BoxLike("*Restore these entries to the phone?", QMessageBox::Ok),
         BoxLike("Restore from *Written: 1, skipped: 16, failed: 0*", QMessageBox::Ok)},
        [&] {
            return user::AllOf(
                {RecordDiffers(phone.Events(), {"memory-write SM 2 Bob Carter +447700900202"}),
                 user::Differs("the message", user.Message(), std::string("Ready"))});
        }));
    user.ClickNode("SIM");
    EXPECT_EQ(ListDiffers(user.List(), kSimRead), "");
}

// The Delete key on the list's selected row is Edit > Delete: Enter on its question keeps the
// entry, Yes deletes it. In the filter field Delete takes a character out and asks nothing.
TEST_F(WindowEditsEntries, TheDeleteKeyOnTheListDeletesAfterTheQuestionAndEditsTheFilter) {
    ReadSim();
    user.Give(KeyPress("Ctrl+F"));
    auto* filter = window.frame->findChild<QLineEdit*>(QStringLiteral("ListFilter"));
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->hasFocus());
    QTest::keyClicks(filter, QStringLiteral("carter"));
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] {
            user.Give(KeyPress("Home"));
            user.Give(KeyPress("Del"));
        },
        {},
        [&] {
            return user::AllOf(
                {RecordDiffers(phone.Events(), {}),
                 user::Differs("the filter", filter->text().toStdString(), std::string("arter"))});
        }));

    const auto* question =
        "Delete \"Bob Carter\" (+447700900202) at SIM location 2 from the phone?";
    user.ClickRow(1);
    ASSERT_TRUE(List().hasFocus());
    // Enter answers No: the entry is read for the question, and nothing is deleted.
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(KeyPress("Del")); },
        {user::MessageBox(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                          user::kEnter)},
        [&] {
            const std::vector<std::string> events = phone.Events();
            const bool deleted = std::any_of(events.begin(), events.end(), [](const auto& event) {
                return event.starts_with("memory-delete");
            });
            return user::AllOf(
                {deleted ? "the phone's record holds a delete: " + ::testing::PrintToString(events)
                         : std::string(),
                 user::Differs("the message", user.Message(), std::string("Ready")),
                 ListDiffers(user.List(), kSimRead)});
        }));

    phone.Mark();
    ListLines deleted = kSimRead;
    deleted.erase(deleted.begin() + 2);
    EXPECT_TRUE(
        user::Perform([&] { user.Give(KeyPress("Del")); },
                      {user::MessageBox(question, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::Question, user::Press(QMessageBox::Yes))},
                      Shows({"memory-delete SM 2"}, deleted)));
}

TEST_F(WindowEditsEntries, ANameTooLongIsRefusedInTheDialogAndNothingIsSent) {
    user.ClickNode("Phone Memory");
    ASSERT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                user::Differs("the rows", List().topLevelItemCount(), 8)});
        }));
    const ListLines read = user.List();
    phone.Mark();
    const user::Dialog refused = {
        "the entry dialog refusing the name",
        [](QWidget& w) { return w.windowTitle() == QStringLiteral("Phone Memory: new entry"); },
        [](QWidget& w) {
            auto* nameField = w.findChild<QLineEdit*>(QStringLiteral("entryName"));
            auto* numberField = w.findChild<QLineEdit*>(QStringLiteral("entryNumber"));
            ASSERT_TRUE(nameField && numberField);
            user::TypeInto(numberField, QStringLiteral("01632960100"));
            user::TypeInto(nameField, QStringLiteral("Dr Alexandra Robinson"));
            auto* ok = user::ButtonInRole(w, QDialogButtonBox::AcceptRole);
            EXPECT_FALSE(ok->isEnabled());
            auto* problem = w.findChild<QLabel*>(QStringLiteral("entryProblem"));
            ASSERT_NE(problem, nullptr);
            EXPECT_EQ(problem->text().toStdString(),
                      "The name is 21 characters long; a Phone Memory entry holds at most 20.");
            auto* limits = w.findChild<QLabel*>(QStringLiteral("entryLimits"));
            ASSERT_NE(limits, nullptr);
            EXPECT_EQ(limits->text().toStdString(),
                      "A Phone Memory entry holds a name of up to 20 characters and a number of up "
                      "to 40 (the digits 0-9, * # p w, and + in front).");
            // Enter in the field does not pass the refusal.
            QTest::keyClick(nameField, Qt::Key_Return);
            EXPECT_TRUE(w.isVisible());
            user::Click(user::ButtonInRole(w, QDialogButtonBox::RejectRole));
        }};
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kSendByTreeMenu); }, {refused},
        [&] {
            return user::AllOf({RecordDiffers(phone.Events(), {}), ListDiffers(user.List(), read)});
        }));

    // Enter on the selected row opens its entry; Cancel sends nothing either.
    user.ClickRow(0);
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(KeyPress("Return")); },
        {EntryDialog("Phone Memory: location 1", "Mum", "01632960481", std::nullopt, std::nullopt,
                     false)},
        [&] {
            return user::AllOf({RecordDiffers(phone.Events(), {}), ListDiffers(user.List(), read)});
        }));
}

} // namespace

// The main window as started by the application: tree, enabling, dispatch, menus, bars, commands.
#include "AppTestSupport.h"
#include "UserDialogs.h"
#include "app/AboutDialog.h"
#include "app/OptionsSheet.h"
#include "app/TelvaneApp.h"
#include "app/views/LeftView.h"
#include "app/views/TelvaneEdit.h"
#include "app/views/TelvaneView.h"
#include "controls/MainStatusBar.h"
#include "settings/OptionsPersistence.h"
#include "support/ExpectedNodeCommands.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>

namespace {
struct Window : ::testing::Test {
    InTempDir cwd;
    CTelvaneApp app;
    CMainFrame* frame = nullptr;
    CFeatureTreeCtrl* tree = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
        frame = app.MainFrame();
        tree = frame->LeftView()->Tree();
        QApplication::setActiveWindow(frame);
    }

    QTreeWidgetItem* Node(const char* name) {
        const auto found =
            tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << name;
        return found.value(0);
    }
    void Select(const char* name) {
        tree->SelectItemByClick(tree->Ref(Node(name)), Qt::NoModifier);
    }
    QPoint NodePoint(const char* name) {
        QTreeWidgetItem* item = Node(name);
        for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        return tree->GetLabelRect(tree->Ref(item)).center();
    }
    bool Enabled(int id) { return frame->Router().IsEnabled(id); }
    std::vector<std::vector<std::string>> Rows() {
        CListCtrlEx* list = frame->ListView()->List();
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < list->GetColumnCount(); ++c)
                rows.back().push_back(list->GetItemText(r, c));
        }
        return rows;
    }
    std::vector<std::string> Headings() {
        CListCtrlEx* list = frame->ListView()->List();
        std::vector<std::string> headings;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            headings.push_back(list->GetColumnHeading(c));
        return headings;
    }
    void UseDummyPhone(const DummyPhoneFolder& phone) {
        ASSERT_TRUE(app.Options().SetPort(phone.Path()));
        ASSERT_TRUE(app.Options().SetConnection("none"));
    }
    // Texts of a menu's entries, "-" for a separator.
    static QStringList Entries(const QWidget* menu) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

const std::vector<std::string> kPhonebookHeadings{"Number", "Location", "Name", "Phone"};
} // namespace

TEST_F(Window, TreeHoldsEveryNodeInOrderWithPhoneExpandedFolderImagesAndTooltips) {
    QStringList nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        nodes << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
        EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
        EXPECT_EQ((*it)->isExpanded(), (*it)->text(0) == QStringLiteral("Phone"))
            << (*it)->text(0).toStdString();
    }
    const QStringList expected =
        QString::fromLatin1("Phone|  Information|  Phonebook|    Phone Memory|    SIM|    Own|"
                            "    Dialed|    Received|    Missing|  Calendar|  WAP|"
                            "    Settings|    Bookmarks|  Logos|    Startup|    Operator|"
                            "  Ringtones|  SMS|    SMSC Settings|    SMS Messages|  Clock|"
                            "    Alarm|    Date Time|  Profiles|  NetMonitor|  Test")
            .split(QLatin1Char('|'));
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->ToolTipsEnabled());
    // At most the tree's own focus default, "Phone", which shows nothing and enables nothing.
    EXPECT_LE(tree->GetSelectedCount(), 1);
    EXPECT_TRUE(Headings().empty());
    for (int id : {cmd::GetFromPhone, cmd::SendToPhone, cmd::OpenFile, cmd::SaveFile})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(tree->ToolTipTextAt(NodePoint("SIM")), QStringLiteral("SIM"));
}

TEST_F(Window, EnablingOfTheFourCommandsFollowsTheNodeTableInMenusToolBarAndContextMenu) {
    QMenu* context = frame->LeftView()->ContextMenu();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(Entries(context),
              (QStringList{QStringLiteral("&Get from Phone"), QStringLiteral("&Send to Phone"),
                           QStringLiteral("&Open file..."), QStringLiteral("Save to &file...")}));
    tree->expandAll();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const std::string name = (*it)->text(0).toStdString();
        tree->SelectItemByClick(tree->Ref(*it), Qt::NoModifier);
        frame->Router().Refresh();
        const ExpectedNodeCommands row = ExpectedCommandsFor(name);
        const bool expected[] = {row.get, row.send, row.open, row.save};
        const int ids[] = {cmd::GetFromPhone, cmd::SendToPhone, cmd::OpenFile, cmd::SaveFile};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Enabled(ids[i]), expected[i]) << name << " command " << ids[i];
            EXPECT_EQ(frame->Router().Action(ids[i])->isEnabled(), expected[i])
                << name << " action " << ids[i];
            EXPECT_EQ(context->actions().at(i)->isEnabled(), expected[i])
                << name << " context " << ids[i];
        }
    }
}

TEST_F(Window, FeatureCommandsFollowTheSelectedNodeWhicheverPaneIsActiveAndNeverRunDisabled) {
    DummyPhoneFolder phone("dummy-readers");
    UseDummyPhone(phone);
    Select("SIM");
    EXPECT_TRUE(Enabled(cmd::GetFromPhone));
    for (QWidget* pane :
         {static_cast<QWidget*>(frame->TextPane()), static_cast<QWidget*>(frame->ListView())}) {
        frame->SetActiveView(pane);
        EXPECT_TRUE(Enabled(cmd::GetFromPhone)) << pane->objectName().toStdString();
        EXPECT_TRUE(Enabled(cmd::SaveFile)) << pane->objectName().toStdString();
        EXPECT_TRUE(Enabled(cmd::SendToPhone)) << pane->objectName().toStdString();
    }
    ASSERT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
    EXPECT_EQ(Rows().size(), 3u) << "read from the list pane";

    frame->SetActiveView(frame->LeftView());
    Select("Clock");
    EXPECT_FALSE(frame->Router().Execute(cmd::GetFromPhone));
}

// The real library, whose terminate waits until the test lets it go.
class HeldTerminateBinding : public GammuBinding {
public:
    GSM_Error TerminateConnection() override {
        {
            std::unique_lock lock(m_mutex);
            m_terminating = true;
            m_changed.wait(lock, [this] { return m_released; });
            m_terminating = false;
        }
        return GammuBinding::TerminateConnection();
    }
    bool Terminating() {
        std::lock_guard lock(m_mutex);
        return m_terminating;
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_terminating = false;
    bool m_released = false;
};

TEST(WindowRead, TheRowsShowWithReadyWhileTheConnectionIsStillBeingClosed) {
    InTempDir cwd;
    auto binding = std::make_unique<HeldTerminateBinding>();
    HeldTerminateBinding* held = binding.get();
    CTelvaneApp app(std::move(binding));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
    CMainFrame* frame = app.MainFrame();
    DummyPhoneFolder phone("dummy-readers");
    ASSERT_TRUE(app.Options().SetPort(phone.Path()));
    ASSERT_TRUE(app.Options().SetConnection("none"));
    CFeatureTreeCtrl* tree = frame->LeftView()->Tree();
    tree->SelectItemByClick(
        tree->Ref(
            tree->findItems(QStringLiteral("SIM"), Qt::MatchExactly | Qt::MatchRecursive).value(0)),
        Qt::NoModifier);

    // Once the library closes the connection, what the window shows after all that was queued
    // for it; then the close may go on.
    std::string message;
    int rows = -1;
    bool cancelShown = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!held->Terminating() || rows >= 0)
            return;
        QCoreApplication::processEvents();
        message = frame->StatusBar()->GetPaneText(0);
        rows = frame->ListView()->List()->GetItemCount();
        cancelShown = frame->StatusBar()->CancelButton()->isVisible();
        held->Release();
    });
    watch.start(5);
    ASSERT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows >= 0; }, 20000));
    EXPECT_EQ(message, "Ready");
    EXPECT_EQ(rows, 3) << "the rows show while the connection is closed";
    EXPECT_FALSE(cancelShown);
    held->Release();
}

TEST_F(Window, AWrongPortsHintNamesWhereThePortIsChosen) {
    PhoneConfig config;
    config.device = "/dev/telvane-test-no-such-port";
    config.connection = "fbus";
    const std::string hint = app.Link().Diagnostics()(ERR_DEVICENOTEXIST, config);
    EXPECT_TRUE(hint.starts_with("The device /dev/telvane-test-no-such-port does not exist. "))
        << hint;
    EXPECT_TRUE(hint.ends_with(" The port and the connection type are set in Tools > Options."))
        << hint;
    EXPECT_EQ(app.Link().Diagnostics()(ERR_NONE, config), "") << "nothing to say, no hint";
}

TEST_F(Window, GetFromPhoneOnSimReadsTheDummyPhoneIntoTheList) {
    DummyPhoneFolder phone("dummy-readers");
    UseDummyPhone(phone);
    Select("SIM");
    EXPECT_EQ(Headings(), kPhonebookHeadings) << "selecting shows the column set without reading";
    EXPECT_TRUE(Rows().empty());

    ASSERT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
    EXPECT_EQ(Headings(), kPhonebookHeadings);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "SIM", "Sim One", "5550201"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"5", "SIM", "Sim Five", "5550205"}));
    EXPECT_EQ(rows[2].at(0), "9");
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "Ready");
    EXPECT_FALSE(frame->StatusBar()->ProgressControl()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr)
        << "the wait cursor ends with the command";
}

TEST_F(Window, SendToPhoneOnAlarmAsksForTheTimeWithTheCurrentOneAndSetsIt) {
    DummyPhoneFolder phone("dummy-calendar");
    UseDummyPhone(phone);
    Select("Alarm");
    EXPECT_EQ(Headings(), (std::vector<std::string>{"Location", "Time", "Repeating", "Text"}));
    ASSERT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "07:30", "No", "Wake up"}}));

    EXPECT_TRUE(user::Perform([&] { frame->Router().Execute(cmd::SendToPhone); },
                              {user::InputDialog("07:30", "6:45", user::Press(QMessageBox::Ok))},
                              user::kNothingMore));
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "Ready");
    EXPECT_NE(ReadFileBytes(phone.Path() + "/alarm/1").find("T064500"), std::string::npos);
    Select("Calendar");
    Select("Alarm");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"1", "06:45", "No", "Wake up"}}))
        << "the alarm read back";

    // A malformed time is refused in a box and the phone keeps its alarm.
    EXPECT_TRUE(user::Perform(
        [&] { frame->Router().Execute(cmd::SendToPhone); },
        {user::InputDialog("06:45", "6h45", user::Press(QMessageBox::Ok)),
         user::OkBox("\"6h45\" is not an alarm time. Type it as HH:MM, from 00:00 to 23:59; the "
                     "alarm was not changed.",
                     QMessageBox::Warning)},
        user::kNothingMore));
    EXPECT_NE(ReadFileBytes(phone.Path() + "/alarm/1").find("T064500"), std::string::npos);
}

TEST_F(Window, CollapsingTheParentOfTheSelectedNodeMovesTheSelectionToTheParent) {
    QTreeWidgetItem* phonebook = Node("Phonebook");
    const auto buttonOf = [&](QTreeWidgetItem* item) {
        const QRect row = tree->visualItemRect(item);
        return QPoint(row.left() - tree->indentation() / 2, row.center().y());
    };
    unsigned flags = 0;
    tree->HitTest(buttonOf(phonebook), &flags);
    ASSERT_NE(flags & TreeHitOnButton, 0u);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, buttonOf(phonebook));
    ASSERT_TRUE(phonebook->isExpanded());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, NodePoint("SIM"));
    ASSERT_EQ(tree->GetCaretItem().GetText(), "SIM");
    ASSERT_TRUE(Enabled(cmd::GetFromPhone));
    ASSERT_EQ(Headings(), kPhonebookHeadings);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, buttonOf(phonebook));
    ASSERT_FALSE(phonebook->isExpanded());
    EXPECT_EQ(tree->GetCaretItem().GetText(), "Phonebook");
    EXPECT_TRUE(tree->IsItemSelected(tree->Ref(phonebook)));
    EXPECT_FALSE(tree->IsItemSelected(tree->Ref(Node("SIM"))));
    EXPECT_TRUE(Headings().empty()) << "the list follows the selection to Phonebook";
    for (int id : {cmd::GetFromPhone, cmd::SendToPhone, cmd::OpenFile, cmd::SaveFile}) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_FALSE(frame->Router().Action(id)->isEnabled()) << id;
    }

    tree->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->GetCaretItem().GetText(), "Calendar");
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(tree->GetCaretItem().GetText(), "Phonebook");
}

TEST_F(Window, RightPressSelectsTheNodeUnderTheMouseAndOpensTheTreeMenuForIt) {
    DummyPhoneFolder phone("dummy-readers");
    UseDummyPhone(phone);
    Select("Clock");
    const QPoint other = NodePoint("SIM");
    QCursor::setPos(tree->viewport()->mapToGlobal(other));
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, other);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, other);

    QMenu* context = frame->LeftView()->ContextMenu();
    EXPECT_TRUE(context->isVisible());
    EXPECT_EQ(tree->GetCaretItem().GetText(), "SIM");
    QAction* get = context->actions().at(0);
    ASSERT_TRUE(get->isEnabled()) << "enabled for SIM, the node right-clicked";
    get->trigger();
    context->close();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Headings(), kPhonebookHeadings);

    // A right press below the last node keeps the selection.
    const QPoint below(5, tree->viewport()->height() - 2);
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, below);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, below);
    EXPECT_EQ(tree->GetCaretItem().GetText(), "SIM");
    context->close();
}

TEST_F(Window, ShiftF10OpensTheTreeMenuAtTheMousePosition) {
    Select("Date Time");
    const QPoint mouse(300, 220);
    QCursor::setPos(mouse);
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* context = frame->LeftView()->ContextMenu();
    ASSERT_TRUE(context->isVisible());
    EXPECT_EQ(context->pos(), mouse);
    EXPECT_TRUE(context->actions().at(1)->isEnabled()) << "Send to Phone on Date Time";
    context->close();
}

TEST_F(Window, ListContextMenuHoldsDeleteAlwaysDisabled) {
    QMenu* menu = frame->ListView()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), (QStringList{QStringLiteral("-"), QStringLiteral("&Delete")}));
    QTest::mousePress(frame->ListView()->List()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    menu->close();
}

TEST_F(Window, MenusAndToolBarCarryTheTextsOrderAndSeparators) {
    QStringList titles;
    for (QAction* menu : frame->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                   QStringLiteral("&View"), QStringLiteral("&Tools"),
                                   QStringLiteral("&Help")}));
    const QList<QAction*> menus = frame->menuBar()->actions();
    EXPECT_EQ(Entries(menus[0]->menu()),
              QString::fromLatin1("&Open...\tCtrl+O|&Save...|&Back Up Phone...|Res&tore to "
                                  "Phone...|-|&Print...\tCtrl+P|Print Pre&view|"
                                  "P&rint Setup...|-|E&xit")
                  .split(QLatin1Char('|')));
    EXPECT_EQ(
        Entries(menus[1]->menu()),
        QString::fromLatin1("&Undo\tCtrl+Z|-|Cu&t\tCtrl+X|&Copy\tCtrl+C|&Paste\tCtrl+V|-|&Delete")
            .split(QLatin1Char('|')));
    EXPECT_EQ(Entries(menus[2]->menu()),
              QString::fromLatin1("&Toolbar|&Status Bar").split(QLatin1Char('|')));
    EXPECT_EQ(Entries(menus[3]->menu()),
              QString::fromLatin1(
                  "&Connect|&Disconnect|-|&Get from Phone\tF5|&Send to Phone|-|Enable &Limited "
                  "Netmonitor|"
                  "Enable &Full Netmonitor|Disable &Netmonitor Menu|-|&Options...|Sa&ve Options")
                  .split(QLatin1Char('|')));
    EXPECT_EQ(Entries(menus[4]->menu()),
              QString::fromLatin1("&Help Topics|-|&About Telvane...").split(QLatin1Char('|')));

    std::vector<int> buttons;
    for (QAction* action : frame->ToolBar()->actions()) {
        buttons.push_back(action->isSeparator() ? 0 : action->data().toInt());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        }
    }
    EXPECT_EQ(buttons, (std::vector<int>{32774, 32775, 32790, 0,     57635, 57634, 57637, 0,
                                         32772, 32773, 0,     32778, 0,     57607, 0,     59409,
                                         59408, 59410, 59411, 0,     57664, 57669}));
    EXPECT_EQ(frame->Router().Action(cmd::GetFromPhone)->statusTip(),
              QStringLiteral("Get the data from phone"));
    EXPECT_EQ(frame->Router().Action(cmd::SaveOptions)->statusTip(),
              QStringLiteral("Save the program options now"));
    EXPECT_EQ(frame->Router().Action(cmd::Delete)->statusTip(),
              QStringLiteral("Delete the selected entry"));
    EXPECT_EQ(frame->Router().Action(cmd::RestoreToPhone)->statusTip(),
              QStringLiteral(
                  "Write the contacts, messages and calendar of a backup folder to the phone"));
}

// The key a menu entry shows: after the tab of its text, else the action's own.
QKeySequence ShownKey(const QAction* action) {
    const QString text = action->text();
    if (text.contains(QLatin1Char('\t')))
        return QKeySequence(text.section(QLatin1Char('\t'), 1), QKeySequence::PortableText);
    return action->shortcut();
}

TEST_F(Window, EachMenusMnemonicsAreUnique) {
    std::vector<QMenu*> menus{frame->LeftView()->ContextMenu(), frame->ListView()->ContextMenu()};
    for (QAction* menu : frame->menuBar()->actions())
        menus.push_back(menu->menu());
    for (QMenu* menu : menus) {
        std::set<QChar> seen;
        for (QAction* action : menu->actions()) {
            const QString text = action->text();
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            if (action->isSeparator() || at < 0 || at + 1 >= text.size())
                continue;
            EXPECT_TRUE(seen.insert(text.at(at + 1).toLower()).second)
                << menu->title().toStdString() << ": " << text.toStdString();
        }
    }
}

TEST_F(Window, F5EnterAndADoubleClickOnANodeGetIt) {
    DummyPhoneFolder phone("dummy-readers");
    UseDummyPhone(phone);
    const struct {
        const char* name;
        std::function<void()> give;
    } ways[] = {
        {"F5 in the list", [&] { QTest::keyClick(frame->ListView()->List(), Qt::Key_F5); }},
        {"Enter on the node", [&] { QTest::keyClick(tree, Qt::Key_Return); }},
        {"a double click on the node",
         [&] { QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, NodePoint("SIM")); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        frame->ListView()->Core().Data().m_phoneBooks.clear(); // not read yet
        Select("Alarm");
        Select("SIM");
        ASSERT_TRUE(Rows().empty());
        tree->setFocus(Qt::OtherFocusReason);
        way.give();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Rows().size() == 3u; }, 20000));
    }
}

TEST_F(Window, EveryKeyAMenuShowsBelongsToItsEntryAloneAndExitHasCtrlQ) {
    std::vector<QAction*> entries;
    for (QAction* menu : frame->menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (!action->isSeparator() && !ShownKey(action).isEmpty())
                entries.push_back(action);
    ASSERT_FALSE(entries.empty());
    const QList<QAction*> all = frame->findChildren<QAction*>();
    for (QAction* entry : entries) {
        const QKeySequence key = ShownKey(entry);
        SCOPED_TRACE(entry->text().toStdString());
        EXPECT_TRUE(entry->shortcuts().contains(key)) << key.toString().toStdString();
        for (QAction* other : all) {
            if (other != entry) {
                EXPECT_FALSE(other->shortcuts().contains(key))
                    << "also on " << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(frame->Router().Action(cmd::Exit)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Q"), QKeySequence::PortableText));
}

TEST_F(Window, EachShownKeyRunsItsEntryWhileTheEntryIsEnabled) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    CTelvaneEdit* pane = frame->TextPane();
    const auto inPane = [&](const QString& text, int selectFrom) {
        pane->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(pane, text);
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(selectFrom, QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
    };
    const auto paneText = [&](const char* expected) {
        return [&, expected] {
            return user::Differs("the pane's text", pane->WholeText(), std::string(expected));
        };
    };
    const auto noDialog = std::vector<user::Dialog>{};

    // Ctrl+O on "Ringtones" opens the ringtone file dialog.
    Select("Ringtones");
    tree->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(user::Perform([&] { QTest::keyClick(tree, Qt::Key_O, Qt::ControlModifier); },
                              {user::FileDialog("Open File",
                                                {QStringLiteral("RTTL Files (*.rtx *.rtttl *.txt)"),
                                                 QStringLiteral("All Files (*)")},
                                                std::nullopt)},
                              user::kNothingMore));

    // The Edit keys on the pane.
    inPane(QStringLiteral("typed"), 0);
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(user::Perform([&] { QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier); },
                              noDialog, paneText("")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
    EXPECT_TRUE(user::Perform([&] { QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier); },
                              noDialog, paneText("typed")));
    EXPECT_TRUE(user::Perform([&] { QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier); },
                              noDialog, paneText("")));
    inPane(QStringLiteral("copied"), 0);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));

    // Ctrl+P prints the pane, Ctrl+Q ends the program.
    const user::Dialog print{
        "the print dialog", [](QWidget& w) { return w.windowTitle() == QStringLiteral("Print"); },
        [](QWidget& w) { user::Click(user::ButtonInRole(w, QDialogButtonBox::RejectRole)); }};
    EXPECT_TRUE(user::Perform([&] { QTest::keyClick(pane, Qt::Key_P, Qt::ControlModifier); },
                              {print}, user::kNothingMore));
    EXPECT_TRUE(user::Perform(
        [&] { QTest::keyClick(pane, Qt::Key_Q, Qt::ControlModifier); }, noDialog,
        [&] { return frame->isVisible() ? "the window is still open" : std::string(); }));
}

// The page size of a PDF file's first page, in points.
QSizeF PdfPageSize(const std::string& bytes) {
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch match = mediaBox.match(QString::fromLatin1(bytes));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

TEST_F(Window, PrintUsesThePrinterOrientationAndPaperChosenInPrintSetup) {
    frame->TextPane()->AppendText("A page in landscape.\n");
    const user::Dialog pageSetup{
        "the page setup dialog, choosing A5 landscape",
        [](QWidget& w) { return w.windowTitle() == QStringLiteral("Page Setup"); },
        [](QWidget& w) {
            auto* paper = w.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            ASSERT_NE(paper, nullptr);
            paper->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(paper, QStringLiteral("A5"));
            EXPECT_EQ(paper->currentText(), QStringLiteral("A5"));
            auto* landscape = w.findChild<QAbstractButton*>(QStringLiteral("landscape"));
            user::Click(landscape);
            EXPECT_TRUE(landscape->isChecked());
            user::Click(user::ButtonInRole(w, QDialogButtonBox::AcceptRole));
        }};
    EXPECT_TRUE(user::Perform([&] { frame->Router().Action(cmd::PrintSetup)->trigger(); },
                              {pageSetup}, user::kNothingMore));

    TempDir out;
    const std::string pdf = out.File("pane.pdf");
    const user::Dialog print{"the print dialog, printing to a file",
                             [](QWidget& w) { return w.windowTitle() == QStringLiteral("Print"); },
                             [pdf](QWidget& w) {
                                 user::TypeInto(w.findChild<QLineEdit*>(QStringLiteral("filename")),
                                                QString::fromStdString(pdf));
                                 user::Click(user::ButtonInRole(w, QDialogButtonBox::AcceptRole));
                             }};
    frame->TextPane()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(user::Perform(
        [&] { frame->Router().Action(cmd::Print)->trigger(); }, {print},
        [&] { return std::filesystem::exists(pdf) ? std::string() : "nothing printed"; }));
    // A5 is 148 x 210 mm: 419.5 x 595.3 points, here on its side.
    const QSizeF page = PdfPageSize(ReadFileBytes(pdf));
    EXPECT_NEAR(page.width(), 595.3, 1.0);
    EXPECT_NEAR(page.height(), 419.5, 1.0);
}

TEST_F(Window, ConnectDisconnectPrintPreviewViewStylesAndDeleteAreAlwaysDisabled) {
    const int never[] = {cmd::Connect,        cmd::Disconnect,     cmd::PrintPreview,
                         cmd::ViewLargeIcons, cmd::ViewSmallIcons, cmd::ViewList,
                         cmd::ViewDetails,    cmd::Delete};
    const char* nodes[] = {"SIM", "Date Time", "Ringtones"};
    for (const char* node : nodes) {
        Select(node);
        for (QWidget* pane : std::initializer_list<QWidget*>{frame->LeftView(), frame->ListView(),
                                                             frame->TextPane()}) {
            frame->SetActiveView(pane);
            for (int id : never) {
                EXPECT_FALSE(Enabled(id)) << id;
                EXPECT_FALSE(frame->Router().Action(id)->isEnabled()) << id;
                EXPECT_FALSE(frame->Router().Execute(id)) << id;
            }
        }
    }
    EXPECT_TRUE(Enabled(cmd::Options));
    EXPECT_TRUE(Enabled(cmd::EnableFullNetmonitor));
    EXPECT_TRUE(Enabled(cmd::SaveOptions));
    EXPECT_TRUE(Enabled(cmd::About));
}

TEST_F(Window, TitlePanesIdlePromptAndInitialSplitterSizes) {
    frame->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Telvane"));
    EXPECT_EQ(frame->ActiveView(), frame->LeftView());
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), CMainFrame::kIdleMessage);
    EXPECT_EQ(frame->LeftView()->width(), CMainFrame::kLeftPaneWidth);
    EXPECT_EQ(frame->ListView()->height(), CMainFrame::kUpperPaneHeight);
    EXPECT_EQ(frame->OuterSplitter()->widget(0), frame->LeftView());
    EXPECT_EQ(frame->InnerSplitter()->widget(1), frame->TextPane());
    EXPECT_EQ(app.Document().FindDocumentView<CTelvaneEdit>(), frame->TextPane());
    EXPECT_EQ(app.Document().FindDocumentView<CTelvaneView>(), frame->ListView());
    EXPECT_EQ(app.Document().FindDocumentView<CLeftView>(), frame->LeftView());
}

TEST_F(Window, PromptsGoToTheMessagePaneAndLeavingThemBringsBackTheIdleText) {
    QStatusTipEvent prompt(frame->Router().Action(cmd::Options)->statusTip());
    QApplication::sendEvent(frame->ToolBar(), &prompt);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), "Modify the program options");
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame->ToolBar(), &leave);
    EXPECT_EQ(frame->StatusBar()->GetPaneText(0), CMainFrame::kIdleMessage);
}

TEST_F(Window, InformationAndDateTimeAskTheFrameForItsLayout) {
    QSignalSpy recalc(frame->LeftView(), &CLeftView::layoutRecalcRequested);
    const std::pair<const char*, int> rows[] = {
        {"SIM", 0}, {"Information", 1}, {"Alarm", 1}, {"Date Time", 2}};
    for (const auto& [node, count] : rows) {
        Select(node);
        EXPECT_EQ(recalc.count(), count) << node;
    }
    EXPECT_EQ(Headings(), std::vector<std::string>{"Date Time"});
}

TEST_F(Window, F6AndShiftF6MoveBetweenThePanes) {
    ASSERT_TRUE(frame->Router().Execute(cmd::NextPane));
    EXPECT_EQ(frame->ActiveView(), frame->ListView());
    ASSERT_TRUE(frame->Router().Execute(cmd::NextPane));
    EXPECT_EQ(frame->ActiveView(), frame->TextPane());
    EXPECT_TRUE(Enabled(cmd::Print)) << "printing belongs to the active text pane";
    ASSERT_TRUE(frame->Router().Execute(cmd::NextPane));
    EXPECT_EQ(frame->ActiveView(), frame->LeftView());
    EXPECT_FALSE(Enabled(cmd::Print));
    ASSERT_TRUE(frame->Router().Execute(cmd::PreviousPane));
    EXPECT_EQ(frame->ActiveView(), frame->TextPane());
}

TEST_F(Window, OptionsCommandChangesTheNextConnectAndSaveOptionsStoresTheBlock) {
    ModalAnswer<COptionsSheet> options([](COptionsSheet& sheet) {
        COptionsConnectionPage& page = sheet.m_connectionPage;
        page.PortList()->setCurrentIndex(page.PortList()->findText(QStringLiteral("com3:")));
        page.ConnectionList()->setCurrentIndex(
            page.ConnectionList()->findText(QStringLiteral("mbus")));
        sheet.accept();
    });
    ASSERT_TRUE(frame->Router().Execute(cmd::Options));
    EXPECT_TRUE(options.Answered());
    EXPECT_EQ(app.Link().CurrentConfig().device, "/dev/ttyS2");
    EXPECT_EQ(app.Link().CurrentConfig().connection, "mbus");

    QString question;
    ModalAnswer<QMessageBox> yes([&](QMessageBox& box) {
        question = box.text();
        box.button(QMessageBox::Yes)->click();
    });
    ASSERT_TRUE(frame->Router().Execute(cmd::SaveOptions));
    EXPECT_EQ(question, QStringLiteral("Save the program options?"));
    FileSettingsStore stored(FileSettingsStore::DefaultPath());
    const auto block = stored.ReadValue(kOptionsKey, kOptionsValue);
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->data.size(), kProgramOptionsSize);
    EXPECT_EQ(std::memcmp(block->data.data(), &app.Options(), kProgramOptionsSize), 0);
}

TEST_F(Window, AboutBoxShowsTheVersion) {
    QString title, version;
    ModalAnswer<CAboutDlg> about([&](CAboutDlg& box) {
        title = box.windowTitle();
        version = box.findChild<QLabel*>(QStringLiteral("version"))->text();
        box.accept();
    });
    ASSERT_TRUE(frame->Router().Execute(cmd::About));
    EXPECT_EQ(title, QStringLiteral("About Telvane"));
    EXPECT_EQ(version, QStringLiteral("Telvane Version 1.04"));
    // The help commands open the user guide: user_guide_test.cpp.
}

TEST(WindowStartUp, DocumentArgumentIsOpenedOrEndsStartUp) {
    InTempDir cwd;
    WriteFileBytes(cwd.dir.File("phone.tvn"), "anything");
    {
        CTelvaneApp app;
        ASSERT_TRUE(app.InitInstance(
            {QStringLiteral("telvane"), QString::fromStdString(cwd.dir.File("phone.tvn"))}));
        EXPECT_EQ(app.MainFrame()->DocumentPath(), cwd.dir.File("phone.tvn"));
        EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("Telvane"));
    }
    CTelvaneApp app;
    ModalAnswer<QMessageBox> box([](QMessageBox& b) { b.accept(); });
    EXPECT_FALSE(app.InitInstance(
        {QStringLiteral("telvane"), QString::fromStdString(cwd.dir.File("missing.tvn"))}));
    EXPECT_TRUE(box.Answered());
    EXPECT_EQ(app.MainFrame(), nullptr);
}

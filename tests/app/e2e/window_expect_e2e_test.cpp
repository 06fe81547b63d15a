// The window end to end as a desktop user expects it: the status bar's count and tips, the
// messages readable, the window's state kept, type-ahead in the list.
#include "DemoPhoneShown.h"
#include "WindowGestures.h"
#include "app/MainFrame.h"
#include "app/views/TelvaneView.h"
#include "controls/MainStatusBar.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidgetItemIterator>

namespace {

constexpr char kMbus[] = "mbus";
using WindowAsExpected = WindowOnItsOwn<kMbus>;

// The tip the bar shows for a hover at point (in the bar's coordinates), as the desktop asks
// for it: the widget under the point first, then its parents.
std::string TipAt(CMainStatusBar& bar, QPoint point) {
    QWidget* under = bar.childAt(point);
    QWidget* target = under ? under : &bar;
    const QPoint local = target->mapFrom(&bar, point);
    QHelpEvent help(QEvent::ToolTip, local, target->mapToGlobal(local));
    QToolTip::hideText();
    QApplication::sendEvent(target, &help);
    const std::string own = target->toolTip().toStdString();
    return !own.empty() && !help.isAccepted() ? own : QToolTip::text().toStdString();
}

TEST_F(WindowAsExpected, EachReadEndsWithReadyAndThenItsCountBesideIt) {
    CMainStatusBar& bar = *window.frame->StatusBar();
    for (const auto& [node, listed, count] :
         std::initializer_list<std::tuple<const char*, const ListLines*, const char*>>{
             {"SIM", &kSimList, "9 entries"}, {"Missing", &kMissingList, "3 entries"}}) {
        user.ClickNode(node);
        EXPECT_TRUE(user::Perform(
            [&] { user.Give(kGetByButton); }, {},
            [&] {
                return user::AllOf(
                    {user::Differs("the message", user.Message(), std::string("Ready")),
                     ListDiffers(user.List(), *listed),
                     user::Differs("the count", bar.GetPaneText(CTelvaneView::kCountPane),
                                   std::string(count))});
            }))
            << node;
    }
    // One row: in the singular; the next read's count replaces it.
    user.ClickNode("Own");
    EXPECT_TRUE(
        user::Perform([&] { user.Give(kGetByButton); }, {},
                      [&] {
                          return user::AllOf(
                              {user::Differs("the message", user.Message(), std::string("Ready")),
                               ListDiffers(user.List(), kOwnList),
                               user::Differs("the count", bar.GetPaneText(CTelvaneView::kCountPane),
                                             std::string("1 entry"))});
                      }));
}

TEST_F(WindowAsExpected, EveryPaneAndButtonOfTheStatusBarHasATip) {
    CMainStatusBar& bar = *window.frame->StatusBar();
    const std::vector<std::string> names = {
        "Message area", "Scroll messages", "Progress bar", "Connection status",
        "Caps lock",    "Num lock",        "Scroll lock",  "Time"};
    ASSERT_EQ(bar.GetPaneCount(), 8);
    for (int pane = 0; pane < bar.GetPaneCount(); ++pane) {
        const QRect rect = bar.GetItemRect(pane);
        // Beside the buttons, which have tips of their own.
        const QPoint point(pane == 1 ? rect.right() - 1 : rect.center().x(), rect.center().y());
        if (pane != 1) {
            EXPECT_EQ(TipAt(bar, point), names[static_cast<std::size_t>(pane)]) << pane;
        }
    }
    for (const auto& [button, tip] : std::initializer_list<std::pair<QToolButton*, const char*>>{
             {bar.PreviousButton(), "Previous message"},
             {bar.NextButton(), "Next message"},
             {bar.InfoButton(), "Active tasks"}}) {
        ASSERT_NE(button, nullptr) << tip;
        EXPECT_EQ(TipAt(bar, button->geometry().center()), tip);
    }
}

// "Get from Phone" on node by the tool-bar button; then "Ready" and listed.
void Read(WindowUser& user, const char* node, const ListLines& listed) {
    user.ClickNode(node);
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        }))
        << node;
}

TEST_F(WindowAsExpected, ASelectedMessageShowsWholeBelowTheListWithItsSenderDateAndPart) {
    Read(user, "SMS Messages", kSmsList);
    CTelvaneView& view = *window.frame->ListView();
    QPlainTextEdit* preview = view.MessagePreview();
    EXPECT_FALSE(preview->isVisible());
    // Location 7: the second of three parts.
    user.ClickRow(5);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->toPlainText().toStdString(),
              "From: +447700900404\nDate: Thu May  2 19:00:03 2024 +0100\nPart: 2/3\n\n"
              "out. Go past the petrol station, then turn left after the church onto Mill Lane. "
              "We are the white house with the green door, n");
    // A sent one: to whom; no date, no part.
    user.ClickRow(8);
    EXPECT_EQ(preview->toPlainText().toStdString(), "To: 07700900606\n\nHappy birthday Jo!");
    // Two rows selected: none to show.
    CListCtrlEx* list = view.List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->topLevelItem(0)).topLeft() + QPoint(4, 4));
    EXPECT_FALSE(preview->isVisible());
    // Another node's rows: no preview.
    user.ClickRow(0);
    EXPECT_TRUE(preview->isVisible());
    Read(user, "SIM", kSimList);
    user.ClickRow(0);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(WindowAsExpected, ACutCellShowsItsWholeTextAsATipAndAWholeOneNone) {
    Read(user, "SMS Messages", kSmsList);
    CListCtrlEx* list = window.frame->ListView()->List();
    const int text = list->GetColumnCount() - 1;
    list->header()->resizeSection(text, 60);
    list->header()->setStretchLastSection(false);
    list->scrollToItem(list->topLevelItem(0), QAbstractItemView::EnsureVisible);
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    const auto tipOf = [&](int row, int column) {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        return list->CutCellTip(cell.center()).toStdString();
    };
    EXPECT_EQ(tipOf(0, text), "Running 10 min late, save me a seat!");
    EXPECT_EQ(tipOf(0, 0), ""); // "1" fits
    // As the desktop asks for it.
    const QPoint at = list->visualRect(list->model()->index(0, text)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Running 10 min late, save me a seat!");
}

TEST_F(WindowAsExpected, TypingInTheListJumpsToTheRowItsFirstLettersBegin) {
    Read(user, "SIM", kSimList);
    CListCtrlEx* list = window.frame->ListView()->List();
    // The names' column: the keys go to the cell of the row clicked in it.
    const QRect name = list->visualRect(list->model()->index(0, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name.center());
    const auto current = [&] {
        return list->GetItemText(list->indexOfTopLevelItem(list->currentItem()), 2);
    };
    ASSERT_EQ(current(), "Alice Brown");
    QTest::keyClicks(list, QStringLiteral("iv"));
    EXPECT_EQ(current(), "Ivan Petrov");
    EXPECT_TRUE(list->currentItem()->isSelected());
    EXPECT_EQ(list->selectedItems().size(), 1);

    // The rows the filter hides are passed over.
    user.Give(KeyPress("Ctrl+F"));
    auto* filter = window.frame->ListView()->findChild<QLineEdit*>(QStringLiteral("ListFilter"));
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("an"));
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(list, QStringLiteral("b"));
    EXPECT_EQ(current(), "Ivan Petrov"); // "Bob Carter" is hidden
}

// The file or folder dialog with the title: it starts in folder, and is cancelled.
user::Dialog CancelledIn(const std::string& title, const QString& folder) {
    return {"the dialog \"" + title + "\"",
            [title](QWidget& w) {
                return qobject_cast<QFileDialog*>(&w) &&
                       w.windowTitle() == QString::fromStdString(title);
            },
            [title, folder](QWidget& w) {
                auto& dialog = static_cast<QFileDialog&>(w);
                EXPECT_EQ(dialog.directory().canonicalPath(), folder) << title;
                user::Click(user::ButtonInRole(w, QDialogButtonBox::RejectRole));
            }};
}

// With settings of its own (the demo's throwaway ones), every file and folder dialog starts in
// the folder the program was started in: scripts/run-demo.sh starts it in the user's.
TEST_F(WindowAsExpected, EveryFileDialogStartsInTheFolderTheProgramWasStartedIn) {
    const QString started = QDir(QString::fromStdString(window.cwd.dir.Path())).canonicalPath();
    ASSERT_EQ(QDir::current().canonicalPath(), started);
    Read(user, "SIM", kSimList);
    const struct {
        const char* node;
        Trigger trigger;
        const char* title;
    } dialogs[] = {
        {"SIM", kSaveByTreeMenu, "Save File As"},
        {"SIM", kSaveByMenu, "Save File As"},
        {"Operator", TreeMenuEntry("&Open file..."), "Open File"},
        {"Startup", MenuEntry("&File", "&Open...\tCtrl+O"), "Open File"},
        {"Ringtones", MenuEntry("&File", "&Open...\tCtrl+O"), "Open File"},
        {"SIM", MenuEntry("&File", "&Back Up Phone..."), "Back Up Phone"},
        {"SIM", MenuEntry("&File", "Res&tore to Phone..."), "Restore to Phone"},
    };
    for (const auto& d : dialogs) {
        user.ClickNode(d.node);
        EXPECT_TRUE(user::Perform([&] { user.Give(d.trigger); }, {CancelledIn(d.title, started)},
                                  user::kNothingMore))
            << d.trigger.Describe() << " on " << d.node;
    }
    EXPECT_TRUE(std::filesystem::is_empty(window.cwd.dir.Path())) << "nothing was saved";
}

// The nodes shown open in the tree.
std::vector<std::string> OpenNodes(CMainFrame& frame) {
    std::vector<std::string> open;
    for (QTreeWidgetItemIterator it(frame.LeftView()->Tree()); *it; ++it)
        if ((*it)->isExpanded())
            open.push_back((*it)->text(0).toStdString());
    return open;
}

// Starts the program as the user does, in a settings folder of the test's own.
struct TwoStarts : ::testing::Test {
    TempDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path()};
    InTempDir cwd;

    static CMainFrame& Start(CTelvaneApp& app) {
        if (!app.InitInstance({QStringLiteral("telvane")}))
            throw std::runtime_error("the program did not start");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        return *app.MainFrame();
    }
};

TEST_F(TwoStarts, TheFirstStartFitsTheScreenAndTheTreeNeverCutsItsLabels) {
    CTelvaneApp app;
    CMainFrame& frame = Start(app);
    const QRect free = frame.screen()->availableGeometry();
    EXPECT_TRUE(free.contains(frame.frameGeometry()))
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height() << " on "
        << free.width() << "x" << free.height();

    // The tree pane narrowed by its splitter: the labels keep their width and the pane scrolls.
    WindowUser user(frame);
    user.ClickNode("Startup");
    QSplitter& splitter = *frame.OuterSplitter();
    const int total = splitter.sizes()[0] + splitter.sizes()[1];
    splitter.setSizes({40, total - 40});
    QApplication::processEvents();
    CFeatureTreeCtrl& tree = *frame.LeftView()->Tree();
    // Each label whole inside its cell.
    const auto cutLabels = [&] {
        std::string cut;
        for (QTreeWidgetItemIterator it(&tree, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
            if ((*it)->parent() && !(*it)->parent()->isExpanded())
                continue;
            const QRect cell = tree.visualItemRect(*it);
            if (tree.GetLabelRect(tree.Ref(*it)).right() > cell.right())
                cut += (*it)->text(0).toStdString() + " ";
        }
        return cut;
    };
    EXPECT_EQ(cutLabels(), "");
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    // Wider again: no scrolling is needed.
    splitter.setSizes({260, total - 260});
    QApplication::processEvents();
    EXPECT_EQ(cutLabels(), "");
    EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
}

TEST_F(TwoStarts, SizePositionSplittersAndOpenNodesComeBackAtTheNextStart) {
    QSize size;
    QPoint position;
    QList<int> outer, inner;
    std::vector<std::string> open;
    {
        CTelvaneApp app;
        CMainFrame& frame = Start(app);
        const QRect free = frame.screen()->availableGeometry();
        frame.resize(620, 410);
        frame.move(free.topLeft() + QPoint(31, 23));
        WindowUser user(frame);
        user.ClickNode("Startup"); // "Logos" opened
        frame.OuterSplitter()->setSizes({230, 390});
        frame.InnerSplitter()->setSizes({140, 180});
        QApplication::processEvents();
        size = frame.size();
        position = frame.pos();
        outer = frame.OuterSplitter()->sizes();
        inner = frame.InnerSplitter()->sizes();
        open = OpenNodes(frame);
        ASSERT_NE(std::find(open.begin(), open.end(), "Logos"), open.end());
        user.Give(MenuEntry("&File", "E&xit"));
        ASSERT_FALSE(frame.isVisible());
    }
    CTelvaneApp app;
    CMainFrame& frame = Start(app);
    EXPECT_EQ(frame.size(), size);
    EXPECT_EQ(frame.pos(), position);
    EXPECT_EQ(frame.OuterSplitter()->sizes(), outer);
    EXPECT_EQ(frame.InnerSplitter()->sizes(), inner);
    EXPECT_EQ(OpenNodes(frame), open);
    // Each its own value, beside the options.
    const std::string settings = ReadFileBytes(config.Path() + "/telvane/settings.ini");
    for (const char* line : {"TreeSplitter=", "ListSplitter=", "OpenNodes=", "WindowGeometry="})
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in " << settings;
    EXPECT_EQ(settings.find("Options="), std::string::npos) << settings;
}

} // namespace

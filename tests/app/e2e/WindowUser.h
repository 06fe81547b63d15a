// What a user does in the main window and what the user reads there: clicks on tree nodes, menu
// entries, tool-bar buttons and the tree's context menu, keys; the list, the text pane and the
// status bar's message.
#pragma once

#include "UserDialogs.h"
#include "app/MainFrame.h"
#include "app/views/LeftView.h"
#include "app/views/TelvaneEdit.h"
#include "app/views/TelvaneView.h"
#include "controls/MainStatusBar.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <vector>

// How the user gives a command: a menu entry, a tool-bar button, an entry of the tree's context
// menu, or a key.
struct Trigger {
    enum Kind { Menu, ToolBar, TreeMenu, Key } kind;
    const char* menu = nullptr;  // Menu: the menu's title
    const char* entry = nullptr; // Menu, TreeMenu: the entry's text; ToolBar: the button's tip
    QKeySequence key = {};
    std::string Describe() const {
        switch (kind) {
        case Menu:
            return std::string(menu) + " > " + entry;
        case ToolBar:
            return std::string("tool-bar button ") + entry;
        case TreeMenu:
            return std::string("tree menu > ") + entry;
        case Key:
            return "key " + key.toString().toStdString();
        }
        return {};
    }
};
inline Trigger MenuEntry(const char* menu, const char* entry) {
    return {Trigger::Menu, menu, entry};
}
inline Trigger ToolButton(const char* tip) {
    return {Trigger::ToolBar, nullptr, tip};
}
inline Trigger TreeMenuEntry(const char* entry) {
    return {Trigger::TreeMenu, nullptr, entry};
}
inline Trigger KeyPress(const char* key) {
    return {Trigger::Key, nullptr, nullptr,
            QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText)};
}

// A list as the user reads it: the headings, then one line per row.
using ListLines = std::vector<std::vector<std::string>>;

class WindowUser {
public:
    explicit WindowUser(CMainFrame& frame) : m_frame(frame) {}

    CFeatureTreeCtrl& Tree() const { return *m_frame.LeftView()->Tree(); }

    // Opens the parents of the node by their buttons, then clicks its label.
    void ClickNode(const char* name) {
        QTreeWidgetItem* item = Find(name);
        if (!item)
            return;
        std::vector<QTreeWidgetItem*> parents;
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            parents.insert(parents.begin(), p);
        for (QTreeWidgetItem* parent : parents)
            if (!parent->isExpanded())
                ClickButtonOf(parent);
        Tree().scrollToItem(item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          Tree().GetLabelRect(Tree().Ref(item)).center());
        EXPECT_EQ(Tree().GetCaretItem().GetText(), name);
    }
    // A click on the first cell of the list's row (0: the top one).
    void ClickRow(int row) {
        CListCtrlEx* list = m_frame.ListView()->List();
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr) << "no row " << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).topLeft() + QPoint(4, 4));
        EXPECT_TRUE(item->isSelected()) << "row " << row;
    }
    // The button in front of a node: opens or closes it.
    void ClickButtonOf(QTreeWidgetItem* item) {
        Tree().scrollToItem(item);
        const QRect row = Tree().visualItemRect(item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          QPoint(row.left() - Tree().indentation() / 2, row.center().y()));
    }

    // Gives the command; a disabled or missing entry is a failure.
    void Give(const Trigger& trigger) {
        switch (trigger.kind) {
        case Trigger::Menu:
            ChooseFromMenuBar(trigger.menu, trigger.entry);
            break;
        case Trigger::ToolBar:
            ClickToolButton(trigger.entry);
            break;
        case Trigger::TreeMenu:
            ChooseFromTreeMenu(trigger.entry);
            break;
        case Trigger::Key:
            PressKey(trigger.key);
            break;
        }
    }

    void ChooseFromMenuBar(const char* title, const char* entry) {
        ChooseFromOpenMenu(OpenMenu(title), entry);
    }

    void ChooseFromTreeMenu(const char* entry) { ChooseFromOpenMenu(OpenMenu(nullptr), entry); }
    // Right-clicks the node's label (its parents open already) and chooses entry.
    void ChooseFromTreeMenuOn(const char* node, const char* entry) {
        QTreeWidgetItem* item = Find(node);
        ASSERT_NE(item, nullptr);
        ChooseFromOpenMenu(RightClick(Tree().GetLabelRect(Tree().Ref(item)).center()), entry);
    }

    void ClickToolButton(const char* tip) {
        for (QAction* action : m_frame.ToolBar()->actions()) {
            if (action->toolTip() != QString::fromLatin1(tip))
                continue;
            auto* button = qobject_cast<QToolButton*>(m_frame.ToolBar()->widgetForAction(action));
            ASSERT_NE(button, nullptr) << tip;
            ASSERT_TRUE(button->isEnabled()) << "the button " << tip << " is disabled";
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        ADD_FAILURE() << "no tool-bar button " << tip;
    }

    // To the widget with the focus, as the keyboard does.
    void PressKey(const QKeySequence& key) {
        ASSERT_EQ(key.count(), 1);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &m_frame;
        const QKeyCombination combination = key[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }

    // The entries of a menu of the menu bar, or of the tree's context menu (title nullptr), as
    // the opened menu shows them: text and whether enabled. The menu is closed again by Escape.
    using Entries = std::vector<std::pair<std::string, bool>>;
    Entries MenuEntries(const char* title) {
        QMenu* menu = OpenMenu(title);
        const bool open = menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        EXPECT_TRUE(open) << (title ? title : "the tree's menu") << " did not open";
        if (!open)
            return {};
        Entries entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries.emplace_back(action->text().toStdString(), action->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
        return entries;
    }
    // Whether the tool-bar button with the tip can be pressed.
    bool ToolButtonEnabled(const char* tip) const {
        for (QAction* action : m_frame.ToolBar()->actions())
            if (action->toolTip() == QString::fromLatin1(tip))
                return m_frame.ToolBar()->widgetForAction(action)->isEnabled();
        ADD_FAILURE() << "no tool-bar button " << tip;
        return false;
    }

    // What the user reads.
    ListLines List() const {
        CListCtrlEx* list = m_frame.ListView()->List();
        ListLines lines(1);
        for (int c = 0; c < list->GetColumnCount(); ++c)
            lines[0].push_back(list->GetColumnHeading(c));
        for (int r = 0; r < list->GetItemCount(); ++r) {
            lines.emplace_back();
            for (int c = 0; c < list->GetColumnCount(); ++c)
                lines.back().push_back(list->GetItemText(r, c));
        }
        return lines;
    }
    std::string Pane() const { return m_frame.TextPane()->WholeText(); }
    std::string Message() const { return m_frame.StatusBar()->GetPaneText(0); }

private:
    // Opens a menu of the menu bar by a click on its title, or the tree's context menu (title
    // nullptr) by a right click in the tree.
    QMenu* OpenMenu(const char* title) {
        if (!title) {
            // On the selected node, where there is one.
            const CTreeItemRef caret = Tree().GetCaretItem();
            return RightClick(caret ? Tree().GetLabelRect(caret).center()
                                    : Tree().viewport()->rect().center());
        }
        QMenuBar* bar = m_frame.menuBar();
        for (QAction* action : bar->actions())
            if (action->text() == QString::fromLatin1(title)) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
                return action->menu();
            }
        ADD_FAILURE() << "no menu " << title;
        return nullptr;
    }

    // A right click at where in the tree's viewport; the tree's context menu.
    QMenu* RightClick(const QPoint& where) {
        QWidget* viewport = Tree().viewport();
        QCursor::setPos(viewport->mapToGlobal(where));
        QTest::mousePress(viewport, Qt::RightButton, {}, where);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, where);
        return m_frame.LeftView()->ContextMenu();
    }

    QTreeWidgetItem* Find(const char* name) {
        const auto found =
            Tree().findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << name;
        return found.value(0);
    }

    void ChooseFromOpenMenu(QMenu* menu, const char* entry) {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            << "the menu did not open for " << entry;
        for (QAction* action : menu->actions()) {
            if (action->text() != QString::fromLatin1(entry))
                continue;
            if (!action->isEnabled()) {
                menu->close();
                FAIL() << "the entry " << entry << " is disabled";
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
        menu->close();
        FAIL() << "no entry " << entry;
    }

    CMainFrame& m_frame;
};

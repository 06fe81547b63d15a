// One table from command id to handler and enabling rule, and the QActions that show the commands.
#pragma once

#include "views/CommandTable.h"

#include <QAction>
#include <QObject>
#include <functional>
#include <map>
#include <vector>

class QMenu;
class QToolBar;
class QWidget;

class CCommandRouter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    // Actions are added to window so that their accelerators work everywhere in it.
    explicit CCommandRouter(QWidget* window);

    // The command's action, made from the table on first use.
    QAction* Action(int id);
    // A further action of the same command under another text, for context menus.
    QAction* AliasAction(int id, const char* text);

    // A command without a handler stays disabled; without a rule it is always enabled.
    void SetHandler(int id, Handler run, Rule enabled = {});
    void SetCheckedRule(int id, Rule checked);

    bool IsEnabled(int id) const;
    // Runs the command when its rule allows it, under the wait cursor where the table asks.
    bool Execute(int id);

    QMenu* BuildMenu(const char* title, std::span<const MenuItemSpec> items, QWidget* parent);
    void FillToolBar(QToolBar* bar, std::span<const int> ids);

public slots:
    // Enabled and checked states of every action from the rules.
    void Refresh();

private:
    struct Entry {
        Handler run;
        Rule enabled;
        Rule checked;
    };
    QAction* MakeAction(int id, const char* text);

    QWidget* m_window;
    std::map<int, Entry> m_entries;
    std::map<int, QAction*> m_actions;
    std::vector<std::pair<int, QAction*>> m_aliases;
};

// The command router: actions from the command table, enabling from the rules, guarded execution.
#include "app/views/CommandRouter.h"

#include "app/views/WaitCursor.h"

#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <cstring>

namespace {
QIcon CommandIcon(const char* name) {
    if (!name || !*name)
        return {};
    const QString icon = QString::fromLatin1(name);
    return QIcon::fromTheme(icon, QIcon(QStringLiteral(":/icons/%1.png").arg(icon)));
}

QList<QKeySequence> Shortcuts(const char* text) {
    QList<QKeySequence> keys;
    for (const QString& part :
         QString::fromLatin1(text).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys.append(QKeySequence(part, QKeySequence::PortableText));
    return keys;
}
// Whether a menu entry shows the command under its table text, so it can share the action.
bool SharesMainText(const MenuItemSpec& item) {
    const CommandSpec* spec = FindCommand(item.id);
    return !item.text || (spec && std::strcmp(item.text, spec->text) == 0);
}
} // namespace

CCommandRouter::CCommandRouter(QWidget* window) : QObject(window), m_window(window) {}

QAction* CCommandRouter::MakeAction(int id, const char* text) {
    const CommandSpec* spec = FindCommand(id);
    auto* action = new QAction(m_window);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    action->setEnabled(false);
    if (spec) {
        action->setText(QString::fromLatin1(text ? text : spec->text));
        action->setStatusTip(QString::fromLatin1(spec->prompt));
        action->setToolTip(QString::fromLatin1(spec->toolTip));
        action->setIcon(CommandIcon(spec->icon));
        action->setCheckable(spec->checkable);
    } else if (text) {
        action->setText(QString::fromLatin1(text));
    }
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    return action;
}

QAction* CCommandRouter::Action(int id) {
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    QAction* action = MakeAction(id, nullptr);
    if (const CommandSpec* spec = FindCommand(id); spec && *spec->shortcuts) {
        action->setShortcuts(Shortcuts(spec->shortcuts));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    m_window->addAction(action);
    m_actions.emplace(id, action);
    return action;
}

QAction* CCommandRouter::AliasAction(int id, const char* text) {
    QAction* action = MakeAction(id, text);
    action->setIcon({});
    m_aliases.emplace_back(id, action);
    return action;
}

void CCommandRouter::SetHandler(int id, Handler run, Rule enabled) {
    Entry& entry = m_entries[id];
    entry.run = std::move(run);
    entry.enabled = std::move(enabled);
    Action(id);
}

void CCommandRouter::SetCheckedRule(int id, Rule checked) {
    m_entries[id].checked = std::move(checked);
}

bool CCommandRouter::IsEnabled(int id) const {
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.run)
        return false;
    return !found->second.enabled || found->second.enabled();
}

bool CCommandRouter::Execute(int id) {
    if (!IsEnabled(id)) {
        Refresh();
        return false;
    }
    const Handler run = m_entries.at(id).run; // a copy: the handler may replace the table entry
    const CommandSpec* spec = FindCommand(id);
    if (spec && spec->waitCursor) {
        CWaitCursor wait;
        run();
    } else {
        run();
    }
    Refresh();
    return true;
}

void CCommandRouter::Refresh() {
    const auto update = [this](int id, QAction* action) {
        action->setEnabled(IsEnabled(id));
        const auto found = m_entries.find(id);
        if (action->isCheckable() && found != m_entries.end() && found->second.checked)
            action->setChecked(found->second.checked());
    };
    for (const auto& [id, action] : m_actions)
        update(id, action);
    for (const auto& [id, action] : m_aliases)
        update(id, action);
}

QMenu* CCommandRouter::BuildMenu(const char* title, std::span<const MenuItemSpec> items,
                                 QWidget* parent) {
    auto* menu = new QMenu(QString::fromLatin1(title), parent);
    for (const MenuItemSpec& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else if (SharesMainText(item))
            menu->addAction(Action(item.id));
        else
            menu->addAction(AliasAction(item.id, item.text));
    }
    connect(menu, &QMenu::aboutToShow, this, &CCommandRouter::Refresh);
    return menu;
}

void CCommandRouter::FillToolBar(QToolBar* bar, std::span<const int> ids) {
    for (int id : ids) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(Action(id));
    }
}

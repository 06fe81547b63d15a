// The toolkit alone: the window's widgets built in the window's order with plain Qt classes and
// nothing of the program, timed and measured like the window (FirstPaintProbe.h). Only the texts,
// shortcuts and icon names of the command table come from the program's sources.
#include "FirstPaintProbe.h"
#include "views/CommandTable.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <span>

namespace {

QIcon ResourceIcon(const char* name) {
    const QString path = QStringLiteral(":/icons/%1.png").arg(QString::fromLatin1(name));
    return *name && QFile::exists(path) ? QIcon(path) : QIcon();
}

QAction* MakeAction(QWidget& window, int id, const char* text = nullptr) {
    const CommandSpec* spec = FindCommand(id);
    auto* action = new QAction(QString::fromLatin1(text ? text : spec->text), &window);
    action->setStatusTip(QString::fromLatin1(spec->prompt));
    action->setToolTip(QString::fromLatin1(spec->toolTip));
    action->setIcon(ResourceIcon(spec->icon));
    action->setCheckable(spec->checkable);
    action->setEnabled(false);
    if (*spec->shortcuts)
        action->setShortcut(QKeySequence(QString::fromLatin1(spec->shortcuts).section(';', 0, 0)));
    return action;
}

QMenu* MakeMenu(QWidget& window, const char* title, std::span<const MenuItemSpec> items) {
    auto* menu = new QMenu(QString::fromLatin1(title), &window);
    for (const MenuItemSpec& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(MakeAction(window, item.id, item.text));
    }
    return menu;
}

// As many nodes as the feature tree: a root with eleven children, seven of them with two each.
void FillTree(QTreeWidget& tree) {
    QIcon folder;
    folder.addPixmap(QIcon(QStringLiteral(":/icons/folder.png")).pixmap(16, 16), QIcon::Normal);
    folder.addPixmap(QIcon(QStringLiteral(":/icons/folder-open.png")).pixmap(16, 16),
                     QIcon::Selected);
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Phone")});
    root->setIcon(0, folder);
    for (int i = 1; i <= 11; ++i) {
        auto* child = new QTreeWidgetItem(root, {QStringLiteral("Feature %1").arg(i)});
        child->setIcon(0, folder);
        for (int j = 1; i <= 7 && j <= 2; ++j)
            (new QTreeWidgetItem(child, {QStringLiteral("Item %1.%2").arg(i).arg(j)}))
                ->setIcon(0, folder);
    }
    root->setExpanded(true);
}

} // namespace

int main(int argc, char* argv[]) {
    ProbeApplication application(argc, argv, NowNs());
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    QApplication::setDesktopFileName(QStringLiteral("telvane"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Telvane"));
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/icons/telvane-%1.png").arg(size));
    window.setWindowIcon(icon);

    // The panes.
    auto* outer = new QSplitter(Qt::Horizontal, &window);
    auto* inner = new QSplitter(Qt::Vertical);
    auto* text = new QPlainTextEdit;
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* status = new QStatusBar(&window);
    auto* list = new QTreeWidget;
    list->setColumnCount(0);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    inner->addWidget(list);
    inner->addWidget(text);
    outer->addWidget(tree);
    outer->addWidget(inner);
    outer->setSizes({200, 600});
    inner->setSizes({250, 350});
    window.setCentralWidget(outer);

    auto* toolBar = new QToolBar(QStringLiteral("Standard"), &window);
    toolBar->setIconSize(QSize(16, 16));
    for (int id : kToolBar) {
        if (id == 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(MakeAction(window, id));
    }
    window.addToolBar(Qt::TopToolBarArea, toolBar);

    // The status bar: eight panes, a hidden progress bar, two arrow buttons and an information
    // button with the style's icon.
    status->setSizeGripEnabled(false);
    for (const char* pane : {"", " ", " ", "__", "CAP", "NUM", "SCRL", "HH:MM:SS"})
        status->addPermanentWidget(new QLabel(QString::fromLatin1(pane)), *pane ? 0 : 1);
    auto* progress = new QProgressBar(status);
    progress->hide();
    for (Qt::ArrowType arrow : {Qt::LeftArrow, Qt::RightArrow}) {
        auto* button = new QToolButton(status);
        button->setArrowType(arrow);
        button->setEnabled(false);
    }
    auto* info = new QToolButton(status);
    info->setIcon(info->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    info->setEnabled(false);
    window.setStatusBar(status);
    status->showMessage(QStringLiteral("For Help, press F1"));

    for (const MenuSpec& spec : kMainMenu)
        window.menuBar()->addMenu(MakeMenu(window, spec.title, spec.items));
    MakeMenu(window, "_TREE_", kTreeContextMenu);
    MakeMenu(window, "_LIST_", kListContextMenu);

    tree->setIconSize(QSize(16, 16));
    FillTree(*tree);
    tree->setFocus();
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

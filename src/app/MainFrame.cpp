// The main window: bars and panes, the frame's and the document's command handlers, pane
// activation.
#include "app/MainFrame.h"

#include "app/OptionsSheet.h"
#include "app/UserGuide.h"
#include "app/views/LeftView.h"
#include "app/views/TelvaneEdit.h"
#include "app/views/TelvaneView.h"
#include "backup/BackupSummary.h"
#include "backup/PhoneBackup.h"
#include "backup/PhoneRestore.h"
#include "controls/MainStatusBar.h"
#include "features/netmonitor.h"
#include "platform/SettingsStore.h"
#include "settings/OptionsPersistence.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

inline void InitResources() {
    Q_INIT_RESOURCE(telvane);
}

namespace {
// The document's file dialog: the program has no file type of its own.
constexpr const char* kDocumentFilter = "All Files (*.*)|*||";
constexpr const char* kNewDocumentName = "Telvn";

// The window's state, each a value of its own under the options' key.
constexpr const char* kGeometryValue = "WindowGeometry";    // as Qt saves it
constexpr const char* kOuterSplitterValue = "TreeSplitter"; // "200,600": the pane widths
constexpr const char* kInnerSplitterValue = "ListSplitter"; // "250,350": the pane heights
constexpr const char* kOpenNodesValue = "OpenNodes";        // "Phonebook;Logos": the open nodes
constexpr QSize kFirstSize(800, 600);

StoreValue TextValue(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {StoreValueType::Text, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}
std::optional<QString> ReadText(ISettingsStore& store, const char* name) {
    const auto value = store.ReadValue(kOptionsKey, name);
    if (!value || value->type != StoreValueType::Text)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(value->data.data()),
                             static_cast<qsizetype>(value->data.size()));
}
QString SizesText(const QSplitter& splitter) {
    QStringList sizes;
    for (int size : splitter.sizes())
        sizes << QString::number(size);
    return sizes.join(QLatin1Char(','));
}
// Sizes as many as the panes, none negative; else the splitter stays as it is.
void RestoreSizes(QSplitter& splitter, const std::optional<QString>& text) {
    if (!text)
        return;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != splitter.count())
        return;
    QList<int> sizes;
    for (const QString& part : parts) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size < 0)
            return;
        sizes << size;
    }
    splitter.setSizes(sizes);
}

constexpr int kFeatureCommands[] = {cmd::GetFromPhone, cmd::SendToPhone, cmd::OpenFile,
                                    cmd::SaveFile};

struct NetmonitorCommand {
    int id;
    void (*run)(FeatureContext&);
};
constexpr NetmonitorCommand kNetmonitorCommands[] = {
    {cmd::EnableFullNetmonitor, OnEnableFullNetmonitor},
    {cmd::EnableLimitedNetmonitor, OnEnableLimitedNetmonitor},
    {cmd::DisableNetmonitor, OnDisableNetmonitor},
};

// The text pane as one of the document's views.
class CTextPaneView : public CTelvaneEdit, public CDocumentView {
public:
    explicit CTextPaneView(CTelvaneDoc& doc) : m_doc(doc) {
        setObjectName(QStringLiteral("TextPane"));
        m_doc.AddView(this);
    }
    ~CTextPaneView() override { m_doc.RemoveView(this); }

private:
    CTelvaneDoc& m_doc;
};
} // namespace

CMainFrame::CMainFrame(FrameServices services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_router(new CCommandRouter(this)) {
    InitResources();
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QString::fromLatin1(CTelvaneDoc::Title()));
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/icons/telvane-%1.png").arg(size));
    setWindowIcon(icon);
    m_services.link.SetCancelToken(&m_worker.Token());
    connect(&m_worker, &CPhoneWorker::runningChanged, this, &CMainFrame::OnOperationRunning);
}

CMainFrame::~CMainFrame() {
    // The panes lose the focus while they are destroyed: the frame is no longer there to hear it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    m_services.link.SetCancelToken(nullptr);
}

bool CMainFrame::Create() {
    if (!CreateClient() || !CreateToolBar() || !CreateStatusBar())
        return false;
    CreateMenus();
    InstallHandlers();
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::OnFocusChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, m_router,
            &CCommandRouter::Refresh);
    // The left view is the first pane and so the active one at start.
    SetActiveView(m_pLeftView);
    m_pLeftView->OnInitialUpdate();
    m_pLeftView->Tree()->setFocus(Qt::OtherFocusReason);
    resize(kFirstSize);
    m_router->Refresh();
    return true;
}

bool CMainFrame::CreateClient() {
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QStringLiteral("OuterSplitter"));
    m_wndSplitter2 = new QSplitter(Qt::Vertical);
    m_wndSplitter2->setObjectName(QStringLiteral("InnerSplitter"));

    m_pEditView = new CTextPaneView(m_services.doc);
    m_wndStatusBar = new CMainStatusBar(this);
    m_threadStatus = std::make_unique<InterfaceThreadStatus>(*m_wndStatusBar);
    m_threadTextPane = std::make_unique<InterfaceThreadTextPane>(*m_pEditView);
    m_ctx = std::make_unique<FeatureContext>(FeatureContext{m_services.link, *m_threadStatus,
                                                            m_services.prompts, m_services.options,
                                                            m_threadTextPane.get()});
    m_pListView = new CTelvaneView(m_services.doc, *m_ctx, m_worker);
    m_pLeftView = new CLeftView(m_services.doc);

    m_wndSplitter2->addWidget(m_pListView);
    m_wndSplitter2->addWidget(m_pEditView);
    m_wndSplitter->addWidget(m_pLeftView);
    m_wndSplitter->addWidget(m_wndSplitter2);
    // The extra width and height go to the right and lower panes.
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter2->setStretchFactor(0, 0);
    m_wndSplitter2->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({kLeftPaneWidth, 600});
    m_wndSplitter2->setSizes({kUpperPaneHeight, 350});
    setCentralWidget(m_wndSplitter);

    connect(m_pLeftView, &CLeftView::layoutRecalcRequested, this, &CMainFrame::RecalcLayout);
    connect(m_pLeftView, &CLeftView::nodeChanged, m_router, &CCommandRouter::Refresh);
    connect(m_pLeftView, &CLeftView::nodeActivated, this,
            [this] { m_router->Execute(cmd::GetFromPhone); });
    connect(m_pEditView, &QPlainTextEdit::copyAvailable, m_router, &CCommandRouter::Refresh);
    connect(m_pListView->List(), &QTreeWidget::itemSelectionChanged, m_router,
            &CCommandRouter::Refresh);
    connect(m_pEditView, &QPlainTextEdit::undoAvailable, m_router, &CCommandRouter::Refresh);
    return true;
}

bool CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(QStringLiteral("Standard"), this);
    m_wndToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_wndToolBar->setIconSize(QSize(16, 16));
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setMovable(true);
    m_router->FillToolBar(m_wndToolBar, kToolBar);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    return true;
}

bool CMainFrame::CreateStatusBar() {
    if (!m_wndStatusBar->CreateMain(this))
        return false;
    m_wndStatusBar->SetPrompts(&m_services.prompts);
    connect(m_wndStatusBar, &CMainStatusBar::cancelClicked, this, &CMainFrame::CancelOperation);
    setStatusBar(m_wndStatusBar);
    m_wndStatusBar->SetMessageText(kIdleMessage, 0);
    return true;
}

void CMainFrame::CreateMenus() {
    for (const MenuSpec& spec : kMainMenu)
        menuBar()->addMenu(m_router->BuildMenu(spec.title, spec.items, this));
    QMenu* treeMenu = m_router->BuildMenu("_TREE_", kTreeContextMenu, this);
    treeMenu->setObjectName(QStringLiteral("TreeContextMenu"));
    m_pLeftView->SetContextMenu(treeMenu);
    QMenu* listMenu = m_router->BuildMenu("_LIST_", kListContextMenu, this);
    listMenu->setObjectName(QStringLiteral("ListContextMenu"));
    m_pListView->SetContextMenu(listMenu);
}

void CMainFrame::InstallHandlers() {
    CCommandRouter& r = *m_router;
    // What starts phone work, and Options, waits while an operation runs.
    const auto idle = [this] { return !m_worker.IsRunning(); };
    // The feature commands act on the tree's selected node, whichever pane has the focus.
    for (int id : kFeatureCommands)
        r.SetHandler(
            id, [this, id] { m_pLeftView->OnFeatureCommand(id); },
            [this, id, idle] { return idle() && m_pLeftView->IsCommandEnabled(id); });

    // The text pane's commands while it is active.
    const auto editActive = [this] { return m_pActiveView == m_pEditView; };
    r.SetHandler(
        cmd::Print, [this] { m_pEditView->PrintWithDialog(Printer()); }, editActive);
    r.SetHandler(
        cmd::Undo, [this] { m_pEditView->undo(); },
        [this, editActive] { return editActive() && m_pEditView->document()->isUndoAvailable(); });
    r.SetHandler(
        cmd::Cut, [this] { m_pEditView->cut(); },
        [this, editActive] {
            return editActive() && m_pEditView->textCursor().hasSelection() &&
                   !m_pEditView->isReadOnly();
        });
    // Copy serves the list too: its selected rows.
    const auto listActive = [this] { return m_pActiveView == m_pListView; };
    r.SetHandler(
        cmd::Copy,
        [this, listActive] {
            listActive() ? m_pListView->List()->CopySelection() : m_pEditView->copy();
        },
        [this, editActive, listActive] {
            return (editActive() && m_pEditView->textCursor().hasSelection()) ||
                   (listActive() && m_pListView->List()->HasSelectedRows());
        });
    r.SetHandler(
        cmd::Paste, [this] { m_pEditView->paste(); },
        [this, editActive] { return editActive() && m_pEditView->canPaste(); });

    r.SetHandler(cmd::PrintSetup, [this] {
        QPageSetupDialog dialog(&Printer(), this);
        dialog.exec();
    });
    r.SetHandler(cmd::Exit, [this] { close(); });
    r.SetHandler(cmd::SaveDocument, [this] { SaveDocument(); });

    r.SetHandler(cmd::ViewToolbar, [this] { m_wndToolBar->setVisible(m_wndToolBar->isHidden()); });
    r.SetCheckedRule(cmd::ViewToolbar, [this] { return !m_wndToolBar->isHidden(); });
    r.SetHandler(cmd::ViewStatusBar,
                 [this] { m_wndStatusBar->setVisible(m_wndStatusBar->isHidden()); });
    r.SetCheckedRule(cmd::ViewStatusBar, [this] { return !m_wndStatusBar->isHidden(); });

    r.SetHandler(cmd::NextPane, [this] { ActivatePane(1); });
    r.SetHandler(cmd::PreviousPane, [this] { ActivatePane(-1); });

    for (int id : {cmd::HelpTopics, cmd::Help, cmd::ContextHelp})
        r.SetHandler(id, [this] { OpenUserGuide(UserGuidePaths(), m_services.prompts); });

    // The document's commands: through the list view, when the document has one.
    r.SetHandler(
        cmd::Options,
        [this] {
            if (m_services.doc.FindDocumentView<CTelvaneView>())
                RunOptionsDialog(m_services.options, this);
        },
        idle);
    // Whatever node is selected and whichever pane is active.
    r.SetHandler(
        cmd::BackUpPhone, [this] { OnBackUpPhone(); },
        [this, idle] {
            return idle() && m_services.doc.FindDocumentView<CTelvaneView>() != nullptr;
        });
    r.SetHandler(
        cmd::RestoreToPhone, [this] { OnRestoreToPhone(); },
        [this, idle] {
            return idle() && m_services.doc.FindDocumentView<CTelvaneView>() != nullptr;
        });
    for (const NetmonitorCommand& command : kNetmonitorCommands)
        r.SetHandler(
            command.id,
            [this, run = command.run] {
                if (CTelvaneView* view = m_services.doc.FindDocumentView<CTelvaneView>())
                    view->RunPhoneOperation([view, run] { run(view->Context()); });
            },
            idle);
    // Delete: the entry of the one selected row of "Phone Memory" or "SIM".
    r.SetHandler(
        cmd::Delete,
        [this] {
            if (CTelvaneView* view = m_services.doc.FindDocumentView<CTelvaneView>())
                view->DeleteSelectedEntry();
        },
        [this, idle] {
            const CTelvaneView* view = m_services.doc.FindDocumentView<CTelvaneView>();
            return idle() && view != nullptr && view->SelectedEntryLocation().has_value();
        });
    // Connect, Disconnect, Print Preview and the view styles have no handler: always disabled.

    // Escape ends the running operation, as the status bar's Cancel button does.
    m_cancelAction = new QAction(this);
    m_cancelAction->setObjectName(QStringLiteral("cancelOperation"));
    m_cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancelAction->setShortcutContext(Qt::WindowShortcut);
    m_cancelAction->setEnabled(false);
    addAction(m_cancelAction);
    connect(m_cancelAction, &QAction::triggered, this, &CMainFrame::CancelOperation);
}

void CMainFrame::CancelOperation() {
    if (!m_worker.IsRunning())
        return;
    m_worker.Cancel();
    // Heard: the library call in progress is aborted and the operation ends.
    m_wndStatusBar->CancelButton()->setEnabled(false);
}

void CMainFrame::OnOperationRunning(bool running) {
    m_wndStatusBar->ShowCancelButton(running);
    m_cancelAction->setEnabled(running);
    // A widget that takes Escape for itself (the menu bar after a menu was closed) would keep
    // it from the shortcut.
    if (running)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_router->Refresh();
    if (!running && m_bCloseWhenIdle)
        QTimer::singleShot(0, this, &QWidget::close);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && m_worker.IsRunning() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            CancelOperation();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_worker.IsRunning()) {
        QMainWindow::closeEvent(event);
        if (event->isAccepted())
            SaveWindowState();
        return;
    }
    event->ignore();
    if (m_bCloseWhenIdle)
        return; // asked already; the window closes once the operation has ended
    if (m_services.prompts.MessageBox(kEndOperationQuestion, MessageButtons::YesNo,
                                      MessageIcon::Question) != MessageAnswer::Yes)
        return;
    m_bCloseWhenIdle = true;
    if (m_worker.IsRunning())
        CancelOperation();
    else // it ended while the question was open
        QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::RestoreWindowState(ISettingsStore& store) {
    m_pStateStore = &store;
    RestoreSizes(*m_wndSplitter, ReadText(store, kOuterSplitterValue));
    RestoreSizes(*m_wndSplitter2, ReadText(store, kInnerSplitterValue));
    if (const auto open = ReadText(store, kOpenNodesValue)) {
        const QStringList names = open->split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QTreeWidget* tree = m_pLeftView->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() > 0)
                (*it)->setExpanded(names.contains((*it)->text(0)));
    }
    const auto geometry = store.ReadValue(kOptionsKey, kGeometryValue);
    // Qt brings a stored geometry back onto the screens there are now.
    if (geometry && geometry->type == StoreValueType::Binary &&
        restoreGeometry(QByteArray(reinterpret_cast<const char*>(geometry->data.data()),
                                   static_cast<qsizetype>(geometry->data.size()))))
        return;
    // The first start: centred on the screen's free area, never larger than it.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect free = shownOn->availableGeometry();
    // The title bar and the borders are not known before the window shows: a margin for them.
    const QSize room = free.size() * 9 / 10;
    resize(kFirstSize.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    move(free.center() - QPoint(width() / 2, height() / 2));
}

void CMainFrame::SaveWindowState() {
    if (!m_pStateStore)
        return;
    QStringList open;
    for (QTreeWidgetItemIterator it(m_pLeftView->Tree()); *it; ++it)
        if ((*it)->childCount() > 0 && (*it)->isExpanded())
            open << (*it)->text(0);
    const QByteArray geometry = saveGeometry();
    const std::pair<const char*, StoreValue> values[] = {
        {kGeometryValue,
         {StoreValueType::Binary, std::vector<std::uint8_t>(geometry.begin(), geometry.end())}},
        {kOuterSplitterValue, TextValue(SizesText(*m_wndSplitter))},
        {kInnerSplitterValue, TextValue(SizesText(*m_wndSplitter2))},
        {kOpenNodesValue, TextValue(open.join(QLatin1Char(';')))}};
    for (const auto& [name, value] : values) {
        std::string reason;
        if (!m_pStateStore->WriteValue(kOptionsKey, name, value, &reason)) {
            // The window is closing: nothing else is lost, so a line on stderr says it.
            std::cerr << "telvane: the window's state was not saved: " << reason << '\n';
            return;
        }
    }
}

void CMainFrame::SetActiveView(QWidget* view) {
    if (m_pActiveView == view)
        return;
    m_pActiveView = view;
    m_router->Refresh();
}

void CMainFrame::OnFocusChanged(QWidget*, QWidget* now) {
    for (QWidget* pane : std::array<QWidget*, 3>{m_pLeftView, m_pListView, m_pEditView})
        if (now && (now == pane || pane->isAncestorOf(now))) {
            SetActiveView(pane);
            return;
        }
}

void CMainFrame::ActivatePane(int step) {
    const std::array<QWidget*, 3> panes{m_pLeftView, m_pListView, m_pEditView};
    int current = 0;
    for (int i = 0; i < 3; ++i)
        if (panes[static_cast<std::size_t>(i)] == m_pActiveView)
            current = i;
    QWidget* next = panes[static_cast<std::size_t>((current + step + 3) % 3)];
    SetActiveView(next);
    QWidget* target = next->focusProxy() ? next->focusProxy() : next;
    if (next == m_pLeftView)
        target = m_pLeftView->Tree();
    else if (next == m_pListView)
        target = m_pListView->List();
    target->setFocus(Qt::TabFocusReason);
}

void CMainFrame::SaveDocument() {
    std::string path = m_strPathName;
    if (path.empty()) {
        FileDialogRequest request;
        request.title = "Save As";
        request.filter = kDocumentFilter;
        request.initialName = kNewDocumentName;
        request.hideReadOnly = true;
        request.overwritePrompt = true;
        const auto chosen = m_services.prompts.SaveFileName(request);
        if (!chosen)
            return;
        path = *chosen;
    }
    std::string reason;
    if (!m_services.doc.SaveDocument(path, &reason)) {
        m_services.prompts.MessageBox("The document " + path + " could not be saved: " + reason,
                                      MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    m_strPathName = path;
}

void CMainFrame::OnBackUpPhone() {
    CTelvaneView* view = m_services.doc.FindDocumentView<CTelvaneView>();
    if (!view)
        return;
    FolderDialogRequest request;
    request.title = "Back Up Phone";
    request.initialFolder = m_lastBackupFolder;
    const auto folder = m_services.prompts.FolderName(request);
    if (!folder)
        return;
    m_lastBackupFolder = *folder;
    BackupRequest backup;
    backup.parent = *folder;
    BackupResult result;
    view->RunPhoneOperation(
        [&] { result = BackUpPhone(view->Context(), view->Core().Data(), backup); });
    // The tree stays as it is; its node shows what the backup read.
    view->ShowNode(m_pLeftView->CurrentNode(), false);
    m_services.prompts.MessageBox(BackupReport(result), MessageButtons::Ok,
                                  JudgeBackup(result) == BackupVerdict::Complete
                                      ? MessageIcon::Information
                                      : MessageIcon::Warning);
}

void CMainFrame::OnRestoreToPhone() {
    CTelvaneView* view = m_services.doc.FindDocumentView<CTelvaneView>();
    if (!view)
        return;
    FolderDialogRequest request;
    request.title = "Restore to Phone";
    request.initialFolder = m_lastRestoreFolder.empty() ? m_lastBackupFolder : m_lastRestoreFolder;
    const auto folder = m_services.prompts.FolderName(request);
    if (!folder)
        return;
    m_lastRestoreFolder = *folder;
    RestoreRequest restore;
    restore.folder = *folder;
    const std::string shown = m_pLeftView->CurrentNode();
    RestoreResult result;
    view->RunPhoneOperation([&] {
        result = RestorePhone(view->Context(), restore);
        // Each node the restore wrote into is read again, the one shown and those shown later
        // (and offered by the compose dialog): none keeps the rows it had before.
        std::vector<std::string> written;
        for (const RestoreItem& item : result.items)
            if (item.outcome == RestoreOutcome::Written &&
                std::find(written.begin(), written.end(), item.node) == written.end())
                written.push_back(item.node);
        // Over one connection, as a backup reads.
        ConnectionHold hold(view->Context().link, 1);
        for (const std::string& node : written)
            if (!view->Context().Cancelled())
                view->Core().ReadNode(node);
    });
    view->ShowNode(shown, false);
    // A folder that is no backup has had its box already.
    if (!result.refusal.empty())
        return;
    m_services.prompts.MessageBox(result.summary, MessageButtons::Ok,
                                  JudgeRestore(result) == RestoreVerdict::Complete
                                      ? MessageIcon::Information
                                      : MessageIcon::Warning);
}

QPrinter& CMainFrame::Printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void CMainFrame::RecalcLayout() {
    if (QLayout* frameLayout = layout()) {
        frameLayout->invalidate();
        frameLayout->activate();
    }
}

bool CMainFrame::event(QEvent* event) {
    // Menu and tool-bar prompts go to the message pane; leaving them brings back the idle text.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (m_wndStatusBar && m_worker.IsRunning()) {
            // Over the operation's status, which comes back when the prompt goes.
            m_wndStatusBar->showMessage(tip);
        } else if (m_wndStatusBar) {
            m_wndStatusBar->SetMessageText(
                tip.isEmpty() ? std::string(kIdleMessage) : tip.toLocal8Bit().toStdString(), 0);
        }
        return true;
    }
    return QMainWindow::event(event);
}

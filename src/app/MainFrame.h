// CMainFrame: the main window with its menus, tool bar, status bar and the three panes.
#pragma once

#include "app/InterfaceThread.h"
#include "app/views/CommandRouter.h"
#include "app/views/PhoneWorker.h"
#include "features/FeatureContext.h"
#include "views/TelvaneDoc.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

class CLeftView;
class CMainStatusBar;
class CTelvaneEdit;
class CTelvaneView;
class ISettingsStore;
class QPrinter;
class QSplitter;
class QToolBar;

// What the frame and its views work with; owned by the application. The link and the prompts
// are used by the phone worker too: the prompts (the link's as well) show on the interface
// thread whichever thread asks.
struct FrameServices {
    CTelvaneDoc& doc;
    PhoneConnection& link;
    IPrompts& prompts;
    ProgramOptions& options;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kLeftPaneWidth = 200;
    static constexpr int kUpperPaneHeight = 250;
    static constexpr const char* kIdleMessage = "For Help, press F1";
    static constexpr const char* kEndOperationQuestion =
        "A phone operation is running. End it and exit?";

    explicit CMainFrame(FrameServices services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the bars, the splitters and the views; false when any of them fails.
    bool Create();

    CCommandRouter& Router() { return *m_router; }
    CLeftView* LeftView() const { return m_pLeftView; }
    CTelvaneView* ListView() const { return m_pListView; }
    CTelvaneEdit* TextPane() const { return m_pEditView; }
    CMainStatusBar* StatusBar() const { return m_wndStatusBar; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QSplitter* OuterSplitter() const { return m_wndSplitter; }
    QSplitter* InnerSplitter() const { return m_wndSplitter2; }
    CPhoneWorker& Worker() { return m_worker; }

    // The pane that receives the pane-bound commands: the last one to take the focus.
    QWidget* ActiveView() const { return m_pActiveView; }
    void SetActiveView(QWidget* view);
    // The size, position, splitters and the tree's open nodes as the window last closed, from
    // store; the first start fits the window to the screen. The state goes back to store when
    // the window closes.
    void RestoreWindowState(ISettingsStore& store);
    void SaveWindowState();

    // The document's file after an open or a save; the first save asks for one.
    void SetDocumentPath(const std::string& path) { m_strPathName = path; }
    const std::string& DocumentPath() const { return m_strPathName; }

public slots:
    void RecalcLayout();

protected:
    bool event(QEvent* event) override;
    // While an operation runs: Escape in any of the window's widgets cancels it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While an operation runs: asks whether to end it, then ends it and closes once it has.
    void closeEvent(QCloseEvent* event) override;

private:
    bool CreateClient();
    void CreateMenus();
    bool CreateToolBar();
    bool CreateStatusBar();
    void InstallHandlers();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void ActivatePane(int step);
    void SaveDocument();
    void OnBackUpPhone();
    void OnRestoreToPhone();
    void OnOperationRunning(bool running);
    void CancelOperation();
    QPrinter& Printer();

    FrameServices m_services;
    CCommandRouter* m_router;
    QToolBar* m_wndToolBar = nullptr;
    CMainStatusBar* m_wndStatusBar = nullptr;
    QSplitter* m_wndSplitter = nullptr;
    QSplitter* m_wndSplitter2 = nullptr;
    CLeftView* m_pLeftView = nullptr;
    CTelvaneView* m_pListView = nullptr;
    CTelvaneEdit* m_pEditView = nullptr;
    QPointer<QWidget> m_pActiveView;
    std::unique_ptr<InterfaceThreadStatus> m_threadStatus;
    std::unique_ptr<InterfaceThreadTextPane> m_threadTextPane;
    std::unique_ptr<FeatureContext> m_ctx;
    std::unique_ptr<QPrinter> m_printer;
    std::string m_strPathName;
    ISettingsStore* m_pStateStore = nullptr;
    std::string m_lastBackupFolder;    // where the folder dialog starts next
    std::string m_lastRestoreFolder;   // the restore's folder dialog starts there next
    QAction* m_cancelAction = nullptr; // Escape while an operation runs
    bool m_bCloseWhenIdle = false;     // Exit was confirmed while an operation ran
    // Last: it ends first, before what its operations use.
    CPhoneWorker m_worker;
};

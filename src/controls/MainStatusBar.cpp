// The main window's status bar: its panes, their names and the active-tasks box.
#include "controls/MainStatusBar.h"

#include "platform/Prompts.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QToolButton>
#include <algorithm>
#include <array>

namespace {
// Wide enough for the three buttons the pane holds.
constexpr int kButtonPaneWidth =
    3 * CStatusBarEx::kHistoryButtonWidth + 2 * CStatusBarEx::kButtonGap + 2;

constexpr std::array<PaneIndicator, 8> kMainPanes{{
    {0, "", PaneStyle::Stretch, 0},
    {59145, " ", PaneStyle::Normal, std::max(42, kButtonPaneWidth)},
    {59142, " ", PaneStyle::NoText, 0},
    {59143, "__", PaneStyle::PopOut, 0},
    {kPaneCapsLock, "CAP", PaneStyle::Normal, 0},
    {kPaneNumLock, "NUM", PaneStyle::Normal, 0},
    {kPaneScrollLock, "SCRL", PaneStyle::Normal, 0},
    {kPaneClock, "HH:MM:SS", PaneStyle::Normal, 0},
}};

constexpr std::array<const char*, 8> kPaneNames{
    "Message area", "Scroll messages", "Progress bar", "Connection status",
    "Caps lock",    "Num lock",        "Scroll lock",  "Time",
};

constexpr unsigned kAllControls = kHistoryButtons | kInformationButton | kProgressBar;
constexpr int kProgressPane = 2;
constexpr int kButtonPane = 1;
constexpr int kCancelGap = 2;
} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent) : CStatusBarEx(parent) {}

bool CMainStatusBar::CreateMain(QWidget* parent) {
    SetIndicators(kMainPanes);
    return Create(parent, kAllControls, kProgressPane, kButtonPane);
}

std::string CMainStatusBar::GetPaneName(int index) const {
    if (index < 0 || index >= static_cast<int>(kPaneNames.size()))
        return "Unknown pane";
    return kPaneNames[static_cast<std::size_t>(index)];
}

std::string CMainStatusBar::ActiveTasksText() const {
    std::string text = "Quarrin's active tasks:\n\n";
    for (const auto& entry : Messages())
        text += entry->m_strText + "\n";
    return text;
}

void CMainStatusBar::ShowActiveTasks(const CStatusMessage*) {
    const std::string text = ActiveTasksText();
    if (m_pPrompts != nullptr) {
        m_pPrompts->MessageBox(text, MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    QMessageBox box(QMessageBox::Information, QString(), QString::fromLocal8Bit(text),
                    QMessageBox::Ok, window());
    box.exec();
}

bool CMainStatusBar::CreateExtraControls() {
    m_pCancel = new QToolButton(this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    m_pCancel->setText(QStringLiteral("Cancel"));
    m_pCancel->setToolTip(QStringLiteral("End the phone operation (Esc)"));
    m_pCancel->setFocusPolicy(Qt::NoFocus);
    m_pCancel->hide();
    connect(m_pCancel, &QToolButton::clicked, this, &CMainStatusBar::cancelClicked);
    return true;
}

void CMainStatusBar::OnControlsDestroyed() {
    delete m_pCancel;
    m_pCancel = nullptr;
}

void CMainStatusBar::ShowCancelButton(bool shown) {
    if (m_pCancel == nullptr)
        return;
    m_pCancel->setEnabled(true);
    m_pCancel->setVisible(shown);
    if (shown)
        m_pCancel->raise();
    RepositionControls();
    OnControlsRepositioned();
}

// The button takes the end of the progress pane; the progress bar keeps the rest.
void CMainStatusBar::OnControlsRepositioned() {
    if (m_pCancel == nullptr || m_pCancel->isHidden() || ProgressControl() == nullptr)
        return;
    const QRect pane = GetItemRect(kProgressPane);
    const int width = std::min(m_pCancel->sizeHint().width(), pane.width());
    m_pCancel->setGeometry(pane.right() + 1 - width, pane.top(), width, pane.height());
    QRect progress = pane;
    progress.setRight(pane.right() - width - kCancelGap);
    ProgressControl()->setGeometry(progress);
}

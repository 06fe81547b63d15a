// The status bar: panes, progress bar, message history buttons, clock and pane tooltips.
#include "controls/StatusBarEx.h"

#include "controls/KeyboardLocks.h"

#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace {
constexpr int kClockPeriodMs = 1000;
constexpr int kPaneTextMargin = 8;
} // namespace

std::string FormatClock(const std::string& format, std::time_t time) {
    std::tm local{};
    if (format.empty() || localtime_r(&time, &local) == nullptr)
        return {};
    std::array<char, 256> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), format.c_str(), &local);
    return std::string(buffer.data(), length);
}

CStatusBarEx::CStatusBarEx(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    m_clockTimer.setInterval(kClockPeriodMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &CStatusBarEx::UpdatePanes);
    // Menu prompts and other temporary messages go into pane 0.
    connect(this, &QStatusBar::messageChanged, this, &CStatusBarEx::ShowPaneZero);
}

CStatusBarEx::~CStatusBarEx() {
    m_clockTimer.stop();
    RemoveAllMessages(false);
}

bool CStatusBarEx::Create(QWidget* parent, unsigned flags, int progressPane, int buttonPane) {
    if (parent != nullptr && parentWidget() == nullptr)
        setParent(parent);
    RemoveAllMessages(false);
    DestroyControls();
    m_nControlFlags = flags;
    m_nProgressPane = progressPane;
    m_nButtonPane = buttonPane;
    if (!CreateProgressBar() || !CreateMessageButtons() || !CreateExtraControls())
        return false;
    RepositionControls();
    OnControlsRepositioned();
    m_clockTimer.start();
    UpdatePanes();
    return true;
}

void CStatusBarEx::SetIndicators(std::span<const PaneIndicator> panes) {
    for (QLabel* pane : m_panes) {
        removeWidget(pane);
        delete pane;
    }
    m_panes.clear();
    m_paneIds.clear();
    m_paneTexts.clear();
    for (const PaneIndicator& indicator : panes) {
        const QString text = QString::fromLocal8Bit(indicator.text);
        auto* pane = new QLabel(indicator.style == PaneStyle::NoText ? QString() : text, this);
        pane->setObjectName(QStringLiteral("pane%1").arg(m_panes.size()));
        if (indicator.style == PaneStyle::PopOut)
            pane->setFrameStyle(QFrame::Panel | QFrame::Raised);
        if (indicator.fixedWidth > 0)
            pane->setFixedWidth(indicator.fixedWidth);
        else
            pane->setMinimumWidth(fontMetrics().horizontalAdvance(text) + kPaneTextMargin);
        const bool stretch = indicator.style == PaneStyle::Stretch ||
                             (indicator.style == PaneStyle::NoText && indicator.fixedWidth == 0);
        // Permanent panes: a temporary message never hides them, it shows in pane 0 instead.
        addPermanentWidget(pane, stretch ? 1 : 0);
        pane->installEventFilter(this);
        m_panes.push_back(pane);
        m_paneIds.push_back(indicator.id);
        m_paneTexts.push_back(indicator.style == PaneStyle::NoText ? std::string()
                                                                   : indicator.text);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_pProgress), static_cast<QWidget*>(m_pPrevious),
                             static_cast<QWidget*>(m_pNext), static_cast<QWidget*>(m_pInfo)}) {
        if (control != nullptr)
            control->raise();
    }
    RepositionControls();
    OnControlsRepositioned();
    UpdatePanes();
}

int CStatusBarEx::GetPaneCount() const {
    return static_cast<int>(m_panes.size());
}

QRect CStatusBarEx::GetItemRect(int index) const {
    if (index < 0 || index >= GetPaneCount())
        return {};
    return m_panes[static_cast<std::size_t>(index)]->geometry();
}

std::string CStatusBarEx::GetPaneText(int index) const {
    if (index < 0 || index >= GetPaneCount())
        return {};
    return m_panes[static_cast<std::size_t>(index)]->text().toLocal8Bit().toStdString();
}

void CStatusBarEx::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetPaneCount())
        return;
    m_paneTexts[static_cast<std::size_t>(index)] = text;
    if (index == 0 && !currentMessage().isEmpty())
        clearMessage(); // shows the new text through ShowPaneZero
    m_panes[static_cast<std::size_t>(index)]->setText(QString::fromLocal8Bit(text));
}

void CStatusBarEx::ShowPaneZero() {
    if (m_panes.empty())
        return;
    const QString message = currentMessage();
    m_panes[0]->setText(message.isEmpty() ? QString::fromLocal8Bit(m_paneTexts[0]) : message);
}

int CStatusBarEx::PaneAt(const QPoint& point) const {
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i]->isVisible() && m_panes[i]->geometry().contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

int CStatusBarEx::PaneIndexOfId(unsigned id) const {
    const auto found = std::find(m_paneIds.begin(), m_paneIds.end(), id);
    return found == m_paneIds.end() ? -1 : static_cast<int>(found - m_paneIds.begin());
}

QString CStatusBarEx::ToolTipTextAt(const QPoint& point) const {
    const int pane = PaneAt(point);
    if (pane < 0)
        return {};
    return QString::fromLocal8Bit(GetPaneName(pane));
}

std::string CStatusBarEx::GetPaneName(int) const {
    return {};
}

QToolButton* CStatusBarEx::MakeButton(const char* objectName) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(100, 2, 20, 12);
    button->setEnabled(false);
    button->show();
    return button;
}

bool CStatusBarEx::CreateMessageButtons() {
    if ((m_nControlFlags & kHistoryButtons) != 0) {
        m_pPrevious = MakeButton("previousButton");
        m_pPrevious->setArrowType(Qt::LeftArrow);
        m_pPrevious->setToolTip(QStringLiteral("Previous message"));
        connect(m_pPrevious, &QToolButton::clicked, this, &CStatusBarEx::ShowPreviousMessage);
        m_pNext = MakeButton("nextButton");
        m_pNext->setArrowType(Qt::RightArrow);
        m_pNext->setToolTip(QStringLiteral("Next message"));
        connect(m_pNext, &QToolButton::clicked, this, &CStatusBarEx::ShowNextMessage);
    }
    if ((m_nControlFlags & kInformationButton) != 0) {
        m_pInfo = MakeButton("infoButton");
        m_pInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
        m_pInfo->setIconSize(QSize(kInfoButtonWidth - 2, kButtonHeight - 2));
        m_pInfo->setToolTip(QStringLiteral("Active tasks"));
        connect(m_pInfo, &QToolButton::clicked, this, [this] {
            if (HasCurrentMessage())
                ShowActiveTasks(CurrentMessage());
        });
    }
    return true;
}

bool CStatusBarEx::CreateProgressBar() {
    if ((m_nControlFlags & kProgressBar) == 0)
        return true;
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progressBar"));
    m_pProgress->setRange(0, 100);
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(QRect(QPoint(100, 2), QPoint(119, 13)));
    m_pProgress->hide();
    return true;
}

bool CStatusBarEx::CreateExtraControls() {
    return true;
}

void CStatusBarEx::DestroyControls() {
    delete m_pPrevious;
    delete m_pNext;
    delete m_pInfo;
    delete m_pProgress;
    m_pPrevious = m_pNext = m_pInfo = nullptr;
    m_pProgress = nullptr;
    OnControlsDestroyed();
}

void CStatusBarEx::OnControlsDestroyed() {}

void CStatusBarEx::RepositionControls() {
    const bool buttons = (m_nControlFlags & kHistoryButtons) != 0;
    const bool info = (m_nControlFlags & kInformationButton) != 0;
    const bool progress = (m_nControlFlags & kProgressBar) != 0;
    if ((buttons && (m_pPrevious == nullptr || m_pNext == nullptr)) ||
        (info && m_pInfo == nullptr) || (progress && m_pProgress == nullptr))
        return;
    if (((buttons || info) && (m_nButtonPane < 0 || m_nButtonPane >= GetPaneCount())) ||
        (progress && (m_nProgressPane < 0 || m_nProgressPane >= GetPaneCount())))
        return;
    if (buttons) {
        const QRect pane = GetItemRect(m_nButtonPane);
        const int top = pane.top() + (pane.height() - kButtonHeight) / 2;
        int x = pane.right(); // the pane's right edge less one, as an exclusive coordinate
        if (info) {
            m_pInfo->setGeometry(x - kInfoButtonWidth, top, kInfoButtonWidth, kButtonHeight);
            x -= kInfoButtonWidth + kButtonGap;
        }
        m_pNext->setGeometry(x - kHistoryButtonWidth, top, kHistoryButtonWidth, kButtonHeight);
        x -= kHistoryButtonWidth + kButtonGap;
        m_pPrevious->setGeometry(x - kHistoryButtonWidth, top, kHistoryButtonWidth, kButtonHeight);
        for (QToolButton* button : {m_pPrevious, m_pNext, m_pInfo}) {
            if (button != nullptr)
                button->update();
        }
    }
    if (progress)
        m_pProgress->setGeometry(GetItemRect(m_nProgressPane));
}

void CStatusBarEx::OnControlsRepositioned() {}

bool CStatusBarEx::AddMessage(const std::string& text, bool update, bool makeCurrent) {
    return AddMessageObject(std::make_unique<CStatusMessage>(text), update, makeCurrent);
}

bool CStatusBarEx::AddMessageObject(std::unique_ptr<CStatusMessage> entry, bool update,
                                    bool makeCurrent) {
    if (!entry)
        return false;
    m_history.push_back(std::move(entry));
    if (m_nCurrent < 0 || makeCurrent)
        m_nCurrent = makeCurrent ? static_cast<int>(m_history.size()) - 1 : 0;
    if (update)
        UpdateMessageDisplay(false);
    return true;
}

bool CStatusBarEx::RemoveAllMessages(bool update) {
    m_history.clear();
    m_nCurrent = -1;
    if (update)
        UpdateMessageDisplay(false);
    return true;
}

bool CStatusBarEx::RemoveMessage(const std::string& text, bool update) {
    const auto found = std::find_if(
        m_history.begin(), m_history.end(),
        [&text](const std::unique_ptr<CStatusMessage>& entry) { return entry->m_strText == text; });
    if (found != m_history.end())
        m_history.erase(found);
    m_nCurrent = m_history.empty() ? -1 : 0;
    if (update)
        UpdateMessageDisplay(false);
    return true;
}

std::unique_ptr<CStatusMessage> CStatusBarEx::RemoveMessageObject(const CStatusMessage* entry,
                                                                  bool update) {
    std::unique_ptr<CStatusMessage> removed;
    const auto found = std::find_if(
        m_history.begin(), m_history.end(),
        [entry](const std::unique_ptr<CStatusMessage>& held) { return held.get() == entry; });
    if (found != m_history.end()) {
        const int index = static_cast<int>(found - m_history.begin());
        removed = std::move(*found);
        m_history.erase(found);
        if (index == m_nCurrent)
            m_nCurrent = m_history.empty() ? -1 : 0;
        else if (index < m_nCurrent)
            --m_nCurrent; // the same entry stays current
    }
    if (update)
        UpdateMessageDisplay(false);
    return removed;
}

bool CStatusBarEx::UpdateMessageDisplay(bool showReady) {
    if ((m_nControlFlags & kHistoryButtons) == 0)
        return false;
    const bool info = (m_nControlFlags & kInformationButton) != 0 && m_pInfo != nullptr;
    if (!HasCurrentMessage() || showReady) {
        m_pPrevious->setEnabled(false);
        m_pNext->setEnabled(false);
        if (info)
            m_pInfo->setEnabled(false);
        SetPaneText(0, "Ready");
        return true;
    }
    m_pPrevious->setEnabled(CanShowPrevious());
    m_pNext->setEnabled(CanShowNext());
    if (info)
        m_pInfo->setEnabled(true);
    SetPaneText(0, CurrentMessage()->m_strText);
    return true;
}

void CStatusBarEx::ShowPreviousMessage() {
    if (!HasCurrentMessage())
        return;
    --m_nCurrent; // none before the first
    UpdateMessageDisplay(false);
}

void CStatusBarEx::ShowNextMessage() {
    if (!HasCurrentMessage())
        return;
    ++m_nCurrent;
    if (m_nCurrent >= static_cast<int>(m_history.size()))
        m_nCurrent = -1; // none after the last
    UpdateMessageDisplay(false);
}

void CStatusBarEx::ShowActiveTasks(const CStatusMessage*) {}

bool CStatusBarEx::CanShowPrevious() const {
    return HasCurrentMessage() && m_nCurrent > 0;
}

bool CStatusBarEx::CanShowNext() const {
    return HasCurrentMessage() && m_nCurrent + 1 < static_cast<int>(m_history.size());
}

bool CStatusBarEx::HasCurrentMessage() const {
    return m_nCurrent >= 0;
}

const CStatusMessage* CStatusBarEx::CurrentMessage() const {
    return HasCurrentMessage() ? m_history[static_cast<std::size_t>(m_nCurrent)].get() : nullptr;
}

void CStatusBarEx::SetProgress(int position, int range) {
    if ((m_nControlFlags & kProgressBar) == 0 || m_pProgress == nullptr)
        return;
    if (position == -1) {
        m_pProgress->hide();
        return;
    }
    if (range > 0)
        m_pProgress->setRange(0, range);
    m_pProgress->show();
    // Qt drops values outside the range; the bar shows the nearest end instead.
    m_pProgress->setValue(std::clamp(position, m_pProgress->minimum(), m_pProgress->maximum()));
}

void CStatusBarEx::SetMessageText(const std::string& text, int pane) {
    SetPaneText(pane, text);
    // The caller keeps the event loop busy until its operation ends: paint now.
    repaint();
}

std::optional<bool> CStatusBarEx::LockKeyState(unsigned paneId) const {
    switch (paneId) {
    case kPaneCapsLock:
        return KeyboardLockState(LockKey::Caps);
    case kPaneNumLock:
        return KeyboardLockState(LockKey::Num);
    case kPaneScrollLock:
        return KeyboardLockState(LockKey::Scroll);
    default:
        return std::nullopt;
    }
}

void CStatusBarEx::UpdatePanes() {
    if (m_pPrevious != nullptr)
        m_pPrevious->setEnabled(CanShowPrevious());
    if (m_pNext != nullptr)
        m_pNext->setEnabled(CanShowNext());
    if (m_pInfo != nullptr)
        m_pInfo->setEnabled(HasCurrentMessage());
    for (unsigned id : {kPaneCapsLock, kPaneNumLock, kPaneScrollLock}) {
        const int index = PaneIndexOfId(id);
        if (index >= 0)
            m_panes[static_cast<std::size_t>(index)]->setEnabled(LockKeyState(id).value_or(false));
    }
    const int clock = PaneIndexOfId(kPaneClock);
    if (clock >= 0) {
        m_panes[static_cast<std::size_t>(clock)]->setEnabled(true);
        SetPaneText(clock, FormatClock(m_strTimeFormat, std::time(nullptr)));
    }
}

bool CStatusBarEx::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int pane = PaneAt(help->pos());
        const QString name = ToolTipTextAt(help->pos());
        if (name.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), name, this, GetItemRect(pane));
        }
        return true;
    }
    return QStatusBar::event(event);
}

bool CStatusBarEx::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        std::find(m_panes.begin(), m_panes.end(), watched) != m_panes.end()) {
        RepositionControls();
        OnControlsRepositioned();
    }
    return QStatusBar::eventFilter(watched, event);
}

void CStatusBarEx::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    RepositionControls();
    OnControlsRepositioned();
}

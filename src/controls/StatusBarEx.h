// CStatusBarEx: a status bar of fixed panes with a progress bar, a message history and a clock.
#pragma once

#include "platform/StatusSink.h"

#include <QStatusBar>
#include <QTimer>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QToolButton;

// One entry of the message history.
class CStatusMessage {
public:
    explicit CStatusMessage(std::string text) : m_strText(std::move(text)) {}
    virtual ~CStatusMessage() = default;
    std::string m_strText;
};

// A pane as the owner describes it: its initial text sizes it.
enum class PaneStyle { Normal, Stretch, PopOut, NoText };
struct PaneIndicator {
    unsigned id;
    const char* text;
    PaneStyle style;
    int fixedWidth; // pixels; 0 sizes the pane by its text
};

// Status-bar ids of the lock and clock panes.
inline constexpr unsigned kPaneCapsLock = 59137;
inline constexpr unsigned kPaneNumLock = 59138;
inline constexpr unsigned kPaneScrollLock = 59139;
inline constexpr unsigned kPaneClock = 59144;

// Which controls Create makes.
enum StatusControlFlags : unsigned {
    kHistoryButtons = 1,
    kInformationButton = 2,
    kProgressBar = 4,
};

// The clock's text for a time in local time.
std::string FormatClock(const std::string& format, std::time_t time);

class CStatusBarEx : public QStatusBar, public IStatusSink {
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 13;
    static constexpr int kButtonGap = 2;
    static constexpr int kHistoryButtonWidth = 14;
    static constexpr int kInfoButtonWidth = 14;

    explicit CStatusBarEx(QWidget* parent = nullptr);
    ~CStatusBarEx() override;

    // Makes the controls the flags ask for and starts the clock. progressPane and buttonPane are
    // the panes the progress bar and the buttons sit in (-1: none).
    bool Create(QWidget* parent, unsigned flags, int progressPane, int buttonPane);
    // Replaces the panes.
    void SetIndicators(std::span<const PaneIndicator> panes);

    int GetPaneCount() const;
    QRect GetItemRect(int index) const;
    std::string GetPaneText(int index) const;
    void SetPaneText(int index, const std::string& text);
    // -1 when the point is over no pane.
    int PaneAt(const QPoint& point) const;
    // The tooltip at a point of the bar: empty where none is shown.
    QString ToolTipTextAt(const QPoint& point) const;

    virtual std::string GetPaneName(int index) const;
    virtual bool CreateMessageButtons();
    virtual bool CreateProgressBar();
    virtual bool CreateExtraControls();
    virtual void DestroyControls();
    virtual void OnControlsDestroyed();
    virtual void RepositionControls();
    virtual void OnControlsRepositioned();
    virtual bool RemoveMessage(const std::string& text, bool update);
    // Takes the entry out without deleting it; returns it, or nothing when it is not listed.
    virtual std::unique_ptr<CStatusMessage> RemoveMessageObject(const CStatusMessage* entry,
                                                                bool update);
    virtual bool AddMessage(const std::string& text, bool update, bool makeCurrent);
    virtual bool AddMessageObject(std::unique_ptr<CStatusMessage> entry, bool update,
                                  bool makeCurrent);
    virtual bool RemoveAllMessages(bool update);
    virtual bool UpdateMessageDisplay(bool showReady);
    virtual void ShowPreviousMessage();
    virtual void ShowNextMessage();
    virtual void ShowActiveTasks(const CStatusMessage* current);
    virtual bool CanShowPrevious() const;
    virtual bool CanShowNext() const;
    virtual bool HasCurrentMessage() const;
    void SetProgress(int position, int range) override;
    void SetMessageText(const std::string& text, int pane = 0) override;

    // The idle update: button enabling, lock indicators and the clock.
    void UpdatePanes();

    const CStatusMessage* CurrentMessage() const;
    const std::vector<std::unique_ptr<CStatusMessage>>& Messages() const { return m_history; }
    QProgressBar* ProgressControl() const { return m_pProgress; }
    QToolButton* PreviousButton() const { return m_pPrevious; }
    QToolButton* NextButton() const { return m_pNext; }
    QToolButton* InfoButton() const { return m_pInfo; }

    unsigned m_nControlFlags = 0;
    std::string m_strTimeFormat = "%H:%M:%S";

protected:
    // The state of a lock key's pane, when the windowing system tells it; the pane stays dimmed
    // otherwise.
    virtual std::optional<bool> LockKeyState(unsigned paneId) const;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* MakeButton(const char* objectName);
    int PaneIndexOfId(unsigned id) const;

    QToolButton* m_pPrevious = nullptr;
    QToolButton* m_pNext = nullptr;
    QToolButton* m_pInfo = nullptr;
    QProgressBar* m_pProgress = nullptr;
    int m_nButtonPane = -1;
    int m_nProgressPane = -1;
    int m_nCurrent = -1; // index into m_history, -1 for none
    std::vector<std::unique_ptr<CStatusMessage>> m_history;
    void ShowPaneZero();

    std::vector<QLabel*> m_panes;
    std::vector<unsigned> m_paneIds;
    std::vector<std::string> m_paneTexts;
    QTimer m_clockTimer;
};

// Status bar: progress, message history, pane names, clock and immediate repaint.
#include "controls/MainStatusBar.h"
#include "controls/qt_test_main.h"
#include "support/Recorders.h"
#include "support/ScopedEnv.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <cstdlib>
#include <regex>

namespace {

class MainBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bar.CreateMain(nullptr));
        bar.resize(800, 24);
        bar.show();
        QApplication::processEvents();
    }
    QPoint PaneCentre(int index) const { return bar.GetItemRect(index).center(); }

    CMainStatusBar bar;
};

TEST_F(MainBar, ProgressShowsMovesAndHides) {
    struct Step {
        int position;
        int range;
        bool visible;
        int value;
        int maximum;
    };
    // Each step runs after the previous ones.
    constexpr Step steps[] = {
        {0, 100, true, 0, 100},    // start of an operation
        {40, -1, true, 40, 100},   // while reading
        {-1, 500, false, 40, 100}, // hidden, range unchanged
        {30, 0, true, 30, 100},    // shown again, range unchanged
        {120, 250, true, 120, 250}, {-1, -1, false, 120, 250},
    };
    QProgressBar* progress = bar.ProgressControl();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    for (const Step& step : steps) {
        bar.SetProgress(step.position, step.range);
        SCOPED_TRACE(testing::Message()
                     << "SetProgress(" << step.position << ", " << step.range << ")");
        EXPECT_EQ(progress->isVisible(), step.visible);
        EXPECT_EQ(progress->value(), step.value);
        EXPECT_EQ(progress->minimum(), 0);
        EXPECT_EQ(progress->maximum(), step.maximum);
    }
}

TEST_F(MainBar, ProgressBeyondRangeShowsTheEnd) {
    bar.SetProgress(0, 10);
    bar.SetProgress(15, -1);
    EXPECT_EQ(bar.ProgressControl()->value(), 10);
}

TEST(StatusBarWithoutProgress, SetProgressDoesNothing) {
    CStatusBarEx bar;
    ASSERT_TRUE(bar.Create(nullptr, kHistoryButtons | kInformationButton, 2, 1));
    EXPECT_EQ(bar.ProgressControl(), nullptr);
    bar.SetProgress(0, 100);
    bar.SetProgress(-1, -1);
    EXPECT_EQ(bar.findChild<QProgressBar*>(), nullptr);
}

TEST_F(MainBar, ControlsSitInTheirPanes) {
    const QRect buttons = bar.GetItemRect(1);
    const QRect info = bar.InfoButton()->geometry();
    const QRect next = bar.NextButton()->geometry();
    const QRect previous = bar.PreviousButton()->geometry();
    const int top = buttons.top() + (buttons.height() - 13) / 2;
    for (const QRect& r : {info, next, previous}) {
        EXPECT_EQ(r.top(), top);
        EXPECT_EQ(r.size(), QSize(14, 13));
    }
    EXPECT_EQ(info.right(), buttons.right() - 1);
    EXPECT_EQ(next.right(), info.left() - 3);
    EXPECT_EQ(previous.right(), next.left() - 3);
    EXPECT_GE(previous.left(), buttons.left());
    EXPECT_EQ(bar.ProgressControl()->geometry(), bar.GetItemRect(2));

    bar.resize(600, 30);
    QApplication::processEvents();
    EXPECT_EQ(bar.InfoButton()->geometry().right(), bar.GetItemRect(1).right() - 1);
    EXPECT_EQ(bar.ProgressControl()->geometry(), bar.GetItemRect(2));
}

TEST_F(MainBar, ButtonsStartDisabledAndLockPanesDimmed) {
    EXPECT_FALSE(bar.PreviousButton()->isEnabled());
    EXPECT_FALSE(bar.NextButton()->isEnabled());
    EXPECT_FALSE(bar.InfoButton()->isEnabled());
    for (int pane : {4, 5, 6})
        EXPECT_FALSE(bar.findChild<QLabel*>(QStringLiteral("pane%1").arg(pane))->isEnabled());
    EXPECT_EQ(bar.GetPaneText(3), "__");
}

TEST_F(MainBar, SingleMessageIsCurrentAndShown) {
    ASSERT_TRUE(bar.AddMessage("A", true, false));
    ASSERT_NE(bar.CurrentMessage(), nullptr);
    EXPECT_EQ(bar.CurrentMessage()->m_strText, "A");
    EXPECT_EQ(bar.GetPaneText(0), "A");
    EXPECT_FALSE(bar.PreviousButton()->isEnabled());
    EXPECT_FALSE(bar.NextButton()->isEnabled());
    EXPECT_TRUE(bar.InfoButton()->isEnabled());
}

TEST_F(MainBar, NextButtonPagesToTheLastMessage) {
    for (const char* text : {"A", "B", "C"})
        bar.AddMessage(text, true, false);
    EXPECT_EQ(bar.CurrentMessage()->m_strText, "A");
    bar.NextButton()->click();
    bar.NextButton()->click();
    EXPECT_EQ(bar.CurrentMessage()->m_strText, "C");
    EXPECT_EQ(bar.GetPaneText(0), "C");
    EXPECT_FALSE(bar.NextButton()->isEnabled());
    EXPECT_TRUE(bar.PreviousButton()->isEnabled());
    bar.PreviousButton()->click();
    EXPECT_EQ(bar.CurrentMessage()->m_strText, "B");
    EXPECT_TRUE(bar.NextButton()->isEnabled());
}

TEST_F(MainBar, RemovingMessages) {
    for (const char* text : {"A", "B", "C"})
        bar.AddMessage(text, true, false);
    bar.AddMessage("D", true, true);
    EXPECT_EQ(bar.CurrentMessage()->m_strText, "D");

    bar.RemoveMessage("absent", true);
    ASSERT_EQ(bar.Messages().size(), 4u);
    EXPECT_EQ(bar.CurrentMessage(), bar.Messages().front().get());

    bar.RemoveMessage("B", true);
    ASSERT_EQ(bar.Messages().size(), 3u);
    EXPECT_EQ(bar.Messages()[1]->m_strText, "C");

    // Taken out, not deleted: the caller owns it again.
    const CStatusMessage* c = bar.Messages()[1].get();
    std::unique_ptr<CStatusMessage> taken = bar.RemoveMessageObject(c, true);
    ASSERT_EQ(taken.get(), c);
    EXPECT_EQ(taken->m_strText, "C");
    EXPECT_EQ(bar.RemoveMessageObject(c, true), nullptr);

    bar.RemoveAllMessages(true);
    EXPECT_TRUE(bar.Messages().empty());
    EXPECT_FALSE(bar.HasCurrentMessage());
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    EXPECT_FALSE(bar.InfoButton()->isEnabled());
}

TEST_F(MainBar, InformationButtonListsTheHistory) {
    ScriptedPrompts prompts;
    bar.SetPrompts(&prompts);
    bar.AddMessage("Reading phonebook", true, false);
    bar.AddMessage("Reading SMS", true, true);
    bar.InfoButton()->click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Quarrin's active tasks:\n\nReading phonebook\nReading SMS\n");
    EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::Information);
}

TEST_F(MainBar, PaneNamesAreTheTooltips) {
    constexpr const char* names[] = {
        "Message area", "Scroll messages", "Progress bar", "Connection status",
        "Caps lock",    "Num lock",        "Scroll lock",  "Time"};
    ASSERT_EQ(bar.GetPaneCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bar.ToolTipTextAt(PaneCentre(i)).toStdString(), names[i]);
    EXPECT_EQ(bar.GetPaneName(8), "Unknown pane");
    EXPECT_EQ(bar.GetPaneName(-1), "Unknown pane");
}

TEST(PlainStatusBar, ShowsNoTooltip) {
    CStatusBarEx bar;
    constexpr PaneIndicator panes[] = {{0, "", PaneStyle::Stretch, 0},
                                       {kPaneClock, "HH:MM:SS", PaneStyle::Normal, 0}};
    bar.SetIndicators(panes);
    ASSERT_TRUE(bar.Create(nullptr, 0, -1, -1));
    bar.resize(400, 24);
    bar.show();
    QApplication::processEvents();
    EXPECT_TRUE(bar.ToolTipTextAt(bar.GetItemRect(1).center()).isEmpty());
    EXPECT_TRUE(bar.ToolTipTextAt(bar.GetItemRect(0).center()).isEmpty());
}

TEST(ClockText, TwentyFourHourWithTwoDigitFields) {
    struct Case {
        std::time_t time;
        const char* text;
    };
    constexpr Case cases[] = {
        {0, "00:00:00"},
        {4 * 3600 + 5 * 60 + 9, "04:05:09"},
        {14 * 3600 + 5 * 60 + 9, "14:05:09"},
        {23 * 3600 + 59 * 60 + 59, "23:59:59"},
    };
    {
        const ScopedEnv zone("TZ", "UTC");
        tzset();
        for (const Case& c : cases)
            EXPECT_EQ(FormatClock("%H:%M:%S", c.time), c.text);
    }
    tzset();
}

TEST_F(MainBar, ClockPaneShowsTheTime) {
    EXPECT_EQ(bar.m_strTimeFormat, "%H:%M:%S");
    bar.UpdatePanes();
    EXPECT_TRUE(
        std::regex_match(bar.GetPaneText(7), std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << bar.GetPaneText(7);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(MainBar, MessageTextIsPaintedBeforeReturning) {
    auto* pane = bar.findChild<QLabel*>(QStringLiteral("pane0"));
    ASSERT_NE(pane, nullptr);
    PaintCounter counter;
    pane->installEventFilter(&counter);
    IStatusSink& sink = bar;
    sink.SetMessageText("Connecting...", 0);
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(bar.GetPaneText(0), "Connecting...");
}

TEST_F(MainBar, MenuPromptsShowInPaneZero) {
    bar.SetMessageText("Ready", 0);
    bar.showMessage(QStringLiteral("Read the phonebook"));
    EXPECT_EQ(bar.GetPaneText(0), "Read the phonebook");
    EXPECT_TRUE(bar.findChild<QLabel*>(QStringLiteral("pane7"))->isVisible());
    bar.clearMessage();
    EXPECT_EQ(bar.GetPaneText(0), "Ready");
    bar.showMessage(QStringLiteral("Prompt"));
    bar.SetMessageText("Reading...", 0);
    EXPECT_EQ(bar.GetPaneText(0), "Reading...");
}

} // namespace

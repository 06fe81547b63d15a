// Acting as a user: the dialogs a gesture brings up are found on screen and answered through
// their own widgets, in their order, from whichever event loop runs at the time (the one a modal
// dialog runs, or the test's own while it waits). The end of a gesture is observed (status text,
// list, phone record, file), never taken from the action's return, so the same tests hold when
// an operation runs on after its action returned and shows its prompts later.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace user {

using namespace std::chrono_literals;

// How long an expected dialog may take to come up, and a whole gesture to show its outcome.
inline constexpr std::chrono::milliseconds kDialogPatience = 15s;
inline constexpr std::chrono::milliseconds kOutcomeLimit = 40s;
inline constexpr int kPollMs = 5;

// A dialog the user expects, and what the user does in it. answer must end the dialog (press a
// button, Escape, close it) or bring up the next expected one.
struct Dialog {
    std::string description;
    std::function<bool(QWidget&)> is;
    std::function<void(QWidget&)> answer;
};

// A message box's text as given: a box that shows it as rich text keeps it as "plainText".
inline QString BoxText(const QMessageBox& box) {
    const QVariant plain = box.property("plainText");
    return plain.isValid() ? plain.toString() : box.text();
}

// What a modal window on screen is, for failure messages.
inline std::string Describe(QWidget& window) {
    std::string text = std::string(window.metaObject()->className()) + " \"" +
                       window.windowTitle().toStdString() + "\"";
    if (auto* box = qobject_cast<QMessageBox*>(&window))
        text += ": " + BoxText(*box).toStdString();
    return text;
}

// Closes a window the way its title bar's close button does.
inline void CloseWithTitleBarButton(QWidget& window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

inline void PressEscape(QWidget& window) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Escape);
}

// Enter where the window's focus is: its default button answers.
inline void PressEnter(QWidget& window) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Return);
}

// A press and release where the user aims: a push button's middle, a check or radio button's
// box (its middle may lie beyond its text).
inline void Click(QAbstractButton* button) {
    EXPECT_NE(button, nullptr);
    if (!button)
        return;
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << button->text().toStdString();
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    const int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, {},
                      box ? QPoint(middle, middle) : button->rect().center());
}

// Replaces the text of a field, as a user selecting it all and typing over it. A field that
// completes what is typed (a file dialog's name) gets the text pasted, so that no completion
// changes it; the file dialog itself then moves to the folder and keeps the name.
inline void TypeInto(QLineEdit* field, const QString& text) {
    EXPECT_NE(field, nullptr);
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    if (field->completer()) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    QTest::keyClicks(field, text);
    EXPECT_EQ(field->text(), text);
}

// The button of a dialog's button box in the given role (the first one).
inline QAbstractButton* ButtonInRole(QWidget& dialog, QDialogButtonBox::ButtonRole role) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == role && button->isVisible())
                return button;
    return nullptr;
}

// Answers the expected dialogs in order as they come up; any other dialog is a failure and is
// closed. Polling ends with the object.
class DialogAnswers {
public:
    explicit DialogAnswers(std::vector<Dialog> expected,
                           std::chrono::milliseconds patience = kDialogPatience)
        : m_state(std::make_shared<State>()) {
        m_state->expected = std::move(expected);
        m_state->patience = patience;
        m_state->sinceLast.start();
        Poll(m_state);
    }
    ~DialogAnswers() { m_state->alive = false; }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    bool AllAnswered() const { return m_state->next == m_state->expected.size(); }
    // An expected dialog never came up in time: nothing more will be answered.
    bool GaveUp() const { return m_state->gaveUp; }
    const std::vector<std::string>& Failures() const { return m_state->failures; }

private:
    struct State {
        std::vector<Dialog> expected;
        std::size_t next = 0;
        std::chrono::milliseconds patience{};
        QElapsedTimer sinceLast;
        std::vector<QPointer<QWidget>> answering; // dialogs whose answers are still running
        std::vector<std::string> failures;
        bool gaveUp = false;
        bool alive = true;
    };

    static bool BeingAnswered(const State& state, QWidget* window) {
        return std::any_of(state.answering.begin(), state.answering.end(),
                           [window](const QPointer<QWidget>& w) { return w == window; });
    }

    static void Poll(const std::shared_ptr<State>& state) {
        if (!state->alive)
            return;
        // A new timer each time: an answer may run a nested event loop, inside which the next
        // dialog has to be answered.
        QTimer::singleShot(kPollMs, [state] { Poll(state); });
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || BeingAnswered(*state, window)) {
            if (!state->gaveUp && state->next < state->expected.size() &&
                state->sinceLast.elapsed() > state->patience.count()) {
                state->failures.push_back("the dialog never came up: " +
                                          state->expected[state->next].description);
                state->gaveUp = true;
            }
            return;
        }
        if (state->gaveUp || state->next >= state->expected.size() ||
            !state->expected[state->next].is(*window)) {
            state->failures.push_back(
                "an unexpected dialog came up: " + Describe(*window) +
                (state->next < state->expected.size() && !state->gaveUp
                     ? " (expected: " + state->expected[state->next].description + ")"
                     : std::string()));
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
            return;
        }
        const Dialog& dialog = state->expected[state->next++];
        state->answering.emplace_back(window);
        dialog.answer(*window);
        state->answering.pop_back(); // answers nest: the last one begun ends first
        state->sinceLast.restart();
    }

    std::shared_ptr<State> m_state;
};

// What the user does in the window while a gesture is still under way: each step waits, in
// order, until its moment has come (no dialog is up then), and acts. Polling ends with the object.
struct Step {
    std::string description; // the moment
    std::function<bool()> ready;
    std::function<void()> act;
};

class Meanwhile {
public:
    explicit Meanwhile(std::vector<Step> steps, std::chrono::milliseconds patience = kOutcomeLimit)
        : m_state(std::make_shared<State>()) {
        m_state->steps = std::move(steps);
        m_state->patience = patience;
        m_state->window = QApplication::activeWindow();
        m_state->sinceLast.start();
        Poll(m_state);
    }
    ~Meanwhile() { m_state->alive = false; }
    Meanwhile(const Meanwhile&) = delete;
    Meanwhile& operator=(const Meanwhile&) = delete;

    // Empty once every step has acted; else the moment that never came.
    std::string Missing() const {
        return m_state->next == m_state->steps.size()
                   ? std::string()
                   : "the moment never came: " + m_state->steps[m_state->next].description;
    }

private:
    struct State {
        std::vector<Step> steps;
        std::size_t next = 0;
        std::chrono::milliseconds patience{};
        QPointer<QWidget> window; // the one active when the steps were given
        QElapsedTimer sinceLast;
        bool acting = false;
        bool alive = true;
    };

    static void Poll(const std::shared_ptr<State>& state) {
        if (!state->alive || state->next == state->steps.size() ||
            state->sinceLast.elapsed() > state->patience.count())
            return;
        QTimer::singleShot(kPollMs, [state] { Poll(state); });
        if (state->acting || QApplication::activeModalWidget() ||
            !state->steps[state->next].ready())
            return;
        // A step may run a nested event loop (a dialog), in which polling goes on.
        state->acting = true;
        // What the window manager does once a menu or dialog has gone: the window is active
        // again, so that its keys work.
        if (state->window && state->window->isVisible() &&
            QApplication::activeWindow() != state->window) {
            QWidget* window = state->window;
            window->activateWindow();
            EXPECT_TRUE(
                QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000));
        }
        state->steps[state->next].act();
        state->acting = false;
        ++state->next;
        state->sinceLast.restart();
    }

    std::shared_ptr<State> m_state;
};

// The outcome still missing, described; empty once the gesture's outcome shows.
using Outcome = std::function<std::string()>;
// For a gesture whose whole outcome is the dialogs it brings up.
inline const Outcome kNothingMore = [] { return std::string(); };

// Acts (a click, a key, a menu choice), answers the dialogs it brings up and waits, bounded,
// until the outcome shows.
inline ::testing::AssertionResult Perform(const std::function<void()>& act,
                                          std::vector<Dialog> dialogs, const Outcome& outcome,
                                          std::chrono::milliseconds limit = kOutcomeLimit) {
    const QPointer<QWidget> window = QApplication::activeWindow();
    DialogAnswers answers(std::move(dialogs));
    act();
    QElapsedTimer clock;
    clock.start();
    std::string missing = outcome();
    while ((!answers.AllAnswered() || !missing.empty()) && !answers.GaveUp() &&
           clock.elapsed() < limit.count()) {
        QTest::qWait(kPollMs);
        missing = outcome();
    }
    // What the window manager does once the dialogs are gone: the window becomes active again,
    // so that its keys work.
    if (window && window->isVisible() && !QApplication::activeWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    std::string failure;
    for (const std::string& f : answers.Failures())
        failure += f + "\n";
    if (!missing.empty())
        failure += "the outcome did not show: " + missing + "\n";
    if (failure.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << failure;
}

// Outcome helper: the difference between what is and what should be, or nothing.
template <typename T> std::string Differs(const char* what, const T& actual, const T& expected) {
    if (actual == expected)
        return {};
    return std::string(what) + " is " + ::testing::PrintToString(actual) + ", expected " +
           ::testing::PrintToString(expected);
}

inline std::string AllOf(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts)
        if (!part.empty())
            out += (out.empty() ? "" : "; ") + part;
    return out;
}

// The expected dialogs.

// How a dialog is ended: by one of its buttons, by Escape, by the title bar's close button, or by
// Enter.
struct Ending {
    enum Kind { Button, Escape, Close, Enter } kind = Button;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
};
inline Ending Press(QMessageBox::StandardButton button) {
    return {Ending::Button, button};
}
inline constexpr Ending kEscape{Ending::Escape};
inline constexpr Ending kCloseButton{Ending::Close};
inline constexpr Ending kEnter{Ending::Enter};

inline void End(QWidget& window, const Ending& ending, const std::function<void()>& pressButton) {
    switch (ending.kind) {
    case Ending::Button:
        pressButton();
        break;
    case Ending::Escape:
        PressEscape(window);
        break;
    case Ending::Close:
        CloseWithTitleBarButton(window);
        break;
    case Ending::Enter:
        PressEnter(window);
        break;
    }
}

// A message box of the program: its title, text, buttons and icon, answered as ending says.
inline Dialog MessageBox(std::string text, QMessageBox::StandardButtons buttons,
                         QMessageBox::Icon icon, Ending ending) {
    const QString expected = QString::fromStdString(text);
    return {"message box \"" + text + "\"",
            [expected](QWidget& w) {
                auto* box = qobject_cast<QMessageBox*>(&w);
                return box && BoxText(*box) == expected;
            },
            [buttons, icon, ending, text](QWidget& w) {
                auto& box = static_cast<QMessageBox&>(w);
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Telvane")) << text;
                EXPECT_EQ(box.standardButtons(), buttons) << text;
                EXPECT_EQ(box.icon(), icon) << text;
                End(w, ending, [&] { Click(box.button(ending.button)); });
            }};
}

inline Dialog OkBox(std::string text, QMessageBox::Icon icon = QMessageBox::NoIcon) {
    return MessageBox(std::move(text), QMessageBox::Ok, icon, Press(QMessageBox::Ok));
}

// The "Input" dialog showing initial; typed replaces the field's text (nothing typed when
// empty), then the dialog ends with OK, Cancel, Escape or the close button.
inline Dialog InputDialog(std::string initial, std::optional<std::string> typed, Ending ending) {
    return {"the Input dialog showing \"" + initial + "\"",
            [](QWidget& w) {
                return w.windowTitle() == QStringLiteral("Input") && w.findChild<QLineEdit*>();
            },
            [initial, typed, ending](QWidget& w) {
                auto* field = w.findChild<QLineEdit*>();
                EXPECT_EQ(field->text().toStdString(), initial);
                if (typed)
                    TypeInto(field, QString::fromStdString(*typed));
                End(w, ending, [&] {
                    Click(ButtonInRole(w, ending.button == QMessageBox::Ok
                                              ? QDialogButtonBox::AcceptRole
                                              : QDialogButtonBox::RejectRole));
                });
            }};
}

// The Input dialog that says above its field what it asks.
inline Dialog InputDialogAsking(std::string label, std::string initial,
                                std::optional<std::string> typed, Ending ending) {
    Dialog dialog = InputDialog(initial, typed, ending);
    dialog.description += " asking \"" + label + "\"";
    dialog.answer = [label, answer = dialog.answer](QWidget& w) {
        auto* asked = w.findChild<QLabel*>(QStringLiteral("inputLabel"));
        EXPECT_TRUE(asked && asked->isVisible());
        if (asked) {
            EXPECT_EQ(asked->text().toStdString(), label);
        }
        answer(w);
    };
    return dialog;
}

// A file dialog with its title and filters: the path typed into its name field and the dialog's
// own accept button pressed, or the dialog cancelled (no path).
inline Dialog FileDialog(std::string title, QStringList filters, std::optional<std::string> path) {
    return {"the file dialog \"" + title + "\"",
            [title](QWidget& w) {
                return qobject_cast<QFileDialog*>(&w) &&
                       w.windowTitle() == QString::fromStdString(title);
            },
            [filters, path](QWidget& w) {
                auto& dialog = static_cast<QFileDialog&>(w);
                EXPECT_EQ(dialog.nameFilters(), filters);
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!path) {
                    Click(ButtonInRole(w, QDialogButtonBox::RejectRole));
                    return;
                }
                TypeInto(name, QString::fromStdString(*path));
                Click(ButtonInRole(w, QDialogButtonBox::AcceptRole));
            }};
}

// The file dialog with its title and filters: the filter chosen from its list by the keyboard,
// then the name typed and its accept button pressed.
inline Dialog FileDialogChoosing(std::string title, QStringList filters, QString chosen,
                                 std::string name) {
    return {"the file dialog \"" + title + "\" with " + chosen.toStdString(),
            [title](QWidget& w) {
                return qobject_cast<QFileDialog*>(&w) &&
                       w.windowTitle() == QString::fromStdString(title);
            },
            [filters, chosen, name](QWidget& w) {
                auto& dialog = static_cast<QFileDialog&>(w);
                EXPECT_EQ(dialog.nameFilters(), filters);
                auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                ASSERT_NE(types, nullptr);
                types->setFocus(Qt::TabFocusReason);
                for (int i = 0; i < filters.size() && types->currentText() != chosen; ++i)
                    QTest::keyClick(types, Qt::Key_Down);
                EXPECT_EQ(types->currentText(), chosen);
                TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                         QString::fromStdString(name));
                Click(ButtonInRole(w, QDialogButtonBox::AcceptRole));
            }};
}

// The folder dialog with its title, started in startsIn (empty: not looked at): the folder's path
// typed into its name field and its own accept button pressed, or the dialog cancelled.
inline Dialog FolderDialog(std::string title, std::optional<std::string> path,
                           std::string startsIn = {}) {
    return {"the folder dialog \"" + title + "\"",
            [title](QWidget& w) {
                auto* dialog = qobject_cast<QFileDialog*>(&w);
                return dialog && dialog->fileMode() == QFileDialog::Directory &&
                       w.windowTitle() == QString::fromStdString(title);
            },
            [path, startsIn](QWidget& w) {
                auto& dialog = static_cast<QFileDialog&>(w);
                EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
                if (!startsIn.empty()) {
                    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), startsIn);
                }
                if (!path) {
                    Click(ButtonInRole(w, QDialogButtonBox::RejectRole));
                    return;
                }
                TypeInto(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                         QString::fromStdString(*path));
                Click(ButtonInRole(w, QDialogButtonBox::AcceptRole));
            }};
}

// The file dialog's question before it replaces an existing file.
inline Dialog ReplaceQuestion(bool replace) {
    return {std::string("the question whether to replace the file, answered ") +
                (replace ? "Yes" : "No"),
            [](QWidget& w) {
                auto* box = qobject_cast<QMessageBox*>(&w);
                return box && box->text().contains(QStringLiteral("already exists"));
            },
            [replace](QWidget& w) {
                auto& box = static_cast<QMessageBox&>(w);
                Click(box.button(replace ? QMessageBox::Yes : QMessageBox::No));
            }};
}

} // namespace user

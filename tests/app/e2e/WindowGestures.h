// The window end to end, shared by its suites: the window as the program starts it, set to a
// simulated phone; a gesture of the user's and the check of what shows afterwards.
#pragma once

#include "AppTestSupport.h"
#include "RecordedPhone.h"
#include "UserDialogs.h"
#include "WindowUser.h"
#include "app/TelvaneApp.h"

#include <QComboBox>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

const QStringList kCsvFilters{QStringLiteral("CSV Files (*.csv)"),
                              QStringLiteral("All Files (*.*)")};
const QStringList kPhonebookFilters{QStringLiteral("CSV Files (*.csv)"),
                                    QStringLiteral("vCard Files (*.vcf)"),
                                    QStringLiteral("All Files (*.*)")};
const QStringList kSmsFilters{QStringLiteral("CSV Files (*.csv)"),
                              QStringLiteral("SMS Backup Files (*.smsbackup)"),
                              QStringLiteral("All Files (*.*)")};
const QStringList kCalendarFilters{
    QStringLiteral("CSV Files (*.csv)"), QStringLiteral("iCalendar Files (*.ics)"),
    QStringLiteral("vCalendar Files (*.vcs)"), QStringLiteral("All Files (*.*)")};
const QStringList kRingtoneSaveFilters{
    QStringLiteral("RTTL Files (*.rtx)"), QStringLiteral("MIDI Files (*.mid)"),
    QStringLiteral("OTT Files (*.ott)"),  QStringLiteral("iMelody Files (*.imy)"),
    QStringLiteral("WAV Files (*.wav)"),  QStringLiteral("All Files (*.*)")};
const QStringList kRingtoneOpenFilters{QStringLiteral("RTTL Files (*.rtx *.rtttl *.txt)"),
                                       QStringLiteral("All Files (*)")};

const Trigger kGetByMenu = MenuEntry("&Tools", "&Get from Phone\tF5");
const Trigger kGetByButton = ToolButton("Get from Phone");
const Trigger kGetByTreeMenu = TreeMenuEntry("&Get from Phone");
const Trigger kSendByMenu = MenuEntry("&Tools", "&Send to Phone");
const Trigger kSendByTreeMenu = TreeMenuEntry("&Send to Phone");
const Trigger kSaveByMenu = MenuEntry("&File", "&Save...");
const Trigger kSaveByTreeMenu = TreeMenuEntry("Save to &file...");

// Whether text matches pattern, where '*' stands for any run of characters.
inline bool Matches(std::string_view text, std::string_view pattern) {
    std::size_t t = 0, p = 0;
    std::size_t star = std::string_view::npos, resume = 0; // the last '*' and where it took over
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

inline std::string ListDiffers(const ListLines& actual, const ListLines& expected) {
    bool same = actual.size() == expected.size();
    for (std::size_t r = 0; same && r < actual.size(); ++r) {
        same = actual[r].size() == expected[r].size();
        for (std::size_t c = 0; same && c < actual[r].size(); ++c)
            same = Matches(actual[r][c], expected[r][c]);
    }
    return same ? std::string() : user::Differs("the list", actual, expected);
}

// expected, in this order, among what the phone recorded after a connect; nothing at all when
// expected is empty.
inline std::string RecordDiffers(const std::vector<std::string>& events,
                                 const std::vector<std::string>& expected) {
    if (expected.empty())
        return events.empty() ? std::string()
                              : "the phone was reached: " + ::testing::PrintToString(events);
    auto next = std::find(events.begin(), events.end(), "connect");
    for (const std::string& wanted : expected) {
        next = next == events.end() ? next : std::find(next, events.end(), wanted);
        if (next == events.end())
            return "the phone's record lacks \"" + wanted +
                   "\" (in order, after a connect): " + ::testing::PrintToString(events);
    }
    return {};
}

// The self tests' warning, answered Yes or No.
inline user::Dialog TestWarning(QMessageBox::StandardButton answer) {
    return user::MessageBox("Warning! During the tests your phone will be switched off "
                            "temporary. It's normally.\nDo you want to continue?",
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                            user::Press(answer));
}

// The window as the program starts it, set to the simulated phone and its connection type.
struct WindowOnPhone {
    explicit WindowOnPhone(const RecordedPhone& phone) : frame(Start(app)), user(*frame) {
        EXPECT_TRUE(app.Options().SetPort(phone.Device()));
        EXPECT_TRUE(app.Options().SetConnection(phone.Connection()));
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    static CMainFrame* Start(CTelvaneApp& app) {
        if (!app.InitInstance({QStringLiteral("telvane")}))
            throw std::runtime_error("the program did not start");
        return app.MainFrame();
    }
    InTempDir cwd;
    CTelvaneApp app;
    CMainFrame* frame;
    WindowUser user;
};

// One gesture of the table: the node clicked, the command given, the dialogs answered, and what
// shows afterwards.
struct Gesture {
    std::string name;
    const char* node; // clicked first; nullptr: none
    Trigger trigger;
    std::vector<user::Dialog> dialogs = {};
    // In this order among what the phone records; none: nothing reaches the phone.
    std::vector<std::string> requests = {};
    std::string message = "Ready"; // the status bar's, when the phone was reached ('*': any text)
    ListLines list = {};       // the list afterwards ('*' in a cell: any text); none: not looked at
    std::string appended = {}; // what the text pane gains
    // "Save to file...": the node is read first, then its file dialog gets this file's name;
    // bytes is what the file holds then ('*': any text).
    const char* savedAs = nullptr;
    QStringList filters = kCsvFilters; // the file dialog's
    std::string bytes = {};
    bool replaces = false; // the file exists: the dialog asks before replacing it
};

inline void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.name;
}

inline std::string Join(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Gives the gesture's command, answers its dialogs and checks what shows afterwards.
inline void Perform(WindowOnPhone& window, RecordedPhone& phone, const Gesture& gesture,
                    const TempDir& files) {
    WindowUser& user = window.user;
    if (gesture.node)
        user.ClickNode(gesture.node);
    std::vector<user::Dialog> dialogs = gesture.dialogs;
    std::string saved;
    if (gesture.savedAs) {
        // What is saved is what was read.
        phone.Mark();
        ASSERT_TRUE(user::Perform(
            [&] { user.Give(kGetByButton); }, {},
            [&] {
                return user::AllOf(
                    {RecordDiffers(phone.Events(), {"connect"}),
                     user::Differs("the message", user.Message(), std::string("Ready"))});
            }));
        saved = files.File(gesture.savedAs);
        if (gesture.replaces)
            WriteFileBytes(saved, "an older file\r\n");
        dialogs.push_back(user::FileDialog("Save File As", gesture.filters, saved));
        if (gesture.replaces)
            dialogs.push_back(user::ReplaceQuestion(true));
    }
    const std::string paneBefore = user.Pane();
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(gesture.trigger); }, std::move(dialogs),
        [&] {
            return user::AllOf(
                {RecordDiffers(phone.Events(), gesture.requests),
                 gesture.requests.empty() ? std::string()
                 : Matches(user.Message(), gesture.message)
                     ? std::string()
                     : user::Differs("the message", user.Message(), gesture.message),
                 gesture.list.empty() ? std::string() : ListDiffers(user.List(), gesture.list),
                 user::Differs("the text pane", user.Pane(), paneBefore + gesture.appended),
                 saved.empty() || Matches(ReadFileBytes(saved), gesture.bytes)
                     ? std::string()
                     : "the file holds " + ::testing::PrintToString(ReadFileBytes(saved))});
        }))
        << gesture.trigger.Describe();
}

// The options dialog's own answer: the port typed, the connection chosen from its list.
inline user::Dialog OptionsDialog(std::string shownPort, std::string port, std::string connection) {
    return {"the Options dialog",
            [](QWidget& w) { return w.windowTitle() == QStringLiteral("Options"); },
            [shownPort, port, connection](QWidget& w) {
                auto* ports = w.findChild<QComboBox*>(QStringLiteral("port"));
                auto* connections = w.findChild<QComboBox*>(QStringLiteral("connection"));
                ASSERT_TRUE(ports && connections);
                EXPECT_EQ(ports->currentText().toStdString(), shownPort);
                ASSERT_TRUE(ports->isEditable());
                user::TypeInto(ports->lineEdit(), QString::fromStdString(port));
                connections->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(connections, QString::fromStdString(connection));
                EXPECT_EQ(connections->currentText().toStdString(), connection);
                user::Click(user::ButtonInRole(w, QDialogButtonBox::AcceptRole));
            }};
}

// The box at the end of a backup into parent that lists lines, a complete one unless told otherwise
// ('*': the time in the folder's name).
inline user::Dialog BackupReport(const std::string& parent, const std::string& lines,
                                 QMessageBox::Icon icon = QMessageBox::Information,
                                 const std::string& folder = "Nokia 3330 *") {
    const std::string pattern = "The backup is in " + parent + "/" + folder + ".\n\n" + lines;
    return {"the backup's report \"" + pattern + "\"",
            [pattern](QWidget& w) {
                auto* box = qobject_cast<QMessageBox*>(&w);
                return box && Matches(user::BoxText(*box).toStdString(), pattern);
            },
            [icon](QWidget& w) {
                auto& box = static_cast<QMessageBox&>(w);
                EXPECT_EQ(box.windowTitle(), QStringLiteral("Telvane"));
                EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
                EXPECT_EQ(box.icon(), icon);
                user::Click(box.button(QMessageBox::Ok));
            }};
}

inline std::vector<std::string> FoldersIn(const std::string& parent) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(parent))
        folders.push_back(entry.path().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Gestures that leave the phone as it was: the suite's demo phone, served over Protocol, is
// shared by all of them, and each starts with a fresh window.
template <const char* Protocol> class GestureOnOnePhone : public ::testing::TestWithParam<Gesture> {
protected:
    static void SetUpTestSuite() { s_phone = new RecordedPhone("demo.json", nullptr, Protocol); }
    static void TearDownTestSuite() {
        delete s_phone;
        s_phone = nullptr;
    }
    void PerformIt() {
        WindowOnPhone window(*s_phone);
        Perform(window, *s_phone, GetParam(), files);
    }
    inline static RecordedPhone* s_phone = nullptr;
    TempDir files;
};

// Gestures that change the phone or the settings: each test has a demo phone of its own.
template <const char* Protocol> struct WindowOnItsOwn : ::testing::Test {
    RecordedPhone phone{"demo.json", nullptr, Protocol};
    WindowOnPhone window{phone};
    WindowUser& user = window.user;
    TempDir files;
};

// Gives trigger and waits for the phone's clock to be set and "Ready"; the value it was set to
// ("YYYY-MM-DD hh:mm:ss").
inline std::string ClockSetBy(WindowUser& user, RecordedPhone& phone, const Trigger& trigger) {
    phone.Mark();
    std::string set;
    EXPECT_TRUE(user::Perform([&] { user.Give(trigger); }, {},
                              [&] {
                                  for (const std::string& event : phone.Events())
                                      if (event.rfind("set-datetime ", 0) == 0)
                                          set = event.substr(13);
                                  return user::AllOf({set.empty() ? "no clock set" : std::string(),
                                                      user::Differs("the message", user.Message(),
                                                                    std::string("Ready"))});
                              }));
    return set;
}

// File > Back Up Phone... into parent, the report listing lines; afterwards the message is
// "Ready" and the list shows listed. The folders then in parent.
inline std::vector<std::string> BackUpInto(WindowUser& user, const std::string& parent,
                                           const std::string& lines, const ListLines& listed) {
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(MenuEntry("&File", "&Back Up Phone...")); },
        {user::FolderDialog("Back Up Phone", parent), BackupReport(parent, lines)},
        [&] {
            return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        }));
    return FoldersIn(parent);
}

// The Options tool-bar button: after's port typed over before's, and connection chosen; then
// "Get from Phone" on the selected node reaches after alone with requests, and the list shows
// listed.
inline void ChooseAndRead(WindowUser& user, RecordedPhone& before, RecordedPhone& after,
                          const std::string& connection, const std::vector<std::string>& requests,
                          const ListLines& listed) {
    EXPECT_TRUE(user::Perform([&] { user.Give(ToolButton("Options")); },
                              {OptionsDialog(before.Device(), after.Device(), connection)},
                              user::kNothingMore));
    before.Mark();
    after.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(kGetByButton); }, {},
        [&] {
            return user::AllOf({RecordDiffers(after.Events(), requests),
                                user::Differs("the message", user.Message(), std::string("Ready")),
                                ListDiffers(user.List(), listed)});
        }));
    EXPECT_EQ(RecordDiffers(before.Events(), {}), "") << "the first phone is left alone";
}

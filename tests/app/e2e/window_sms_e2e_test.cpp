// The window end to end: "Send to Phone" on "SMS Messages" composes a message in its dialog and
// sends it to the simulated phone, over the Nokia bus and AT.
#include "WindowGestures.h"
#include "app/views/TelvaneView.h"
#include "controls/MainStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

using user::OkBox;

namespace {

constexpr char kFbus[] = "fbus";
constexpr char kAt[] = "at";

// 200 characters: two concatenated parts.
const std::string kLongText =
    "Dear Sam, the train from Leeds is late again, so I will be at the station at 18:45 instead "
    "of 18:10. Could you wait by the cafe? Bring the blue umbrella; it is raining here (a lot!!) "
    "See you soon, Kim";

// The compose dialog: the number and the text typed, the count checked, then OK or Cancel.
user::Dialog ComposeDialog(std::string number, std::string text, std::string count, bool ok) {
    return {"the compose dialog",
            [](QWidget& w) { return w.windowTitle() == QStringLiteral("Send SMS"); },
            [number, text, count, ok](QWidget& w) {
                auto* numberField = w.findChild<QComboBox*>(QStringLiteral("smsNumber"));
                auto* textField = w.findChild<QPlainTextEdit*>(QStringLiteral("smsText"));
                ASSERT_NE(numberField, nullptr);
                ASSERT_NE(textField, nullptr);
                user::TypeInto(numberField->lineEdit(), QString::fromStdString(number));
                textField->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(textField, QString::fromStdString(text));
                auto* label = w.findChild<QLabel*>(QStringLiteral("smsCount"));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text().toStdString(), count);
                user::Click(user::ButtonInRole(w, ok ? QDialogButtonBox::AcceptRole
                                                     : QDialogButtonBox::RejectRole));
            }};
}

long SentCount(const RecordedPhone& phone) {
    const auto events = phone.Events();
    return std::count(events.begin(), events.end(), std::string("sms-send"));
}

template <typename Fixture> void ComposesAndSendsTwoParts(Fixture& f) {
    f.user.ClickNode("SMS Messages");
    f.phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { f.user.Give(ToolButton("Send to Phone")); },
        {ComposeDialog("+447700900123", kLongText, "200 characters, 2 parts, GSM 7-bit", true),
         OkBox("Sent to +447700900123 as 2 parts:\nPart 1: message reference 1\n"
               "Part 2: message reference 2",
               QMessageBox::Information)},
        [&] {
            return user::AllOf(
                {user::Differs("messages sent", SentCount(f.phone), 2L),
                 user::Differs("the message", f.user.Message(), std::string("Ready"))});
        }));

    // Cancelled: nothing reaches the phone.
    f.phone.Mark();
    EXPECT_TRUE(
        user::Perform([&] { f.user.Give(kSendByTreeMenu); },
                      {ComposeDialog("0770", "Hi", "2 characters, 1 part, GSM 7-bit", false)},
                      [&] { return RecordDiffers(f.phone.Events(), {}); }));
}

using WindowSendsSmsOnFbus = WindowOnItsOwn<kFbus>;
using WindowSendsSmsOnAt = WindowOnItsOwn<kAt>;

TEST_F(WindowSendsSmsOnFbus, ComposedTextGoesAsTwoPartsWithTheirReferences) {
    ComposesAndSendsTwoParts(*this);
}

TEST_F(WindowSendsSmsOnAt, ComposedTextGoesAsTwoPartsWithTheirReferences) {
    ComposesAndSendsTwoParts(*this);
}

// The list read before the send is the list after it: its count stays beside "Ready".
TEST_F(WindowSendsSmsOnFbus, TheListsCountStaysAfterASend) {
    CMainStatusBar& bar = *window.frame->StatusBar();
    const auto counted = [&] {
        return user::AllOf({user::Differs("the message", user.Message(), std::string("Ready")),
                            user::Differs("the count", bar.GetPaneText(CTelvaneView::kCountPane),
                                          std::string("12 entries"))});
    };
    user.ClickNode("SMS Messages");
    ASSERT_TRUE(user::Perform([&] { user.Give(kGetByButton); }, {}, counted));
    phone.Mark();
    EXPECT_TRUE(user::Perform(
        [&] { user.Give(ToolButton("Send to Phone")); },
        {ComposeDialog("+447700900123", "Hi", "2 characters, 1 part, GSM 7-bit", true),
         OkBox("Sent to +447700900123 as 1 part:\nPart 1: message reference 1",
               QMessageBox::Information)},
        [&] {
            return user::AllOf({user::Differs("messages sent", SentCount(phone), 1L), counted()});
        }));
}

} // namespace

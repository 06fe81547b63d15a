// Input dialog: its title and field, and the value returned unchanged after OK only.
#include "app/InputDialog.h"
#include "controls/qt_test_main.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Once the dialog runs: type text into its field and press the button.
void AnswerDialog(const QString& typed, QDialogButtonBox::StandardButton button) {
    QTimer::singleShot(0, [typed, button] {
        auto* dialog = qobject_cast<CInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Input"));
        dialog->Field()->clear();
        QTest::keyClicks(dialog->Field(), typed);
        dialog->findChild<QDialogButtonBox*>()->button(button)->click();
    });
}

TEST(InputDialog, OkReturnsTheTypedTextUnchanged) {
    for (const QString& typed : {QStringLiteral("  12"), QStringLiteral("7 "), QString()}) {
        AnswerDialog(typed, QDialogButtonBox::Ok);
        const std::optional<std::string> value = CInputDialog::Ask("1");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, typed.toStdString());
    }
}

TEST(InputDialog, CancelReturnsNothing) {
    AnswerDialog(QStringLiteral("5"), QDialogButtonBox::Cancel);
    EXPECT_FALSE(CInputDialog::Ask("1").has_value());
}

TEST(InputDialog, ShowsTheInitialValueAndHasNoParent) {
    CInputDialog dialog;
    dialog.SetValue("  3");
    EXPECT_EQ(dialog.Field()->text(), QStringLiteral("  3"));
    EXPECT_EQ(dialog.GetValue(), "  3");
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isDefault());
    EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
}

} // namespace

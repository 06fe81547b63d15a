// The compose dialog through its widgets: the live count, the refusals that keep OK off, a name
// picked for its number, the SMS centre's default and the delivery report.
#include "app/ComposeSmsDialog.h"
#include "controls/qt_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

SmsComposeRequest Request() {
    SmsComposeRequest request;
    request.smsc = "+447958879879";
    request.contacts = {{"Alice Brown", "+447700900101"}, {"Gym", "01632960877"}};
    return request;
}

TEST(ComposeSmsDialog, TheCountFollowsTheTypedText) {
    CComposeSmsDialog dialog(Request());
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("0 characters, 0 parts, GSM 7-bit"));
    QTest::keyClicks(dialog.TextField(), QStringLiteral("Hello"));
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("5 characters, 1 part, GSM 7-bit"));
    QTest::keyClicks(dialog.TextField(), QString(156, QLatin1Char('a')));
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("161 characters, 2 parts, GSM 7-bit"));
    dialog.TextField()->setPlainText(QString::fromUtf8("Zo\xC3\xAB"));
    EXPECT_EQ(dialog.CountLabel()->text(), QStringLiteral("3 characters, 1 part, UCS-2"));
}

TEST(ComposeSmsDialog, OkStaysOffWhileTheMessageCannotBeSent) {
    CComposeSmsDialog dialog(Request());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    QTest::keyClicks(dialog.NumberField()->lineEdit(), QStringLiteral("0770 900"));
    QTest::keyClicks(dialog.TextField(), QStringLiteral("Hi"));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ProblemLabel()->text(),
              QStringLiteral("The number \"0770 900\" is not a phone number: it may hold only "
                             "digits, with a + in front."));
    dialog.NumberField()->setEditText(QStringLiteral("0770900"));
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ProblemLabel()->text(), QString());
    dialog.TextField()->clear();
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ProblemLabel()->text(),
              QStringLiteral("The text is empty: there is nothing to send."));
    dialog.TextField()->setPlainText(QString(7651, QLatin1Char('a')));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.ProblemLabel()->text(),
              QStringLiteral("The text of 7651 characters is too long: one message holds at most "
                             "50 parts (7650 characters of the GSM alphabet, 3350 in UCS-2)."));
}

TEST(ComposeSmsDialog, APickedNameSendsItsNumberThroughTheFirstCentre) {
    CComposeSmsDialog dialog(Request());
    EXPECT_EQ(dialog.CentreField()->text(), QStringLiteral("+447958879879"));
    EXPECT_EQ(dialog.NumberField()->count(), 2);
    EXPECT_EQ(dialog.NumberField()->itemText(1), QStringLiteral("Gym (01632960877)"));
    dialog.NumberField()->setCurrentIndex(1);
    QTest::keyClicks(dialog.TextField(), QStringLiteral("See you at 7"));
    dialog.ReportBox()->setChecked(true);
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    const SmsDraft draft = dialog.Draft();
    EXPECT_EQ(draft.number, "01632960877");
    EXPECT_EQ(draft.text, "See you at 7");
    EXPECT_EQ(draft.smsc, "+447958879879");
    EXPECT_TRUE(draft.deliveryReport);
    EXPECT_EQ(dialog.ReportBox()->text(), QStringLiteral("Request delivery report"));
}

TEST(ComposeSmsDialog, WithoutAReadSetTheCentreIsEmptyAndOkGivesTheTypedMessage) {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CComposeSmsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->CentreField()->text(), QString());
        QTest::keyClicks(dialog->NumberField()->lineEdit(), QStringLiteral("+447700900123"));
        // Pasted: key clicks carry ASCII only.
        dialog->TextField()->insertPlainText(QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));
        dialog->OkButton()->click();
    });
    const std::optional<SmsDraft> draft = CComposeSmsDialog::Ask(SmsComposeRequest{});
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->number, "+447700900123");
    EXPECT_EQ(draft->text, "\xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_EQ(draft->smsc, "");
    EXPECT_FALSE(draft->deliveryReport);
}

TEST(ComposeSmsDialog, CancelGivesNothing) {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CComposeSmsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(CComposeSmsDialog::Ask(Request()).has_value());
}

} // namespace

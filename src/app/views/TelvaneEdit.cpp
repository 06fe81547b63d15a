// The text pane: appending reports and giving back the whole text with CR LF line ends.
#include "app/views/TelvaneEdit.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextCursor>

namespace {
// Qt breaks a line at CR and at LF alike: a CR LF pair becomes the single break it means.
QString ForDisplay(const std::string& crlfText) {
    QString text = QString::fromLocal8Bit(crlfText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
} // namespace

CTelvaneEdit::CTelvaneEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Netmonitor pages and test reports line up as on the phone's display.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void CTelvaneEdit::AppendText(const std::string& text) {
    if (text.empty())
        return;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    insertPlainText(ForDisplay(WithCarriageReturns(text)));
    ensureCursorVisible();
}

std::string CTelvaneEdit::WholeText() const {
    // Raw text keeps non-breaking spaces; blocks are separated by U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toLocal8Bit().toStdString();
}

void CTelvaneEdit::PrintWithDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

// Message boxes with the program's title, the input dialog and the file dialogs, each shown with
// the normal cursor even while a command holds the wait cursor.
#include "app/QtPrompts.h"

#include "app/ComposeSmsDialog.h"
#include "app/ContactEntryDialog.h"
#include "app/InputDialog.h"
#include "platform/FileFilter.h"

#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace {
// The arrow over a dialog that a command opens under the wait cursor.
class NormalCursor {
public:
    NormalCursor() : m_active(QGuiApplication::overrideCursor() != nullptr) {
        if (m_active)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_active;
};

// The extension of a filter whose first pattern is "*.ext" ("vCard Files (*.vcf)": "vcf"); empty
// for one that matches any name.
QString FilterExtension(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const QString patterns = filter.mid(open + 1).section(QLatin1Char(')'), 0, 0);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (open < 0 || !first.startsWith(QStringLiteral("*.")))
        return {};
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString()
                                                                                        : extension;
}

// A word holding a path ("/dev/ttyS0.") is never broken over two lines: such a text is shown as
// rich text, each line a block that does not wrap, the lines broken here between words only.
bool HoldsPath(const QString& text) {
    static const QRegularExpression path(QStringLiteral("(^|\\s)\\S*/\\S"));
    return text.contains(path);
}

constexpr qsizetype kShownLineLength = 60;

QString WithUnbrokenPaths(const QString& text) {
    QString html;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString shown;
        qsizetype length = 0;
        for (const QString& word : line.split(QLatin1Char(' '))) {
            if (length > 0 && length + 1 + word.size() > kShownLineLength) {
                html += QStringLiteral("<p style=\"white-space:pre; margin:0\">%1</p>").arg(shown);
                shown.clear();
                length = 0;
            } else if (length > 0 || !shown.isEmpty()) {
                shown += QLatin1Char(' ');
                ++length;
            }
            shown += word.toHtmlEscaped();
            length += word.size();
        }
        html += QStringLiteral("<p style=\"white-space:pre; margin:0\">%1</p>").arg(shown);
    }
    return html;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer AnswerOf(int button, MessageButtons buttons) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default: // closed without a button: the box's cancelling answer
        return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
               : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                  : MessageAnswer::Cancel;
    }
}
} // namespace

MessageAnswer QtPrompts::MessageBox(const std::string& text, MessageButtons buttons,
                                    MessageIcon icon) {
    NormalCursor cursor;
    const QString shown = QString::fromLocal8Bit(text);
    QMessageBox box(IconOf(icon), QStringLiteral("Telvane"), shown, ButtonsOf(buttons), m_parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // A question may replace or delete: Enter answers No, Escape gives the cancelling answer.
    if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(buttons == MessageButtons::YesNo ? QMessageBox::No
                                                             : QMessageBox::Cancel);
    }
    // More lines than a third of the screen holds (each may wrap once): the first of them, and
    // the whole text under "Show Details...", so that the box and its buttons stay on the screen.
    QString head = shown;
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() / 3 : 200;
    const qsizetype fit = std::max(5, room / std::max(1, box.fontMetrics().lineSpacing()));
    if (lines.size() > fit) {
        head = lines.mid(0, fit).join(QLatin1Char('\n')) +
               QStringLiteral("\n... and %1 more lines under \"Show Details...\".")
                   .arg(lines.size() - fit);
        box.setText(head);
        box.setDetailedText(shown);
        box.setProperty("plainText", shown);
    }
    if (HoldsPath(head)) {
        box.setTextFormat(Qt::RichText);
        box.setText(WithUnbrokenPaths(head));
        box.setProperty("plainText", shown); // the text as given, for who reads it back
    }
    return AnswerOf(box.exec(), buttons);
}

std::optional<std::string> QtPrompts::InputText(const std::string& initial) {
    NormalCursor cursor;
    return CInputDialog::Ask(initial);
}

std::optional<std::string> QtPrompts::InputTextLabelled(const std::string& label,
                                                        const std::string& initial) {
    NormalCursor cursor;
    return CInputDialog::Ask(initial, nullptr, label);
}

std::optional<std::string> QtPrompts::FileName(const FileDialogRequest& request, bool save) {
    NormalCursor cursor;
    QFileDialog dialog(m_parent, QString::fromLocal8Bit(request.title));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !request.fileMustExist ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
    const std::string filter = ConvertFileFilter(request.filter);
    if (!filter.empty())
        dialog.setNameFilter(QString::fromLocal8Bit(filter));
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension));
    } else if (save) {
        // A name typed without an extension gets the chosen filter's.
        dialog.setDefaultSuffix(FilterExtension(dialog.selectedNameFilter()));
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& chosen) { dialog.setDefaultSuffix(FilterExtension(chosen)); });
    }
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromLocal8Bit(request.initialName));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
}

std::optional<std::string> QtPrompts::OpenFileName(const FileDialogRequest& request) {
    return FileName(request, false);
}

std::optional<std::string> QtPrompts::SaveFileName(const FileDialogRequest& request) {
    return FileName(request, true);
}

std::optional<std::string> QtPrompts::FolderName(const FolderDialogRequest& request) {
    NormalCursor cursor;
    QFileDialog dialog(m_parent, QString::fromLocal8Bit(request.title));
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.initialFolder.empty())
        dialog.setDirectory(QString::fromLocal8Bit(request.initialFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
}

std::optional<SmsDraft> QtPrompts::ComposeSms(const SmsComposeRequest& request) {
    NormalCursor cursor;
    return CComposeSmsDialog::Ask(request, m_parent);
}

std::optional<ContactDraft> QtPrompts::EditContact(const ContactEntryRequest& request) {
    NormalCursor cursor;
    return CContactEntryDialog::Ask(request, m_parent);
}

// The window's prompts as the user meets them: each box's buttons and icon, the answer of each
// button, of Escape and of the close button; the Input dialog; the file dialogs' titles, filters
// and the question before replacing a file.
#include "AppTestSupport.h"
#include "UserDialogs.h"
#include "app/QtPrompts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>

namespace {

using user::kCloseButton;
using user::kEnter;
using user::kEscape;
using user::Press;

// Runs ask while the user answers its dialogs; the prompt's answer.
template <typename Answer>
std::optional<Answer> Ask(const std::function<Answer()>& ask, std::vector<user::Dialog> dialogs) {
    std::optional<Answer> answer;
    EXPECT_TRUE(user::Perform([&] { answer = ask(); }, std::move(dialogs),
                              [&] { return answer ? std::string() : "no answer"; }));
    return answer;
}

const char* Name(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return "Ok";
    case MessageAnswer::Cancel:
        return "Cancel";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    }
    return "?";
}

TEST(QtPromptsMessageBox, ButtonsIconAndTheAnswerOfEachWayToEndTheBox) {
    struct Row {
        MessageButtons buttons;
        MessageIcon icon;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
        user::Ending ending;
        MessageAnswer answer;
    };
    const auto Ok = QMessageBox::Ok, Cancel = QMessageBox::Cancel, Yes = QMessageBox::Yes,
               No = QMessageBox::No;
    const Row rows[] = {
        {MessageButtons::Ok, MessageIcon::None, Ok, QMessageBox::NoIcon, Press(Ok),
         MessageAnswer::Ok},
        {MessageButtons::Ok, MessageIcon::Information, Ok, QMessageBox::Information, kEscape,
         MessageAnswer::Ok},
        {MessageButtons::Ok, MessageIcon::Error, Ok, QMessageBox::Critical, kCloseButton,
         MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageIcon::Warning, Ok | Cancel, QMessageBox::Warning,
         Press(Ok), MessageAnswer::Ok},
        {MessageButtons::OkCancel, MessageIcon::Warning, Ok | Cancel, QMessageBox::Warning,
         Press(Cancel), MessageAnswer::Cancel},
        {MessageButtons::OkCancel, MessageIcon::None, Ok | Cancel, QMessageBox::NoIcon, kEscape,
         MessageAnswer::Cancel},
        {MessageButtons::OkCancel, MessageIcon::None, Ok | Cancel, QMessageBox::NoIcon,
         kCloseButton, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageIcon::Question, Yes | No, QMessageBox::Question, Press(Yes),
         MessageAnswer::Yes},
        {MessageButtons::YesNo, MessageIcon::Question, Yes | No, QMessageBox::Question, Press(No),
         MessageAnswer::No},
        {MessageButtons::YesNo, MessageIcon::Question, Yes | No, QMessageBox::Question, kEscape,
         MessageAnswer::No},
        {MessageButtons::YesNo, MessageIcon::Question, Yes | No, QMessageBox::Question,
         kCloseButton, MessageAnswer::No},
        {MessageButtons::YesNo, MessageIcon::Question, Yes | No, QMessageBox::Question, kEnter,
         MessageAnswer::No},
        {MessageButtons::YesNo, MessageIcon::Warning, Yes | No, QMessageBox::Warning, kEnter,
         MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, Yes | No | Cancel, QMessageBox::Warning,
         Press(Yes), MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, Yes | No | Cancel, QMessageBox::Warning,
         Press(No), MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, Yes | No | Cancel, QMessageBox::Warning,
         Press(Cancel), MessageAnswer::Cancel},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, Yes | No | Cancel, QMessageBox::Warning,
         kEscape, MessageAnswer::Cancel},
        {MessageButtons::YesNoCancel, MessageIcon::Warning, Yes | No | Cancel, QMessageBox::Warning,
         kCloseButton, MessageAnswer::Cancel},
        {MessageButtons::YesNoCancel, MessageIcon::Question, Yes | No | Cancel,
         QMessageBox::Question, kEnter, MessageAnswer::No},
        {MessageButtons::OkCancel, MessageIcon::Warning, Ok | Cancel, QMessageBox::Warning, kEnter,
         MessageAnswer::Ok},
        {MessageButtons::Ok, MessageIcon::Information, Ok, QMessageBox::Information, kEnter,
         MessageAnswer::Ok},
    };
    QtPrompts prompts;
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        const std::string text = "Line one.\nLine two " + std::to_string(index);
        const auto answer =
            Ask<MessageAnswer>([&] { return prompts.MessageBox(text, row.buttons, row.icon); },
                               {user::MessageBox(text, row.shown, row.shownIcon, row.ending)});
        ASSERT_TRUE(answer.has_value());
        EXPECT_STREQ(Name(*answer), Name(row.answer));
    }
}

// A text of more lines than the screen holds (a restore's summary of a full phonebook) keeps the
// box on the screen, its OK button within reach; the whole text is under "Show Details...".
TEST(QtPromptsMessageBox, ALongTextKeepsTheBoxAndItsButtonOnTheScreen) {
    std::string text = "Restore from /tmp/backup\nWritten: 150, skipped: 0, failed: 0";
    for (int line = 1; line <= 150; ++line)
        text += "\nSIM " + std::to_string(line) + " \"Entry " + std::to_string(line) +
                "\" (+447700900" + std::to_string(100 + line) + "): written";
    QtPrompts prompts;
    const user::Dialog box{"the box",
                           [](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr; },
                           [&](QWidget& w) {
                               auto& shown = static_cast<QMessageBox&>(w);
                               EXPECT_EQ(user::BoxText(shown).toStdString(), text);
                               EXPECT_EQ(shown.detailedText().toStdString(), text);
                               QApplication::processEvents();
                               const QRect screen = w.screen()->availableGeometry();
                               EXPECT_LE(w.frameGeometry().height(), screen.height());
                               QAbstractButton* ok = shown.button(QMessageBox::Ok);
                               ASSERT_NE(ok, nullptr);
                               const QRect button(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                               EXPECT_TRUE(screen.contains(button))
                                   << "the button at " << button.y() << ", the screen "
                                   << screen.height() << " high";
                               user::Click(ok);
                           }};
    const auto answer = Ask<MessageAnswer>(
        [&] { return prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::Information); },
        {box});
    ASSERT_TRUE(answer.has_value());
    EXPECT_STREQ(Name(*answer), "Ok");
}

// The lines the box's text takes at width pixels, as its label lays them out.
QStringList LinesAt(const QLabel& label, qreal width) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    if (label.textFormat() == Qt::RichText)
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    document.setTextWidth(width);
    document.size(); // lays the text out
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

TEST(QtPromptsMessageBox, APathIsNeverBrokenOverTwoLines) {
    const std::string path = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial-port0";
    const std::string text = "Cannot open the device.\nThe device " + path +
                             " does not exist. Serial devices on this computer: /dev/ttyS0, "
                             "/dev/ttyUSB0 <PL2303> & more.\n";
    QtPrompts prompts;
    QStringList narrow, wide;
    const user::Dialog box{
        "the box", [](QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr; },
        [&](QWidget& w) {
            auto& shown = static_cast<QMessageBox&>(w);
            EXPECT_EQ(user::BoxText(shown).toStdString(), text);
            auto* label = w.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QFontMetricsF metrics(label->font());
            narrow = LinesAt(*label, metrics.horizontalAdvance(QString::fromStdString(path)) / 2);
            wide = LinesAt(*label, label->width());
            user::Click(shown.button(QMessageBox::Ok));
        }};
    ASSERT_TRUE(Ask<MessageAnswer>([&] { return prompts.MessageBox(text); }, {box}));
    for (const QStringList& lines : {narrow, wide}) {
        const QString all = lines.join(QLatin1Char('|'));
        for (const char* whole : {path.c_str(), "/dev/ttyS0,", "/dev/ttyUSB0"})
            EXPECT_TRUE(all.contains(QString::fromLatin1(whole))) << all.toStdString();
    }
}

TEST(QtPromptsInput, ShowsTheInitialTextAndGivesTheTypedTextOnlyAfterOk) {
    struct Row {
        const char* initial;
        std::optional<std::string> typed;
        user::Ending ending;
        std::optional<std::string> answer;
    };
    const Row rows[] = {
        {"4", "  12 abc", Press(QMessageBox::Ok), "  12 abc"},
        {"00", std::nullopt, Press(QMessageBox::Ok), "00"},
        {"4", "", Press(QMessageBox::Ok), ""},
        {"4", "7", Press(QMessageBox::Cancel), std::nullopt},
        {"4", "7", kEscape, std::nullopt},
        {"00", "7", kCloseButton, std::nullopt},
    };
    QtPrompts prompts;
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        const auto answer = Ask<std::optional<std::string>>(
            [&] { return prompts.InputText(row.initial); },
            {user::InputDialog(row.initial, row.typed, row.ending)});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, row.answer);
    }
}

struct QtPromptsFiles : ::testing::Test {
    TempDir dir;
    QtPrompts prompts;
    std::string existing = dir.File("existing.csv");
    std::string fresh = dir.File("new.csv");
    void SetUp() override { WriteFileBytes(existing, "kept"); }

    static FileDialogRequest Request(bool overwritePrompt) {
        FileDialogRequest request;
        request.title = "Save File As";
        request.filter = "CSV Files (*.csv) |*.csv|All Files (*.*) |*.*||";
        request.pathMustExist = true;
        request.hideReadOnly = true;
        request.overwritePrompt = overwritePrompt;
        return request;
    }
    // The chosen file; "cancelled" when the prompt gave none.
    std::string Save(bool overwritePrompt, std::vector<user::Dialog> dialogs) {
        return Chosen(Ask<std::optional<std::string>>(
            [&] { return prompts.SaveFileName(Request(overwritePrompt)); }, std::move(dialogs)));
    }
    static std::string Chosen(const std::optional<std::optional<std::string>>& answer) {
        if (!answer)
            return "no answer";
        return answer->value_or("cancelled");
    }
};

const QStringList kCsvFilters{QStringLiteral("CSV Files (*.csv)"),
                              QStringLiteral("All Files (*.*)")};

TEST_F(QtPromptsFiles, OpenShowsItsTitleAndFiltersAndGivesTheChosenFile) {
    FileDialogRequest request;
    request.title = "Open File";
    request.filter = "RTTL Files (*.rtx) |*.rtx|All Files (*.*) |*.*||";
    request.hideReadOnly = true;
    const QStringList filters{QStringLiteral("RTTL Files (*.rtx)"),
                              QStringLiteral("All Files (*.*)")};
    auto open = [&](std::vector<user::Dialog> dialogs) {
        return Chosen(Ask<std::optional<std::string>>([&] { return prompts.OpenFileName(request); },
                                                      std::move(dialogs)));
    };
    EXPECT_EQ(open({user::FileDialog("Open File", filters, existing)}), existing);
    EXPECT_EQ(open({user::FileDialog("Open File", filters, std::nullopt)}), "cancelled");
}

TEST_F(QtPromptsFiles, SaveAsksBeforeReplacingAnExistingFileOnlyWhenTold) {
    using user::FileDialog;
    using user::ReplaceQuestion;
    // Replacing asked for: Yes gives the file, No returns to the dialog.
    EXPECT_EQ(
        Save(true, {FileDialog("Save File As", kCsvFilters, existing), ReplaceQuestion(true)}),
        existing);
    EXPECT_EQ(Save(true, {FileDialog("Save File As", kCsvFilters, existing), ReplaceQuestion(false),
                          FileDialog("Save File As", kCsvFilters, std::nullopt)}),
              "cancelled");
    // A new name asks nothing; neither does an existing one when the caller did not ask for it.
    EXPECT_EQ(Save(true, {FileDialog("Save File As", kCsvFilters, fresh)}), fresh);
    EXPECT_EQ(Save(false, {FileDialog("Save File As", kCsvFilters, existing)}), existing);
    EXPECT_EQ(Save(true, {FileDialog("Save File As", kCsvFilters, std::nullopt)}), "cancelled");
    EXPECT_EQ(ReadFileBytes(existing), "kept") << "the prompt itself writes nothing";
}

TEST_F(QtPromptsFiles, ANameWithoutExtensionGetsTheChosenFiltersAndAKnownOneIsKept) {
    FileDialogRequest request = Request(true);
    request.filter = "CSV Files (*.csv) |*.csv|vCard Files (*.vcf) |*.vcf|All Files (*.*) |*.*||";
    const QStringList filters{QStringLiteral("CSV Files (*.csv)"),
                              QStringLiteral("vCard Files (*.vcf)"),
                              QStringLiteral("All Files (*.*)")};
    const auto save = [&](const QString& filter, const std::string& name) {
        return Chosen(Ask<std::optional<std::string>>(
            [&] { return prompts.SaveFileName(request); },
            {user::FileDialogChoosing("Save File As", filters, filter, dir.File(name))}));
    };
    const QString csv = filters[0], vcard = filters[1], all = filters[2];
    EXPECT_EQ(save(vcard, "mysim"), dir.File("mysim.vcf"));
    EXPECT_EQ(save(csv, "mysim"), dir.File("mysim.csv"));
    EXPECT_EQ(save(vcard, "mysim.csv"), dir.File("mysim.csv"));
    EXPECT_EQ(save(csv, "mysim.VCF"), dir.File("mysim.VCF"));
    EXPECT_EQ(save(all, "mysim"), dir.File("mysim"));
}

TEST_F(QtPromptsFiles, EscapeEndsTheFileDialogWithoutAName) {
    const user::Dialog escape{"the file dialog \"Save File As\"",
                              [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                              [](QWidget& w) { user::PressEscape(w); }};
    EXPECT_EQ(Save(true, {escape}), "cancelled");
}

TEST_F(QtPromptsFiles, TheFolderDialogGivesTheChosenFolder) {
    const std::string folder = dir.File("backups");
    std::filesystem::create_directory(folder);
    auto choose = [&](const std::string& startIn, std::vector<user::Dialog> dialogs) {
        FolderDialogRequest request;
        request.title = "Back Up Phone";
        request.initialFolder = startIn;
        return Chosen(Ask<std::optional<std::string>>([&] { return prompts.FolderName(request); },
                                                      std::move(dialogs)));
    };
    EXPECT_EQ(choose({}, {user::FolderDialog("Back Up Phone", folder)}), folder);
    EXPECT_EQ(choose(folder, {user::FolderDialog("Back Up Phone", std::nullopt, folder)}),
              "cancelled");
    const user::Dialog escape{"the folder dialog",
                              [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                              [](QWidget& w) { user::PressEscape(w); }};
    EXPECT_EQ(choose(dir.Path(), {escape}), "cancelled");
}

} // namespace

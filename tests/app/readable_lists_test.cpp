// Readable panes in the running window: list columns fitted after each read, rows copied as
// TAB-separated lines by Ctrl+C and Edit > Copy, and the text pane in the fixed-width font.
#include "AppTestSupport.h"
#include "app/TelvaneApp.h"
#include "app/views/LeftView.h"
#include "app/views/TelvaneEdit.h"
#include "app/views/TelvaneView.h"
#include "support/SuiteFonts.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>

namespace {

const char* const kInformation = "Parameter\tValue\n"
                                 "Model\tGammu (Dummy)\n"
                                 "Firmware\t1.42.0 EN CS\n"
                                 "Firmware date\t20150101\n"
                                 "Hardware\tFOO DUMMY BAR\n"
                                 "IMEI\t999999999999999\n"
                                 "Original IMEI\t666666666666666\n"
                                 "Manufactured\tApril\n"
                                 "Product code\tDUMMY-001\n"
                                 "SIM IMSI\t994299429942994\n"
                                 "Signal strength\t42 dBm (42 percent)\n"
                                 "Battery\t100 percent (battery connected, but not powered "
                                 "from battery)\n"
                                 "Network\tGammuT3l (999 99)\n";

struct ReadableWindow : ::testing::Test {
    InTempDir cwd;
    DummyPhoneFolder phone{"dummy-readers"};
    CTelvaneApp app;
    CMainFrame* frame = nullptr;
    CListCtrlEx* list = nullptr;

    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
        frame = app.MainFrame();
        list = frame->ListView()->List();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(app.Options().SetPort(phone.Path()));
        ASSERT_TRUE(app.Options().SetConnection("none"));
    }
    void Get(const char* node) {
        CFeatureTreeCtrl* tree = frame->LeftView()->Tree();
        const auto found =
            tree->findItems(QString::fromLatin1(node), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->SelectItemByClick(tree->Ref(found.front()), Qt::NoModifier);
        ASSERT_TRUE(frame->Router().Execute(cmd::GetFromPhone));
        QApplication::processEvents();
    }
    int Advance(const QString& text) { return list->fontMetrics().horizontalAdvance(text); }
    // Clicks the row, which makes the list the active pane.
    void ClickRow(int row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QAction* EditCopy() {
        for (QAction* menu : frame->menuBar()->actions())
            if (menu->text() == QStringLiteral("&Edit")) {
                emit menu->menu()->aboutToShow();
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text().startsWith(QStringLiteral("&Copy")))
                        return entry;
            }
        return nullptr;
    }
};
} // namespace

TEST_F(ReadableWindow, EveryReadFitsTheColumnsToTheirCellsAndTheLastFillsTheRest) {
    for (const char* node : {"Information", "SIM", "Bookmarks", "SMS Messages"}) {
        SCOPED_TRACE(node);
        Get(node);
        ASSERT_GT(list->GetItemCount(), 0);
        const int half = list->viewport()->width() / 2;
        int used = 0;
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            int widest = 0;
            for (int row = 0; row < list->GetItemCount(); ++row)
                widest = std::max(widest, Advance(list->topLevelItem(row)->text(c)));
            const int fitted =
                std::max(Advance(list->headerItem()->text(c)) + 15, std::min(widest + 15, half));
            if (c + 1 < list->GetColumnCount()) {
                EXPECT_EQ(list->GetColumnWidth(c), fitted) << "column " << c;
                used += fitted;
            } else {
                EXPECT_EQ(list->GetColumnWidth(c),
                          std::max(fitted, list->viewport()->width() - used))
                    << "the last column";
            }
        }
    }
}

TEST_F(ReadableWindow, CtrlCAndEditCopyCopyTheSelectedRowsAsTabSeparatedLines) {
    Get("Information");
    QApplication::clipboard()->clear();
    ClickRow(1);
    ASSERT_EQ(frame->ActiveView(), frame->ListView());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Firmware\t1.42.0 EN CS\n"));

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QAction* copy = EditCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(kInformation))
        << "the whole list: headings first";

    // The text pane's copy is its own again once it is active.
    frame->SetActiveView(frame->TextPane());
    EXPECT_FALSE(EditCopy()->isEnabled()) << "nothing selected in the text pane";
}

TEST_F(ReadableWindow, TextPaneLinesUpColumnsInTheSystemsFixedWidthFont) {
    CTelvaneEdit* pane = frame->TextPane();
    EXPECT_EQ(pane->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Netmonitor pages and test reports line up in columns: every character is one column wide,
    // narrow or wide, whatever font the machine calls fixed-width.
    const char* const lines[] = {"iiii|1", "WWWW|2", ".,;'|3", "Mm0@|4", "    |5"};
    pane->AppendText(std::string(lines[0]) + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] +
                     "\n" + lines[4] + "\n");
    pane->resize(600, 300);
    pane->show();
    QApplication::processEvents();
    auto x = [pane](int line, int column) {
        QTextCursor cursor(pane->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
        return pane->cursorRect(cursor).left();
    };
    ASSERT_EQ(pane->document()->findBlockByNumber(4).text(), QString::fromLatin1(lines[4]));
    EXPECT_GT(x(0, 4), x(0, 0));
    for (int line = 1; line < 5; ++line)
        for (int column : {1, 4, 5, 6}) {
            EXPECT_EQ(x(line, column), x(0, column)) << "\"" << lines[line] << "\" column "
                                                     << column << " against \"" << lines[0] << "\"";
        }
}

// The window tests see the same faces on every machine (tests/support/fonts.conf.in).
TEST_F(ReadableWindow, DrawsWithTheSuitesOwnFonts) {
    if (!UsingSuiteFonts())
        GTEST_SKIP() << "TELVANE_TEST_MACHINE_FONTS is set: the machine's own fonts";
    EXPECT_EQ(QFontInfo(frame->TextPane()->font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(QFontInfo(list->font()).family(), QStringLiteral("DejaVu Sans"));
}

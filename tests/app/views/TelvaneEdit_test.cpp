// Text pane: CR insertion, append at the end whatever the caret, CR LF text back.
#include "app/views/TelvaneEdit.h"
#include "controls/qt_test_main.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

TEST(TextPane, AppendInsertsCarriageReturnsBeforeLoneLineFeeds) {
    struct Case {
        const char* text;
        const char* whole;
    };
    constexpr Case cases[] = {
        {"a\nb\r\nc", "a\r\nb\r\nc"}, {"\nstart", "\r\nstart"}, {"end\n", "end\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},     {"\n\n", "\r\n\r\n"},     {"plain", "plain"},
    };
    for (const Case& c : cases) {
        CTelvaneEdit pane;
        pane.AppendText(c.text);
        EXPECT_EQ(pane.WholeText(), c.whole) << c.text;
    }
}

TEST(TextPane, EachLineEndIsOneLine) {
    CTelvaneEdit pane;
    pane.AppendText("one\r\ntwo\nthree");
    EXPECT_EQ(pane.document()->blockCount(), 3);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("one\ntwo\nthree"));
}

TEST(TextPane, AppendsAtTheEndWhateverTheCaretOrSelection) {
    CTelvaneEdit pane;
    pane.AppendText("hello world\n");
    QTextCursor cursor(pane.document());
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor); // "hello" selected
    pane.setTextCursor(cursor);
    pane.AppendText("page 1");
    EXPECT_EQ(pane.WholeText(), "hello world\r\npage 1");

    cursor.setPosition(3);
    pane.setTextCursor(cursor);
    pane.AppendText("");
    EXPECT_EQ(pane.WholeText(), "hello world\r\npage 1");
    pane.AppendText(" done");
    EXPECT_EQ(pane.WholeText(), "hello world\r\npage 1 done");
}

TEST(TextPane, GivesBackExactlyTheBytesItWasGiven) {
    constexpr char kControls[] = "controls \t\x01\x7f and a NUL \0 byte";
    const std::string cases[] = {
        "lone\rCR and\r\r\nCR LF",
        "Latin-1 caf\xe9, \xff\xfe",
        "UTF-8 Zo\xc3\xab M\xc3\xbcller \xf0\x9f\x98\x80",
        std::string(kControls, sizeof kControls - 1),
        "separators as UTF-8: \xe2\x80\xa8 \xe2\x80\xa9 \xef\xb7\x90 \xef\xb7\x91",
        "not UTF-8: overlong \xc0\xaf, surrogate \xed\xa0\x80, cut \xe2\x82",
        "\xe2\x82",
        "\r",
    };
    for (const std::string& bytes : cases) {
        CTelvaneEdit pane;
        pane.AppendText(bytes);
        EXPECT_EQ(pane.WholeText(), bytes) << ::testing::PrintToString(bytes);
        pane.AppendText(bytes);
        EXPECT_EQ(pane.WholeText(), bytes + bytes) << ::testing::PrintToString(bytes);
    }
}

TEST(TextPane, ShowsValidTextAsItsCharactersAndALoneCarriageReturnInsideItsLine) {
    CTelvaneEdit pane;
    pane.AppendText("Zo\xc3\xab\rX\r\nnext");
    EXPECT_EQ(pane.document()->blockCount(), 2);
    EXPECT_TRUE(pane.document()->firstBlock().text().startsWith(QStringLiteral("Zo\u00eb")));
    EXPECT_EQ(pane.document()->lastBlock().text(), QStringLiteral("next"));
}

TEST(TextPane, OnlyTheUsersOwnEditsAreUndone) {
    CTelvaneEdit pane;
    pane.AppendText("report\n");
    EXPECT_FALSE(pane.document()->isUndoAvailable());
    pane.undo();
    EXPECT_EQ(pane.WholeText(), "report\r\n");

    pane.setFocus();
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, QStringLiteral("note"));
    pane.AppendText(" page");
    QTest::keyClicks(&pane, QStringLiteral("!"));
    EXPECT_EQ(pane.WholeText(), "report\r\nnote page!");
    pane.undo();
    EXPECT_EQ(pane.WholeText(), "report\r\nnote page");
    pane.undo();
    EXPECT_EQ(pane.WholeText(), "report\r\nnote page") << "appending starts a new history";
}

TEST(TextPane, ALineBreakTheUserTypesIsCrLf) {
    CTelvaneEdit pane;
    pane.setFocus();
    QTest::keyClicks(&pane, QStringLiteral("a"));
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClicks(&pane, QStringLiteral("b"));
    QTest::keyClick(&pane, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&pane, QStringLiteral("c"));
    EXPECT_EQ(pane.WholeText(), "a\r\nb\r\nc");
}

TEST(TextPane, ClearSelectionDeletesTheSelectedTextOnly) {
    CTelvaneEdit pane;
    ITextPane& sink = pane;
    sink.AppendText("keep cut\xe9 end");
    sink.ClearSelection();
    EXPECT_EQ(sink.WholeText(), "keep cut\xe9 end") << "no selection: nothing to delete";
    QTextCursor cursor(pane.document());
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor); // " cut" and the byte 0xE9
    pane.setTextCursor(cursor);
    sink.ClearSelection();
    EXPECT_EQ(sink.WholeText(), "keep end");
}

TEST(TextPane, UserEditsAreUndoableAndKeptInTheWholeText) {
    CTelvaneEdit pane;
    ITextPane& sink = pane;
    sink.AppendText("a\nb");
    pane.selectAll();
    pane.cut();
    EXPECT_EQ(sink.WholeText(), "");
    pane.undo();
    EXPECT_EQ(sink.WholeText(), "a\r\nb");
}

} // namespace

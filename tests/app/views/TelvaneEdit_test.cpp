// Text pane: CR insertion, append at the end whatever the caret, CR LF text back.
#include "app/views/TelvaneEdit.h"
#include "controls/qt_test_main.h"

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

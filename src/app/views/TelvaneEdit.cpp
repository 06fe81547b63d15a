// The text pane: appending reports and giving back the whole text with CR LF line ends.
#include "app/views/TelvaneEdit.h"

#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string_view>

namespace {
// The pane gives back the bytes it was given. Valid UTF-8 (the locale's 8-bit encoding to Qt)
// shows as its characters and a CR LF pair as one line break. Every other byte, a lone CR among
// them, and the characters the document would turn into a break of its own, are held as a lone
// low surrogate U+DC00 + byte, which no valid text contains.
constexpr char16_t kByteEscape = 0xDC00;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], with its code point; 0 when there is none.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i)))
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return length;
}

// Characters the document keeps as breaks or frame marks rather than as themselves.
bool DocumentWouldChange(char32_t code) {
    return code == 0x2028 || code == 0x2029 || code == 0xFDD0 || code == 0xFDD1;
}

QString ForDisplay(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            text.append(QLatin1Char('\n'));
            i += 2;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = bytes[i] == '\r' ? 0 : DecodeUtf8(bytes, i, code);
        if (length == 0 || DocumentWouldChange(code)) {
            const std::size_t count = std::max<std::size_t>(length, 1);
            for (std::size_t k = 0; k < count; ++k)
                text.append(QChar(kByteEscape + static_cast<unsigned char>(bytes[i + k])));
            i += count;
            continue;
        }
        text.append(QString::fromUcs4(&code, 1));
        i += length;
    }
    return text;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
        return;
    }
    char bytes[4];
    int count = 0;
    if (code < 0x800) {
        bytes[count++] = static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        bytes[count++] = static_cast<char>(0xE0 | (code >> 12));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        bytes[count++] = static_cast<char>(0xF0 | (code >> 18));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes[count++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    bytes[count++] = static_cast<char>(0x80 | (code & 0x3F));
    out.append(bytes, static_cast<std::size_t>(count));
}

// The document's raw text as bytes: blocks (and a line break the user typed) end in CR LF.
std::string FromDisplay(const QString& raw) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(raw.size()));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t unit = raw.at(i).unicode();
        if (unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator || unit == u'\n') {
            bytes += "\r\n";
        } else if (QChar::isHighSurrogate(unit) && i + 1 < raw.size() &&
                   QChar::isLowSurrogate(raw.at(i + 1).unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, raw.at(i + 1).unicode()));
            ++i;
        } else if (unit >= kByteEscape && unit <= kByteEscape + 0xFF) {
            bytes.push_back(static_cast<char>(unit - kByteEscape));
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

// Changes of the program's own: not for the user's undo, and they start a new undo history.
class ProgramEdit {
public:
    explicit ProgramEdit(QTextDocument* document) : m_document(document) {
        m_document->setUndoRedoEnabled(false);
    }
    ~ProgramEdit() { m_document->setUndoRedoEnabled(true); }
    ProgramEdit(const ProgramEdit&) = delete;
    ProgramEdit& operator=(const ProgramEdit&) = delete;

private:
    QTextDocument* m_document;
};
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
    {
        ProgramEdit edit(document());
        insertPlainText(ForDisplay(WithCarriageReturns(text)));
    }
    ensureCursorVisible();
}

void CTelvaneEdit::ClearSelection() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    ProgramEdit edit(document());
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

std::string CTelvaneEdit::WholeText() const {
    // Raw text keeps non-breaking spaces; blocks are separated by U+2029.
    return FromDisplay(document()->toRawText());
}

void CTelvaneEdit::PrintWithDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

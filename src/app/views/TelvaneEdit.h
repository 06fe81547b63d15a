// CTelvaneEdit: the text pane the reports are appended to.
#pragma once

#include "platform/TextPane.h"

#include <QPlainTextEdit>
#include <string>

class QPrinter;

// The pane holds 8-bit text with CR LF line ends. The widget shows each CR LF as one line break;
// WholeText gives back exactly the bytes appended, with the user's edits.
class CTelvaneEdit : public QPlainTextEdit, public ITextPane {
    Q_OBJECT
public:
    explicit CTelvaneEdit(QWidget* parent = nullptr);

    // Inserts text at the end, whatever the caret or selection; CR is added before each lone LF.
    void AppendText(const std::string& text) override;
    std::string WholeText() const override;
    void ClearSelection() override;

    // The print dialog for printer (as Print Setup left it), then the pane's text on it.
    void PrintWithDialog(QPrinter& printer);
};

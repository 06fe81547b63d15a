// CInputDialog: the one-field "Input" dialog.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

class CInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit CInputDialog(QWidget* parent = nullptr);

    // The field's text, exchanged unchanged (leading blanks included).
    void SetValue(const std::string& value);
    std::string GetValue() const;
    QLineEdit* Field() const { return m_pField; }

    // Runs the dialog with initial in its field: the text after OK, nothing after Cancel.
    // A label, when given, says above the field what is asked.
    static std::optional<std::string> Ask(const std::string& initial, QWidget* parent = nullptr,
                                          const std::string& label = {});
    void SetLabel(const std::string& label);

private:
    QLineEdit* m_pField;
    QLabel* m_pLabel;
};

// The compose dialog of "Send to Phone" on "SMS Messages": number, text with its live count,
// SMS centre and "Request delivery report".
#pragma once

#include "platform/Prompts.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CComposeSmsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CComposeSmsDialog(const SmsComposeRequest& request, QWidget* parent = nullptr);

    // The message as the fields hold it; a name picked from the list stands for its number.
    SmsDraft Draft() const;

    QComboBox* NumberField() const { return m_pNumber; }
    QPlainTextEdit* TextField() const { return m_pText; }
    QLabel* CountLabel() const { return m_pCount; }
    QLabel* ProblemLabel() const { return m_pProblem; }
    QLineEdit* CentreField() const { return m_pCentre; }
    QCheckBox* ReportBox() const { return m_pReport; }
    QPushButton* OkButton() const { return m_pOk; }

    // Runs the dialog: the message after OK, nothing after Cancel.
    static std::optional<SmsDraft> Ask(const SmsComposeRequest& request, QWidget* parent = nullptr);

private:
    void Update();

    SmsComposeRequest m_request;
    QComboBox* m_pNumber;
    QPlainTextEdit* m_pText;
    QLabel* m_pCount;
    QLabel* m_pProblem;
    QLineEdit* m_pCentre;
    QCheckBox* m_pReport;
    QPushButton* m_pOk;
};

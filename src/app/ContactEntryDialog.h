// The entry dialog of "Send to Phone" on "Phone Memory" and "SIM": the name and the number of
// one entry, with the memory's limits.
#pragma once

#include "platform/Prompts.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class CContactEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit CContactEntryDialog(const ContactEntryRequest& request, QWidget* parent = nullptr);

    // The entry as the fields hold it.
    ContactDraft Draft() const;

    QLineEdit* NameField() const { return m_pName; }
    QLineEdit* NumberField() const { return m_pNumber; }
    QLabel* LimitsLabel() const { return m_pLimits; }
    QLabel* ProblemLabel() const { return m_pProblem; }
    QPushButton* OkButton() const { return m_pOk; }

    // Runs the dialog: the entry after OK, nothing after Cancel.
    static std::optional<ContactDraft> Ask(const ContactEntryRequest& request,
                                           QWidget* parent = nullptr);

private:
    void Update();

    ContactEntryRequest m_request;
    QLineEdit* m_pName;
    QLineEdit* m_pNumber;
    QLabel* m_pLimits;
    QLabel* m_pProblem;
    QPushButton* m_pOk;
};

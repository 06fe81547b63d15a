// The "Input" dialog: one text field with OK and Cancel.
#include "app/InputDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

CInputDialog::CInputDialog(QWidget* parent)
    : QDialog(parent), m_pField(new QLineEdit(this)), m_pLabel(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Input"));
    setModal(true);
    m_pField->setObjectName(QStringLiteral("inputField"));
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pLabel->setObjectName(QStringLiteral("inputLabel"));
    m_pLabel->setBuddy(m_pField);
    m_pLabel->hide();
    auto* asked = new QVBoxLayout;
    asked->addWidget(m_pLabel);
    asked->addWidget(m_pField);
    asked->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(asked, 1);
    layout->addWidget(buttons);
}

void CInputDialog::SetLabel(const std::string& label) {
    m_pLabel->setText(QString::fromUtf8(label));
    m_pLabel->setVisible(!label.empty());
}

void CInputDialog::SetValue(const std::string& value) {
    m_pField->setText(QString::fromLocal8Bit(value));
}

std::string CInputDialog::GetValue() const {
    return m_pField->text().toLocal8Bit().toStdString();
}

std::optional<std::string> CInputDialog::Ask(const std::string& initial, QWidget* parent,
                                             const std::string& label) {
    CInputDialog dialog(parent);
    dialog.SetValue(initial);
    dialog.SetLabel(label);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetValue();
}

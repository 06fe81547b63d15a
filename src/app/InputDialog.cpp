// The "Input" dialog: one text field with OK and Cancel.
#include "app/InputDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

CInputDialog::CInputDialog(QWidget* parent) : QDialog(parent), m_pField(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Input"));
    setModal(true);
    m_pField->setObjectName(QStringLiteral("inputField"));
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pField, 1, Qt::AlignTop);
    layout->addWidget(buttons);
}

void CInputDialog::SetValue(const std::string& value) {
    m_pField->setText(QString::fromLocal8Bit(value));
}

std::string CInputDialog::GetValue() const {
    return m_pField->text().toLocal8Bit().toStdString();
}

std::optional<std::string> CInputDialog::Ask(const std::string& initial, QWidget* parent) {
    CInputDialog dialog(parent);
    dialog.SetValue(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetValue();
}

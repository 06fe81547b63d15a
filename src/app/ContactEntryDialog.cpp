// The entry dialog: OK only while the entry fits the memory, the reason shown otherwise.
#include "app/ContactEntryDialog.h"

#include "features/contacts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CContactEntryDialog::CContactEntryDialog(const ContactEntryRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request), m_pName(new QLineEdit(this)),
      m_pNumber(new QLineEdit(this)), m_pLimits(new QLabel(this)), m_pProblem(new QLabel(this)),
      m_pOk(nullptr) {
    const std::string where =
        m_request.location == 0 ? "new entry" : "location " + std::to_string(m_request.location);
    setWindowTitle(QString::fromStdString(m_request.node + ": " + where));
    setModal(true);
    m_pName->setObjectName(QStringLiteral("entryName"));
    m_pName->setText(QString::fromStdString(m_request.name));
    m_pNumber->setObjectName(QStringLiteral("entryNumber"));
    m_pNumber->setText(QString::fromStdString(m_request.number));
    m_pLimits->setObjectName(QStringLiteral("entryLimits"));
    m_pLimits->setText(QString::fromStdString(
        "A " + m_request.node + " entry holds a name of up to " +
        std::to_string(m_request.nameLength) + " characters and a number of up to " +
        std::to_string(m_request.numberLength) + " (the digits 0-9, * # p w, and + in front)."));
    m_pLimits->setWordWrap(true);
    m_pProblem->setObjectName(QStringLiteral("entryProblem"));
    m_pProblem->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_pName);
    form->addRow(QStringLiteral("N&umber:"), m_pNumber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pLimits);
    layout->addWidget(m_pProblem);
    layout->addWidget(buttons);

    connect(m_pName, &QLineEdit::textChanged, this, [this] { Update(); });
    connect(m_pNumber, &QLineEdit::textChanged, this, [this] { Update(); });
    Update();
}

ContactDraft CContactEntryDialog::Draft() const {
    return {m_pName->text().toStdString(), m_pNumber->text().trimmed().toStdString()};
}

void CContactEntryDialog::Update() {
    const ContactDraft draft = Draft();
    const std::optional<std::string> refusal =
        RefuseContact(m_request.node, draft.name, draft.number);
    m_pProblem->setText(refusal ? QString::fromStdString(*refusal) : QString());
    m_pOk->setEnabled(!refusal);
    // An open dialog grows to the height its wrapped texts need at its width: the layout alone
    // would squeeze them into the height it has.
    if (isVisible() && hasHeightForWidth()) {
        const int needed = heightForWidth(width());
        if (height() < needed)
            resize(width(), needed);
    }
}

std::optional<ContactDraft> CContactEntryDialog::Ask(const ContactEntryRequest& request,
                                                     QWidget* parent) {
    CContactEntryDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Draft();
}

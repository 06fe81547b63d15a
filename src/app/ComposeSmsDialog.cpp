// The compose dialog: OK only while the message can be sent, the reason shown otherwise.
#include "app/ComposeSmsDialog.h"

#include "features/smssend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString ContactText(const std::pair<std::string, std::string>& contact) {
    return QString::fromStdString(contact.first + " (" + contact.second + ")");
}
} // namespace

CComposeSmsDialog::CComposeSmsDialog(const SmsComposeRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request), m_pNumber(new QComboBox(this)),
      m_pText(new QPlainTextEdit(this)), m_pCount(new QLabel(this)), m_pProblem(new QLabel(this)),
      m_pCentre(new QLineEdit(this)),
      m_pReport(new QCheckBox(QStringLiteral("Request delivery report"), this)), m_pOk(nullptr) {
    setWindowTitle(QStringLiteral("Send SMS"));
    setModal(true);
    m_pNumber->setObjectName(QStringLiteral("smsNumber"));
    m_pNumber->setEditable(true);
    m_pNumber->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& contact : m_request.contacts)
        m_pNumber->addItem(ContactText(contact), QString::fromStdString(contact.second));
    m_pNumber->setCurrentIndex(-1);
    m_pNumber->setEditText(QString());
    m_pNumber->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_pNumber->completer()->setFilterMode(Qt::MatchContains);
    m_pNumber->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    m_pText->setObjectName(QStringLiteral("smsText"));
    m_pText->setTabChangesFocus(true);
    m_pCount->setObjectName(QStringLiteral("smsCount"));
    m_pProblem->setObjectName(QStringLiteral("smsProblem"));
    m_pProblem->setWordWrap(true);
    m_pCentre->setObjectName(QStringLiteral("smsCentre"));
    m_pCentre->setText(QString::fromStdString(m_request.smsc));
    m_pCentre->setPlaceholderText(QStringLiteral("the phone's first set"));
    m_pReport->setObjectName(QStringLiteral("deliveryReport"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Number:"), m_pNumber);
    form->addRow(QStringLiteral("&Text:"), m_pText);
    form->addRow(QString(), m_pCount);
    form->addRow(QStringLiteral("SMS &centre:"), m_pCentre);
    form->addRow(QString(), m_pReport);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pProblem);
    layout->addWidget(buttons);

    connect(m_pNumber, &QComboBox::currentTextChanged, this, [this] { Update(); });
    connect(m_pText, &QPlainTextEdit::textChanged, this, [this] { Update(); });
    connect(m_pCentre, &QLineEdit::textChanged, this, [this] { Update(); });
    Update();
}

SmsDraft CComposeSmsDialog::Draft() const {
    SmsDraft draft;
    const QString typed = m_pNumber->currentText().trimmed();
    draft.number = typed.toStdString();
    for (const auto& contact : m_request.contacts)
        if (typed == ContactText(contact))
            draft.number = contact.second;
    draft.text = m_pText->toPlainText().toStdString();
    draft.smsc = m_pCentre->text().trimmed().toStdString();
    draft.deliveryReport = m_pReport->isChecked();
    return draft;
}

void CComposeSmsDialog::Update() {
    const SmsDraft draft = Draft();
    m_pCount->setText(QString::fromStdString(SmsCountText(CountSms(draft.text))));
    const std::optional<std::string> refusal = RefuseSms(draft);
    m_pProblem->setText(refusal ? QString::fromStdString(*refusal) : QString());
    m_pOk->setEnabled(!refusal);
}

std::optional<SmsDraft> CComposeSmsDialog::Ask(const SmsComposeRequest& request, QWidget* parent) {
    CComposeSmsDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Draft();
}

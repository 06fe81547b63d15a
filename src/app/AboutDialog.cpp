// The About box: the program icon, the version line, the maker's line and OK.
#include "app/AboutDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Telvane"));
    setObjectName(QStringLiteral("AboutDialog"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/telvane-32.png")).pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("Telvane Version 1.04"), this);
    version->setObjectName(QStringLiteral("version"));
    auto* notice = new QLabel(QStringLiteral("A phone explorer over the Gammu library"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(notice, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    layout->setHorizontalSpacing(16);
    setSizeGripEnabled(false);
}

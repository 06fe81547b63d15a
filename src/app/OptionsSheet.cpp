// The options sheet and its connection page.
#include "app/OptionsSheet.h"

#include "platform/SerialDevices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr const char* kComPorts[] = {"com1:", "com2:", "com3:", "com4:"};
constexpr const char* kConnections[] = {
    "fbus",     "mbus",     "dlr3",       "at",         "at19200",      "at115200", "blueat",
    "bluerfat", "bluefbus", "bluerffbus", "bluephonet", "bluerfphonet", "blueobex", "bluerfobex"};
constexpr std::size_t kPortField = sizeof(ProgramOptions::port) - 1;

// The first entry that begins with text, compared without case; -1 when none does.
int FindPrefix(const QComboBox* list, const std::string& text) {
    const QString prefix = QString::fromLocal8Bit(text);
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}
} // namespace

std::vector<std::string> PortChoices(const std::vector<std::string>& devices) {
    std::vector<std::string> ports(std::begin(kComPorts), std::end(kComPorts));
    for (const std::string& device : devices)
        if (device.size() <= kPortField &&
            std::find(ports.begin(), ports.end(), device) == ports.end())
            ports.push_back(device);
    return ports;
}

std::vector<std::string> MachinePortChoices() {
    SystemDeviceProbe probe;
    return PortChoices(probe.SerialDevices());
}

std::vector<std::string> ConnectionChoices() {
    return {std::begin(kConnections), std::end(kConnections)};
}

COptionsConnectionPage::COptionsConnectionPage(std::vector<std::string> ports, QWidget* parent)
    : QWidget(parent), m_wndPort(new QComboBox(this)), m_wndConnection(new QComboBox(this)),
      m_ports(std::move(ports)) {
    m_wndPort->setObjectName(QStringLiteral("port"));
    m_wndConnection->setObjectName(QStringLiteral("connection"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Port"), this), 0, 0);
    layout->addWidget(m_wndPort, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Connection"), this), 0, 1);
    layout->addWidget(m_wndConnection, 1, 1);
    layout->setHorizontalSpacing(40);
    layout->setRowStretch(2, 1);
}

void COptionsConnectionPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_initialised)
        InitPage();
}

void COptionsConnectionPage::InitPage() {
    m_initialised = true;
    for (const std::string& port : m_ports)
        m_wndPort->addItem(QString::fromLocal8Bit(port));
    for (const std::string& connection : ConnectionChoices())
        m_wndConnection->addItem(QString::fromLocal8Bit(connection));
    // Preselection leaves the chosen texts as they were: only the user's choice replaces them.
    m_wndPort->setCurrentIndex(FindPrefix(m_wndPort, m_strPort));
    m_wndConnection->setCurrentIndex(FindPrefix(m_wndConnection, m_strConnection));
    connect(m_wndPort, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_strPort = m_wndPort->itemText(index).toLocal8Bit().toStdString();
    });
    connect(m_wndConnection, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_strConnection = m_wndConnection->itemText(index).toLocal8Bit().toStdString();
    });
}

COptionsSheet::COptionsSheet(QWidget* parent, std::vector<std::string> ports)
    : QDialog(parent), m_connectionPage(std::move(ports)) {
    setWindowTitle(QStringLiteral("Options"));
    setObjectName(QStringLiteral("OptionsSheet"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_connectionPage);
    layout->addWidget(buttons);
}

bool RunOptionsDialog(ProgramOptions& options, QWidget* parent) {
    COptionsSheet sheet(parent);
    sheet.m_connectionPage.m_strPort = options.Port();
    sheet.m_connectionPage.m_strConnection = options.Connection();
    if (sheet.exec() != QDialog::Accepted)
        return false;
    std::memset(options.port, 0, sizeof options.port);
    std::memset(options.connection, 0, sizeof options.connection);
    const std::string& port = sheet.m_connectionPage.m_strPort;
    const std::string& connection = sheet.m_connectionPage.m_strConnection;
    port.copy(options.port, sizeof options.port - 1);
    connection.copy(options.connection, sizeof options.connection - 1);
    return true;
}

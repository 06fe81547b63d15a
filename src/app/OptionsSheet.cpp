// The options sheet and its connection page.
#include "app/OptionsSheet.h"

#include "platform/SerialDevices.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr const char* kComPorts[] = {"com1:", "com2:", "com3:", "com4:"};
// The devices the com ports stand for.
constexpr const char* kComDevices[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
constexpr const char* kConnections[] = {
    "fbus",     "mbus",     "dlr3",       "at",         "at19200",      "at115200", "blueat",
    "bluerfat", "bluefbus", "bluerffbus", "bluephonet", "bluerfphonet", "blueobex", "bluerfobex"};
// Each port entry carries its port here; its text adds the maker and model.
constexpr int kPortRole = Qt::UserRole;
// The Port box shows this many characters at least; its list is as wide as its longest entry.
constexpr int kPortBoxCharacters = 24;

QString Local(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

// The first entry that begins with text, compared without case; -1 when none does.
int FindPrefix(const QComboBox* list, const std::string& text, int role = Qt::DisplayRole) {
    const QString prefix = Local(text);
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i, role).toString().startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The entry of the port: the one equal to it without case; else, for a port that is not a device
// path (whose names differ in their last digits), the first that begins with it.
int FindPort(const QComboBox* list, const std::string& port) {
    const QString text = Local(port);
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i, kPortRole).toString().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return port.rfind('/', 0) == 0 ? -1 : FindPrefix(list, port, kPortRole);
}
} // namespace

std::vector<PortChoice> PortChoices(const std::vector<SerialDevice>& devices) {
    std::vector<PortChoice> ports;
    for (const char* com : kComPorts)
        ports.push_back({com, {}});
    const auto offered = [&ports](const std::string& port) {
        return std::any_of(ports.begin(), ports.end(),
                           [&port](const PortChoice& choice) { return choice.port == port; });
    };
    for (const SerialDevice& device : devices) {
        if (std::find(std::begin(kComDevices), std::end(kComDevices), device.kernelName) !=
            std::end(kComDevices))
            continue;
        for (const std::string& port : {device.byIdName, device.kernelName})
            if (!port.empty() && !offered(port))
                ports.push_back({port, device.Description()});
    }
    return ports;
}

std::vector<PortChoice> MachinePortChoices() {
    SystemDeviceProbe probe;
    return PortChoices(probe.SerialDevices());
}

std::vector<std::string> ConnectionChoices() {
    return {std::begin(kConnections), std::end(kConnections)};
}

COptionsConnectionPage::COptionsConnectionPage(std::vector<PortChoice> ports, QWidget* parent)
    : QWidget(parent), m_wndPort(new QComboBox(this)), m_wndConnection(new QComboBox(this)),
      m_ports(std::move(ports)) {
    m_wndPort->setObjectName(QStringLiteral("port"));
    m_wndConnection->setObjectName(QStringLiteral("connection"));
    // A device that is not plugged in yet can be typed.
    m_wndPort->setEditable(true);
    m_wndPort->setInsertPolicy(QComboBox::NoInsert);
    m_wndPort->completer()->setCompletionRole(kPortRole);
    m_wndPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_wndPort->setMinimumContentsLength(kPortBoxCharacters);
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

void COptionsConnectionPage::FillPorts() {
    for (const PortChoice& choice : m_ports) {
        const QString port = Local(choice.port);
        m_wndPort->addItem(choice.description.empty()
                               ? port
                               : port + QStringLiteral(" \u2014 ") + Local(choice.description),
                           port);
    }
    // The stored port is always there to be seen and chosen.
    int index = FindPort(m_wndPort, m_strPort);
    if (index < 0 && !m_strPort.empty()) {
        m_wndPort->addItem(Local(m_strPort), Local(m_strPort));
        index = m_wndPort->count() - 1;
    }
    m_wndPort->setCurrentIndex(index);
    m_wndPort->setEditText(Local(m_strPort));
    m_wndPort->view()->setMinimumWidth(m_wndPort->view()->sizeHintForColumn(0) +
                                       2 * m_wndPort->view()->frameWidth());
}

void COptionsConnectionPage::InitPage() {
    m_initialised = true;
    FillPorts();
    for (const std::string& connection : ConnectionChoices())
        m_wndConnection->addItem(Local(connection));
    // Preselection leaves the chosen texts as they were: only the user's choice replaces them.
    m_wndConnection->setCurrentIndex(FindPrefix(m_wndConnection, m_strConnection));
    // An entry chosen puts its port, without the maker and model, into the box.
    const auto showPort = [this](int index) {
        if (index >= 0)
            m_wndPort->setEditText(m_wndPort->itemData(index, kPortRole).toString());
    };
    connect(m_wndPort, &QComboBox::currentIndexChanged, this, showPort);
    connect(m_wndPort, &QComboBox::activated, this, showPort);
    connect(m_wndPort, &QComboBox::editTextChanged, this, [this](const QString& text) {
        m_strPort = text.trimmed().toLocal8Bit().toStdString();
    });
    connect(m_wndConnection, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_strConnection = m_wndConnection->itemText(index).toLocal8Bit().toStdString();
    });
}

COptionsSheet::COptionsSheet(QWidget* parent, std::vector<PortChoice> ports)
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

bool RunOptionsDialog(ProgramOptions& options, QWidget* parent, std::vector<PortChoice> ports) {
    COptionsSheet sheet(parent, std::move(ports));
    sheet.m_connectionPage.m_strPort = options.Port();
    sheet.m_connectionPage.m_strConnection = options.Connection();
    if (sheet.exec() != QDialog::Accepted)
        return false;
    // Both fields are zero-filled; a port longer than its field is kept beside it.
    std::memset(options.connection, 0, sizeof options.connection);
    options.SetPort(sheet.m_connectionPage.m_strPort);
    sheet.m_connectionPage.m_strConnection.copy(options.connection, sizeof options.connection - 1);
    return true;
}

// The options dialog: lists, preselection, the editable Port box, OK writing the zeroed fields,
// Cancel.
#include "AppTestSupport.h"
#include "app/OptionsSheet.h"
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstring>

namespace {
const std::string kById = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_"
                          "Controller-if00-port0";

// An adapter with a stable name, a modem without one, a legacy UART behind com1:, one past com4:.
const std::vector<SerialDevice> kDevices = {
    {"/dev/ttyACM0", "", "Nokia", ""},
    {"/dev/ttyS0", "", "", ""},
    {"/dev/ttyS4", "", "", ""},
    {"/dev/ttyUSB10", "", "", ""},
    {"/dev/ttyUSB0", kById, "Prolific", "PL2303"},
};

ProgramOptions Stored(const std::string& port, const std::string& connection) {
    ProgramOptions options;
    EXPECT_TRUE(options.SetPort(port));
    EXPECT_TRUE(options.SetConnection(connection));
    return options;
}

std::vector<std::uint8_t> BlockOf(const ProgramOptions& options) {
    const OptionsBlock& block = options;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
    return {bytes, bytes + sizeof block};
}

struct OpenSheet {
    COptionsSheet sheet{nullptr, PortChoices(kDevices)};
    OpenSheet(const std::string& port, const std::string& connection) {
        sheet.m_connectionPage.m_strPort = port;
        sheet.m_connectionPage.m_strConnection = connection;
        sheet.show();
    }
    QComboBox* Port() { return sheet.m_connectionPage.PortList(); }
    QComboBox* Connection() { return sheet.m_connectionPage.ConnectionList(); }
    QStringList PortTexts() {
        QStringList texts;
        for (int i = 0; i < Port()->count(); ++i)
            texts << Port()->itemText(i);
        return texts;
    }
};

// Picks entries in the open sheet and ends it with OK or Cancel.
void Answer(COptionsSheet& sheet, const QString& port, const QString& connection, bool ok) {
    COptionsConnectionPage& page = sheet.m_connectionPage;
    if (!port.isEmpty())
        page.PortList()->setCurrentIndex(page.PortList()->findText(port));
    if (!connection.isEmpty())
        page.ConnectionList()->setCurrentIndex(page.ConnectionList()->findText(connection));
    ok ? sheet.accept() : sheet.reject();
}

PhoneConfig NextConnect(const ProgramOptions& options) {
    ScriptedBinding binding;
    ScriptedPrompts prompts;
    return PhoneConnection(binding, options, prompts).CurrentConfig();
}
} // namespace

TEST(OptionsSheet, ListsComPortsThenEachDeviceByItsStableAndKernelNameWithMakerAndModel) {
    OpenSheet open("com1:", "fbus");
    EXPECT_EQ(open.sheet.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(
        open.PortTexts(),
        (QStringList{QStringLiteral("com1:"), QStringLiteral("com2:"), QStringLiteral("com3:"),
                     QStringLiteral("com4:"), QStringLiteral("/dev/ttyACM0 \u2014 Nokia"),
                     QStringLiteral("/dev/ttyS4"), QStringLiteral("/dev/ttyUSB10"),
                     QString::fromStdString(kById) + QStringLiteral(" \u2014 Prolific PL2303"),
                     QStringLiteral("/dev/ttyUSB0 \u2014 Prolific PL2303")}))
        << "/dev/ttyS0 is com1:";
    ASSERT_GE(open.Connection()->count(), 3);
    EXPECT_EQ(open.Connection()->itemText(0), QStringLiteral("fbus"));
    EXPECT_EQ(open.Connection()->itemText(1), QStringLiteral("mbus"));
    EXPECT_EQ(open.Connection()->itemText(2), QStringLiteral("dlr3"));
    EXPECT_TRUE(open.Port()->isEditable());
    EXPECT_FALSE(open.Connection()->isEditable());
}

TEST(OptionsSheet, TheStoredPortAlwaysShowsAndIsSelected) {
    struct Row {
        std::string port;
        const char* connection;
        int portIndex; // 9: the stored port, added after the listed entries
        int connectionIndex;
    };
    const Row rows[] = {
        {"com1:", "fbus", 0, 0},
        {"COM2:", "MBUS", 1, 1},
        {"com", "d", 0, 2},
        {"/dev/ttyUSB0", "at115200", 8, 5},
        {kById, "fbus", 7, 0},
        {"/dev/ttyS9", "proxy", 9, -1},
        {"/dev/ttyUSB1", "fbus", 9, 0}, // not /dev/ttyUSB10
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.port);
        OpenSheet open(row.port, row.connection);
        EXPECT_EQ(open.Port()->currentIndex(), row.portIndex);
        EXPECT_EQ(open.Port()->currentText(), QString::fromStdString(row.port));
        EXPECT_EQ(open.Port()->count(), row.portIndex == 9 ? 10 : 9);
        EXPECT_EQ(open.Connection()->currentIndex(), row.connectionIndex);
        // Preselection is not a choice: the texts stay as stored.
        EXPECT_EQ(open.sheet.m_connectionPage.m_strPort, row.port);
        EXPECT_EQ(open.sheet.m_connectionPage.m_strConnection, row.connection);
    }
}

TEST(OptionsSheet, OkWritesTheChosenTextsIntoZeroedFieldsAndTheNextConnectUsesThem) {
    ProgramOptions options = Stored("/dev/ttyUSB1234", "at115200");
    ModalAnswer<COptionsSheet> answer([](COptionsSheet& sheet) {
        Answer(sheet, QStringLiteral("com3:"), QStringLiteral("mbus"), true);
    });
    EXPECT_TRUE(RunOptionsDialog(options));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(BlockOf(options), BlockOf(Stored("com3:", "mbus"))) << "the rest of each field is 0";
    EXPECT_EQ(NextConnect(options).device, "/dev/ttyS2");
    EXPECT_EQ(NextConnect(options).connection, "mbus");
}

TEST(OptionsSheet, AChosenDeviceGivesItsPortWithoutTheMakerAndALongOneIsKept) {
    ProgramOptions options = Stored("com1:", "fbus");
    QString shown;
    ModalAnswer<COptionsSheet> answer([&](COptionsSheet& sheet) {
        QComboBox* port = sheet.m_connectionPage.PortList();
        port->setCurrentIndex(7);
        shown = port->currentText();
        sheet.accept();
    });
    EXPECT_TRUE(RunOptionsDialog(options, nullptr, PortChoices(kDevices)));
    EXPECT_EQ(shown, QString::fromStdString(kById));
    EXPECT_EQ(options.Port(), kById);
    EXPECT_EQ(std::string(options.port, sizeof options.port), kById.substr(0, 15) + '\0');
    EXPECT_EQ(NextConnect(options).device, kById);
}

TEST(OptionsSheet, APortThatIsNotPluggedInCanBeTyped) {
    OpenSheet open("com1:", "fbus");
    QLineEdit* edit = open.Port()->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/dev/ttyUSB7 "));
    EXPECT_EQ(open.sheet.m_connectionPage.m_strPort, "/dev/ttyUSB7");
    EXPECT_EQ(open.Port()->count(), 9) << "typing adds no entry";

    // Completion offers the port of an entry, not its maker and model.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(edit->text(), QStringLiteral("/dev/ttyUSB0"));
}

TEST(OptionsSheet, CancelChangesNothing) {
    ProgramOptions options = Stored(kById, "fbus");
    options.listSeparator = ';';
    const ProgramOptions before = options;
    ModalAnswer<COptionsSheet> answer([](COptionsSheet& sheet) {
        Answer(sheet, QStringLiteral("com4:"), QStringLiteral("dlr3"), false);
    });
    EXPECT_FALSE(RunOptionsDialog(options));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(BlockOf(options), BlockOf(before));
    EXPECT_EQ(options.Port(), kById);
}

TEST(OptionsSheet, CapitalisedPortIsShownWithItsEntrySelectedAndKeptByOkWithoutAChange) {
    ProgramOptions options = Stored("COM2:", "fbus");
    QString shownPort;
    int shownIndex = -1;
    ModalAnswer<COptionsSheet> answer([&](COptionsSheet& sheet) {
        shownPort = sheet.m_connectionPage.PortList()->currentText();
        shownIndex = sheet.m_connectionPage.PortList()->currentIndex();
        sheet.accept();
    });
    EXPECT_TRUE(RunOptionsDialog(options));
    EXPECT_EQ(shownPort, QStringLiteral("COM2:"));
    EXPECT_EQ(shownIndex, 1) << "com2:";
    EXPECT_EQ(options.Port(), "COM2:");
    EXPECT_EQ(options.Connection(), "fbus");
}

TEST(OptionsSheet, PortChoicesSkipTheComDevicesAndRepeatsAndConnectionsAreNoProxies) {
    const auto ports = PortChoices({{"/dev/ttyS1", "", "", ""},
                                    {"/dev/ttyUSB0", "/dev/serial/by-id/x", "M", "P"},
                                    {"/dev/ttyUSB0", "", "", ""}});
    EXPECT_EQ(ports, (std::vector<PortChoice>{{"com1:", ""},
                                              {"com2:", ""},
                                              {"com3:", ""},
                                              {"com4:", ""},
                                              {"/dev/serial/by-id/x", "M P"},
                                              {"/dev/ttyUSB0", "M P"}}));
    for (const std::string& connection : ConnectionChoices()) {
        EXPECT_FALSE(IsProxyConnection(connection)) << connection;
        EXPECT_LT(connection.size(), sizeof ProgramOptions::connection) << connection;
    }
}

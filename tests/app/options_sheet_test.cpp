// The options dialog: lists, preselection by prefix, OK writing the zeroed fields, Cancel.
#include "AppTestSupport.h"
#include "app/OptionsSheet.h"
#include "phone/PhoneBinding.h"
#include "phone/PhoneConnection.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <QComboBox>
#include <cstring>

namespace {
ProgramOptions Stored(const std::string& port, const std::string& connection) {
    ProgramOptions options;
    EXPECT_TRUE(options.SetPort(port));
    EXPECT_TRUE(options.SetConnection(connection));
    return options;
}

struct OpenSheet {
    COptionsSheet sheet{nullptr, PortChoices({"/dev/ttyUSB0"})};
    OpenSheet(const std::string& port, const std::string& connection) {
        sheet.m_connectionPage.m_strPort = port;
        sheet.m_connectionPage.m_strConnection = connection;
        sheet.show();
    }
    QComboBox* Port() { return sheet.m_connectionPage.PortList(); }
    QComboBox* Connection() { return sheet.m_connectionPage.ConnectionList(); }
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
} // namespace

TEST(OptionsSheet, CaptionListsAndNoSelectionChangeBeforeTheUserChooses) {
    OpenSheet open("com1:", "fbus");
    EXPECT_EQ(open.sheet.windowTitle(), QStringLiteral("Options"));
    QStringList ports;
    for (int i = 0; i < open.Port()->count(); ++i)
        ports << open.Port()->itemText(i);
    EXPECT_EQ(ports, (QStringList{QStringLiteral("com1:"), QStringLiteral("com2:"),
                                  QStringLiteral("com3:"), QStringLiteral("com4:"),
                                  QStringLiteral("/dev/ttyUSB0")}));
    ASSERT_GE(open.Connection()->count(), 3);
    EXPECT_EQ(open.Connection()->itemText(0), QStringLiteral("fbus"));
    EXPECT_EQ(open.Connection()->itemText(1), QStringLiteral("mbus"));
    EXPECT_EQ(open.Connection()->itemText(2), QStringLiteral("dlr3"));
    EXPECT_FALSE(open.Port()->isEditable());
    EXPECT_FALSE(open.Connection()->isEditable());
}

TEST(OptionsSheet, PreselectsTheFirstEntryBeginningWithTheStoredTextWithoutCase) {
    struct Row {
        const char* port;
        const char* connection;
        int portIndex;
        int connectionIndex;
    };
    const Row rows[] = {
        {"com1:", "fbus", 0, 0},
        {"COM2:", "MBUS", 1, 1},
        {"com", "d", 0, 2},
        {"/dev/ttyUSB0", "at115200", 4, 5},
        {"/dev/ttyS9", "proxy", -1, -1},
    };
    for (const Row& row : rows) {
        OpenSheet open(row.port, row.connection);
        EXPECT_EQ(open.Port()->currentIndex(), row.portIndex) << row.port;
        EXPECT_EQ(open.Connection()->currentIndex(), row.connectionIndex) << row.connection;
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

    ProgramOptions expected = Stored("com3:", "mbus");
    EXPECT_EQ(std::memcmp(&options, &expected, sizeof options), 0)
        << "the rest of each field is zero";

    ScriptedBinding binding;
    ScriptedPrompts prompts;
    PhoneConnection link(binding, options, prompts);
    EXPECT_EQ(link.CurrentConfig().device, "/dev/ttyS2");
    EXPECT_EQ(link.CurrentConfig().connection, "mbus");
}

TEST(OptionsSheet, CancelChangesNothing) {
    ProgramOptions options = Stored("com1:", "fbus");
    options.listSeparator = ';';
    const ProgramOptions before = options;
    ModalAnswer<COptionsSheet> answer([](COptionsSheet& sheet) {
        Answer(sheet, QStringLiteral("com4:"), QStringLiteral("dlr3"), false);
    });
    EXPECT_FALSE(RunOptionsDialog(options));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(std::memcmp(&options, &before, sizeof options), 0);
}

TEST(OptionsSheet, CapitalisedPortIsShownAsItsEntryAndKeptByOkWithoutAChange) {
    ProgramOptions options = Stored("COM2:", "fbus");
    QString shownPort;
    ModalAnswer<COptionsSheet> answer([&](COptionsSheet& sheet) {
        shownPort = sheet.m_connectionPage.PortList()->currentText();
        sheet.accept();
    });
    EXPECT_TRUE(RunOptionsDialog(options));
    EXPECT_EQ(shownPort, QStringLiteral("com2:"));
    EXPECT_EQ(options.Port(), "COM2:");
    EXPECT_EQ(options.Connection(), "fbus");
}

TEST(OptionsSheet, PortListKeepsOnlyDevicesThatFitTheFieldAndConnectionsAreNoProxies) {
    const auto ports = PortChoices({"/dev/ttyUSB0", "/dev/rfcomm1234567", "com1:", "/dev/ttyACM0"});
    EXPECT_EQ(ports, (std::vector<std::string>{"com1:", "com2:", "com3:", "com4:", "/dev/ttyUSB0",
                                               "/dev/ttyACM0"}));
    for (const std::string& connection : ConnectionChoices()) {
        EXPECT_FALSE(IsProxyConnection(connection)) << connection;
        EXPECT_LT(connection.size(), sizeof ProgramOptions::connection) << connection;
    }
}

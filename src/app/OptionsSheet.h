// The "Options" dialog with its one page, the port and connection choice.
#pragma once

#include "platform/UdevDevices.h"
#include "settings/ProgramOptions.h"

#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;

// An entry of the Port box: the port it chooses, and the device's maker and model (may be empty).
struct PortChoice {
    std::string port;
    std::string description;
    bool operator==(const PortChoice&) const = default;
};

// The port list: "com1:".."com4:", then for each device its /dev/serial/by-id name where it has
// one and its kernel name. /dev/ttyS0../dev/ttyS3 are offered as the com ports only.
std::vector<PortChoice> PortChoices(const std::vector<SerialDevice>& devices);
// The port list with the serial devices of this machine.
std::vector<PortChoice> MachinePortChoices();
// The connection list: "fbus", "mbus", "dlr3", then the library's AT and Bluetooth types.
std::vector<std::string> ConnectionChoices();

class COptionsConnectionPage : public QWidget {
    Q_OBJECT

public:
    explicit COptionsConnectionPage(std::vector<PortChoice> ports, QWidget* parent = nullptr);

    std::string m_strPort;
    std::string m_strConnection;

    QComboBox* PortList() const { return m_wndPort; }
    QComboBox* ConnectionList() const { return m_wndConnection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills both lists and preselects them from the chosen texts; once, on first display.
    void InitPage();
    void FillPorts();

    QComboBox* m_wndPort;
    QComboBox* m_wndConnection;
    std::vector<PortChoice> m_ports;
    bool m_initialised = false;
};

class COptionsSheet : public QDialog {
    Q_OBJECT

public:
    explicit COptionsSheet(QWidget* parent = nullptr,
                           std::vector<PortChoice> ports = MachinePortChoices());
    COptionsConnectionPage m_connectionPage;
};

// Runs the sheet over the options; OK writes the chosen texts into the zeroed fields (a port
// longer than its field is kept beside it), Cancel changes nothing. True after OK.
bool RunOptionsDialog(ProgramOptions& options, QWidget* parent = nullptr,
                      std::vector<PortChoice> ports = MachinePortChoices());

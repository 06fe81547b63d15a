// The "Options" dialog with its one page, the port and connection choice.
#pragma once

#include "settings/ProgramOptions.h"

#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;

// The port list: "com1:".."com4:", then those of the given devices whose names fit the port field.
std::vector<std::string> PortChoices(const std::vector<std::string>& devices);
// The port list with the serial devices of this machine.
std::vector<std::string> MachinePortChoices();
// The connection list: "fbus", "mbus", "dlr3", then the library's AT and Bluetooth types.
std::vector<std::string> ConnectionChoices();

class COptionsConnectionPage : public QWidget {
    Q_OBJECT

public:
    explicit COptionsConnectionPage(std::vector<std::string> ports, QWidget* parent = nullptr);

    std::string m_strPort;
    std::string m_strConnection;

    QComboBox* PortList() const { return m_wndPort; }
    QComboBox* ConnectionList() const { return m_wndConnection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills both lists and preselects them from the chosen texts; once, on first display.
    void InitPage();

    QComboBox* m_wndPort;
    QComboBox* m_wndConnection;
    std::vector<std::string> m_ports;
    bool m_initialised = false;
};

class COptionsSheet : public QDialog {
    Q_OBJECT

public:
    explicit COptionsSheet(QWidget* parent = nullptr,
                           std::vector<std::string> ports = MachinePortChoices());
    COptionsConnectionPage m_connectionPage;
};

// Runs the sheet over the options; OK writes the chosen texts into the zeroed fields, Cancel
// changes nothing. True after OK.
bool RunOptionsDialog(ProgramOptions& options, QWidget* parent = nullptr);

// Serial devices as udev knows them, behind a seam that tests feed with records of their own.
#pragma once

#include <map>
#include <string>
#include <vector>

// One device of udev's "tty" subsystem.
struct UdevTtyRecord {
    std::string sysName;    // "ttyUSB0"
    std::string devNode;    // "/dev/ttyUSB0"; empty when it has no node
    bool hasParent = false; // false for virtual terminals, consoles and the pty master
    std::string uartType;   // the serial core's "type" attribute; "0" means no UART behind it
    std::string usbMaker;   // the USB device's own "manufacturer" and "product" strings
    std::string usbProduct;
    std::map<std::string, std::string> properties; // DEVLINKS, ID_VENDOR_FROM_DATABASE, ...
};

class IUdevSource {
public:
    virtual ~IUdevSource() = default;
    virtual std::vector<UdevTtyRecord> TtyDevices() = 0;
};

// libudev on this machine; no devices when udev cannot be reached.
class LibudevSource : public IUdevSource {
public:
    std::vector<UdevTtyRecord> TtyDevices() override;
};

// A serial device a phone may be reached through.
struct SerialDevice {
    std::string kernelName; // "/dev/ttyUSB0"
    std::string byIdName;   // its stable name under /dev/serial/by-id; empty when it has none
    std::string maker;      // "Prolific Technology, Inc."; empty when unknown
    std::string model;      // "PL2303 Serial Port"; empty when unknown

    // "Prolific Technology, Inc. PL2303 Serial Port", or empty.
    std::string Description() const;
};

// The serial devices among the records, sorted by kernel name: every tty with hardware behind
// it (a serial core port only when a UART is there) and the Bluetooth rfcomm terminals.
std::vector<SerialDevice> SerialDevicesFrom(const std::vector<UdevTtyRecord>& records);

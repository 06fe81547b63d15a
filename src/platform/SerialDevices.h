// What the machine tells about serial devices: which exist, who owns them, who may be using them.
#pragma once

#include <string>
#include <vector>

class IDeviceProbe {
public:
    virtual ~IDeviceProbe() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsTerminal(const std::string& path) = 0;
    // The errno of opening the device for reading and writing now; 0 when it opens.
    virtual int OpenError(const std::string& path) = 0;
    // The group that owns the device node, empty when unknown.
    virtual std::string OwningGroup(const std::string& path) = 0;
    virtual bool ModemManagerRunning() = 0;
    // Serial devices by kernel name: /dev/ttyUSB*, /dev/ttyACM*, /dev/rfcomm*, and the /dev/ttyS*
    // ports that have a UART behind them; sorted.
    virtual std::vector<std::string> SerialDevices() = 0;
};

// The probe of this machine (/dev, /sys, /proc).
class SystemDeviceProbe : public IDeviceProbe {
public:
    bool Exists(const std::string& path) override;
    bool IsTerminal(const std::string& path) override;
    int OpenError(const std::string& path) override;
    std::string OwningGroup(const std::string& path) override;
    bool ModemManagerRunning() override;
    std::vector<std::string> SerialDevices() override;
};

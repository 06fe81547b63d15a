// What the machine tells about serial devices: which exist, who owns them, who is using them.
#pragma once

#include "platform/DeviceHolders.h"
#include "platform/UdevDevices.h"

#include <string>
#include <sys/types.h>
#include <vector>

// The owner, group and mode bits of a device node, and where the running user stands.
struct DeviceOwnership {
    bool known = false;
    mode_t mode = 0;
    std::string owner;
    std::string group;
    bool userInGroup = false;    // the user is a member of the group by the group database
    bool sessionInGroup = false; // this process runs with the group
};

// What holds a device that another program is using.
struct DeviceHold {
    bool exclusive = false; // in exclusive mode (TIOCEXCL)
    bool flocked = false;   // an flock is held on it
    std::vector<ProcessRef> holders;
};

class IDeviceProbe {
public:
    virtual ~IDeviceProbe() = default;
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsTerminal(const std::string& path) = 0;
    // The errno of opening the device for reading and writing now; 0 when it opens.
    virtual int OpenError(const std::string& path) = 0;
    virtual DeviceOwnership Ownership(const std::string& path) = 0;
    virtual DeviceHold Hold(const std::string& path) = 0;
    virtual bool ModemManagerRunning() = 0;
    virtual std::vector<SerialDevice> SerialDevices() = 0;
};

// The probe of this machine (/dev, /proc, udev).
class SystemDeviceProbe : public IDeviceProbe {
public:
    bool Exists(const std::string& path) override;
    bool IsTerminal(const std::string& path) override;
    int OpenError(const std::string& path) override;
    DeviceOwnership Ownership(const std::string& path) override;
    DeviceHold Hold(const std::string& path) override;
    bool ModemManagerRunning() override;
    std::vector<SerialDevice> SerialDevices() override;
};

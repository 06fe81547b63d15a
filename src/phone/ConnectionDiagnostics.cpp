// Connection diagnostics from the device node and the machine's state.
#include "phone/ConnectionDiagnostics.h"

#include <cerrno>

namespace {
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

bool IsDevicePath(const std::string& device) {
    return device.rfind("/dev/", 0) == 0;
}

std::string Busy(const std::string& device, IDeviceProbe& probe) {
    return "The device " + device + " is in use by another program." +
           (probe.ModemManagerRunning()
                ? " The ModemManager service is running and may be probing the port."
                : std::string());
}

std::string NoPermission(const std::string& device, IDeviceProbe& probe) {
    const std::string group = probe.OwningGroup(device);
    return "You have no permission to use " + device + "." +
           (group.empty() ? std::string()
                          : " It belongs to the group \"" + group + "\"; ask to be added to it.");
}
} // namespace

std::string DiagnoseConnection(GSM_Error error, const PhoneConfig& config, IDeviceProbe& probe) {
    const std::string& device = config.device;
    if (config.connection == "none" || config.connection.rfind("blue", 0) == 0 ||
        config.connection.rfind("irda", 0) == 0)
        return {};
    switch (error) {
    case ERR_DEVICENOTEXIST:
    case ERR_DEVICEOPENERROR:
    case ERR_DEVICECHANGESPEEDERROR:
    case ERR_DEVICEPARITYERROR:
    case ERR_DEVICEDTRRTSERROR:
        if (!probe.Exists(device)) {
            const auto devices = probe.SerialDevices();
            return "The device " + device + " does not exist. " +
                   (devices.empty() ? std::string("No serial devices were found on this computer.")
                                    : "Serial devices on this computer: " + Join(devices) + ".");
        }
        if (!probe.IsTerminal(device))
            return device + " is not a serial device.";
        // The library reports some of these as a plain open error.
        switch (probe.OpenError(device)) {
        case EBUSY:
            return Busy(device, probe);
        case EACCES:
        case EPERM:
            return NoPermission(device, probe);
        default:
            return {};
        }
    case ERR_DEVICEBUSY:
    case ERR_DEVICELOCKED:
        return Busy(device, probe);
    case ERR_DEVICENOPERMISSION:
        return NoPermission(device, probe);
    case ERR_TIMEOUT:
        if (IsDevicePath(device) && !probe.IsTerminal(device))
            return device + " is not a serial device.";
        return "Check the cable, that the phone is on, and that the connection type \"" +
               config.connection + "\" fits the phone.";
    case ERR_UNKNOWNMODELSTRING:
    case ERR_UNKNOWNRESPONSE:
    case ERR_UNKNOWNFRAME:
        return "The connection type \"" + config.connection + "\" may not fit the phone.";
    default:
        return {};
    }
}

// Connection diagnostics from the device node and the machine's state.
#include "phone/ConnectionDiagnostics.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
bool IsDevicePath(const std::string& device) {
    return device.rfind("/dev/", 0) == 0;
}

// "/dev/ttyUSB0 (Prolific Technology, Inc. PL2303 Serial Port)"
std::string DeviceList(const std::vector<SerialDevice>& devices) {
    std::string out;
    for (const SerialDevice& device : devices) {
        out += out.empty() ? "" : ", ";
        out += device.kernelName;
        const std::string description = device.Description();
        if (!description.empty())
            out += " (" + description + ")";
    }
    return out;
}

std::string Processes(const std::vector<ProcessRef>& processes) {
    std::string out;
    for (const ProcessRef& process : processes) {
        out += out.empty() ? "" : ", ";
        out += (process.command.empty() ? std::string("a program") : process.command) + " (PID " +
               std::to_string(process.pid) + ")";
    }
    return out;
}

std::string Busy(const std::string& device, const DeviceHold& hold, IDeviceProbe& probe) {
    std::string how;
    if (hold.exclusive && hold.flocked)
        how = ", which holds it for its exclusive use (TIOCEXCL) and a lock on it (flock)";
    else if (hold.exclusive)
        how = ", which holds it for its exclusive use (TIOCEXCL)";
    else if (hold.flocked)
        how = ", which holds a lock on it (flock)";
    return "The device " + device + " is in use by another program" + how + "." +
           (hold.holders.empty() ? std::string()
                                 : " It is open in " + Processes(hold.holders) + ".") +
           (probe.ModemManagerRunning()
                ? " The ModemManager service is running and may be probing the port."
                : std::string());
}

bool ReadWrite(mode_t mode, mode_t read, mode_t write) {
    return (mode & read) != 0 && (mode & write) != 0;
}

// The remedy the mode bits allow: joining the group only when the group may read and write.
std::string NoPermission(const std::string& device, IDeviceProbe& probe) {
    const std::string first = "You have no permission to use " + device + ".";
    const DeviceOwnership owner = probe.Ownership(device);
    if (!owner.known)
        return first;
    if (ReadWrite(owner.mode, S_IRGRP, S_IWGRP)) {
        if (!owner.userInGroup)
            return first + " It belongs to the group \"" + owner.group +
                   "\"; ask to be added to it.";
        if (!owner.sessionInGroup)
            return first + " You were added to its group \"" + owner.group +
                   "\" after this session began; log out and in again.";
        return first;
    }
    if (ReadWrite(owner.mode, S_IRUSR, S_IWUSR) && !ReadWrite(owner.mode, S_IROTH, S_IWOTH))
        return first + " Only its owner, \"" + owner.owner + "\", may open it.";
    return first;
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
    case ERR_DEVICEDTRRTSERROR: {
        if (!probe.Exists(device)) {
            const auto devices = probe.SerialDevices();
            return "The device " + device + " does not exist. " +
                   (devices.empty()
                        ? std::string("No serial devices were found on this computer.")
                        : "Serial devices on this computer: " + DeviceList(devices) + ".");
        }
        if (!probe.IsTerminal(device))
            return device + " is not a serial device.";
        // The library reports these as a plain open error.
        const int openError = probe.OpenError(device);
        if (openError == EACCES || openError == EPERM)
            return NoPermission(device, probe);
        const DeviceHold hold = probe.Hold(device);
        if (openError == EBUSY || hold.exclusive || hold.flocked)
            return Busy(device, hold, probe);
        return {};
    }
    case ERR_DEVICEBUSY:
    case ERR_DEVICELOCKED:
        return Busy(device, probe.Hold(device), probe);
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

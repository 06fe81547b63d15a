// Connection diagnostics from the device node and the machine's state.
#include "phone/ConnectionDiagnostics.h"

#include <cctype>
#include <cerrno>
#include <fstream>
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

// The bytes of a frame dump line ("41A|54T|0D  ...  AT."): two hex digits, the character and a
// bar per byte, 16 to a line; empty when the line is no dump.
std::string DumpBytes(const std::string& line) {
    std::string bytes;
    for (std::size_t at = 0; at + 2 < line.size() && bytes.size() < 16; at += 4) {
        if (!std::isxdigit(static_cast<unsigned char>(line[at])) ||
            !std::isxdigit(static_cast<unsigned char>(line[at + 1])) ||
            (at + 3 < line.size() && line[at + 3] != '|' && line[at + 3] != ' '))
            break;
        bytes.push_back(static_cast<char>(std::stoi(line.substr(at, 2), nullptr, 16)));
        if (at + 3 >= line.size() || line[at + 3] != '|')
            break;
    }
    return bytes;
}

bool StartsWithAt(const std::string& bytes) {
    const std::size_t start = bytes.find_first_not_of("\r\n");
    return start != std::string::npos && start + 1 < bytes.size() &&
           std::toupper(static_cast<unsigned char>(bytes[start])) == 'A' &&
           std::toupper(static_cast<unsigned char>(bytes[start + 1])) == 'T';
}

// A whole reply: its last line a final result code, so not an unsolicited one.
bool EndsWithResultCode(const std::string& bytes) {
    const std::size_t end = bytes.find_last_not_of("\r\n");
    if (end == std::string::npos)
        return false;
    const std::size_t start = bytes.find_last_of("\r\n", end);
    const std::string last = bytes.substr(start == std::string::npos ? 0 : start + 1,
                                          end + 1 - (start == std::string::npos ? 0 : start + 1));
    return last == "OK" || last == "ERROR" || last.rfind("+CME ERROR:", 0) == 0 ||
           last.rfind("+CMS ERROR:", 0) == 0;
}

// The AT command the phone answered without its echo, as the library's debug log shows it: a
// frame the library took for no request ("UNKNOWN frame", "Frame not request now"), logged
// with the command last sent: a whole reply that begins with no command's echo (a late reply
// begins with its own). Empty when the log shows no such reply.
std::string CommandAnsweredWithoutEcho(const std::string& logFile) {
    std::ifstream log(logFile);
    std::string line;
    std::string unechoed;
    enum class Next { Nothing, Sent, Received } next = Next::Nothing;
    std::string sent;
    std::string received;
    const auto decide = [&] {
        while (!sent.empty() && (sent.back() == '\r' || sent.back() == '\n'))
            sent.pop_back();
        if (sent.size() > 2 && StartsWithAt(sent) && !StartsWithAt(received) &&
            EndsWithResultCode(received))
            unechoed = sent;
        sent.clear();
        received.clear();
    };
    while (std::getline(log, line)) {
        if (line.rfind("LAST SENT frame", 0) == 0) {
            next = Next::Sent;
            sent.clear();
            continue;
        }
        if (next != Next::Nothing && line.rfind("RECEIVED frame", 0) == 0) {
            next = Next::Received;
            continue;
        }
        const std::string bytes = DumpBytes(line);
        if (next == Next::Sent && !bytes.empty()) {
            sent += bytes;
        } else if (next == Next::Received && !bytes.empty()) {
            received += bytes;
        } else if (next == Next::Received) {
            decide();
            next = Next::Nothing;
        }
    }
    if (next == Next::Received)
        decide();
    return unechoed;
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
        if (config.connection.rfind("at", 0) == 0 && !config.logFile.empty()) {
            const std::string command = CommandAnsweredWithoutEcho(config.logFile);
            if (!command.empty())
                return "The phone answered " + command +
                       " without echoing the command (see the debug log " + config.logFile +
                       "); the library takes no reply that does not begin with the echo.";
        }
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

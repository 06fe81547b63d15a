// The termios serial port: exclusive raw access, speed and parity, modem lines, polled reads.
#include "phone/SerialPort.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

speed_t SpeedConstant(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 57600:
        return B57600;
    default:
        return B115200;
    }
}

void SetLine(int fd, int line, bool high) {
    ioctl(fd, high ? TIOCMBIS : TIOCMBIC, &line);
}

} // namespace

PosixSerialPort::~PosixSerialPort() {
    Close();
}

GSM_Error PosixSerialPort::Open(const std::string& device) {
    Close();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == EACCES)
            return ERR_DEVICENOPERMISSION;
        if (errno == ENOENT)
            return ERR_DEVICENOTEXIST;
        return ERR_DEVICEOPENERROR;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return ERR_DEVICELOCKED;
    }
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        ::close(fd);
        return ERR_DEVICEOPENERROR;
    }
    ioctl(fd, TIOCEXCL);
    m_savedSettings.assign(reinterpret_cast<const std::uint8_t*>(&settings),
                           reinterpret_cast<const std::uint8_t*>(&settings) + sizeof settings);
    tcflush(fd, TCIOFLUSH);
    settings.c_iflag = IGNPAR;
    settings.c_oflag = 0;
    settings.c_lflag = 0;
    settings.c_cflag = CS8 | CREAD | CLOCAL | HUPCL;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0) {
        ::close(fd);
        return ERR_DEVICEOPENERROR;
    }
    m_fd = fd;
    return ERR_NONE;
}

void PosixSerialPort::Close() {
    if (m_fd < 0)
        return;
    // What is still queued (the acks owed to the phone) goes out on a real line first.
    tcdrain(m_fd);
    if (m_savedSettings.size() == sizeof(termios)) {
        termios saved{};
        std::memcpy(&saved, m_savedSettings.data(), sizeof saved);
        tcsetattr(m_fd, TCSANOW, &saved);
    }
    // Others may open the device after us without being refused.
    ioctl(m_fd, TIOCNXCL);
    flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool PosixSerialPort::SetSpeed(int baud, SerialParity parity) {
    termios settings{};
    if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0)
        return false;
    settings.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CRTSCTS | CSTOPB | CSIZE);
    settings.c_cflag |= CS8;
    if (parity == SerialParity::Odd) {
        settings.c_cflag |= PARENB | PARODD;
        settings.c_iflag = 0;
    } else {
        settings.c_iflag = IGNPAR;
    }
    cfsetispeed(&settings, SpeedConstant(baud));
    cfsetospeed(&settings, SpeedConstant(baud));
    return tcsetattr(m_fd, TCSANOW, &settings) == 0;
}

void PosixSerialPort::SetLines(bool dtr, bool rts) {
    if (m_fd < 0)
        return;
    SetLine(m_fd, TIOCM_DTR, dtr);
    SetLine(m_fd, TIOCM_RTS, rts);
}

bool PosixSerialPort::Write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd out{m_fd, POLLOUT, 0};
        if (poll(&out, 1, 1000) <= 0)
            return false;
    }
    return m_fd >= 0;
}

std::vector<std::uint8_t> PosixSerialPort::Read(std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    if (m_fd < 0)
        return bytes;
    pollfd in{m_fd, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(timeout.count())) <= 0 || !(in.revents & POLLIN))
        return bytes;
    std::uint8_t buffer[512];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0)
        bytes.assign(buffer, buffer + n);
    return bytes;
}

void PosixSerialPort::Sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::chrono::steady_clock::time_point PosixSerialPort::Now() {
    return std::chrono::steady_clock::now();
}

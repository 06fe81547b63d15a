// The termios serial port: exclusive raw access, speed and parity, modem lines, polled reads.
#include "phone/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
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

PosixSerialPort::PosixSerialPort() : m_interrupt(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PosixSerialPort::~PosixSerialPort() {
    Close();
    if (m_interrupt >= 0)
        ::close(m_interrupt);
}

void PosixSerialPort::Interrupt() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_interrupt, &one, sizeof one);
}

void PosixSerialPort::Rearm() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_interrupt, &count, sizeof count);
}

bool PosixSerialPort::Wait(short events, std::chrono::milliseconds timeout, short& revents) {
    pollfd watched[] = {{m_interrupt, POLLIN, 0}, {events ? m_fd : -1, events, 0}};
    const auto until = std::chrono::steady_clock::now() + timeout;
    revents = 0;
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        const int n = ::poll(watched, 2, static_cast<int>(std::max<long long>(0, left.count())));
        if (n < 0 && errno == EINTR)
            continue;
        if (watched[0].revents != 0)
            return false;
        revents = watched[1].revents;
        return true;
    }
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
        short revents = 0;
        if (!Wait(POLLOUT, std::chrono::milliseconds(1000), revents) || revents == 0)
            return false;
    }
    return m_fd >= 0;
}

std::vector<std::uint8_t> PosixSerialPort::Read(std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    if (m_fd < 0)
        return bytes;
    short revents = 0;
    if (!Wait(POLLIN, timeout, revents) || !(revents & POLLIN))
        return bytes;
    std::uint8_t buffer[512];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n > 0)
        bytes.assign(buffer, buffer + n);
    return bytes;
}

void PosixSerialPort::Sleep(std::chrono::milliseconds duration) {
    short revents = 0;
    Wait(0, duration, revents);
}

std::chrono::steady_clock::time_point PosixSerialPort::Now() {
    return std::chrono::steady_clock::now();
}

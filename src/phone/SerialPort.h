// The serial device under the Nokia bus link: an interface, and its termios implementation.
#pragma once

#include <chrono>
#include <cstdint>
#include <gammu.h>
#include <span>
#include <string>
#include <vector>

enum class SerialParity { None, Odd };

class ISerialPort {
public:
    virtual ~ISerialPort() = default;
    // Opens the device exclusively in raw mode; the library's device error codes on failure.
    virtual GSM_Error Open(const std::string& device) = 0;
    // Restores the device's settings and releases it; nothing when not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // 8 data bits, 1 stop bit, the given speed and parity.
    virtual bool SetSpeed(int baud, SerialParity parity) = 0;
    // Modem lines; a device without them (a pseudo-terminal) ignores this.
    virtual void SetLines(bool dtr, bool rts) = 0;
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // What arrives within `timeout`; empty when nothing did.
    virtual std::vector<std::uint8_t> Read(std::chrono::milliseconds timeout) = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // From any thread: the Read or Sleep in progress, and every later one, returns at once,
    // until Rearm.
    virtual void Interrupt() {}
    virtual void Rearm() {}
};

class PosixSerialPort : public ISerialPort {
public:
    PosixSerialPort();
    ~PosixSerialPort() override;
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    GSM_Error Open(const std::string& device) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    bool SetSpeed(int baud, SerialParity parity) override;
    void SetLines(bool dtr, bool rts) override;
    bool Write(std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> Read(std::chrono::milliseconds timeout) override;
    void Sleep(std::chrono::milliseconds duration) override;
    std::chrono::steady_clock::time_point Now() override;
    void Interrupt() override;
    void Rearm() override;

private:
    // Waits up to timeout for events on the device (none: only for an interrupt); false when
    // interrupted.
    bool Wait(short events, std::chrono::milliseconds timeout, short& revents);

    int m_fd = -1;
    int m_interrupt = -1;                      // eventfd, readable while interrupted
    std::vector<std::uint8_t> m_savedSettings; // the termios found at open
};

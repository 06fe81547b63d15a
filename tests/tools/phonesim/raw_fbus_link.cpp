// Opens the device raw and exchanges FBUS messages with the frame codec.
#include "raw_fbus_link.h"

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace phonesim_test {

namespace nk = telvane::nokia;

RawFbusLink::RawFbusLink(const std::string& device) {
    m_fd = open(device.c_str(), O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        throw std::runtime_error("cannot open " + device);
    }
    termios raw{};
    tcgetattr(m_fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_fd, TCSANOW, &raw);
    tcflush(m_fd, TCIOFLUSH);
}

RawFbusLink::~RawFbusLink() {
    close(m_fd);
}

void RawFbusLink::send(std::uint8_t type, const nk::Bytes& payload) {
    const nk::Bytes wire =
        nk::encodeFbusMessage(nk::kAddressPhone, nk::kFbusAddressPc, type, payload, m_sequence);
    if (write(m_fd, wire.data(), wire.size()) != static_cast<ssize_t>(wire.size())) {
        throw std::runtime_error("short write to the simulator");
    }
}

std::optional<nk::AssembledMessage> RawFbusLink::receive(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        while (const auto frame = m_decoder.nextFrame()) {
            if (auto message = m_assembler.add(*frame)) {
                return message;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        std::uint8_t buffer[512];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_decoder.feed({buffer, static_cast<std::size_t>(n)});
        }
    }
}

std::optional<nk::AssembledMessage> RawFbusLink::request(std::uint8_t type,
                                                         const nk::Bytes& payload,
                                                         std::chrono::milliseconds timeout) {
    send(type, payload);
    return receive(timeout);
}

nk::Bytes RawFbusLink::receiveRaw(std::chrono::milliseconds quiet) {
    nk::Bytes out;
    pollfd p{m_fd, POLLIN, 0};
    while (poll(&p, 1, static_cast<int>(quiet.count())) > 0) {
        std::uint8_t buffer[512];
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

} // namespace phonesim_test

// Test support: a minimal FBUS v2 client on the simulator's device, for the test-mode messages
// that libgammu's public API cannot send (netmonitor pages, self tests).
#pragma once

#include "nokiaframes/nokia_frames.h"

#include <chrono>
#include <optional>
#include <string>

namespace phonesim_test {

class RawFbusLink {
public:
    explicit RawFbusLink(const std::string& device); // throws std::runtime_error
    ~RawFbusLink();
    RawFbusLink(const RawFbusLink&) = delete;
    RawFbusLink& operator=(const RawFbusLink&) = delete;

    void send(std::uint8_t type, const telvane::nokia::Bytes& payload);
    // The next whole message from the phone (acks skipped), or nothing within `timeout`.
    std::optional<telvane::nokia::AssembledMessage> receive(std::chrono::milliseconds timeout);
    std::optional<telvane::nokia::AssembledMessage> request(std::uint8_t type,
                                                            const telvane::nokia::Bytes& payload,
                                                            std::chrono::milliseconds timeout);
    // Every byte that arrives until the line has been quiet for `quiet`, undecoded.
    telvane::nokia::Bytes receiveRaw(std::chrono::milliseconds quiet);

private:
    int m_fd = -1;
    telvane::nokia::FbusSequenceCounter m_sequence;
    telvane::nokia::FbusDecoder m_decoder{telvane::nokia::kFbusAddressPc,
                                          telvane::nokia::kAddressPhone};
    telvane::nokia::FbusMessageAssembler m_assembler;
};

} // namespace phonesim_test

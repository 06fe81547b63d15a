// The program's own Nokia bus link (FBUS v2, DLR-3, MBUS v2) for the test-mode messages.
#pragma once

#include "phone/BusReceiver.h"
#include "phone/PhoneBinding.h"
#include "phone/SerialPort.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <gammu.h>
#include <span>
#include <string>

class NokiaBusLink {
public:
    explicit NokiaBusLink(ISerialPort& port) : m_port(port) {}
    ~NokiaBusLink() { Close(); }
    NokiaBusLink(const NokiaBusLink&) = delete;
    NokiaBusLink& operator=(const NokiaBusLink&) = delete;

    // ERR_NONE for the connection types the link speaks ("fbus", "dlr3", "mbus"); the library's
    // not-supported code for the IrDA types; its unknown-connection code for anything else.
    static GSM_Error Supports(const std::string& connection);

    // Opens the device and brings the bus up as the connection type wants it. `attempts` is
    // how many times SendAndWait and WriteAcknowledged send a message before they give up.
    GSM_Error Open(const std::string& device, const std::string& connection, int attempts);
    void Close();
    bool IsOpen() const { return m_port.IsOpen(); }
    // From any thread: the wait in progress, and every later one, ends at once with
    // ERR_ABORTED, and nothing more is written, until Rearm.
    void Abort();
    void Rearm();

    // Sends a message and hands every message received to the rows of `handlers` that match it
    // and `requestId`, until one returns ERR_NONE. Each send waits `timeoutSeconds`; ERR_TIMEOUT
    // when no handler accepted a reply after the last attempt.
    GSM_Error SendAndWait(std::span<const std::uint8_t> body, std::uint8_t type, int timeoutSeconds,
                          int requestId, std::span<const RawReplyRow> handlers, void* context);
    // Sends a message that gets no reply, and waits until the phone has acknowledged its last
    // frame on the bus, so that closing the link afterwards cannot lose it. Each send waits
    // two seconds; ERR_TIMEOUT when no ack came after the last attempt.
    GSM_Error WriteAcknowledged(std::span<const std::uint8_t> body, std::uint8_t type);

private:
    // Frames a message out; `last` receives what the phone's ack of its last frame names.
    GSM_Error Send(std::span<const std::uint8_t> body, std::uint8_t type, BusAcknowledgement& last);
    // Reads until `deadline`, acknowledging the phone's frames, and stops early at the first
    // frame for which `done` returns true.
    bool ReadUntil(std::chrono::steady_clock::time_point deadline,
                   const std::function<bool(const ReceivedFrame&)>& done);
    GSM_Error StartFbus(bool dlr3);
    void SwitchCableToFbus();
    void Drain();
    // Sleeps unless aborted; false when aborted before or meanwhile.
    bool Pause(std::chrono::milliseconds duration);
    bool Dispatch(const telvane::nokia::AssembledMessage& message, int requestId,
                  std::span<const RawReplyRow> handlers, void* context);

    ISerialPort& m_port;
    std::atomic<bool> m_aborted{false};
    BusProtocol m_protocol = BusProtocol::Fbus;
    int m_attempts = 1;
    BusReceiver m_receiver{BusProtocol::Fbus};
    telvane::nokia::FbusSequenceCounter m_fbusSequence;
    telvane::nokia::MbusSequenceCounter m_mbusSequence;
};

// A serial port double on a fake clock, with a scripted Nokia phone behind it.
#pragma once

#include "nokiaframes/nokia_frames.h"
#include "phone/SerialPort.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScriptedSerialPort : public ISerialPort {
public:
    using Bytes = std::vector<std::uint8_t>;

    GSM_Error openResult = ERR_NONE;
    std::function<void(const Bytes&)> onWrite; // the peer; answers through Deliver
    std::vector<std::string> events;           // "open DEV", "speed 115200 N", "lines 1 0", ...
    std::vector<Bytes> writes;
    std::chrono::steady_clock::time_point clock{};

    void Deliver(const Bytes& bytes) { m_input.insert(m_input.end(), bytes.begin(), bytes.end()); }

    GSM_Error Open(const std::string& device) override {
        events.push_back("open " + device);
        m_open = openResult == ERR_NONE;
        return openResult;
    }
    void Close() override {
        if (m_open)
            events.push_back("close");
        m_open = false;
        m_input.clear();
    }
    bool IsOpen() const override { return m_open; }
    bool SetSpeed(int baud, SerialParity parity) override {
        events.push_back("speed " + std::to_string(baud) +
                         (parity == SerialParity::Odd ? " O" : " N"));
        return true;
    }
    void SetLines(bool dtr, bool rts) override {
        events.push_back(std::string("lines ") + (dtr ? "1" : "0") + " " + (rts ? "1" : "0"));
    }
    bool Write(std::span<const std::uint8_t> bytes) override {
        writes.emplace_back(bytes.begin(), bytes.end());
        events.push_back("write " + std::to_string(bytes.size()));
        if (onWrite)
            onWrite(writes.back());
        return m_open;
    }
    Bytes Read(std::chrono::milliseconds timeout) override {
        if (m_input.empty()) {
            clock += timeout;
            return {};
        }
        return std::exchange(m_input, {});
    }
    void Sleep(std::chrono::milliseconds duration) override {
        events.push_back("sleep " + std::to_string(duration.count()));
        clock += duration;
    }
    std::chrono::steady_clock::time_point Now() override { return clock; }

private:
    bool m_open = false;
    Bytes m_input;
};

struct PeerMessage {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const PeerMessage&) const = default;
};

// The phone's side: decodes the PC's frames, records its messages and acks, and sends the
// replies the responder returns for each message.
class ScriptedPhone {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Responder = std::function<std::vector<Bytes>(const PeerMessage&)>; // encoded replies

    ScriptedPhone(ScriptedSerialPort& port, bool mbus, bool echo = false)
        : m_port(port), m_mbus(mbus), m_echo(echo) {
        port.onWrite = [this](const Bytes& bytes) { Receive(bytes); };
    }

    Responder respond;
    // Whether the phone acks a PC frame of this type and sequence byte; unset: it acks nothing.
    std::function<bool(std::uint8_t type, std::uint8_t sequence)> ackFrame;
    std::vector<PeerMessage> messages;
    std::vector<telvane::nokia::Bytes> acks; // ack frames the PC sent, as the decoder saw them

    // Reply frames of a message from the phone.
    Bytes Reply(std::uint8_t type, const Bytes& payload) {
        using namespace telvane::nokia;
        if (m_mbus)
            return encodeMbusFrame(
                m_mbusSequence.stamp(MbusFrame{kMbusAddressPc, kAddressPhone, type, payload, 0}));
        return encodeFbusMessage(kFbusAddressPc, kAddressPhone, type, payload, m_fbusSequence);
    }

private:
    void Receive(const Bytes& bytes) {
        using namespace telvane::nokia;
        if (m_echo)
            m_port.Deliver(bytes);
        std::vector<PeerMessage> received;
        if (m_mbus) {
            m_mbusDecoder.feed(bytes);
            while (auto frame = m_mbusDecoder.nextFrame()) {
                if (frame->isAck()) {
                    acks.push_back({frame->sequence});
                    continue;
                }
                if (ackFrame && ackFrame(frame->type, frame->sequence))
                    m_port.Deliver(encodeMbusAck(kMbusAddressPc, kAddressPhone, frame->sequence));
                received.push_back({frame->type, frame->payload});
            }
        } else {
            m_fbusDecoder.feed(bytes);
            while (auto frame = m_fbusDecoder.nextFrame()) {
                if (frame->isAck()) {
                    acks.push_back(frame->chunk);
                    continue;
                }
                if (ackFrame && ackFrame(frame->type, frame->sequence))
                    m_port.Deliver(
                        encodeFbusAck(kFbusAddressPc, kAddressPhone, frame->type,
                                      static_cast<std::uint8_t>(frame->sequence & 0x07)));
                if (auto message = m_assembler.add(*frame))
                    received.push_back({message->type, message->payload});
            }
        }
        for (const PeerMessage& message : received) {
            messages.push_back(message);
            if (respond)
                for (const Bytes& reply : respond(message))
                    m_port.Deliver(reply);
        }
    }

    ScriptedSerialPort& m_port;
    bool m_mbus;
    bool m_echo;
    telvane::nokia::FbusDecoder m_fbusDecoder{telvane::nokia::kAddressPhone,
                                              telvane::nokia::kFbusAddressPc};
    telvane::nokia::FbusMessageAssembler m_assembler;
    telvane::nokia::FbusSequenceCounter m_fbusSequence;
    telvane::nokia::MbusDecoder m_mbusDecoder{telvane::nokia::kAddressPhone,
                                              telvane::nokia::kMbusAddressPc};
    telvane::nokia::MbusSequenceCounter m_mbusSequence;
};

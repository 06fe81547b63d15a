// FBUS v2 and MBUS v2 frame codecs for Nokia DCT3 phones: pure encode/decode, no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace telvane::nokia {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kAckType = 0x7F;
inline constexpr std::uint8_t kAddressPhone = 0x00;

// ---- FBUS v2 ----
//
// Wire layout: 1E dest src type len-hi len-lo | chunk | frames-to-go seq | [pad 00 if len odd] |
// cs-even cs-odd. The length counts chunk + frames-to-go + seq. Acks (type 7F) carry two data
// bytes (acked type, acked seq) and no frames-to-go/seq of their own.

inline constexpr std::uint8_t kFbusFrameId = 0x1E;
inline constexpr std::uint8_t kFbusAddressPc = 0x0C;
inline constexpr std::size_t kFbusMaxChunk = 120;
inline constexpr std::uint8_t kFbusFirstFrameFlag = 0x40;

struct FbusFrame {
    std::uint8_t destination = 0;
    std::uint8_t source = 0;
    std::uint8_t type = 0;
    Bytes chunk;                 // this frame's payload part; for an ack: acked type, acked seq
    std::uint8_t framesToGo = 1; // not on the wire for acks
    std::uint8_t sequence = 0;   // not on the wire for acks; bit 0x40 marks a message's first frame

    bool isAck() const { return type == kAckType; }
    bool isFirstOfMessage() const { return (sequence & kFbusFirstFrameFlag) != 0; }
    bool operator==(const FbusFrame&) const = default;
};

struct FbusChecksums {
    std::uint8_t even = 0; // XOR of the bytes at even frame offsets
    std::uint8_t odd = 0;  // XOR of the bytes at odd frame offsets
    bool operator==(const FbusChecksums&) const = default;
};

// Checksums over a frame's bytes from the frame id up to (not including) the checksums.
FbusChecksums fbusChecksums(ByteView frameWithoutChecksums);

// One complete frame, pad and checksums included.
Bytes encodeFbusFrame(const FbusFrame& frame);

// An ack frame for a received frame of `ackedType` whose sequence byte was `ackedSequence`.
Bytes encodeFbusAck(std::uint8_t destination, std::uint8_t source, std::uint8_t ackedType,
                    std::uint8_t ackedSequence);

// The sender's per-frame counter: 0..7, advanced once per data frame sent (not for acks).
class FbusSequenceCounter {
public:
    // The sequence byte for the next frame; first frames of a message get the 0x40 flag.
    std::uint8_t next(bool firstOfMessage);
    void reset() { m_counter = 0; }

private:
    std::uint8_t m_counter = 0;
};

// Splits a message into frames of at most kFbusMaxChunk payload bytes (frames-to-go counting
// down to 1). An empty payload yields one frame with an empty chunk.
std::vector<FbusFrame> splitFbusMessage(std::uint8_t destination, std::uint8_t source,
                                        std::uint8_t type, ByteView payload,
                                        FbusSequenceCounter& sequence);

// splitFbusMessage + encodeFbusFrame, concatenated in sending order.
Bytes encodeFbusMessage(std::uint8_t destination, std::uint8_t source, std::uint8_t type,
                        ByteView payload, FbusSequenceCounter& sequence);

// Streaming decoder: feed arbitrary byte runs, pull whole frames. Bytes that cannot start a
// frame addressed from `source` to `destination` are skipped one at a time (resync); a frame
// with either checksum wrong is consumed and dropped.
class FbusDecoder {
public:
    FbusDecoder(std::uint8_t destination, std::uint8_t source)
        : m_destination(destination), m_source(source) {}

    void feed(ByteView bytes);
    std::optional<FbusFrame> nextFrame();

    // Bytes skipped while looking for a frame start since the last call, in arrival order.
    Bytes takeSkippedBytes();
    // Drops a partly received frame (e.g. after a silence on the line).
    void discardPending();

    std::size_t droppedFrames() const { return m_droppedFrames; }

private:
    void skipOne();

    std::uint8_t m_destination;
    std::uint8_t m_source;
    Bytes m_buffer;
    Bytes m_skipped;
    std::size_t m_droppedFrames = 0;
};

struct AssembledMessage {
    std::uint8_t type = 0;
    Bytes payload;
    bool operator==(const AssembledMessage&) const = default;
};

// Joins the data frames of multi-frame messages. A first frame (seq & 0x40) starts a new
// message; a continuation must carry the expected frames-to-go and the same type, else it is
// dropped. Acks are ignored.
class FbusMessageAssembler {
public:
    std::optional<AssembledMessage> add(const FbusFrame& frame);

private:
    std::optional<AssembledMessage> m_pending;
    int m_framesToGo = 0;
};

// ---- MBUS v2 ----
//
// Wire layout: 1F dest src type len-hi len-lo | payload | seq cs, cs = XOR of all bytes before
// it. One frame per message. Acks: 1F dest src 7F seq cs (no length).

inline constexpr std::uint8_t kMbusFrameId = 0x1F;
inline constexpr std::uint8_t kMbusAddressPc = 0x10;

struct MbusFrame {
    std::uint8_t destination = 0;
    std::uint8_t source = 0;
    std::uint8_t type = 0;
    Bytes payload; // empty for acks
    std::uint8_t sequence = 0;

    bool isAck() const { return type == kAckType; }
    bool operator==(const MbusFrame&) const = default;
};

std::uint8_t mbusChecksum(ByteView frameWithoutChecksum);
Bytes encodeMbusFrame(const MbusFrame& frame); // an ack frame if frame.type == kAckType
Bytes encodeMbusAck(std::uint8_t destination, std::uint8_t source, std::uint8_t sequence);

// The PC side's rule: pre-increment, and skip a value whose checksum would be 1F.
class MbusSequenceCounter {
public:
    MbusFrame stamp(MbusFrame frame);
    void reset() { m_counter = 0; }

private:
    std::uint8_t m_counter = 0;
};

// Streaming decoder for frames addressed from `source` (any source when none is given) to
// `destination`. A 1F where the destination is expected restarts the frame (libgammu's lone-1F
// ack); frames with a wrong checksum are dropped.
class MbusDecoder {
public:
    MbusDecoder(std::uint8_t destination, std::optional<std::uint8_t> source)
        : m_destination(destination), m_source(source) {}

    void feed(ByteView bytes);
    std::optional<MbusFrame> nextFrame();
    Bytes takeSkippedBytes();
    void discardPending();

    std::size_t droppedFrames() const { return m_droppedFrames; }

private:
    void skipOne();

    std::uint8_t m_destination;
    std::optional<std::uint8_t> m_source;
    Bytes m_buffer;
    Bytes m_skipped;
    std::size_t m_droppedFrames = 0;
};

} // namespace telvane::nokia

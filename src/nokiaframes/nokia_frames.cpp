// FBUS v2 and MBUS v2 frame encoding, decoding and multi-frame assembly.
#include "nokiaframes/nokia_frames.h"

#include <algorithm>
#include <utility>

namespace telvane::nokia {

namespace {

constexpr std::size_t kFbusHeaderSize = 6;
// Longer length fields are taken for junk: no DCT3 peer sends more than 120 + 2 per frame.
constexpr std::size_t kFbusMaxLength = 256;
constexpr std::size_t kMbusHeaderSize = 6;
constexpr std::size_t kMbusAckSize = 6;
constexpr std::size_t kMbusMaxLength = 1024;

void appendBigEndian16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace

FbusChecksums fbusChecksums(ByteView frame) {
    FbusChecksums sums;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i % 2 == 0) {
            sums.even ^= frame[i];
        } else {
            sums.odd ^= frame[i];
        }
    }
    return sums;
}

Bytes encodeFbusFrame(const FbusFrame& frame) {
    Bytes out{kFbusFrameId, frame.destination, frame.source, frame.type};
    const std::size_t length = frame.isAck() ? frame.chunk.size() : frame.chunk.size() + 2;
    appendBigEndian16(out, length);
    out.insert(out.end(), frame.chunk.begin(), frame.chunk.end());
    if (!frame.isAck()) {
        out.push_back(frame.framesToGo);
        out.push_back(frame.sequence);
    }
    if (length % 2 != 0) {
        out.push_back(0x00);
    }
    const FbusChecksums sums = fbusChecksums(out);
    out.push_back(sums.even);
    out.push_back(sums.odd);
    return out;
}

Bytes encodeFbusAck(std::uint8_t destination, std::uint8_t source, std::uint8_t ackedType,
                    std::uint8_t ackedSequence) {
    return encodeFbusFrame({.destination = destination,
                            .source = source,
                            .type = kAckType,
                            .chunk = {ackedType, ackedSequence},
                            .framesToGo = 0,
                            .sequence = 0});
}

std::uint8_t FbusSequenceCounter::next(bool firstOfMessage) {
    const std::uint8_t value = m_counter;
    m_counter = static_cast<std::uint8_t>((m_counter + 1) % 8);
    return firstOfMessage ? static_cast<std::uint8_t>(value | kFbusFirstFrameFlag) : value;
}

std::vector<FbusFrame> splitFbusMessage(std::uint8_t destination, std::uint8_t source,
                                        std::uint8_t type, ByteView payload,
                                        FbusSequenceCounter& sequence) {
    const std::size_t count =
        std::max<std::size_t>(1, (payload.size() + kFbusMaxChunk - 1) / kFbusMaxChunk);
    std::vector<FbusFrame> frames;
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t begin = i * kFbusMaxChunk;
        const std::size_t end = std::min(payload.size(), begin + kFbusMaxChunk);
        FbusFrame frame{.destination = destination,
                        .source = source,
                        .type = type,
                        .chunk = Bytes(payload.begin() + static_cast<std::ptrdiff_t>(begin),
                                       payload.begin() + static_cast<std::ptrdiff_t>(end)),
                        .framesToGo = static_cast<std::uint8_t>(count - i),
                        .sequence = sequence.next(i == 0)};
        frames.push_back(std::move(frame));
    }
    return frames;
}

Bytes encodeFbusMessage(std::uint8_t destination, std::uint8_t source, std::uint8_t type,
                        ByteView payload, FbusSequenceCounter& sequence) {
    Bytes out;
    for (const FbusFrame& frame : splitFbusMessage(destination, source, type, payload, sequence)) {
        const Bytes encoded = encodeFbusFrame(frame);
        out.insert(out.end(), encoded.begin(), encoded.end());
    }
    return out;
}

void FbusDecoder::feed(ByteView bytes) {
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void FbusDecoder::skipOne() {
    m_skipped.push_back(m_buffer.front());
    m_buffer.erase(m_buffer.begin());
}

std::optional<FbusFrame> FbusDecoder::nextFrame() {
    while (!m_buffer.empty()) {
        if (m_buffer[0] != kFbusFrameId) {
            skipOne();
            continue;
        }
        if ((m_buffer.size() > 1 && m_buffer[1] != m_destination) ||
            (m_buffer.size() > 2 && m_buffer[2] != m_source)) {
            skipOne();
            continue;
        }
        if (m_buffer.size() < kFbusHeaderSize) {
            return std::nullopt;
        }
        const std::uint8_t type = m_buffer[3];
        const std::size_t length = (std::size_t{m_buffer[4]} << 8) | m_buffer[5];
        const bool ack = type == kAckType;
        if (length > kFbusMaxLength || (!ack && length < 2)) {
            skipOne();
            continue;
        }
        const std::size_t total = kFbusHeaderSize + length + (length % 2) + 2;
        if (m_buffer.size() < total) {
            return std::nullopt;
        }
        const ByteView frameBytes(m_buffer.data(), total - 2);
        const FbusChecksums expected = fbusChecksums(frameBytes);
        if (expected.even != m_buffer[total - 2] || expected.odd != m_buffer[total - 1]) {
            ++m_droppedFrames;
            skipOne();
            continue;
        }
        FbusFrame frame;
        frame.destination = m_buffer[1];
        frame.source = m_buffer[2];
        frame.type = type;
        const auto data = m_buffer.begin() + kFbusHeaderSize;
        if (ack) {
            frame.chunk.assign(data, data + static_cast<std::ptrdiff_t>(length));
            frame.framesToGo = 0;
        } else {
            frame.chunk.assign(data, data + static_cast<std::ptrdiff_t>(length - 2));
            frame.framesToGo = data[static_cast<std::ptrdiff_t>(length - 2)];
            frame.sequence = data[static_cast<std::ptrdiff_t>(length - 1)];
        }
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
        return frame;
    }
    return std::nullopt;
}

Bytes FbusDecoder::takeSkippedBytes() {
    return std::exchange(m_skipped, {});
}

void FbusDecoder::discardPending() {
    m_skipped.insert(m_skipped.end(), m_buffer.begin(), m_buffer.end());
    m_buffer.clear();
}

std::optional<AssembledMessage> FbusMessageAssembler::add(const FbusFrame& frame) {
    if (frame.isAck()) {
        return std::nullopt;
    }
    if (frame.isFirstOfMessage()) {
        m_pending = AssembledMessage{.type = frame.type, .payload = {}};
        m_framesToGo = frame.framesToGo;
    } else if (!m_pending || m_pending->type != frame.type || frame.framesToGo != m_framesToGo) {
        return std::nullopt;
    }
    m_pending->payload.insert(m_pending->payload.end(), frame.chunk.begin(), frame.chunk.end());
    --m_framesToGo;
    if (m_framesToGo != 0) {
        if (m_framesToGo < 0) {
            m_pending.reset();
        }
        return std::nullopt;
    }
    std::optional<AssembledMessage> done = std::move(m_pending);
    m_pending.reset();
    return done;
}

std::uint8_t mbusChecksum(ByteView frame) {
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : frame) {
        sum ^= byte;
    }
    return sum;
}

Bytes encodeMbusFrame(const MbusFrame& frame) {
    Bytes out{kMbusFrameId, frame.destination, frame.source, frame.type};
    if (!frame.isAck()) {
        appendBigEndian16(out, frame.payload.size());
        out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    }
    out.push_back(frame.sequence);
    out.push_back(mbusChecksum(out));
    return out;
}

Bytes encodeMbusAck(std::uint8_t destination, std::uint8_t source, std::uint8_t sequence) {
    MbusFrame ack;
    ack.destination = destination;
    ack.source = source;
    ack.type = kAckType;
    ack.sequence = sequence;
    return encodeMbusFrame(ack);
}

MbusFrame MbusSequenceCounter::stamp(MbusFrame frame) {
    do {
        ++m_counter;
        frame.sequence = m_counter;
    } while (encodeMbusFrame(frame).back() == kMbusFrameId);
    return frame;
}

void MbusDecoder::feed(ByteView bytes) {
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void MbusDecoder::skipOne() {
    m_skipped.push_back(m_buffer.front());
    m_buffer.erase(m_buffer.begin());
}

std::optional<MbusFrame> MbusDecoder::nextFrame() {
    while (!m_buffer.empty()) {
        if (m_buffer[0] != kMbusFrameId) {
            skipOne();
            continue;
        }
        if (m_buffer.size() > 1 && m_buffer[1] == kMbusFrameId) {
            skipOne(); // a lone 1F: the next one starts the frame
            continue;
        }
        if ((m_buffer.size() > 1 && m_buffer[1] != m_destination) ||
            (m_buffer.size() > 2 && m_source && m_buffer[2] != *m_source)) {
            skipOne();
            continue;
        }
        if (m_buffer.size() < 4) {
            return std::nullopt;
        }
        const std::uint8_t type = m_buffer[3];
        std::size_t total = 0;
        if (type == kAckType) {
            total = kMbusAckSize;
        } else {
            if (m_buffer.size() < kMbusHeaderSize) {
                return std::nullopt;
            }
            const std::size_t length = (std::size_t{m_buffer[4]} << 8) | m_buffer[5];
            if (length > kMbusMaxLength) {
                skipOne();
                continue;
            }
            total = kMbusHeaderSize + length + 2;
        }
        if (m_buffer.size() < total) {
            return std::nullopt;
        }
        if (mbusChecksum(ByteView(m_buffer.data(), total - 1)) != m_buffer[total - 1]) {
            ++m_droppedFrames;
            skipOne();
            continue;
        }
        MbusFrame frame;
        frame.destination = m_buffer[1];
        frame.source = m_buffer[2];
        frame.type = type;
        frame.sequence = m_buffer[total - 2];
        if (type != kAckType) {
            frame.payload.assign(m_buffer.begin() + kMbusHeaderSize,
                                 m_buffer.begin() + static_cast<std::ptrdiff_t>(total - 2));
        }
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
        return frame;
    }
    return std::nullopt;
}

Bytes MbusDecoder::takeSkippedBytes() {
    return std::exchange(m_skipped, {});
}

void MbusDecoder::discardPending() {
    m_skipped.insert(m_skipped.end(), m_buffer.begin(), m_buffer.end());
    m_buffer.clear();
}

} // namespace telvane::nokia

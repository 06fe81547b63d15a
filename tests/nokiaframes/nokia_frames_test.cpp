// Table-driven tests of the FBUS v2 / MBUS v2 frame codecs.
#include "nokiaframes/nokia_frames.h"

#include <gtest/gtest.h>
#include <numeric>
#include <string>

namespace {

using namespace telvane::nokia;

struct FbusEncodeCase {
    std::string name;
    FbusFrame frame;
    Bytes wire;
};

TEST(FbusFrameCodec, EncodesFramesAsOnTheWire) {
    const FbusEncodeCase cases[] = {
        {"libgammu's first request (odd length, padded)",
         {0x00, 0x0C, 0xD1, {0x00, 0x01, 0x00, 0x03, 0x00}, 0x01, 0x40},
         {0x1E, 0x00, 0x0C, 0xD1, 0x00, 0x07, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x40, 0x00, 0x52,
          0xD5}},
        {"libgammu's ack of a D2 reply",
         {0x00, 0x0C, kAckType, {0xD2, 0x00}, 0, 0},
         {0x1E, 0x00, 0x0C, 0x7F, 0x00, 0x02, 0xD2, 0x00, 0xC0, 0x7D}},
        {"phone's ack of a D1 request",
         {0x0C, 0x00, kAckType, {0xD1, 0x00}, 0, 0},
         {0x1E, 0x0C, 0x00, 0x7F, 0x00, 0x02, 0xD1, 0x00, 0xCF, 0x71}},
        {"even length, no pad",
         {0x0C, 0x00, 0x40, {0x01, 0x00, 0x64, 0x01}, 0x01, 0x41},
         {0x1E, 0x0C, 0x00, 0x40, 0x00, 0x06, 0x01, 0x00, 0x64, 0x01, 0x01, 0x41, 0x7A, 0x0A}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeFbusFrame(c.frame), c.wire) << c.name;
        FbusDecoder decoder(c.frame.destination, c.frame.source);
        decoder.feed(c.wire);
        EXPECT_EQ(decoder.nextFrame(), c.frame) << c.name;
    }
}

TEST(FbusFrameCodec, ChecksumsMakeTheWholeFrameXorToZero) {
    FbusSequenceCounter sequence;
    for (std::size_t length : {0u, 1u, 2u, 119u, 120u, 121u, 300u}) {
        Bytes payload(length);
        std::iota(payload.begin(), payload.end(), std::uint8_t{0x20});
        for (const FbusFrame& frame : splitFbusMessage(0x0C, 0x00, 0x14, payload, sequence)) {
            const Bytes wire = encodeFbusFrame(frame);
            std::uint8_t all = 0;
            for (std::uint8_t b : wire) {
                all ^= b;
            }
            EXPECT_EQ(all, 0) << "payload length " << length;
            EXPECT_EQ(wire.size() % 2, 0u) << "frames are padded to an even size";
        }
    }
}

struct FbusDecodeCase {
    std::string name;
    Bytes stream;
    std::vector<Bytes> chunks; // chunks of the frames expected, in order
    std::size_t dropped;
};

const Bytes kGoodReply = encodeFbusFrame({0x0C, 0x00, 0x40, {0x01, 0x00, 0x64, 0x01}, 0x01, 0x41});
const Bytes kGoodD2 = encodeFbusFrame({0x0C, 0x00, 0xD2, {0x01, 0x23, 0x00, 0x03}, 0x01, 0x42});

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes withByte(Bytes bytes, std::size_t index, std::uint8_t mask) {
    bytes[index] ^= mask;
    return bytes;
}

TEST(FbusDecoder, ResyncsOnJunkAndDropsBadFrames) {
    const std::size_t cs1 = kGoodReply.size() - 2;
    const std::size_t cs2 = kGoodReply.size() - 1;
    const FbusDecodeCase cases[] = {
        {"plain frame", kGoodReply, {{0x01, 0x00, 0x64, 0x01}}, 0},
        {"sync burst before the frame",
         concat({Bytes(32, 0x55), {0xC1}, kGoodReply}),
         {{0x01, 0x00, 0x64, 0x01}},
         0},
        {"junk containing a frame id",
         concat({{0x1E, 0x1E, 0x20, 0x1E}, kGoodReply}),
         {{0x01, 0x00, 0x64, 0x01}},
         0},
        {"first checksum wrong", withByte(kGoodReply, cs1, 0x01), {}, 1},
        {"second checksum wrong", withByte(kGoodReply, cs2, 0x80), {}, 1},
        {"both checksums wrong by the same mask",
         withByte(withByte(kGoodReply, cs1, 0x11), cs2, 0x11),
         {},
         1},
        {"bad frame, then a good one",
         concat({withByte(kGoodReply, 7, 0x04), kGoodD2}),
         {{0x01, 0x23, 0x00, 0x03}},
         1},
        {"echo of the PC's own frame (wrong addresses)",
         concat({encodeFbusFrame({0x00, 0x0C, 0xD1, {0x00, 0x01, 0x00, 0x03, 0x00}, 1, 0x40}),
                 kGoodD2}),
         {{0x01, 0x23, 0x00, 0x03}},
         0},
        {"two frames back to back",
         concat({kGoodReply, kGoodD2}),
         {{0x01, 0x00, 0x64, 0x01}, {0x01, 0x23, 0x00, 0x03}},
         0},
    };
    for (const auto& c : cases) {
        for (const bool byteByByte : {false, true}) {
            FbusDecoder decoder(kFbusAddressPc, kAddressPhone);
            std::vector<Bytes> chunks;
            auto drain = [&] {
                while (auto frame = decoder.nextFrame()) {
                    chunks.push_back(frame->chunk);
                }
            };
            if (byteByByte) {
                for (std::uint8_t b : c.stream) {
                    decoder.feed(ByteView(&b, 1));
                    drain();
                }
            } else {
                decoder.feed(c.stream);
                drain();
            }
            EXPECT_EQ(chunks, c.chunks) << c.name << (byteByByte ? " (byte by byte)" : "");
            EXPECT_EQ(decoder.droppedFrames(), c.dropped) << c.name;
        }
    }
}

TEST(FbusDecoder, ReportsSkippedBytesInOrder) {
    FbusDecoder decoder(kFbusAddressPc, kAddressPhone);
    const Bytes at{'A', 'T', '\r', '\n'};
    decoder.feed(concat({at, kGoodReply}));
    ASSERT_TRUE(decoder.nextFrame());
    EXPECT_EQ(decoder.takeSkippedBytes(), at);
    EXPECT_TRUE(decoder.takeSkippedBytes().empty());
}

TEST(FbusDecoder, DiscardPendingForgetsAHalfFrame) {
    FbusDecoder decoder(kFbusAddressPc, kAddressPhone);
    decoder.feed(ByteView(kGoodReply).first(5));
    decoder.discardPending();
    decoder.feed(kGoodD2);
    const auto frame = decoder.nextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->type, 0xD2);
}

TEST(FbusSequenceCounter, FlagsFirstFramesAndWrapsModuloEight) {
    FbusSequenceCounter counter;
    const std::uint8_t expected[] = {0x40, 0x01, 0x02, 0x43, 0x44, 0x45, 0x46, 0x47, 0x40, 0x01};
    const bool first[] = {true, false, false, true, true, true, true, true, true, false};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(counter.next(first[i]), expected[i]) << "frame " << i;
    }
}

TEST(FbusMultiFrame, SplitsAt120BytesAndReassembles) {
    Bytes payload(250);
    std::iota(payload.begin(), payload.end(), std::uint8_t{0});
    FbusSequenceCounter sequence;
    sequence.next(true); // start mid-cycle: continuation frames carry the bare counter
    const auto frames = splitFbusMessage(0x0C, 0x00, 0x14, payload, sequence);
    ASSERT_EQ(frames.size(), 3u);
    const std::size_t sizes[] = {120, 120, 10};
    const std::uint8_t toGo[] = {3, 2, 1};
    const std::uint8_t seq[] = {0x41, 0x02, 0x03};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].chunk.size(), sizes[i]);
        EXPECT_EQ(frames[i].framesToGo, toGo[i]);
        EXPECT_EQ(frames[i].sequence, seq[i]);
    }

    FbusDecoder decoder(0x0C, 0x00);
    FbusMessageAssembler assembler;
    decoder.feed(encodeFbusMessage(0x0C, 0x00, 0x14, payload, sequence));
    std::optional<AssembledMessage> message;
    int completed = 0;
    while (auto frame = decoder.nextFrame()) {
        if (auto m = assembler.add(*frame)) {
            message = m;
            ++completed;
        }
    }
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type, 0x14);
    EXPECT_EQ(message->payload, payload);
}

struct AssemblyCase {
    std::string name;
    std::vector<std::size_t> order; // indexes into a 3-frame message, plus 9 = an ack
    bool completes;
};

TEST(FbusMultiFrame, RefusesBrokenSequences) {
    Bytes payload(300, 0xAB);
    FbusSequenceCounter sequence;
    const auto frames = splitFbusMessage(0x0C, 0x00, 0x02, payload, sequence);
    const FbusFrame ack{0x0C, 0x00, kAckType, {0x02, 0x00}, 0, 0};
    const AssemblyCase cases[] = {
        {"in order", {0, 1, 2}, true},
        {"acks between parts are ignored", {0, 9, 1, 9, 2}, true},
        {"missing middle part", {0, 2}, false},
        {"continuation without a first frame", {1, 2}, false},
        {"restart after a lost part", {0, 2, 0, 1, 2}, true},
    };
    for (const auto& c : cases) {
        FbusMessageAssembler assembler;
        bool completed = false;
        for (std::size_t index : c.order) {
            completed = assembler.add(index == 9 ? ack : frames[index]).has_value();
        }
        EXPECT_EQ(completed, c.completes) << c.name;
    }

    FbusMessageAssembler assembler;
    FbusFrame otherType = frames[1];
    otherType.type = 0x14;
    assembler.add(frames[0]);
    EXPECT_FALSE(assembler.add(otherType)) << "multiframe in multiframe";
}

struct MbusCase {
    std::string name;
    MbusFrame frame;
    Bytes wire;
};

TEST(MbusFrameCodec, EncodesFramesAndAcks) {
    const MbusCase cases[] = {
        {"libgammu's first request",
         {0x00, 0x10, 0xD1, {0x00, 0x01, 0x00, 0x03, 0x00}, 0x01},
         {0x1F, 0x00, 0x10, 0xD1, 0x00, 0x05, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0xD8}},
        {"phone's ack", {0x10, 0x00, kAckType, {}, 0x01}, {0x1F, 0x10, 0x00, 0x7F, 0x01, 0x71}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeMbusFrame(c.frame), c.wire) << c.name;
        MbusDecoder decoder(c.frame.destination, c.frame.source);
        decoder.feed(c.wire);
        EXPECT_EQ(decoder.nextFrame(), c.frame) << c.name;
    }
}

TEST(MbusDecoder, HandlesLoneAckByteEchoAndBadChecksums) {
    const Bytes request = encodeMbusFrame({0x00, 0x10, 0x03, {0x00, 0x01, 0x00, 0x07, 0x03}, 0x02});
    const Bytes echoOfReply = encodeMbusFrame({0x10, 0x00, 0x03, {0x01}, 0x05});
    const struct {
        std::string name;
        Bytes stream;
        std::size_t frames;
        std::size_t dropped;
    } cases[] = {
        {"libgammu's lone 1F ack before a frame", concat({{0x1F}, request}), 1, 0},
        {"frame addressed elsewhere", concat({echoOfReply, request}), 1, 0},
        {"bad checksum", withByte(request, request.size() - 1, 0x01), 0, 1},
        {"payload byte flipped", withByte(request, 7, 0x40), 0, 1},
    };
    for (const auto& c : cases) {
        MbusDecoder decoder(kAddressPhone, kMbusAddressPc);
        decoder.feed(c.stream);
        std::size_t frames = 0;
        while (auto frame = decoder.nextFrame()) {
            EXPECT_EQ(frame->payload, (Bytes{0x00, 0x01, 0x00, 0x07, 0x03})) << c.name;
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.name;
        EXPECT_EQ(decoder.droppedFrames(), c.dropped) << c.name;
    }
}

TEST(MbusDecoder, WithoutASourceTakesFramesFromEveryPcAddress) {
    // gnokii's first M2BUS request: from 1D, sequence 02.
    const Bytes gnokii{0x1F, 0x00, 0x1D, 0x40, 0x00, 0x04, 0x00, 0x01, 0x64, 0x01, 0x02, 0x20};
    MbusDecoder anySource(kAddressPhone, std::nullopt);
    anySource.feed(gnokii);
    const auto frame = anySource.nextFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->source, 0x1D);
    EXPECT_EQ(frame->payload, (Bytes{0x00, 0x01, 0x64, 0x01}));

    MbusDecoder libgammuOnly(kAddressPhone, kMbusAddressPc);
    libgammuOnly.feed(gnokii);
    EXPECT_FALSE(libgammuOnly.nextFrame());
}

TEST(MbusSequenceCounter, PreIncrementsAndAvoidsA1FChecksum) {
    MbusSequenceCounter counter;
    // Type 11 with no payload XORs to 1E before the sequence, so seq 01 would give cs 1F.
    const MbusFrame frame = counter.stamp({0x00, 0x10, 0x11, {}, 0});
    EXPECT_EQ(frame.sequence, 0x02);
    EXPECT_EQ(encodeMbusFrame(frame).back(), 0x1C);
    EXPECT_EQ(counter.stamp({0x00, 0x10, 0xD1, {0x00}, 0}).sequence, 0x03);
}

} // namespace

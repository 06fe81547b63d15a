// What libgammu reports for each of the simulator's fault switches.
#include "connected_phone.h"
#include "raw_fbus_link.h"

#include <gtest/gtest.h>

namespace phonesim_test {
namespace {

using nlohmann::json;

constexpr const char* kTimeoutText =
    "No response in specified timeout. Probably the phone is not connected.";

struct FaultyPhone {
    // `faults`: the description's "faults" object, as JSON text.
    explicit FaultyPhone(const char* faults, const std::string& protocol = "fbus")
        : file(writePhoneVariant(dir.path(), "demo.json", {{"faults", json::parse(faults)}})),
          phone(file, protocol) {}

    TempDir dir;
    std::filesystem::path file;
    SimulatedPhoneFixture phone;
};

GSM_Error readSim(GSM_StateMachine* s, int location) {
    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = location;
    return GSM_GetMemory(s, &entry);
}

TEST(PhonesimFaults, SilentPhoneGivesTheLibrarysTimeoutText) {
    FaultyPhone faulty(R"({"silent": true})");
    const GSM_Error error = faulty.phone.connect();
    EXPECT_EQ(error, ERR_TIMEOUT);
    EXPECT_STREQ(GSM_ErrorString(error), kTimeoutText);
    EXPECT_FALSE(faulty.phone.requests().empty()) << "the phone heard the requests";
}

TEST(PhonesimFaults, SilentMbusPhoneTimesOutToo) {
    FaultyPhone faulty(R"({"silent": true})", "mbus");
    EXPECT_EQ(faulty.phone.connect(), ERR_TIMEOUT);
}

TEST(PhonesimFaults, LateReplyWithinTheWaitIsAccepted) {
    FaultyPhone faulty(R"({"lateReply": {"delayMs": 300}})");
    ASSERT_EQ(faulty.phone.connect(), ERR_NONE);
    EXPECT_EQ(readSim(faulty.phone.gammu.get(), 1), ERR_NONE);
}

TEST(PhonesimFaults, ReplyLaterThanTheWaitTimesOut) {
    FaultyPhone faulty(R"({"lateReply": {"delayMs": 8000, "match": "03:0001"}})");
    ASSERT_EQ(faulty.phone.connect(), ERR_NONE);
    const GSM_Error error = readSim(faulty.phone.gammu.get(), 1);
    EXPECT_EQ(error, ERR_TIMEOUT);
    EXPECT_STREQ(GSM_ErrorString(error), kTimeoutText);
}

std::string simName(GSM_StateMachine* s, int location) {
    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = location;
    const GSM_Error error = GSM_GetMemory(s, &entry);
    return error == ERR_NONE ? utf8(entry.Entries[0].Text) : GSM_ErrorString(error);
}

TEST(PhonesimFaults, HeldRepliesGoOutWithTheNextRequest) {
    // A phone one reply behind: each answer comes when the next request is sent.
    FaultyPhone faulty(R"({"lateReply": {"match": "03:0001", "until": "*"}})");
    ASSERT_EQ(faulty.phone.connect(/*replyNum=*/1), ERR_NONE);
    GSM_StateMachine* s = faulty.phone.gammu.get();
    EXPECT_EQ(simName(s, 1), kTimeoutText);
    EXPECT_EQ(simName(s, 2), "Alice Brown") << "location 1's entry";
    EXPECT_EQ(simName(s, 4), "Bob Carter") << "location 2's entry";
}

TEST(PhonesimFaults, AHeldReplyWaitsForTheAwaitedRequest) {
    FaultyPhone faulty(
        R"({"lateReply": {"match": "03:00010301", "until": "11:0062", "count": 1}})");
    ASSERT_EQ(faulty.phone.connect(/*replyNum=*/1), ERR_NONE);
    GSM_StateMachine* s = faulty.phone.gammu.get();
    EXPECT_EQ(simName(s, 1), kTimeoutText);
    EXPECT_EQ(simName(s, 2), "Bob Carter") << "other requests are answered at once";
    // The held reply goes out first, as a frame nobody asked for; the clock's own follows.
    GSM_DateTime now{};
    EXPECT_EQ(GSM_GetDateTime(s, &now), ERR_NONE);
    EXPECT_EQ(now.Year, 2024);
    EXPECT_EQ(simName(s, 1), "Alice Brown") << "only the first request was held";
}

TEST(PhonesimFaults, BadChecksumReplyIsDroppedAndTheRequestRetried) {
    FaultyPhone faulty(R"({"badChecksum": {"match": "03:0001", "count": 1}})");
    ASSERT_EQ(faulty.phone.connect(/*replyNum=*/2), ERR_NONE);
    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = 1;
    ASSERT_EQ(GSM_GetMemory(faulty.phone.gammu.get(), &entry), ERR_NONE);
    EXPECT_EQ(utf8(entry.Entries[0].Text), "Alice Brown");
    const auto requests = faulty.phone.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "03: 00 01 00 01 03 01 00"), 2)
        << "sent once, dropped, sent again";
}

TEST(PhonesimFaults, BadChecksumWithoutRetriesIsATimeout) {
    FaultyPhone faulty(R"({"badChecksum": {"match": "11:0062"}})");
    ASSERT_EQ(faulty.phone.connect(/*replyNum=*/1), ERR_NONE);
    GSM_DateTime now{};
    EXPECT_EQ(GSM_GetDateTime(faulty.phone.gammu.get(), &now), ERR_TIMEOUT);
}

TEST(PhonesimFaults, ShortReplyIsNotRecognisedAndTimesOut) {
    FaultyPhone faulty(R"({"shortReply": {"match": "11:0062", "length": 2}})");
    ASSERT_EQ(faulty.phone.connect(), ERR_NONE);
    GSM_DateTime now{};
    const GSM_Error error = GSM_GetDateTime(faulty.phone.gammu.get(), &now);
    EXPECT_EQ(error, ERR_TIMEOUT);
    EXPECT_STREQ(GSM_ErrorString(error), kTimeoutText);
}

TEST(PhonesimFaults, PhoneThatStopsMidReadKeepsWhatWasReadAndFreesTheDevice) {
    // The connect takes two requests (D1, 05); then two entries are answered.
    FaultyPhone faulty(R"({"stopAfterRequests": 4})");
    std::vector<int> read;
    GSM_Error error = ERR_NONE;
    {
        GammuSession& gammu = faulty.phone.gammu;
        ASSERT_EQ(faulty.phone.connect(), ERR_NONE);
        for (int location = 1; location <= 10; ++location) {
            error = readSim(gammu.get(), location);
            if (error != ERR_NONE && error != ERR_EMPTY) {
                break;
            }
            if (error == ERR_NONE) {
                read.push_back(location);
            }
        }
        EXPECT_EQ(error, ERR_TIMEOUT);
        EXPECT_EQ(read, (std::vector<int>{1, 2}));
        EXPECT_EQ(gammu.disconnect(), ERR_NONE);
    }
    GammuSession again;
    ASSERT_EQ(again.connect(faulty.phone.sim.slavePath(), "fbus"), ERR_NONE)
        << "a new connection is answered again";
    EXPECT_EQ(readSim(again.get(), 1), ERR_NONE);
}

TEST(PhonesimFaults, PulledCableFailsTheReadAndIsBackForTheNextConnection) {
    // The connect takes two requests, the status none here: locations 1 and 2 are answered,
    // location 3 pulls the cable.
    FaultyPhone faulty(R"({"unplugAfterRequests": 4})");
    {
        GammuSession& gammu = faulty.phone.gammu;
        // Two sends per request: the wait for the reply times out, the second send fails.
        ASSERT_EQ(faulty.phone.connect(/*replyNum=*/2), ERR_NONE);
        EXPECT_EQ(readSim(gammu.get(), 1), ERR_NONE);
        EXPECT_EQ(readSim(gammu.get(), 2), ERR_NONE);
        const GSM_Error pulled = readSim(gammu.get(), 3);
        EXPECT_EQ(pulled, ERR_DEVICEWRITEERROR) << GSM_ErrorString(pulled);
        gammu.disconnect();
    }
    std::vector<std::string> events;
    for (const auto& r : faulty.phone.sim.records()) {
        events.push_back(r.at("event"));
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "unplug"), 1);

    GammuSession again;
    ASSERT_EQ(again.connect(faulty.phone.link(), "fbus"), ERR_NONE)
        << "the same device answers again";
    EXPECT_EQ(readSim(again.get(), 3), ERR_EMPTY) << "and in full: the cable is pulled once";
    EXPECT_EQ(readSim(again.get(), 4), ERR_NONE);
}

TEST(PhonesimFaults, AtPhoneTakesTheSwitchesByCommand) {
    // Each switch on its own: at_session_test. Here the library meets a late AT reply.
    FaultyPhone faulty(R"({"lateReply": {"delayMs": 300, "match": "AT+CPBR=1"}})", "at");
    ASSERT_EQ(faulty.phone.connect(), ERR_NONE);
    GSM_MemoryEntry entry{};
    entry.MemoryType = MEM_SM;
    entry.Location = 1;
    ASSERT_EQ(GSM_GetMemory(faulty.phone.gammu.get(), &entry), ERR_NONE) << "late within the wait";
    EXPECT_EQ(utf8(entry.Entries[1].Text), "Alice Brown");
}

// The raw bytes the phone sends for the first request of a connection.
telvane::nokia::Bytes rawAnswer(const char* garbage) {
    TempDir dir;
    PhonesimProcess sim(
        {.phoneFile = writePhoneVariant(dir.path(), "demo.json",
                                        {{"faults", {{"garbage", json::parse(garbage)}}}}),
         .protocol = "fbus",
         .recordFile = {}});
    RawFbusLink link(sim.slavePath());
    link.send(0xD1, {0x00, 0x01, 0x00, 0x03, 0x00});
    return link.receiveRaw(std::chrono::milliseconds(300));
}

TEST(PhonesimFaults, LineNoiseIsSeededAndLeavesTheFramesWhole) {
    const auto noisy = rawAnswer(R"({"seed": 11, "maxBytes": 6})");
    EXPECT_EQ(rawAnswer(R"({"seed": 11, "maxBytes": 6})"), noisy) << "the seed decides the bytes";
    EXPECT_NE(rawAnswer(R"({"seed": 12, "maxBytes": 6})"), noisy);

    telvane::nokia::FbusDecoder decoder(telvane::nokia::kFbusAddressPc,
                                        telvane::nokia::kAddressPhone);
    decoder.feed(noisy);
    std::vector<std::uint8_t> types;
    while (const auto frame = decoder.nextFrame()) {
        types.push_back(frame->type);
    }
    EXPECT_EQ(types, (std::vector<std::uint8_t>{0x7F, 0xD2})) << "the ack, then the reply";
    const std::size_t noise = decoder.takeSkippedBytes().size();
    EXPECT_GE(noise, 2u) << "1 to 6 bytes before each of the two frames";
    EXPECT_LE(noise, 12u);
}

} // namespace
} // namespace phonesim_test

// The 0x40 test-mode messages libgammu's public API cannot send, over a raw FBUS link: netmonitor
// pages and the self tests with their power cycle.
#include "connected_phone.h"
#include "raw_fbus_link.h"

#include <gtest/gtest.h>

namespace phonesim_test {
namespace {

using namespace std::chrono_literals;
using telvane::nokia::Bytes;

constexpr std::uint8_t kTestMode = 0x40;

std::string textFrom(const Bytes& payload, std::size_t offset) {
    std::string text;
    for (std::size_t i = offset; i < payload.size() && payload[i] != 0; ++i) {
        text.push_back(static_cast<char>(payload[i]));
    }
    return text;
}

TEST(PhonesimTestMode, NetmonitorPages) {
    SimulatedPhoneFixture phone(shippedPhone("demo.json"));
    RawFbusLink link(phone.sim.slavePath());
    const auto security = link.request(kTestMode, {0x00, 0x01, 0x64, 0x01}, 2s);
    ASSERT_TRUE(security);
    EXPECT_EQ(security->payload.at(2), 0x64);

    const struct {
        std::uint8_t page;
        std::uint8_t byte3;
        const char* text;
    } pages[] = {
        {0x01, 0x01, "0051 -67 05\nxxxx 14 3  \nCRX  100 TS\n6 0 N 10 25"},
        {0x13, 0x13, "BAN 0\nCELL OK\nBARR NO\nPRIO NORM"},
        {0x00, 0x00, ""},
        {0xF1, 0x00, ""},
        {0xF2, 0x00, ""},
        {0xF3, 0x00, ""},
        {0x63, 0x00, ""},
    };
    for (const auto& p : pages) {
        const auto reply = link.request(kTestMode, {0x00, 0x01, 0x7E, p.page}, 2s);
        ASSERT_TRUE(reply) << int{p.page};
        EXPECT_EQ(reply->type, kTestMode);
        EXPECT_EQ(reply->payload.at(2), 0x7E);
        EXPECT_EQ(reply->payload.at(3), p.byte3) << int{p.page};
        EXPECT_EQ(textFrom(reply->payload, 4), p.text) << int{p.page};
    }
}

TEST(PhonesimTestMode, SelfTestsRestartThePhoneThenReportResults) {
    TempDir dir;
    const auto file =
        writePhoneVariant(dir.path(), "demo.json", {{"faults", {{"powerCycleSeconds", 2}}}});
    SimulatedPhoneFixture phone(file);
    RawFbusLink link(phone.sim.slavePath());
    ASSERT_TRUE(link.request(kTestMode, {0x00, 0x01, 0x64, 0x01}, 2s));

    link.send(kTestMode, {0x00, 0x01, 0xCE, 0x1D, 0xFE, 0x23, 0x00, 0x00});
    EXPECT_FALSE(link.receive(300ms)) << "the self-test command has no reply";
    EXPECT_FALSE(link.request(kTestMode, {0x00, 0x01, 0xCF}, 300ms))
        << "the phone is off while it tests";

    std::optional<telvane::nokia::AssembledMessage> results;
    for (int attempt = 0; attempt < 20 && !results; ++attempt) {
        results = link.request(kTestMode, {0x00, 0x01, 0xCF}, 500ms);
    }
    ASSERT_TRUE(results) << "the phone came back";
    Bytes expected{0x01, 0x00, 0xCF, 22};
    for (int i = 0; i < 22; ++i) {
        expected.push_back(i == 6 ? 0xFE : i == 20 ? 0xFF : 0x00);
    }
    EXPECT_EQ(results->payload, expected);
}

TEST(PhonesimTestMode, ShortResultsReply) {
    TempDir dir;
    const auto file =
        writePhoneVariant(dir.path(), "demo.json",
                          {{"faults", {{"shortReply", {{"match", "40:CF"}, {"length", 7}}}}}});
    SimulatedPhoneFixture phone(file);
    RawFbusLink link(phone.sim.slavePath());
    const auto results = link.request(kTestMode, {0x00, 0x01, 0xCF}, 2s);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->payload, (Bytes{0x01, 0x00, 0xCF, 22, 0x00, 0x00, 0x00}))
        << "the count still says 22, only three results follow";
}

} // namespace
} // namespace phonesim_test

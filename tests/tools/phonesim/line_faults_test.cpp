// Line noise and the cable pull: seeded, bounded, once.
#include "line_faults.h"

#include <gtest/gtest.h>

namespace {

using phonesim::Faults;
using phonesim::LineFaults;
using phonesim::LineNoise;

std::vector<std::vector<std::uint8_t>> gaps(const Faults& faults, int count) {
    LineFaults line(faults);
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(line.noiseBeforeFrame());
    }
    return out;
}

TEST(LineFaults, NoiseIsSeededAndBounded) {
    Faults faults;
    EXPECT_EQ(gaps(faults, 3), std::vector<std::vector<std::uint8_t>>(3)) << "off: no noise";

    faults.garbage = LineNoise{7, 5};
    const auto first = gaps(faults, 200);
    EXPECT_EQ(gaps(faults, 200), first) << "the same seed gives the same bytes";
    std::size_t shortest = 99;
    std::size_t longest = 0;
    for (const auto& gap : first) {
        shortest = std::min(shortest, gap.size());
        longest = std::max(longest, gap.size());
    }
    EXPECT_EQ(shortest, 1u);
    EXPECT_EQ(longest, 5u);

    faults.garbage = LineNoise{8, 5};
    EXPECT_NE(gaps(faults, 200), first);
}

TEST(LineFaults, PullsTheCableOnceAfterTheGivenRequests) {
    Faults faults;
    faults.unplugAfterRequests = 2;
    LineFaults line(faults);
    EXPECT_FALSE(line.pullsCableAt(1));
    EXPECT_FALSE(line.pullsCableAt(2));
    EXPECT_TRUE(line.pullsCableAt(3));
    EXPECT_FALSE(line.pullsCableAt(3)) << "once per run: the cable is back in";
    EXPECT_FALSE(line.pullsCableAt(9));

    EXPECT_FALSE(LineFaults(Faults{}).pullsCableAt(1000)) << "off by default";
}

} // namespace

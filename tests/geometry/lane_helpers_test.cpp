// The lane helpers that stand for a blend or a library call must give, lane by lane, the bits of
// what they stand for: the minimum and maximum the blend on a comparison (NaN and signed zeros
// included, the operands' order mattering), floor and nearbyint the library's results on either
// side of the limits below which a quicker way is taken (a packet with one lane beyond them
// takes the general way for all four).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/ray_packet.h"

namespace relcam {
namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

Lanes Packet(double a, double b, double c, double d) {
    Lanes p = Splat(0.0);
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
    return p;
}

// Both NaN, or the same bits.
bool SameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(LaneHelpers, MinimumAndMaximumAreTheBlendsOnAComparison) {
    const std::vector<double> values{-0.0, 0.0, 1.0, -1.0, Nan, Inf, -Inf, 1e300, 255.0, 256.0};
    for (double a : values) {
        for (double b : values) {
            const Lanes pa = Packet(a, b, a, b), pb = Packet(b, a, b, a);
            const Lanes lesser = LesserOf(pa, pb), greater = GreaterOf(pa, pb);
            for (int k = 0; k < 4; ++k) {
                const double x = pa[k], y = pb[k];
                EXPECT_TRUE(SameNumber(lesser[k], x < y ? x : y)) << x << " " << y;
                EXPECT_TRUE(SameNumber(greater[k], x > y ? x : y)) << x << " " << y;
            }
        }
    }
}

TEST(LaneHelpers, FloorAndNearestAreTheLibrarysOnBothSidesOfTheirLimits) {
    const double two30 = 1073741824.0, two31 = 2147483648.0, two52 = 4503599627370496.0;
    const std::vector<double> values{
        0.0,         -0.0,        0.25,  0.5,         1.5,         2.5,         254.5,
        255.49,      two30 - 0.5, two30, two30 + 0.5, two31 - 0.5, two31 - 1.5, two31,
        two31 + 0.5, two52 - 0.5, two52, two52 + 2,   1e300,       Inf,         Nan};
    // Each value beside small numbers (the quick way where it is within the limits), and beside
    // one beyond them (the general way).
    for (double other : {3.0, 1e18}) {
        for (double a : values) {
            const Lanes p = Packet(a, 0.75, other, a);
            const Lanes floor = FloorOfNonNegative(p), nearest = NearestOfNonNegative(p);
            for (int k = 0; k < 4; ++k) {
                EXPECT_TRUE(SameNumber(floor[k], std::floor(p[k])) || (p[k] == 0 && floor[k] == 0))
                    << "floor " << p[k] << " beside " << other;
                EXPECT_TRUE(SameNumber(nearest[k], std::nearbyint(p[k])) ||
                            (p[k] == 0 && nearest[k] == 0))
                    << "nearest " << p[k] << " beside " << other;
            }
        }
    }
}

}  // namespace
}  // namespace relcam

// Four neighbouring rays of a row at once: the lanes of a packet and the few operations the
// packet casts need. Every lane operation is the IEEE operation of the scalar code (add,
// multiply, divide, square root, comparisons), so a lane's result equals, bit for bit, what the
// scalar code computes for that ray; the compiler maps the lanes onto the machine's vector
// registers. Header only: its functions are meant to be inlined into the row kernel.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace relcam {

constexpr int PacketLanes = 4;

// Lanes of doubles and the masks of their comparisons (all bits set where true).
using Lanes = double __attribute__((vector_size(PacketLanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(PacketLanes * sizeof(double))));

// The direction of each lane's ray, with the lanes that carry a ray at all.
struct PacketRays {
    Lanes X, Y, Z;
    LaneMask Ok;
};

[[gnu::always_inline]] inline Lanes Splat(double value) {
    return Lanes{} + value;
}
[[gnu::always_inline]] inline LaneMask NoLanes() {
    return LaneMask{};
}
// a where the mask is set, else b (bit operations, on any vector unit).
[[gnu::always_inline]] inline LaneMask Select(LaneMask m, LaneMask a, LaneMask b) {
    return (m & a) | (~m & b);
}
[[gnu::always_inline]] inline Lanes Select(LaneMask m, Lanes a, Lanes b) {
    return (Lanes)Select(m, (LaneMask)a, (LaneMask)b);
}
[[gnu::always_inline]] inline bool AnyLane(LaneMask m) {
    return ((m[0] | m[1]) | (m[2] | m[3])) != 0;
}
// Clears the sign bit.
[[gnu::always_inline]] inline Lanes Abs(Lanes a) {
    return (Lanes)((LaneMask)a & INT64_MAX);
}
// Correctly rounded like std::sqrt, on the two halves of the packet.
[[gnu::always_inline]] inline Lanes Sqrt(Lanes a) {
    const __m128d low = _mm_sqrt_pd(__builtin_shufflevector(a, a, 0, 1));
    const __m128d high = _mm_sqrt_pd(__builtin_shufflevector(a, a, 2, 3));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
}
// floor(a) for a >= 0, NaN and infinity: below 2^52, adding and taking away 2^52 rounds a to a
// whole number (both steps exact), which is one too large where it rounded up; from 2^52 on
// every double is whole.
[[gnu::always_inline]] inline Lanes FloorOfNonNegative(Lanes a) {
    constexpr double Whole = 4503599627370496.0;  // 2^52
    const Lanes rounded = (a + Whole) - Whole;
    const Lanes floored = rounded - Select(rounded > a, Splat(1.0), Splat(0.0));
    return Select(a < Whole, floored, a);
}

// Lane-wise NormalizeVector: divided by the length where it is positive, else kept.
[[gnu::always_inline]] inline void Normalize(Lanes& x, Lanes& y, Lanes& z) {
    const Lanes length = Sqrt(x * x + y * y + z * z);
    const LaneMask positive = length > 0;
    x = Select(positive, x / length, x);
    y = Select(positive, y / length, y);
    z = Select(positive, z / length, z);
}

}  // namespace relcam

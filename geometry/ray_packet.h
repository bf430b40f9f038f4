// Neighbouring rays of a row at once (four; eight where the vector unit holds eight doubles): the
// lanes of a packet and the few operations the packet casts need. Every lane operation is the
// IEEE operation of the scalar code (add, multiply, divide, square root, floor, comparisons), so a
// lane's result equals, bit for bit, what the scalar code computes for that ray; the compiler maps
// the lanes onto the machine's vector registers. Header only: its functions are meant to be
// inlined into the row kernel, which is built once for any x86-64 processor, once for those with
// AVX2 and once for those with AVX-512 (see packet_rows.h), and for WebAssembly, whose vectors
// hold two doubles, as two vectors a packet.
#pragma once

#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define RELCAM_LANES_BUILD lanes_wasm
#elif defined(__AVX512F__)
#include <immintrin.h>
#define RELCAM_LANES_BUILD lanes_avx512
#define RELCAM_PACKET_LANES 8
#elif defined(__AVX2__)
#include <immintrin.h>
// Each build of the kernel gets its own names for these helpers, so that the linker never
// mixes the AVX2 code of one into the other.
#define RELCAM_LANES_BUILD lanes_avx2
#else
#define RELCAM_LANES_BUILD lanes_portable
#endif
#if !defined(RELCAM_PACKET_LANES)
#define RELCAM_PACKET_LANES 4
#endif

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

// Four lanes, and eight where the vector unit holds eight doubles (AVX-512). WebAssembly's vectors
// hold two doubles: its packets are two vectors, which V8 runs faster than packets of one vector
// (fewer packets to step through, the two halves' operations independent).
constexpr int PacketLanes = RELCAM_PACKET_LANES;

// Lanes of doubles and the masks of their comparisons (all bits set where true).
using Lanes = double __attribute__((vector_size(PacketLanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(PacketLanes * sizeof(double))));

// The direction of each lane's ray, with the lanes that carry a ray at all.
struct PacketRays {
    Lanes X, Y, Z;
    LaneMask Ok;
};

#if defined(__wasm_simd128__)
// The lanes 2 half .. 2 half + 1 as one WebAssembly vector, and two such vectors as lanes.
template <class Packet>
[[gnu::always_inline]] inline auto Half(Packet p, int half) {
    using Two = __typeof__(p[0]) __attribute__((vector_size(16)));
    return half == 0 ? Two{p[0], p[1]} : Two{p[2], p[3]};
}
[[gnu::always_inline]] inline Lanes Joined(v128_t low, v128_t high) {
    using Two = double __attribute__((vector_size(16)));
    return __builtin_shufflevector((Two)low, (Two)high, 0, 1, 2, 3);
}
#endif

[[gnu::always_inline]] inline Lanes Splat(double value) {
    return Lanes{} + value;
}
[[gnu::always_inline]] inline LaneMask NoLanes() {
    return LaneMask{};
}
// a where the mask is set, else b.
[[gnu::always_inline]] inline LaneMask Select(LaneMask m, LaneMask a, LaneMask b) {
#if defined(__AVX2__) && !defined(__AVX512F__)  // (AVX-512 makes one instruction of the below)
    return (LaneMask)_mm256_blendv_pd((__m256d)b, (__m256d)a, (__m256d)m);
#else
    return (m & a) | (~m & b);
#endif
}
[[gnu::always_inline]] inline Lanes Select(LaneMask m, Lanes a, Lanes b) {
    return (Lanes)Select(m, (LaneMask)a, (LaneMask)b);
}
[[gnu::always_inline]] inline bool AnyLane(LaneMask m) {
#if defined(__wasm_simd128__)
    return wasm_v128_any_true((v128_t)(Half<LaneMask>(m, 0) | Half<LaneMask>(m, 1)));
#elif defined(__AVX512F__)
    return _mm512_test_epi64_mask((__m512i)m, (__m512i)m) != 0;
#elif defined(__AVX2__)
    return _mm256_testz_si256((__m256i)m, (__m256i)m) == 0;
#else
    return ((m[0] | m[1]) | (m[2] | m[3])) != 0;
#endif
}
// Clears the sign bit.
[[gnu::always_inline]] inline Lanes Abs(Lanes a) {
    return (Lanes)((LaneMask)a & INT64_MAX);
}
// Correctly rounded like std::sqrt, lane by lane; the compiler makes one vector square root of
// it, as wide as the machine's vector unit allows (the kernel is built without errno).
[[gnu::always_inline]] inline Lanes Sqrt(Lanes a) {
#if defined(__wasm_simd128__)
    return Joined(wasm_f64x2_sqrt((v128_t)Half<Lanes>(a, 0)),
                  wasm_f64x2_sqrt((v128_t)Half<Lanes>(a, 1)));
#endif
    Lanes root;
    for (int k = 0; k < PacketLanes; ++k) {
        root[k] = __builtin_sqrt(a[k]);
    }
    return root;
}
// floor(a) for a >= 0, NaN and infinity. The basic vector unit has no rounding instruction:
// below 2^52, adding and taking away 2^52 rounds a to a whole number (both steps exact), which
// is one too large where it rounded up; from 2^52 on every double is whole. Both give floor's
// bits (a -0 aside, which no caller passes).
[[gnu::always_inline]] inline Lanes FloorOfNonNegative(Lanes a) {
#if defined(__wasm_simd128__)
    return Joined(wasm_f64x2_floor((v128_t)Half<Lanes>(a, 0)),
                  wasm_f64x2_floor((v128_t)Half<Lanes>(a, 1)));
#elif defined(__AVX512F__)
    // (Every lane rounded; the masked form spares gcc's false warning about the unmasked
    // one's undefined source.)
    return _mm512_mask_roundscale_pd(a, 0xFF, a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#elif defined(__AVX2__)
    return _mm256_round_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#else
    constexpr double Whole = 4503599627370496.0;  // 2^52
    const Lanes rounded = (a + Whole) - Whole;
    const Lanes floored = rounded - Select(rounded > a, Splat(1.0), Splat(0.0));
    return Select(a < Whole, floored, a);
#endif
}

// nearbyint(a) (halves to even) for 0 <= a, in the default rounding mode; other lanes get some
// value. Below 2^52, adding and taking away 2^52 rounds a to a whole number as nearbyint does.
[[gnu::always_inline]] inline Lanes NearestOfNonNegative(Lanes a) {
#if defined(__wasm_simd128__)
    return Joined(wasm_f64x2_nearest((v128_t)Half<Lanes>(a, 0)),
                  wasm_f64x2_nearest((v128_t)Half<Lanes>(a, 1)));
#elif defined(__AVX512F__)
    return _mm512_mask_roundscale_pd(a, 0xFF, a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#elif defined(__AVX2__)
    return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#else
    constexpr double Whole = 4503599627370496.0;  // 2^52
    return Select(a < Whole, (a + Whole) - Whole, a);
#endif
}

// Lane-wise NormalizeVector: divided by the length where it is positive, else kept.
[[gnu::always_inline]] inline void Normalize(Lanes& x, Lanes& y, Lanes& z) {
    const Lanes length = Sqrt(x * x + y * y + z * z);
    const LaneMask positive = length > 0;
    x = Select(positive, x / length, x);
    y = Select(positive, y / length, y);
    z = Select(positive, z / length, z);
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam

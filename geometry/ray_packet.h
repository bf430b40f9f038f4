// Neighbouring rays of a row at once, four a packet (eight where the vector unit holds eight
// doubles): the lanes of a packet and the few operations the packet casts need. Every lane
// operation is the IEEE operation of the scalar code (add, multiply, divide, square root, floor,
// comparisons), so a lane's result equals, bit for bit, what the scalar code computes for that
// ray. Header only: its functions are meant to be inlined into the row kernel, which is built
// from one source for each kind of vector unit (see packet_rows.h):
//  - two doubles a register (every x86-64 processor's SSE2, every arm64 processor's Advanced
//    SIMD, WebAssembly's SIMD): a packet is two such vectors, whose operations are independent;
//    on x86-64 once more with SSE4.1, whose blends and roundings are single instructions (SSE2
//    takes three for a blend and six for a floor);
//  - four (AVX2) and eight (AVX-512): a packet is one vector register.
#pragma once

#include <cstdint>

// Each build of the kernel gets its own names for these helpers, so that the linker never mixes
// the AVX2 code of one into another: the name the build gives it (RELCAM_LANES_NAME, which stays
// apart even where flags for the whole build, such as -march=native, widen every build), else one
// after the widest vector unit the compiler may use.
#if defined(__AVX512F__)
#include <immintrin.h>
#define RELCAM_LANES_WIDEST lanes_avx512
#define RELCAM_PACKET_LANES 8
#elif defined(__AVX2__)
#include <immintrin.h>
#define RELCAM_LANES_WIDEST lanes_avx2
#define RELCAM_PACKET_LANES 4
#elif defined(__SSE4_1__)
#include <smmintrin.h>
#define RELCAM_LANES_WIDEST lanes_sse4
#define RELCAM_PACKET_LANES 4
#define RELCAM_TWO_LANE_UNIT 1
#else
#define RELCAM_LANES_WIDEST lanes_baseline
#define RELCAM_PACKET_LANES 4
#define RELCAM_TWO_LANE_UNIT 1
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#endif
#if defined(RELCAM_LANES_NAME)
#define RELCAM_LANES_BUILD RELCAM_LANES_NAME
#else
#define RELCAM_LANES_BUILD RELCAM_LANES_WIDEST
#endif

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

constexpr int PacketLanes = RELCAM_PACKET_LANES;

#if RELCAM_TWO_LANE_UNIT
// A vector of two doubles and the mask of its comparisons (all bits set where true): what one
// register of a two-lane vector unit holds. GCC and Clang give them the machine's own operations.
using TwoLanes = double __attribute__((vector_size(16)));
using TwoMask = std::int64_t __attribute__((vector_size(16)));
// A lane read or written through a pointer to the vector's doubles.
using LaneDouble = double __attribute__((may_alias));
using LaneBits = std::int64_t __attribute__((may_alias));

// A packet's masks: lanes 0, 1 in Low, 2, 3 in High.
struct LaneMask {
    TwoMask Low, High;

    LaneBits& operator[](int k) { return reinterpret_cast<LaneBits*>(this)[k]; }
    std::int64_t operator[](int k) const { return k < 2 ? Low[k] : High[k - 2]; }
    friend LaneMask operator&(LaneMask a, LaneMask b) { return {a.Low & b.Low, a.High & b.High}; }
    friend LaneMask operator|(LaneMask a, LaneMask b) { return {a.Low | b.Low, a.High | b.High}; }
    friend LaneMask operator~(LaneMask a) { return {~a.Low, ~a.High}; }
    LaneMask& operator&=(LaneMask b) { return *this = *this & b; }
    LaneMask& operator|=(LaneMask b) { return *this = *this | b; }
};

// A packet's doubles, with the arithmetic and comparisons of vector types: a scalar on either
// side stands for the same number in every lane.
struct Lanes {
    TwoLanes Low, High;

    LaneDouble& operator[](int k) { return reinterpret_cast<LaneDouble*>(this)[k]; }
    double operator[](int k) const { return k < 2 ? Low[k] : High[k - 2]; }
    friend Lanes operator-(Lanes a) { return {-a.Low, -a.High}; }
#define RELCAM_LANE_OPERATOR(op)                   \
    friend Lanes operator op(Lanes a, Lanes b) {   \
        return {a.Low op b.Low, a.High op b.High}; \
    }                                              \
    friend Lanes operator op(Lanes a, double b) {  \
        return {a.Low op b, a.High op b};          \
    }                                              \
    friend Lanes operator op(double a, Lanes b) {  \
        return {a op b.Low, a op b.High};          \
    }
    RELCAM_LANE_OPERATOR(+)
    RELCAM_LANE_OPERATOR(-)
    RELCAM_LANE_OPERATOR(*)
    RELCAM_LANE_OPERATOR(/)
#undef RELCAM_LANE_OPERATOR
#if defined(__SSE2__)
    // SSE2 compares doubles but not 64-bit whole numbers: where gcc sees a mask as a comparison,
    // it may rewrite the mask's logic into lane tests of whole numbers, which it then takes
    // lane by lane in scalar code. The instructions' own comparisons (the same IEEE
    // comparisons) keep the masks plain bits.
#define RELCAM_LANE_COMPARISON(op, instruction)                                            \
    friend LaneMask operator op(Lanes a, Lanes b) {                                        \
        return {(TwoMask)instruction(a.Low, b.Low), (TwoMask)instruction(a.High, b.High)}; \
    }                                                                                      \
    friend LaneMask operator op(Lanes a, double b) {                                       \
        const TwoLanes c = TwoLanes{} + b;                                                 \
        return {(TwoMask)instruction(a.Low, c), (TwoMask)instruction(a.High, c)};          \
    }                                                                                      \
    friend LaneMask operator op(double a, Lanes b) {                                       \
        const TwoLanes c = TwoLanes{} + a;                                                 \
        return {(TwoMask)instruction(c, b.Low), (TwoMask)instruction(c, b.High)};          \
    }
    RELCAM_LANE_COMPARISON(<, _mm_cmplt_pd)
    RELCAM_LANE_COMPARISON(>, _mm_cmpgt_pd)
    RELCAM_LANE_COMPARISON(<=, _mm_cmple_pd)
    RELCAM_LANE_COMPARISON(>=, _mm_cmpge_pd)
    RELCAM_LANE_COMPARISON(==, _mm_cmpeq_pd)
    RELCAM_LANE_COMPARISON(!=, _mm_cmpneq_pd)
#else
#define RELCAM_LANE_COMPARISON(op)                   \
    friend LaneMask operator op(Lanes a, Lanes b) {  \
        return {a.Low op b.Low, a.High op b.High};   \
    }                                                \
    friend LaneMask operator op(Lanes a, double b) { \
        return {a.Low op b, a.High op b};            \
    }                                                \
    friend LaneMask operator op(double a, Lanes b) { \
        return {a op b.Low, a op b.High};            \
    }
    RELCAM_LANE_COMPARISON(<)
    RELCAM_LANE_COMPARISON(>)
    RELCAM_LANE_COMPARISON(<=)
    RELCAM_LANE_COMPARISON(>=)
    RELCAM_LANE_COMPARISON(==)
    RELCAM_LANE_COMPARISON(!=)
#endif
#undef RELCAM_LANE_COMPARISON
};

// 0, 1, 2, 3.
constexpr Lanes LaneNumbers = {{0, 1}, {2, 3}};

[[gnu::always_inline]] inline TwoMask Bits(TwoLanes a) {
    return (TwoMask)a;
}
[[gnu::always_inline]] inline TwoLanes Doubles(TwoMask a) {
    return (TwoLanes)a;
}
#else
// Lanes of doubles and the masks of their comparisons (all bits set where true), one vector
// register each.
using Lanes = double __attribute__((vector_size(PacketLanes * sizeof(double))));
using LaneMask = std::int64_t __attribute__((vector_size(PacketLanes * sizeof(double))));

#if RELCAM_PACKET_LANES == 8
constexpr Lanes LaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7};
#else
constexpr Lanes LaneNumbers = {0, 1, 2, 3};
#endif
#endif

// The direction of each lane's ray, with the lanes that carry a ray at all.
struct PacketRays {
    Lanes X, Y, Z;
    LaneMask Ok;
};

[[gnu::always_inline]] inline Lanes Splat(double value) {
#if RELCAM_TWO_LANE_UNIT
    return Lanes{TwoLanes{} + value, TwoLanes{} + value};
#else
    return Lanes{} + value;
#endif
}
[[gnu::always_inline]] inline LaneMask NoLanes() {
    return LaneMask{};
}
// a where the mask is set, else b. (The blends of SSE4.1 and AVX2 read a mask's sign bits: every
// bit of a lane is set or none.)
[[gnu::always_inline]] inline LaneMask Select(LaneMask m, LaneMask a, LaneMask b) {
#if defined(__AVX2__) && !defined(__AVX512F__)  // (AVX-512 makes one instruction of the below)
    return (LaneMask)_mm256_blendv_pd((__m256d)b, (__m256d)a, (__m256d)m);
#elif RELCAM_TWO_LANE_UNIT && defined(__SSE4_1__)
    return LaneMask{(TwoMask)_mm_blendv_pd((__m128d)b.Low, (__m128d)a.Low, (__m128d)m.Low),
                    (TwoMask)_mm_blendv_pd((__m128d)b.High, (__m128d)a.High, (__m128d)m.High)};
#else
    return (m & a) | (~m & b);
#endif
}
[[gnu::always_inline]] inline Lanes Select(LaneMask m, Lanes a, Lanes b) {
#if RELCAM_TWO_LANE_UNIT && defined(__SSE4_1__)
    return Lanes{_mm_blendv_pd(b.Low, a.Low, (__m128d)m.Low),
                 _mm_blendv_pd(b.High, a.High, (__m128d)m.High)};
#elif RELCAM_TWO_LANE_UNIT
    return Lanes{Doubles((m.Low & Bits(a.Low)) | (~m.Low & Bits(b.Low))),
                 Doubles((m.High & Bits(a.High)) | (~m.High & Bits(b.High)))};
#else
    return (Lanes)Select(m, (LaneMask)a, (LaneMask)b);
#endif
}
// Select(a < b, a, b) and Select(a > b, a, b), NaN and signed zeros included: the vector units'
// minimum and maximum take the second operand unless the first is strictly less (greater), as
// WebAssembly's pmin and pmax do with their operands swapped. (Advanced SIMD's minimum returns
// NaN for a NaN operand: there the blend it is.)
[[gnu::always_inline]] inline Lanes LesserOf(Lanes a, Lanes b) {
#if RELCAM_TWO_LANE_UNIT && defined(__wasm_simd128__)
    return Lanes{(TwoLanes)wasm_f64x2_pmin((v128_t)b.Low, (v128_t)a.Low),
                 (TwoLanes)wasm_f64x2_pmin((v128_t)b.High, (v128_t)a.High)};
#elif RELCAM_TWO_LANE_UNIT && defined(__SSE2__)
    return Lanes{_mm_min_pd(a.Low, b.Low), _mm_min_pd(a.High, b.High)};
#elif defined(__AVX512F__)
    return _mm512_mask_min_pd(a, 0xFF, a, b);  // (masked: see FloorOfNonNegative)
#elif defined(__AVX2__)
    return _mm256_min_pd(a, b);
#else
    return Select(a < b, a, b);
#endif
}
[[gnu::always_inline]] inline Lanes GreaterOf(Lanes a, Lanes b) {
#if RELCAM_TWO_LANE_UNIT && defined(__wasm_simd128__)
    return Lanes{(TwoLanes)wasm_f64x2_pmax((v128_t)b.Low, (v128_t)a.Low),
                 (TwoLanes)wasm_f64x2_pmax((v128_t)b.High, (v128_t)a.High)};
#elif RELCAM_TWO_LANE_UNIT && defined(__SSE2__)
    return Lanes{_mm_max_pd(a.Low, b.Low), _mm_max_pd(a.High, b.High)};
#elif defined(__AVX512F__)
    return _mm512_mask_max_pd(a, 0xFF, a, b);
#elif defined(__AVX2__)
    return _mm256_max_pd(a, b);
#else
    return Select(a > b, a, b);
#endif
}
// a where the mask is set, else b, where b is +0 (no bit set) in every lane of the mask: a lane
// written once. Two lane operations where a blend takes three (SSE2, WebAssembly).
[[gnu::always_inline]] inline Lanes FillUnfound(LaneMask m, Lanes a, Lanes b) {
#if RELCAM_TWO_LANE_UNIT && !defined(__SSE4_1__) && !defined(__aarch64__)
    return Lanes{Doubles((m.Low & Bits(a.Low)) | Bits(b.Low)),
                 Doubles((m.High & Bits(a.High)) | Bits(b.High))};
#else
    return Select(m, a, b);
#endif
}
[[gnu::always_inline]] inline bool AnyLane(LaneMask m) {
#if RELCAM_TWO_LANE_UNIT
    const TwoMask either = m.Low | m.High;
#if defined(__wasm_simd128__)
    return wasm_v128_any_true((v128_t)either);
#elif defined(__aarch64__)
    return vmaxvq_u32((uint32x4_t)either) != 0;
#elif defined(__SSE2__)
    return _mm_movemask_pd((__m128d)either) != 0;  // the sign bits: every bit is set or none
#else
    return (either[0] | either[1]) != 0;
#endif
#elif defined(__AVX512F__)
    return _mm512_test_epi64_mask((__m512i)m, (__m512i)m) != 0;
#else
    return _mm256_testz_si256((__m256i)m, (__m256i)m) == 0;
#endif
}
// Whether the mask is set in every lane.
[[gnu::always_inline]] inline bool AllLanes(LaneMask m) {
    return !AnyLane(~m);
}
// Clears the sign bit.
[[gnu::always_inline]] inline Lanes Abs(Lanes a) {
#if RELCAM_TWO_LANE_UNIT
    return Lanes{Doubles(Bits(a.Low) & INT64_MAX), Doubles(Bits(a.High) & INT64_MAX)};
#else
    return (Lanes)((LaneMask)a & INT64_MAX);
#endif
}

#if RELCAM_TWO_LANE_UNIT
// The square root of both lanes, correctly rounded like std::sqrt.
[[gnu::always_inline]] inline TwoLanes SqrtOfTwo(TwoLanes a) {
#if defined(__wasm_simd128__)
    return (TwoLanes)wasm_f64x2_sqrt((v128_t)a);
#elif defined(__aarch64__)
    return vsqrtq_f64(a);
#elif defined(__SSE2__)
    return _mm_sqrt_pd(a);
#else
    return TwoLanes{__builtin_sqrt(a[0]), __builtin_sqrt(a[1])};
#endif
}
#endif

// Correctly rounded like std::sqrt, lane by lane: one vector square root (the kernel is built
// without errno).
[[gnu::always_inline]] inline Lanes Sqrt(Lanes a) {
#if RELCAM_TWO_LANE_UNIT
    return Lanes{SqrtOfTwo(a.Low), SqrtOfTwo(a.High)};
#else
    Lanes root;
    for (int k = 0; k < PacketLanes; ++k) {
        root[k] = __builtin_sqrt(a[k]);
    }
    return root;
#endif
}
// floor(a) for a >= 0, NaN and infinity. SSE2 has no rounding instruction: below 2^52, adding and
// taking away 2^52 rounds a to a whole number (both steps exact), which is one too large where it
// rounded up; from 2^52 on every double is whole. Both give floor's bits (a -0 aside, which no
// caller passes).
[[gnu::always_inline]] inline Lanes FloorOfNonNegative(Lanes a) {
#if defined(__wasm_simd128__)
    return Lanes{(TwoLanes)wasm_f64x2_floor((v128_t)a.Low),
                 (TwoLanes)wasm_f64x2_floor((v128_t)a.High)};
#elif RELCAM_TWO_LANE_UNIT && defined(__aarch64__)
    return Lanes{vrndmq_f64(a.Low), vrndmq_f64(a.High)};
#elif defined(__AVX512F__)
    // (Every lane rounded; the masked form spares gcc's false warning about the unmasked
    // one's undefined source.)
    return _mm512_mask_roundscale_pd(a, 0xFF, a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#elif defined(__AVX2__)
    return _mm256_round_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
#elif defined(__SSE4_1__)
    return Lanes{_mm_round_pd(a.Low, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC),
                 _mm_round_pd(a.High, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)};
#else
#if RELCAM_TWO_LANE_UNIT && defined(__SSE2__)
    // Below 2^31 (as good as always) floor is the truncation to a 32-bit whole number and back.
    if (AllLanes((a >= 0) & (a < 2147483648.0))) {
        return Lanes{_mm_cvtepi32_pd(_mm_cvttpd_epi32(a.Low)),
                     _mm_cvtepi32_pd(_mm_cvttpd_epi32(a.High))};
    }
#endif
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
    return Lanes{(TwoLanes)wasm_f64x2_nearest((v128_t)a.Low),
                 (TwoLanes)wasm_f64x2_nearest((v128_t)a.High)};
#elif RELCAM_TWO_LANE_UNIT && defined(__aarch64__)
    return Lanes{vrndnq_f64(a.Low), vrndnq_f64(a.High)};
#elif defined(__AVX512F__)
    return _mm512_mask_roundscale_pd(a, 0xFF, a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#elif defined(__AVX2__)
    return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
#elif defined(__SSE4_1__)
    return Lanes{_mm_round_pd(a.Low, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC),
                 _mm_round_pd(a.High, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)};
#else
#if RELCAM_TWO_LANE_UNIT && defined(__SSE2__)
    // Within +-2^30 (as good as always), the conversion to a 32-bit whole number rounds as
    // nearbyint does (halves next to 2^31 would round beyond the 32 bits).
    if (AllLanes(Abs(a) < 1073741824.0)) {
        return Lanes{_mm_cvtepi32_pd(_mm_cvtpd_epi32(a.Low)),
                     _mm_cvtepi32_pd(_mm_cvtpd_epi32(a.High))};
    }
#endif
    constexpr double Whole = 4503599627370496.0;  // 2^52
    return Select(a < Whole, (a + Whole) - Whole, a);
#endif
}

// Lane-wise NormalizeVector: divided by the length where it is positive, else kept.
[[gnu::always_inline]] inline void Normalize(Lanes& x, Lanes& y, Lanes& z) {
    const Lanes length = Sqrt(x * x + y * y + z * z);
    const LaneMask positive = length > 0;
    if (AllLanes(positive)) {  // as good as always: no blends
        x = x / length;
        y = y / length;
        z = z / length;
        return;
    }
    x = Select(positive, x / length, x);
    y = Select(positive, y / length, y);
    z = Select(positive, z / length, z);
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam

#include "experiment/packet_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "experiment/quick_grey.h"
#include "experiment/renderer.h"
#include "experiment/row_choices.h"
#include "experiment/run_sight.h"
#include "geometry/packet_cast.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

constexpr int WordPackets = 16 / PacketLanes;   // packets whose candidate boxes are found together
constexpr int ChunkPackets = 64 / PacketLanes;  // packets cast one after the other, step by step
constexpr int ChunkSize = ChunkPackets * PacketLanes;
static_assert(ChunkSize == AllAroundSteps, "a chunk of a row is a run of the all-around columns");
using PacketBytes = std::uint8_t __attribute__((vector_size(PacketLanes)));

// The rays of the camera's frame turned where the camera looks (as ApplyMatrix, lane by lane).
[[gnu::always_inline]] inline void TurnRays(const PictureSetup& s, PacketRays& ray) {
    if (s.TurnCamera) {
        const auto& m = s.CameraTurn.m;
        const Lanes x = m[0][0] * ray.X + m[0][1] * ray.Y + m[0][2] * ray.Z;
        const Lanes y = m[1][0] * ray.X + m[1][1] * ray.Y + m[1][2] * ray.Z;
        const Lanes z = m[2][0] * ray.X + m[2][1] * ray.Y + m[2][2] * ray.Z;
        ray.X = x;
        ray.Y = y;
        ray.Z = z;
    }
}

// The rays through the pinhole for the film points of columns firstColumn.. of the row at height
// w (m); lanes from `count` on carry no ray. As MakeRay makes them: the light reaching the film
// point (u, w) travels along (f, -u, -w), so the picture is upright and not mirrored.
[[gnu::always_inline]] inline PacketRays PixelRays(const PictureSetup& s, int firstColumn, double w,
                                                   int count) {
    const Lanes column = Splat(firstColumn) + LaneNumbers;  // whole numbers: exact
    const LaneMask inside = LaneNumbers < count;
    const Lanes u = column / s.Film.scaleX + s.Film.left;
    PacketRays ray;
    ray.X = Splat(s.FocalLength);
    ray.Y = -u;
    ray.Z = Splat(-w);
    const Lanes length = Sqrt(ray.X * ray.X + ray.Y * ray.Y + ray.Z * ray.Z);
    ray.Ok = inside & (length != 0);
    Normalize(ray.X, ray.Y, ray.Z);
    TurnRays(s, ray);
    return ray;
}

// The rays of the all-around picture (AllAroundRay) for columns firstColumn.. of a row at the
// latitude whose sine and cosine are given, in the run of columns whose first column's longitude
// has the cosine and sine given; lanes from `count` on carry no ray.
[[gnu::always_inline]] inline PacketRays AllAroundRays(const PictureSetup& s, int firstColumn,
                                                       double sinLatitude, double cosLatitude,
                                                       double cosRun, double sinRun, int count) {
    PacketRays ray;
    ray.Ok = LaneNumbers < count;
    const int step = firstColumn % AllAroundSteps;  // a packet stays within its run
    Lanes stepCos, stepSin;
    std::memcpy(&stepCos, &s.StepCos[static_cast<std::size_t>(step)], sizeof stepCos);
    std::memcpy(&stepSin, &s.StepSin[static_cast<std::size_t>(step)], sizeof stepSin);
    const Lanes cosine = cosRun * stepCos + sinRun * stepSin;
    const Lanes sine = sinRun * stepCos - cosRun * stepSin;
    ray.X = cosLatitude * cosine;
    ray.Y = cosLatitude * sine;
    ray.Z = Splat(-sinLatitude);
    TurnRays(s, ray);
    return ray;
}

// The direction of the light relative to a body moving with `velocity` relative to the camera,
// lane by lane as RestFrameDirection finds it: Ok only where a light speed exists.
[[gnu::always_inline]] inline PacketRays RestFrameOf(const PacketRays& ray, const TVector& velocity,
                                                     bool cameraMoves, bool relativistic,
                                                     bool smallerRoot) {
    PacketRays rest;
    rest.Ok = ray.Ok;
    Lanes speed = Splat(1.0);
    // Classical picture with the camera moving: the light keeps its speed relative to the body,
    // and the camera's motion adds to it: |s d - W| = 1, s^2 - 2 (W.d) s + |W|^2 - 1 = 0.
    if (cameraMoves && !relativistic) {
        // p / 2 as p * 0.5 and x / 1 as x: the same numbers.
        const Lanes p = -2 * (velocity.X * ray.X + velocity.Y * ray.Y + velocity.Z * ray.Z);
        const double q = velocity.Length * velocity.Length - 1.0 * 1.0;
        const Lanes half = p * 0.5, minusHalf = -p * 0.5;
        const Lanes discriminant = half * half - q;
        const Lanes w = Sqrt(discriminant);
        const Lanes plus = minusHalf + w, minus = minusHalf - w;
        // The smaller and the larger root (on plus < minus, as LesserOf and GreaterOf decide).
        Lanes root1 = LesserOf(plus, minus), root2 = GreaterOf(minus, plus);
        const LaneMask one = discriminant == 0;
        if (AnyLane(one)) {
            root1 = Select(one, minusHalf, root1);
            root2 = Select(one, minusHalf, root2);
        }
        rest.Ok &= (discriminant > 0) | one;
        // Faster than light, both roots share the sign of W.d: the smaller one is the far image.
        speed = smallerRoot ? root1 : root2;
    }
    rest.X = ray.X * speed - velocity.X;
    rest.Y = ray.Y * speed - velocity.Y;
    rest.Z = ray.Z * speed - velocity.Z;
    Normalize(rest.X, rest.Y, rest.Z);
    return rest;
}

// As MakeRestRay: the ray itself when nothing moves.
[[gnu::always_inline]] inline PacketRays RestRays(const PictureSetup& s, const PacketRays& ray,
                                                  bool smallerRoot) {
    if (s.Velocity.Length == 0) {
        return ray;
    }
    return RestFrameOf(ray, s.Velocity, s.CameraMoves, s.Relativistic, smallerRoot);
}

// The exact picture's rays, carried into the words' rest frame by the Lorentz boost. Frames: C,
// the camera's rest frame, the light received at the pinhole (the origin) at the time 0; W, the
// words' rest frame, moving with v relative to C (beta = |v|, gamma = 1 / sqrt(1 - beta^2)), with
// the same origin at that event. Light of frequency f travelling along the unit vector d has the
// wave four-vector f (1, d) in C; the boost of the whole velocity gives in W
//   f' = gamma f (1 - v.d),
//   f' d' = f (d + (gamma - 1) (d.v) v / beta^2 - gamma v),
// the aberration d' and the ratio of the frequencies f' / f = gamma (1 - v.d) (the Doppler step,
// ColoursOf, reads the same ratio as seen / emitted wavelength, from the camera's ray, and the
// grey levels' angle of emission, quick_grey.h, is the angle of d' to v: both are exact already).
// The reception event (0, 0) is (0, 0) in W as well, so there the light reached the origin at the
// time 0 along d' and left a body resting in W at a point t' d' with t' < 0: the ray from the
// pinhole along d', met with resting, undistorted boxes and a resting floor, needs no light-travel
// quadratic and no contraction; both, and the turning of the letters, follow from the boost.
// (gamma - 1) / beta^2 = gamma^2 / (1 + gamma), and normalising divides by f' / f. The measured
// picture's lines at the time 0 (no time part: BoostTime 0) become x + (gamma - 1) (x.n) n.
[[gnu::always_inline]] inline PacketRays BoostedRays(const PictureSetup& s, const PacketRays& ray,
                                                     double alongFactor) {
    const TVector& v = s.Velocity;
    const Lanes along = ray.X * v.X + ray.Y * v.Y + ray.Z * v.Z;
    const Lanes k = along * alongFactor - s.BoostTime;
    PacketRays rest;
    rest.Ok = ray.Ok;
    rest.X = ray.X + k * v.X;
    rest.Y = ray.Y + k * v.Y;
    rest.Z = ray.Z + k * v.Z;
    Normalize(rest.X, rest.Y, rest.Z);
    return rest;
}

// q - 2 floor(q / 2): fmod(q, 2) of a whole number q >= 0 (or infinity or NaN).
[[gnu::always_inline]] inline Lanes Parity(Lanes q) {
    return q - 2 * FloorOfNonNegative(q * 0.5);  // q / 2, exactly
}

// What a packet's rays see in one pass: the nearer word, else the floor.
struct PacketSight {
    PacketHits Word;    // the second word's colour offset included
    LaneMask Floor;     // where no word is seen and the floor is
    Lanes FloorColour;  // checker colour of the cell, or of a mark
};

// The checkered floor along rays already turned into its rest frame.
[[gnu::always_inline]] inline void CastAtFloor(const PictureSetup& s, const PacketRays& ray,
                                               PacketSight& sight) {
    sight.Floor = NoLanes();
    sight.FloorColour = Lanes{};
    if (!s.FloorSeen || !AnyLane(ray.Ok)) {
        return;
    }
    const PinholeFace& face = s.FloorFace;
    const Lanes along = ray.X * face.NX + ray.Y * face.NY + ray.Z * face.NZ;
    if (!AnyLane(ray.Ok & (along > 0))) {
        return;  // rays from the sky
    }
    const Lanes t = -face.Offset / along;
    const Lanes x = 0.0 + ray.X * t, y = 0.0 + ray.Y * t, z = 0.0 + ray.Z * t;
    const Lanes qx = x - face.CX, qy = y - face.CY, qz = z - face.CZ;
    const Lanes u = qx * face.UX + qy * face.UY + qz * face.UZ;
    const Lanes v = qx * face.VX + qy * face.VY + qz * face.VZ;
    sight.Floor = ray.Ok & (along > 0) & (t < 0) & (Abs(u) <= face.HalfU) & (Abs(v) <= face.HalfV);
    if (!AnyLane(sight.Floor)) {
        return;
    }
    // Cell parities from whole cell counts, in floating point so that no distance is too large
    // to count.
    const Lanes i = Parity(FloorOfNonNegative(Abs((x - s.OriginX - s.ShiftX) / s.CellX)));
    const Lanes j = Parity(FloorOfNonNegative(Abs((y - s.OriginY - s.ShiftY) / s.CellY)));
    Lanes colour = Select((i + j) == 1, Splat(s.FloorMarkColour), Splat(face.Colour));
    if (s.FloorMarks) {
        // The lines across the floor under the two words' centres and the mark under the camera.
        const LaneMask line = (Abs(x - s.SceneX) < s.MarkLineHalfWidth) |
                              (Abs(x - s.SceneX + s.WordSpacing) < s.MarkLineHalfWidth);
        const LaneMask camera = (Abs(x) / s.LetterDepth < CameraMarkReach) &
                                (Abs(y) / (s.LetterWidth / 5) < CameraMarkReach);
        colour = Select(line, Splat(FloorLineColour), colour);
        colour = Select(camera, Splat(CameraMarkColour), colour);
    }
    sight.FloorColour = colour;
}

// The nearer of the two words along the rays; at equal distance the first.
[[gnu::always_inline]] inline PacketHits CastAtWords(const PictureSetup& s, const PacketRays& ray,
                                                     const DividedSlopes& divided,
                                                     BoxSet candidates1, BoxSet candidates2) {
    if ((candidates1 == 0 && candidates2 == 0) || !AnyLane(ray.Ok)) {
        PacketHits none;
        ClearHits(none);
        return none;
    }
    const PacketSlopes slopes = Judged(divided);
    // The word that may lie nearer is cast first. Where it is met, nearer than anything of the
    // other word can be, on every ray, the other cannot be seen: it is not cast.
    const auto settles = [&ray](const PacketHits& hits, const WordAccelerator& other) {
        return !AnyLane(ray.Ok & ~(hits.Found & (hits.Distance < other.NearestReach)));
    };
    const PacketHits none{NoLanes(), Lanes{}, Lanes{}};
    PacketHits hit = none, second = none;
    if (s.Word2.NearestReach < s.Word1.NearestReach) {
        second = CastPacketAtWord(ray, slopes, s.Word2, candidates2);
        if (!settles(second, s.Word1)) {
            hit = CastPacketAtWord(ray, slopes, s.Word1, candidates1);
        }
    } else {
        hit = CastPacketAtWord(ray, slopes, s.Word1, candidates1);
        if (!settles(hit, s.Word2)) {
            second = CastPacketAtWord(ray, slopes, s.Word2, candidates2);
        }
    }
    const LaneMask secondWins = second.Found & (~hit.Found | (hit.Distance > second.Distance));
    hit.Colour = Select(secondWins, second.Colour + s.SecondWordOffset, hit.Colour);
    hit.Found |= secondWins;
    return hit;
}

// The slopes y/x and z/x of each lane's ray from the pinhole and its x, as ranges that merge
// over the rays of a group; a ray that the slopes cannot judge makes them unusable (as
// AddToView).
struct SlopeRanges {
    Lanes LoY, HiY, LoZ, HiZ, LoX, HiX;
    LaneMask Unusable;
};

[[gnu::always_inline]] inline SlopeRanges RangesOf(const PacketRays& ray, const DividedSlopes& s) {
    if (AllLanes(ray.Ok)) {
        return SlopeRanges{s.Y, s.Y, s.Z, s.Z, ray.X, ray.X, s.Unusable};
    }
    const Lanes none = Splat(Unbounded);
    return SlopeRanges{Select(ray.Ok, s.Y, none),   Select(ray.Ok, s.Y, -none),
                       Select(ray.Ok, s.Z, none),   Select(ray.Ok, s.Z, -none),
                       Select(ray.Ok, ray.X, none), Select(ray.Ok, ray.X, -none),
                       ray.Ok & s.Unusable};
}

[[gnu::always_inline]] inline SlopeRanges Merged(const SlopeRanges& a, const SlopeRanges& b) {
    return SlopeRanges{LesserOf(b.LoY, a.LoY),  GreaterOf(b.HiY, a.HiY), LesserOf(b.LoZ, a.LoZ),
                       GreaterOf(b.HiZ, a.HiZ), LesserOf(b.LoX, a.LoX),  GreaterOf(b.HiX, a.HiX),
                       a.Unusable | b.Unusable};
}

// As std::min and std::max, written out: an inline function with floating-point code that both
// builds of this file compile is one symbol, and the linker may hand the AVX2 build's copy to the
// baseline one. Library templates on whole numbers (std::min of counts) carry no such code.
[[gnu::always_inline]] inline double Lower(double a, double b) {
    return b < a ? b : a;
}
[[gnu::always_inline]] inline double Higher(double a, double b) {
    return a < b ? b : a;
}

[[gnu::always_inline]] inline TRayGroupView ViewOf(const SlopeRanges& ranges) {
    TRayGroupView view = EmptyRayGroupView();
    if (AnyLane(ranges.Unusable)) {
        view.Usable = false;
        return view;
    }
    for (int k = 0; k < PacketLanes; ++k) {
        view.LoY = Lower(view.LoY, ranges.LoY[k]);
        view.HiY = Higher(view.HiY, ranges.HiY[k]);
        view.LoZ = Lower(view.LoZ, ranges.LoZ[k]);
        view.HiZ = Higher(view.HiZ, ranges.HiZ[k]);
        view.LoX = Lower(view.LoX, ranges.LoX[k]);
        view.HiX = Higher(view.HiX, ranges.HiX[k]);
    }
    return view;
}

// The view holding both.
[[gnu::always_inline]] inline TRayGroupView Merged(const TRayGroupView& a, const TRayGroupView& b) {
    return TRayGroupView{Lower(a.LoY, b.LoY),  Higher(a.HiY, b.HiY), Lower(a.LoZ, b.LoZ),
                         Higher(a.HiZ, b.HiZ), Lower(a.LoX, b.LoX),  Higher(a.HiX, b.HiX),
                         a.Usable && b.Usable};
}

// The words along the rest rays of a chunk of a row: the boxes that any ray of the chunk may meet
// are found once (among within1 and within2, which hold them all), and among them those of each
// group of packets.
[[gnu::always_inline]] inline void CastChunkAtWords(const PictureSetup& s, const PacketRays* rest,
                                                    int packets, PacketSight* sight,
                                                    BoxSet within1 = AllBoxes,
                                                    BoxSet within2 = AllBoxes) {
    constexpr int Groups = ChunkPackets / WordPackets;
    std::array<DividedSlopes, ChunkPackets> slopes;
    std::array<TRayGroupView, Groups> views;
    TRayGroupView chunk = EmptyRayGroupView();
    for (int first = 0, g = 0; first < packets; first += WordPackets, ++g) {
        const int last = std::min(first + WordPackets, packets);
        slopes[first] = DivideSlopes(rest[first]);
        SlopeRanges ranges = RangesOf(rest[first], slopes[first]);
        for (int p = first + 1; p < last; ++p) {
            slopes[p] = DivideSlopes(rest[p]);
            ranges = Merged(ranges, RangesOf(rest[p], slopes[p]));
        }
        views[g] = ViewOf(ranges);
        chunk = Merged(chunk, views[g]);
    }
    // A run of one group needs no search of its own.
    const bool oneGroup = packets <= WordPackets;
    const BoxSet chunk1 = within1 == 0 ? 0
                          : oneGroup   ? within1
                                       : CandidateBoxes(s.Word1, chunk, within1);
    const BoxSet chunk2 = within2 == 0 ? 0
                          : oneGroup   ? within2
                                       : CandidateBoxes(s.Word2, chunk, within2);
    for (int first = 0, g = 0; first < packets; first += WordPackets, ++g) {
        const int last = std::min(first + WordPackets, packets);
        const BoxSet candidates1 = chunk1 == 0 ? 0 : CandidateBoxes(s.Word1, views[g], chunk1);
        const BoxSet candidates2 = chunk2 == 0 ? 0 : CandidateBoxes(s.Word2, views[g], chunk2);
        for (int p = first; p < last; ++p) {
            sight[p].Word = CastAtWords(s, rest[p], slopes[p], candidates1, candidates2);
        }
    }
}

// The floor where no word is seen.
[[gnu::always_inline]] inline void CastChunkAtFloor(const PictureSetup& s, const PacketRays* rays,
                                                    int packets, PacketSight* sight) {
    for (int p = 0; p < packets; ++p) {
        PacketRays floorRays = rays[p];
        floorRays.Ok &= ~sight[p].Word.Found;
        CastAtFloor(s, floorRays, sight[p]);
    }
}

// Whether every ray of the packet that sees no word surely leaves the floor's plane upwards:
// along the camera's own rays, with a margin far beyond the rounding by which the floor's rest
// ray (the same direction normalised once more, see the row below) can differ from them.
[[gnu::always_inline]] inline bool SurelyMissesFloor(const PictureSetup& s, const PacketRays& ray,
                                                     LaneMask open) {
    if (!s.FloorSeen) {
        return true;
    }
    const PinholeFace& face = s.FloorFace;
    const Lanes along = ray.X * face.NX + ray.Y * face.NY + ray.Z * face.NZ;
    return !AnyLane(open & (along > FloorAlongMargin));
}

// The floor where no word is seen, along the floor's own rest rays when it does not share the
// words' (a camera at rest, or no motion at all): the floor moves no more than the camera does
// then, so its rest ray is the camera's ray normalised once more. That is done only for packets
// that may meet the floor.
[[gnu::always_inline]] inline void CastChunkAtOwnFloor(const PictureSetup& s,
                                                       const PacketRays* rays, int packets,
                                                       PacketSight* sight) {
    const TVector floorVelocity = s.CameraMoves ? s.Velocity : TVector{};  // all 0 here
    for (int p = 0; p < packets; ++p) {
        const LaneMask open = rays[p].Ok & ~sight[p].Word.Found;
        if (!AnyLane(open) || SurelyMissesFloor(s, rays[p], open)) {
            sight[p].Floor = NoLanes();
            sight[p].FloorColour = Lanes{};
            continue;
        }
        PacketRays floorRays =
            RestFrameOf(rays[p], floorVelocity, s.CameraMoves, s.Relativistic, false);
        floorRays.Ok &= ~sight[p].Word.Found;
        CastAtFloor(s, floorRays, sight[p]);
    }
}

// The grey levels of surfaces of level `colour` seen along the lanes' rays (see
// ScaledByIntensity), for the lanes in `lit`: from the closed form where it is certain, else lane
// by lane through the angles.
[[gnu::always_inline]] inline Lanes GreyLevels(const PictureSetup& s, const PacketRays& ray,
                                               LaneMask lit, Lanes colour) {
    const QuickLevels quick = QuickGreyLevels(s, ray.X, ray.Y, ray.Z, colour);
    Lanes level = quick.Level;
    if (!s.Doppler) {
        level = LesserOf(Splat(255), level);  // NaN kept
    }
    const LaneMask uncertain = lit & ~quick.Certain;
    if (AnyLane(uncertain)) {
        for (int k = 0; k < PacketLanes; ++k) {
            if (uncertain[k] != 0) {
                level[k] = ScaledByIntensity(s, static_cast<std::int32_t>(colour[k]), ray.X[k],
                                             ray.Y[k], ray.Z[k]);
            }
        }
    }
    return Select(lit, level, colour);
}

// What a pass sees: the word, else the floor, else nothing (0). In grey levels the intensity
// factor brightens the words, and the floor when it moves relative to the camera.
[[gnu::always_inline]] inline Lanes SeenColour(const PictureSetup& s, const PacketRays& ray,
                                               const PacketSight& sight) {
    Lanes colour = Select(sight.Word.Found, sight.Word.Colour,
                          Select(sight.Floor, sight.FloorColour, Splat(0)));
    if (s.GreyScale) {
        const LaneMask lit = sight.Word.Found | (s.CameraMoves ? sight.Floor : NoLanes());
        if (AnyLane(lit)) {
            colour = GreyLevels(s, ray, lit, colour);
        }
    }
    return colour;
}

// The colours of the first `count` lanes, cut to 0 .. 255, as palette indices.
[[gnu::always_inline]] inline void StoreIndices(Lanes colour, int count, std::uint8_t* out) {
    const Lanes index = GreaterOf(Splat(0), LesserOf(Splat(255), colour));
    // Whole numbers 0 .. 255: their lowest bytes.
#if RELCAM_TWO_LANE_UNIT && (defined(__SSE2__) || defined(__wasm_simd128__))
    // Truncated to 32-bit numbers (NaN to a number whose lowest byte is 0 as well), then
    // narrowed twice to bytes: the whole numbers 0 .. 255 pass the saturation unchanged.
    PacketBytes lowest;
#if defined(__SSE2__)
    const __m128i ints =
        _mm_unpacklo_epi64(_mm_cvttpd_epi32(index.Low), _mm_cvttpd_epi32(index.High));
    const __m128i shorts = _mm_packs_epi32(ints, ints);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts));
#else
    const v128_t ints =
        wasm_i32x4_shuffle(wasm_i32x4_trunc_sat_f64x2_zero((v128_t)index.Low),
                           wasm_i32x4_trunc_sat_f64x2_zero((v128_t)index.High), 0, 1, 4, 5);
    const v128_t shorts = wasm_i16x8_narrow_i32x4(ints, ints);
    const int bytes = wasm_i32x4_extract_lane(wasm_u8x16_narrow_i16x8(shorts, shorts), 0);
#endif
    std::memcpy(&lowest, &bytes, sizeof lowest);
#elif RELCAM_TWO_LANE_UNIT
    using TwoInts = std::int32_t __attribute__((vector_size(8)));
    const TwoInts low = __builtin_convertvector(index.Low, TwoInts);
    const TwoInts high = __builtin_convertvector(index.High, TwoInts);
    const PacketBytes lowest{static_cast<std::uint8_t>(low[0]), static_cast<std::uint8_t>(low[1]),
                             static_cast<std::uint8_t>(high[0]),
                             static_cast<std::uint8_t>(high[1])};
#else
    using PacketInts = std::int32_t __attribute__((vector_size(PacketLanes * 4)));
    using PacketIntBytes = std::uint8_t __attribute__((vector_size(PacketLanes * 4)));
    const auto bytes = (PacketIntBytes) __builtin_convertvector(index, PacketInts);
#if RELCAM_PACKET_LANES == 8
    const PacketBytes lowest = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
#else
    const PacketBytes lowest = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12);
#endif
#endif
    if (count == PacketLanes) {
        std::memcpy(out, &lowest, PacketLanes);
    } else {
        std::memcpy(out, &lowest, static_cast<std::size_t>(count));
    }
}

// The pixels' palette indices from what the packets saw; `far` is what the second image's pass
// saw, or null. The Doppler step is taken lane by lane.
[[gnu::always_inline]] inline void ColoursOf(const PictureSetup& s, const PacketRays& ray,
                                             const PacketSight& sight, const PacketSight* far,
                                             int count, std::uint8_t* out) {
    Lanes colour = SeenColour(s, ray, sight);
    if (far != nullptr) {
        // A word seen in the first pass gets no second one; one seen in the second pass stands
        // alone; two floors, or a floor and nothing, add modulo 256.
        const Lanes second = SeenColour(s, ray, *far);
        const Lanes sum = colour + second;  // whole numbers >= 0, grey levels may pass 255
        const Lanes added = sum - 256 * FloorOfNonNegative(sum * (1.0 / 256));
        const Lanes both =
            Select((colour != 0) & (second != 0), added, Select(second == 0, colour, second));
        colour = Select(sight.Word.Found, colour, Select(far->Word.Found, second, both));
    }
    if (!s.Doppler) {
        StoreIndices(colour, count, out);
        return;
    }
    // Black and the marks keep their colour, and so does a floor at rest relative to the camera
    // (as IntensityToColour decides): a packet that sees nothing else needs no Doppler step.
    LaneMask keeps = (colour == 0) | (colour == CameraMarkColour) | (colour == FloorLineColour);
    if (!s.CameraMoves) {
        keeps |= (colour == s.FloorColour) | (colour == s.FloorMarkColour);
    }
    if (!AnyLane(~keeps)) {
        StoreIndices(colour, count, out);
        return;
    }
    // Seen / emitted wavelength along each ray.
    const TVector& v = s.Velocity;
    const Lanes along = ray.X * v.X + ray.Y * v.Y + ray.Z * v.Z;
    Lanes doppler;
    if (s.Relativistic) {
        doppler = (1 - along) / s.InverseGamma;
    } else if (s.CameraMoves) {
        doppler = 1 / (1 + along);
    } else {
        doppler = 1 - along;
    }
    // The Doppler step of IntensityToColour, lane by lane in the lanes: a grey level divided by
    // the ratio and rounded (at most 255; NaN and below 0 give 0), a spectrum colour's wavelength
    // times the ratio, back to the nearest index where it lies in the spectrum, else black.
    Lanes stepped;
    if (s.GreyScale) {
        const Lanes level = colour / doppler;
        stepped = Select(level > 255, Splat(255),
                         Select(level >= 0, NearestOfNonNegative(level), Splat(0)));
    } else {
        const Lanes wavelength = doppler * (colour * NanometresPerIndex + 380);
        const Lanes step = (wavelength - 380) / 400 * 255;
        const Lanes index = NearestOfNonNegative(step);
        // A step below 0 rounds to 0 at best: black either way.
        const LaneMask seen =
            (wavelength >= 0) & (wavelength <= 10000) & (step >= 0) & (index <= 252);
        stepped = Select(seen, index, Splat(0));
        if (s.InvisibleLight) {
            // Out of the band: marked as ultraviolet below it, infrared above it.
            const LaneMask ultraviolet = ~seen & (wavelength >= 0) & (wavelength < 380);
            const LaneMask infrared = ~seen & (wavelength >= 380);
            stepped = Select(ultraviolet, Splat(InvisibleUvColour),
                             Select(infrared, Splat(InvisibleIrColour), stepped));
        }
    }
    StoreIndices(Select(keeps, colour, stepped), count, out);
}

// What a row's runs share: the row's height on the film, or its latitude in the all-around
// picture, and the motion's choices.
struct RowFrame {
    double w = 0, sinLatitude = 0, cosLatitude = 0;
    bool floorSharesRestRay = false;
    double boostFactor = 0;
};

// The pixels of a run whose every ray sees a word in `colour` (or the floor, `floor`): only the
// colour's steps along each ray (the Doppler step, the grey levels) are left to take.
[[gnu::always_inline]] inline void ColourRun(const PictureSetup& s, double w, int start, int width,
                                             std::int32_t colour, bool floor, std::uint8_t* out) {
    // A floor at rest relative to the camera keeps its colour (see ColoursOf).
    const bool kept = (!s.Doppler && !s.GreyScale) ||
                      (floor && !s.CameraMoves &&
                       (!s.Doppler || colour == s.FloorColour || colour == s.FloorMarkColour));
    if (kept) {
        // As StoreIndices cuts it.
        std::memset(out + start,
                    colour < 0     ? 0
                    : colour > 255 ? 255
                                   : colour,
                    static_cast<std::size_t>(width));
        return;
    }
    for (int first = start; first < start + width; first += PacketLanes) {
        const int count = std::min(start + width - first, PacketLanes);
        const PacketRays rays = PixelRays(s, first, w, count);
        PacketSight sight;
        if (floor) {
            ClearHits(sight.Word);
            sight.Floor = rays.Ok;
            sight.FloorColour = Splat(colour);
        } else {
            sight.Word = PacketHits{rays.Ok, Lanes{}, Splat(colour)};
            sight.Floor = NoLanes();
            sight.FloorColour = Lanes{};
        }
        ColoursOf(s, rays, sight, nullptr, count, out + first);
    }
}

// Columns start .. start + width - 1 of a row (at most a chunk), cast ray by ray where `may`
// allows anything to be seen.
template <bool AllAround>
[[gnu::always_inline]] inline void CastRun(const PictureSetup& s, const RowFrame& f, int start,
                                           int width, const RunSight& may, std::uint8_t* out) {
    const int packets = (width + PacketLanes - 1) / PacketLanes;
    std::array<PacketRays, ChunkPackets> rays, rest;
    std::array<PacketSight, ChunkPackets> sight;
    // The all-around picture's longitude of the chunk's first column (a run of columns).
    double cosRun = 0, sinRun = 0;
    if constexpr (AllAround) {
        const double longitude = (180 - (start + 0.5) * 360 / s.Width) * (std::numbers::pi / 180);
        cosRun = std::cos(longitude);
        sinRun = std::sin(longitude);
    }
    for (int p = 0; p < packets; ++p) {
        const int first = start + p * PacketLanes;
        const int count = std::min(s.Width - first, PacketLanes);
        if constexpr (AllAround) {
            rays[p] = AllAroundRays(s, first, f.sinLatitude, f.cosLatitude, cosRun, sinRun, count);
        } else {
            rays[p] = PixelRays(s, first, f.w, count);
        }
        rest[p] = s.Exact ? BoostedRays(s, rays[p], f.boostFactor) : RestRays(s, rays[p], false);
    }
    if (may.Words) {
        CastChunkAtWords(s, rest.data(), packets, sight.data(), may.Candidates1, may.Candidates2);
    } else {
        for (int p = 0; p < packets; ++p) {
            ClearHits(sight[p].Word);
        }
    }
    if (!may.Floor) {
        for (int p = 0; p < packets; ++p) {
            sight[p].Floor = NoLanes();
            sight[p].FloorColour = Lanes{};
        }
    } else if (f.floorSharesRestRay) {
        CastChunkAtFloor(s, rest.data(), packets, sight.data());
    } else {
        CastChunkAtOwnFloor(s, rays.data(), packets, sight.data());
    }
    // A classical camera faster than light receives light from a second direction along the
    // same ray, with the smaller light-speed root, where no word is seen with the larger.
    // (Where nothing is seen that way, the colours are those of the first pass alone.)
    const bool secondPass = s.SecondImage && may.Far;
    std::array<PacketSight, ChunkPackets> farSight;
    if (secondPass) {
        std::array<PacketRays, ChunkPackets> far;
        for (int p = 0; p < packets; ++p) {
            far[p] = RestRays(s, rays[p], true);
            far[p].Ok &= ~sight[p].Word.Found;
        }
        CastChunkAtWords(s, far.data(), packets, farSight.data());
        CastChunkAtFloor(s, far.data(), packets, farSight.data());
    }
    for (int p = 0; p < packets; ++p) {
        const int first = p * PacketLanes;
        ColoursOf(s, rays[p], sight[p], secondPass ? &farSight[p] : nullptr,
                  std::min(width - first, PacketLanes), out + start + first);
    }
}

// How much is left to cast of a run.
[[gnu::always_inline]] inline CastNeed CastLeft(const RunSight& may) {
    if (may.WordColour >= 0 || may.FloorColour >= 0 || (!may.Words && !may.Floor && !may.Far)) {
        return CastNeed::Nothing;
    }
    return may.Words ? CastNeed::Words : CastNeed::Floor;
}

// The narrowest tile that is halved across its columns.
constexpr int HalvedTile = 2 * PacketLanes;

// The frame of a row of the picture.
template <bool AllAround>
[[gnu::always_inline]] inline RowFrame FrameOfRow(const PictureSetup& s, int row) {
    RowFrame f;
    f.w = static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
    if constexpr (AllAround) {
        const double latitude = (90 - (row + 0.5) * 180 / s.Height) * (std::numbers::pi / 180);
        f.sinLatitude = std::sin(latitude);
        f.cosLatitude = std::cos(latitude);
    }
    // A moving camera sees the floor moving with the words: their rest-frame ray is the floor's
    // too (in the exact picture as well: the floor rests in W). A still camera or zero velocity
    // takes the floor's own rest frame, which normalises the ray once more (its last bits may
    // move).
    f.floorSharesRestRay = s.CameraMoves && s.Velocity.Length != 0;
    // The exact picture's factor (gamma - 1) / beta^2 of the boost (see BoostedRays).
    f.boostFactor = s.Exact ? s.Gamma * s.Gamma / (1 + s.Gamma) : 0;
    return f;
}

// Columns start .. start + width - 1 of a pinhole picture's row, as `may` says they may see.
inline void SeeRun(const PictureSetup& s, const RowFrame& f, int start, int width,
                   const RunSight& may, std::uint8_t* out) {
    if (may.WordColour >= 0) {
        ColourRun(s, f.w, start, width, may.WordColour, false, out);
    } else if (may.FloorColour >= 0) {
        ColourRun(s, f.w, start, width, may.FloorColour, true, out);
    } else if (CastLeft(may) == CastNeed::Nothing) {
        std::memset(out + start, 0, static_cast<std::size_t>(width));
    } else {
        CastRun<false>(s, f, start, width, may, out);
    }
}

// Columns start .. start + width - 1 of rows top .. bottom of the pinhole picture.
struct Tile {
    int start, width, top, bottom;
};

// What the tile may see: its runs bounded together.
[[gnu::always_inline]] inline RunSight WhatTileMaySee(const PictureSetup& s, const Tile& t,
                                                      BoxSet within1 = AllBoxes,
                                                      BoxSet within2 = AllBoxes) {
    // The height on the film falls (or rises) with the row, and so does its rounding.
    const RowFrame f = FrameOfRow<false>(s, t.top);
    const double w = FrameOfRow<false>(s, t.bottom).w;
    return WhatRunMaySee(s, t.start, t.start + t.width - 1, f.w < w ? Span{f.w, w} : Span{w, f.w},
                         f.boostFactor, f.floorSharesRestRay, within1, within2);
}

// A tile of the pinhole picture as `may` says it may see. A tile of several rows that leaves
// something to cast is halved across its columns, else across its rows, while a half leaves less;
// where neither does, its rows are cast run by run with what the tile may see, bounded no
// further. (A single row is not halved: its halves' bounds would cost more than they spare.)
inline void SeeTile(const PictureSetup& s, const Tile& t, const RunSight& may, std::uint8_t* pixels,
                    std::ptrdiff_t stride) {
    const CastNeed left = CastLeft(may);
    if (t.top == t.bottom || left == CastNeed::Nothing) {
        for (int row = t.top; row <= t.bottom; ++row) {
            SeeRun(s, FrameOfRow<false>(s, row), t.start, t.width, may, pixels + row * stride);
        }
        return;
    }
    const auto improves = [&](const Tile& a, const Tile& b) {
        const RunSight first = WhatTileMaySee(s, a, may.Candidates1, may.Candidates2);
        const RunSight second = WhatTileMaySee(s, b, may.Candidates1, may.Candidates2);
        if (CastLeft(first) < left || CastLeft(second) < left) {
            SeeTile(s, a, first, pixels, stride);
            SeeTile(s, b, second, pixels, stride);
            return true;
        }
        return false;
    };
    if (t.width >= HalvedTile) {
        const int half = (t.width / 2 + PacketLanes - 1) / PacketLanes * PacketLanes;
        if (improves(Tile{t.start, half, t.top, t.bottom},
                     Tile{t.start + half, t.width - half, t.top, t.bottom})) {
            return;
        }
    }
    const int middle = t.top + (t.bottom - t.top + 1) / 2;
    if (improves(Tile{t.start, t.width, t.top, middle - 1},
                 Tile{t.start, t.width, middle, t.bottom})) {
        return;
    }
    for (int row = t.top; row <= t.bottom; ++row) {
        CastRun<false>(s, FrameOfRow<false>(s, row), t.start, t.width, may, pixels + row * stride);
    }
}

// Rows first .. last of the pinhole picture or of the all-around one: only the rays differ. The
// pinhole picture's rows are taken in bands, and each band in runs of a chunk's columns.
template <bool AllAround>
[[gnu::always_inline]] inline void KernelRows(const PictureSetup& s, int first, int last,
                                              std::uint8_t* pixels, std::ptrdiff_t stride) {
    if constexpr (AllAround) {
        for (int row = first; row <= last; ++row) {
            const RowFrame f = FrameOfRow<true>(s, row);
            for (int start = 0; start < s.Width; start += ChunkSize) {
                const int width = std::min(ChunkSize, s.Width - start);
                CastRun<true>(s, f, start, width, RunSight{}, pixels + row * stride);
            }
        }
    } else {
        // What a tile may see at all: the sky needs no ray cast, nor does a tile within one face
        // of a letter (its colours aside) or one cell of the floor, and the floor before the
        // words no word cast.
        for (int top = first; top <= last; top += KernelBandRows) {
            const int bottom = std::min(top + KernelBandRows - 1, last);
            for (int start = 0; start < s.Width; start += ChunkSize) {
                const Tile tile{start, std::min(ChunkSize, s.Width - start), top, bottom};
                SeeTile(s, tile, WhatTileMaySee(s, tile), pixels, stride);
            }
        }
    }
}

}  // namespace

// This file is built once for the baseline vector unit and, on x86-64, once more with each of
// SSE4.1, AVX2 and AVX-512 (see packet_rows.h); each build names its entry
// (RELCAM_ROW_KERNEL_ENTRY), else the widest vector unit the compiler may use does.
#if defined(RELCAM_ROW_KERNEL_ENTRY)
void RELCAM_ROW_KERNEL_ENTRY(const PictureSetup& s, int first, int last, std::uint8_t* pixels,
                             std::ptrdiff_t stride) {
#elif defined(__AVX512F__)
void RenderPacketRowsAvx512(const PictureSetup& s, int first, int last, std::uint8_t* pixels,
                            std::ptrdiff_t stride) {
#elif defined(__AVX2__)
void RenderPacketRowsAvx2(const PictureSetup& s, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride) {
#elif defined(__SSE4_1__)
void RenderPacketRowsSse4(const PictureSetup& s, int first, int last, std::uint8_t* pixels,
                          std::ptrdiff_t stride) {
#else
void RenderPacketRowsBaseline(const PictureSetup& s, int first, int last, std::uint8_t* pixels,
                              std::ptrdiff_t stride) {
#endif
    if (s.AllAround) {
        KernelRows<true>(s, first, last, pixels, stride);
    } else {
        KernelRows<false>(s, first, last, pixels, stride);
    }
}

}  // namespace relcam

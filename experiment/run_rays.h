// The rays of a run of a pinhole picture's row (up to 64 neighbouring pixels), bounded all at
// once: ranges of their directions from the film through the camera's turn, the motion and, for a
// classical camera faster than light, the second light speed. run_sight.h meets them with the
// words and the floor. Header only, inlined into the row kernel.
//
// Why the ranges hold every ray exactly as the kernel computes it: every step below is one IEEE
// operation of the kernel's own sequence (the same operands, the same order), applied to the
// ends of ranges. Over ranges of operands each operation takes its extremes at their ends (a
// product or a quotient at one of the four pairs of ends, its divisor clear of 0), and rounding
// to nearest is monotone, so the rounded result for any operands within the ranges lies between
// the rounded results at the ends. No margin is needed; a run that cannot be bounded so (a range
// reaching a division by 0 or a root of a negative number) is cast ray by ray.
#pragma once

#include "experiment/picture_setup.h"
#include "geometry/ray_packet.h"

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

// The values that a quantity takes over the rays of a run.
struct Span {
    double Lo, Hi;
};

[[gnu::always_inline]] inline Span Point(double a) {
    return Span{a, a};
}
[[gnu::always_inline]] inline Span operator+(Span a, Span b) {
    return Span{a.Lo + b.Lo, a.Hi + b.Hi};
}
[[gnu::always_inline]] inline Span operator-(Span a, Span b) {
    return Span{a.Lo - b.Hi, a.Hi - b.Lo};
}
[[gnu::always_inline]] inline Span operator-(Span a) {
    return Span{-a.Hi, -a.Lo};
}
// The least and the largest of the four products or quotients of the ends.
[[gnu::always_inline]] inline Span Extremes(double p, double q, double r, double s) {
    const double lo1 = p < q ? p : q, lo2 = r < s ? r : s;
    const double hi1 = p < q ? q : p, hi2 = r < s ? s : r;
    return Span{lo1 < lo2 ? lo1 : lo2, hi1 < hi2 ? hi2 : hi1};
}
[[gnu::always_inline]] inline Span operator*(Span a, Span b) {
    return Extremes(a.Lo * b.Lo, a.Lo * b.Hi, a.Hi * b.Lo, a.Hi * b.Hi);
}
// Times a number: the ends times it, in the order of its sign.
[[gnu::always_inline]] inline Span operator*(Span a, double c) {
    const double lo = a.Lo * c, hi = a.Hi * c;
    return c >= 0 ? Span{lo, hi} : Span{hi, lo};
}
// x * x, which is never negative.
[[gnu::always_inline]] inline Span Square(Span a) {
    const double lo = a.Lo * a.Lo, hi = a.Hi * a.Hi;
    if (a.Lo >= 0) {
        return Span{lo, hi};
    }
    if (a.Hi <= 0) {
        return Span{hi, lo};
    }
    return Span{0, lo < hi ? hi : lo};
}
// Whether the span lies wholly on one side of 0 (and holds no NaN).
[[gnu::always_inline]] inline bool ClearOfZero(Span a) {
    return a.Lo > 0 || a.Hi < 0;
}
// Only for divisors clear of 0. With the divisor's sign fixed, a quotient falls or rises with
// its divisor as its dividend's sign says, so each end is one of the four quotients of the ends.
[[gnu::always_inline]] inline Span operator/(Span a, Span b) {
    if (b.Lo > 0) {
        return Span{a.Lo / (a.Lo >= 0 ? b.Hi : b.Lo), a.Hi / (a.Hi >= 0 ? b.Lo : b.Hi)};
    }
    return Span{a.Hi / (a.Hi >= 0 ? b.Hi : b.Lo), a.Lo / (a.Lo >= 0 ? b.Lo : b.Hi)};
}
// Only for spans of numbers >= 0.
[[gnu::always_inline]] inline Span SqrtOf(Span a) {
    return Span{__builtin_sqrt(a.Lo), __builtin_sqrt(a.Hi)};
}
[[gnu::always_inline]] inline Span Lowest(Span a, Span b) {
    return Span{a.Lo < b.Lo ? a.Lo : b.Lo, a.Hi < b.Hi ? a.Hi : b.Hi};
}
[[gnu::always_inline]] inline Span Highest(Span a, Span b) {
    return Span{a.Lo < b.Lo ? b.Lo : a.Lo, a.Hi < b.Hi ? b.Hi : a.Hi};
}

// The directions of the rays of a run, and whether any of them carries a ray at all.
struct RunRays {
    Span X{}, Y{}, Z{};
    bool Any = true;
};

[[gnu::always_inline]] inline Span Dot(const RunRays& r, double x, double y, double z) {
    return (r.X * x + r.Y * y) + r.Z * z;
}

// As Normalize; false where a length may be 0 (the rays are then not bounded).
[[gnu::always_inline]] inline bool Normalized(RunRays& r) {
    const Span length = SqrtOf((Square(r.X) + Square(r.Y)) + Square(r.Z));
    if (!(length.Lo > 0)) {
        return false;
    }
    r.X = r.X / length;
    r.Y = r.Y / length;
    r.Z = r.Z / length;
    return true;
}

// The camera's rays of columns first .. last of the rows at heights w on the film, as PixelRays
// makes them.
[[gnu::always_inline]] inline bool RunPixelRays(const PictureSetup& s, int first, int last,
                                                Span w, RunRays& r) {
    // u rises (or falls) with the column, and so does its rounding.
    const double u1 = static_cast<double>(first) / s.Film.scaleX + s.Film.left;
    const double u2 = static_cast<double>(last) / s.Film.scaleX + s.Film.left;
    r.X = Point(s.FocalLength);
    r.Y = -(u1 < u2 ? Span{u1, u2} : Span{u2, u1});
    r.Z = -w;
    if (!Normalized(r)) {
        return false;
    }
    if (s.TurnCamera) {
        const auto& m = s.CameraTurn.m;
        const RunRays turned{Dot(r, m[0][0], m[0][1], m[0][2]), Dot(r, m[1][0], m[1][1], m[1][2]),
                             Dot(r, m[2][0], m[2][1], m[2][2])};
        r = turned;
    }
    return true;
}

// As RestFrameOf: the rays relative to a body moving with `velocity`.
[[gnu::always_inline]] inline bool RunRestFrameOf(const RunRays& ray, const TVector& velocity,
                                                  bool cameraMoves, bool relativistic,
                                                  bool smallerRoot, RunRays& rest) {
    rest.Any = ray.Any;
    if (cameraMoves && !relativistic) {
        const Span p = Dot(ray, velocity.X, velocity.Y, velocity.Z) * -2.0;
        const double q = velocity.Length * velocity.Length - 1.0 * 1.0;
        const Span half = p * 0.5, minusHalf = -p * 0.5;
        const Span discriminant = Square(half) - Point(q);
        if (discriminant.Hi < 0) {
            rest.Any = false;  // no light speed on any ray
            return true;
        }
        if (!(discriminant.Lo > 0)) {
            return false;
        }
        const Span root = SqrtOf(discriminant);
        const Span plus = minusHalf + root, minus = minusHalf - root;
        const Span speed = smallerRoot ? Lowest(plus, minus) : Highest(plus, minus);
        rest.X = ray.X * speed - Point(velocity.X);
        rest.Y = ray.Y * speed - Point(velocity.Y);
        rest.Z = ray.Z * speed - Point(velocity.Z);
    } else {
        // (x * 1 is x.)
        rest.X = ray.X - Point(velocity.X);
        rest.Y = ray.Y - Point(velocity.Y);
        rest.Z = ray.Z - Point(velocity.Z);
    }
    return Normalized(rest);
}

// As RestRays and BoostedRays: the rays in the words' rest frame.
[[gnu::always_inline]] inline bool RunRestRays(const PictureSetup& s, const RunRays& ray,
                                               double boostFactor, bool smallerRoot,
                                               RunRays& rest) {
    if (s.Exact) {
        const TVector& v = s.Velocity;
        const Span k = Dot(ray, v.X, v.Y, v.Z) * boostFactor - Point(s.BoostTime);
        rest = RunRays{ray.X + k * v.X, ray.Y + k * v.Y, ray.Z + k * v.Z,
                       ray.Any};
        return Normalized(rest);
    }
    if (s.Velocity.Length == 0) {
        rest = ray;
        return true;
    }
    return RunRestFrameOf(ray, s.Velocity, s.CameraMoves, s.Relativistic, smallerRoot, rest);
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam

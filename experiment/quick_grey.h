// Grey levels of lit surfaces from the closed form of the intensity factor, a packet of rays at
// a time and without a library call. With sin t = cos(ray, v) the light left the words at
// sin h = (sin t - beta) / (1 - beta sin t) (relativistic) or sin t - beta cos^2 t (classical),
// and the factor is (cos^2 h + gamma^2 (sin h + beta)^2)^(3/2) / (gamma (1 + beta sin h)). It
// differs from the factor computed through the angles by rounding only, a few millionths of the
// value at most while every denominator stays above 1/1000; a level is certain where the value
// lies farther from a half than that, and elsewhere the angles must decide.
#pragma once

#include "experiment/picture_setup.h"
#include "geometry/ray_packet.h"

namespace relcam {
inline namespace RELCAM_LANES_BUILD {

struct QuickLevels {
    Lanes Level;  // colour * factor / 8 rounded, where Certain
    LaneMask Certain;
};

[[gnu::always_inline]] inline QuickLevels QuickGreyLevels(const PictureSetup& s, Lanes x, Lanes y,
                                                          Lanes z, Lanes colour) {
    const TVector& v = s.Velocity;
    const double beta = s.Beta, gamma = s.Gamma;
    constexpr double Margin = 1e-3;
    // The nearest whole number, halves to even: below 2^52 adding and taking away 2^52 rounds.
    constexpr double Whole = 4503599627370496.0;  // 2^52
    if (!(beta > 0)) {
        // Nothing brightens: the factor is 1.
        const Lanes value = colour / 8;
        return QuickLevels{(value + Whole) - Whole, (value >= 0) & (value < 1e9)};
    }
    Lanes cosine = (x * v.X + y * v.Y + z * v.Z) / beta;
    cosine = LesserOf(Splat(1), GreaterOf(Splat(-1), cosine));
    LaneMask ok = ~NoLanes();
    Lanes sine;  // of the angle of emission
    if (gamma > 1) {
        const Lanes k = 1 - beta * cosine;
        ok = k >= Margin;
        sine = (cosine - beta) / k;
    } else {
        sine = cosine - beta * gamma * gamma * (1 - cosine * cosine);
    }
    const Lanes cos2 = 1 - sine * sine, k2 = 1 + beta * sine;
    ok &= (cos2 >= Margin) & (k2 >= Margin);
    const Lanes w = cos2 + gamma * gamma * (sine + beta) * (sine + beta);
    const Lanes value = colour * (w * Sqrt(w) / (gamma * k2)) / 8;
    const Lanes nearest = (value + Whole) - Whole;
    const LaneMask certain =
        ok & (value >= 0) & (value < 1e9) & (Abs(Abs(value - nearest) - 0.5) > 1e-5 * (value + 1));
    return QuickLevels{nearest, certain};
}

}  // namespace RELCAM_LANES_BUILD
}  // namespace relcam

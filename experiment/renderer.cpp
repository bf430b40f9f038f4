#include "experiment/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "experiment/packet_rows.h"
#include "experiment/quick_grey.h"
#include "experiment/row_choices.h"
#include "experiment/row_workers.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;
constexpr double ColourLimit = 1 << 30;  // far beyond any palette, far below overflow

}  // namespace

std::int32_t RoundColour(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value > ColourLimit) {
        return static_cast<std::int32_t>(ColourLimit);
    }
    if (value < -ColourLimit) {
        return static_cast<std::int32_t>(-ColourLimit);
    }
    return static_cast<std::int32_t>(std::nearbyint(value));  // halves to even
}

double EmissionAngle(double theta, double beta, double gamma) {
    const double t = theta / Degrees;
    double s;
    if (gamma > 1) {
        // Relativistic aberration, exactly: light that reaches the camera at sin t to the plane
        // perpendicular to the motion left the moving words, in their rest frame, at
        // sin h = (sin t - beta) / (1 - beta sin t). With this angle the intensity factor is
        // 1 / (gamma (1 - beta sin t))^2, the square of the Doppler factor of the light. The
        // first-order form sin t - beta gamma^2 cos^2 t leaves -1..1 at high speeds and would
        // turn most of the lit words black.
        s = (std::sin(t) - beta) / (1 - beta * std::sin(t));
    } else {
        s = std::sin(t) - beta * gamma * gamma * std::cos(t) * std::cos(t);
    }
    if (!(std::fabs(s) <= 1)) {
        return 91;
    }
    return ArcSin(s) * Degrees;
}

double IntensityFactor(double h, double beta, double gamma) {
    if (h > 90) {
        return 0;
    }
    const double t = h / Degrees;
    const double s = std::sin(t);
    double c = std::cos(t);
    // Guard: cos h is 0 only at h = +/-90 degrees, where q below is infinite although the factor
    // is finite (c^3 (1 + q^2)^(3/2) tends to gamma^3 (s + beta)^3). A cosine of 1e-4 stands in
    // for it, which keeps the arithmetic finite and changes the factor by about
    // 1.5e-8 / (gamma (s + beta))^2 of its value.
    if (c == 0) {
        c = 0.0001;
    }
    const double q = (s + beta) * gamma / c;
    // Equals gamma^2 (1 + beta s)^2 when c^2 + s^2 = 1.
    return (c * c * c / gamma) / (1 + beta * s) * std::exp(1.5 * std::log(1 + q * q));
}

// The intensity factor along the ray (x, y, z), computed as the experiment defines it: the angle
// theta of the ray to the plane perpendicular to the motion (positive when the light travels
// along the velocity), the angle of emission and the factor of that angle.
double IntensityAlong(const PictureSetup& s, double x, double y, double z) {
    const TVector& v = s.Velocity;
    const double beta = s.Beta;
    if (!(beta > 0)) {
        return 1.0;  // nothing moves relative to the camera: nothing brightens
    }
    double cosine = (x * v.X + y * v.Y + z * v.Z) / beta;
    cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
    const double theta = (std::numbers::pi / 2 - ArcCos(cosine)) * Degrees;
    return IntensityFactor(EmissionAngle(theta, beta, s.Gamma), beta, s.Gamma);
}

std::int32_t ScaledByIntensity(const PictureSetup& s, std::int32_t colour, double x, double y,
                               double z) {
    // The closed form decides wherever its rounding is certain, elsewhere the angles decide.
    const QuickLevels quick = QuickGreyLevels(s, Splat(x), Splat(y), Splat(z), Splat(colour));
    const double value =
        quick.Certain[0] != 0 ? quick.Level[0] : colour * IntensityAlong(s, x, y, z) / 8;
    std::int32_t scaled = RoundColour(value);
    if (scaled > 255 && !s.Doppler) {
        scaled = 255;
    }
    return scaled;
}

std::int32_t IntensityToColour(const PictureSetup& s, std::int32_t colour, double dopplerFactor) {
    if (colour == 0 || colour == CameraMarkColour || colour == FloorLineColour) {
        return colour;  // black and the marks keep their colour
    }
    if (!s.CameraMoves && (colour == s.FloorColour || colour == s.FloorMarkColour)) {
        return colour;  // the floor rests relative to the camera
    }
    if (s.GreyScale) {
        const std::int32_t level = RoundColour(colour / dopplerFactor);
        return level > 255 ? 255 : level;
    }
    const double wavelength = dopplerFactor * IndexToWavelength(colour);
    const double step = (wavelength - 380) / 400 * 255;
    const bool seen =
        wavelength >= 0 && wavelength <= 10000 && step >= 0 && std::nearbyint(step) <= 252;
    if (s.InvisibleLight && !seen && wavelength >= 0) {
        // Out of the band (black otherwise): marked as ultraviolet or infrared.
        return wavelength < 380 ? InvisibleUvColour : InvisibleIrColour;
    }
    if (!(wavelength >= 0 && wavelength <= 10000)) {
        return 0;  // far outside the visible range: black
    }
    return WavelengthToIndex(wavelength);
}

void RenderRows(const PictureSetup& s, int firstRow, int lastRow, PixelSink sink,
                const std::atomic<bool>* cancel) {
    // In bands of rows, which the kernel bounds together; a cancel is seen between bands.
    for (int row = firstRow; row <= lastRow; row += RenderBandRows) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return;
        }
        RenderPacketRows(s, row, std::min(row + RenderBandRows - 1, lastRow), sink.Pixels,
                         sink.Stride);
    }
}

void RenderPicture(const PictureSetup& setup, PixelSink sink, int threads,
                   const std::atomic<bool>* cancel, RowsRendered rendered) {
    threads = std::clamp(threads, 1, std::max(1, setup.Height));
    // Rows differ much in cost (sky, words, floor). Each thread takes a share of the rows left
    // that shrinks to single rows towards the end: the threads finish together, meet rarely at
    // the shared counter, and seldom write neighbouring rows at the same time.
    std::atomic<int> nextRow{0};
    const auto work = [&] {
        int first = nextRow.load(std::memory_order_relaxed);
        for (;;) {
            const int left = setup.Height - first;
            if (left <= 0) {
                return;
            }
            const int take = std::max(1, left / (2 * threads));
            if (nextRow.compare_exchange_weak(first, first + take, std::memory_order_relaxed)) {
                RenderRows(setup, first, first + take - 1, sink, cancel);
                if (rendered.Run != nullptr &&
                    !(cancel != nullptr && cancel->load(std::memory_order_relaxed))) {
                    rendered.Run(rendered.Context, first, first + take - 1);
                }
                first = nextRow.load(std::memory_order_relaxed);
            }
        }
    };
    RunOnRowWorkers(threads - 1, work);
}

}  // namespace relcam

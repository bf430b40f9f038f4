#include "experiment/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "experiment/scene.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "geometry/alphabet.h"
#include "geometry/word_bounds.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;
constexpr char EscapeKey = 27;
constexpr std::int32_t MarkColour = 255, CameraMarkColour = 200;
constexpr double ColourLimit = 1 << 30;  // far beyond any palette, far below overflow
constexpr int RayGroupSize = 8;          // pixels of a row whose boxes are found together

// The lines across the floor under the two words' centres and the mark under the camera, drawn
// when the camera moves along x only.
void ApplyFloorMarks(const PictureSetup& s, THit& hit) {
    const TVector& p = hit.Point;
    if (std::fabs(p.X - s.SceneX) < 0.1) {
        hit.Colour = MarkColour;
    }
    if (std::fabs(p.X - s.SceneX + s.WordSpacing) < 0.1) {
        hit.Colour = MarkColour;
    }
    if (std::fabs(p.X) / s.LetterDepth < 0.15 && std::fabs(p.Y) / (s.LetterWidth / 5) < 0.15) {
        hit.Colour = CameraMarkColour;
    }
}

// Brightness of a surface seen with the intensity factor: level 32 for a white face at D = 1.
std::int32_t ScaleByIntensity(const PictureSetup& s, std::int32_t colour, double factor) {
    std::int32_t scaled = RoundColour(colour * factor / 8);
    if (scaled > 255 && !s.Doppler) {
        scaled = 255;
    }
    return scaled;
}

// fmod(q, 2) of a whole number q >= 0 (or infinity or NaN), without the library call: q / 2 and
// twice its floor are exact, and every double from 2^53 on is even.
double Parity(double q) {
    return q - 2 * std::floor(q / 2);
}

// What the sink holds for a colour: the nearest palette index.
std::uint8_t PaletteIndex(std::int32_t colour) {
    return static_cast<std::uint8_t>(std::clamp(colour, 0, 255));
}

// A pixel's ray and its rest-frame ray of the first pass (the larger light-speed root).
struct PixelRay {
    TRay ray, rest;
    bool restOk;
};

// The ray of the film point (u, w), in m.
PixelRay MakePixelRay(const PictureSetup& s, double u, double w) {
    PixelRay p;
    // The light reaching the film point (u, w) through the pinhole travels along (f, -u, -w):
    // the picture is upright and not mirrored.
    p.ray = MakeRay(MakeVector(0, 0, 0), MakeVector(s.FocalLength, -u, -w));
    if (s.TurnCamera) {
        ApplyMatrix(s.CameraTurn, p.ray.Direction);
    }
    p.rest = TRay{};
    p.restOk = MakeRestRay(p.ray, s.Velocity, 1.0, s.CameraMoves, s.Relativistic, false, p.rest);
    return p;
}

// The colour of one pixel; candidates1 and candidates2 are the boxes of the two words that the
// pixel's group of rays may meet.
std::int32_t PixelColour(const PictureSetup& s, const PixelRay& pixel, BoxSet candidates1,
                         BoxSet candidates2) {
    const TVector& v = s.Velocity;
    const double beta = s.Beta;
    // MakeRestRay leaves a ray unchanged at zero velocity.
    const bool floorSharesRestRay = s.CameraMoves && v.Length != 0;
    const TRay& ray = pixel.ray;
    const TVector& d = ray.Direction;
    // The intensity factor is wanted only where a grey surface is seen; its library calls are
    // spared for the sky and the resting floor.
    const auto intensity = [&] {
        if (!(beta > 0)) {
            return 1.0;  // nothing moves relative to the camera: nothing brightens
        }
        // theta: angle between the ray and the plane perpendicular to the motion, positive when
        // the light travels along the velocity.
        double cosine = DotProduct(d, v) / beta;
        cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
        const double theta = (std::numbers::pi / 2 - ArcCos(cosine)) * Degrees;
        return IntensityFactor(EmissionAngle(theta, beta, s.Gamma), beta, s.Gamma);
    };
    // Seen / emitted wavelength along this ray.
    double dopplerFactor = 1;
    if (s.Doppler) {
        const double along = DotProduct(d, v);
        if (s.Relativistic) {
            dopplerFactor = (1 - along) / s.InverseGamma;
        } else if (s.CameraMoves) {
            dopplerFactor = 1 / (1 + along);
        } else {
            dopplerFactor = 1 - along;
        }
    }

    std::int32_t colour = 0, first = 0;
    bool smallerRoot = false;
    for (;;) {
        // One rest-frame ray for both words. It is made anew for the second image's pass,
        // which takes the other light-speed root.
        TRay rest = pixel.rest;
        bool restOk = pixel.restOk;
        if (smallerRoot) {
            rest = TRay{};
            restOk = MakeRestRay(ray, v, 1.0, s.CameraMoves, s.Relativistic, true, rest);
            candidates1 = candidates2 = AllBoxes;
        }
        // Most rays of a picture have no candidate box of a word: they skip its cast.
        THit hit{}, second{};  // nothing found
        if (candidates1 != 0) {
            hit = CastPinholeRayAtWord(rest, restOk, s.Word1, s.Bounds1, candidates1);
        }
        if (candidates2 != 0) {
            second = CastPinholeRayAtWord(rest, restOk, s.Word2, s.Bounds2, candidates2);
        }
        // The nearer word wins; at equal distance the first word.
        if (second.Found && (!hit.Found || hit.Point.Length > second.Point.Length)) {
            hit = second;
            hit.Colour = second.Colour + s.SecondWordOffset;
        }
        colour = hit.Colour;
        if (hit.Found) {
            if (s.GreyScale) {
                colour = ScaleByIntensity(s, colour, intensity());
            }
            // A word seen in the first pass gets no second one; one seen in the second pass
            // stands alone.
            break;
        }
        // A moving camera sees the floor moving with the words: their rest-frame ray is the
        // floor's too. A still camera or zero velocity takes the floor's own rest frame, which
        // normalises the ray once more (its last bits may move) where MakeRestRay keeps it.
        THit floor{};
        floor.Found = false;
        if (!floorSharesRestRay) {
            // The floor rests relative to the words: it moves relative to the camera when the
            // camera moves.
            const TVector floorVelocity = s.CameraMoves ? v : MakeVector(0, 0, 0);
            const RestFrame frame = RestFrameDirection(ray, floorVelocity, 1.0, s.CameraMoves,
                                                       s.Relativistic, smallerRoot);
            if (frame.ok) {
                TRay floorRay = ray;
                floorRay.Direction = frame.direction;
                floor = CastRestRayAtFloor(s, floorRay);
            }
        } else if (restOk) {
            floor = CastRestRayAtFloor(s, rest);
        }
        if (floor.Found) {
            if (s.FloorMarks) {
                ApplyFloorMarks(s, floor);
            }
            colour = floor.Colour;
            if (s.GreyScale && s.CameraMoves) {
                colour = ScaleByIntensity(s, colour, intensity());
            }
        } else {
            colour = 0;  // nothing is seen
        }
        // A classical camera faster than light receives light from a second direction along the
        // same ray: cast again with the smaller light-speed root and add the two images modulo
        // 256.
        if (!smallerRoot && s.SecondImage) {
            first = colour;
            smallerRoot = true;
            continue;
        }
        if (smallerRoot) {
            if (first != 0 && colour != 0) {
                colour = (first + colour) % 256;
            } else if (colour == 0) {
                colour = first;
            }
        }
        break;
    }
    if (s.Doppler) {
        colour = IntensityToColour(s, colour, dopplerFactor);
    }
    return colour;
}

// The picture being drawn by RenderRow: its set-up and its rendered pixels (one row, or the
// whole picture when it is rendered on several threads). Written at a picture's first row only.
struct PictureInProgress {
    PictureSetup setup;
    std::uint64_t preparedPicture = 0;  // PreparedPictureCount() the set-up was made for
    bool made = false;
    bool whole = false;
    std::vector<std::uint8_t> pixels;
};
PictureInProgress& Current() {
    static PictureInProgress picture;
    return picture;
}
int renderThreads = 1;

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
    if (c == 0) {
        c = 0.0001;
    }
    const double q = (s + beta) * gamma / c;
    // Equals gamma^2 (1 + beta s)^2 when c^2 + s^2 = 1.
    return (c * c * c / gamma) / (1 + beta * s) * std::exp(1.5 * std::log(1 + q * q));
}

std::int32_t IntensityToColour(const PictureSetup& s, std::int32_t colour, double dopplerFactor) {
    if (colour == 0 || colour == CameraMarkColour || colour == MarkColour) {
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
    if (!(wavelength >= 0 && wavelength <= 10000)) {
        return 0;  // far outside the visible range: black
    }
    return WavelengthToIndex(wavelength);
}

THit CastRestRayAtFloor(const PictureSetup& s, const TRay& restRay) {
    THit hit = CastRayAtFace(restRay, s.Floor);
    if (hit.Found) {
        // Cell parities from whole cell counts, in floating point so that no distance is too
        // large to count.
        const double i =
            Parity(std::trunc(std::fabs((hit.Point.X - s.OriginX - s.ShiftX) / s.CellX)));
        const double j =
            Parity(std::trunc(std::fabs((hit.Point.Y - s.OriginY - s.ShiftY) / s.CellY)));
        if (i + j == 1) {
            hit.Colour = s.FloorMarkColour;
        }
    }
    return hit;
}

void RenderRows(const PictureSetup& s, int firstRow, int lastRow, PixelSink sink,
                const std::atomic<bool>* cancel) {
    for (int row = firstRow; row <= lastRow; ++row) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
            return;
        }
        const double w = static_cast<double>(-row) / s.Film.scaleY + s.Film.top;
        std::uint8_t* out = sink.Pixels + row * sink.Stride;
        // Neighbouring rays see nearly the same boxes: each group of a row finds the boxes that
        // any of its rays may meet, and its rays test only those.
        for (int start = 0; start < s.Width; start += RayGroupSize) {
            const int count = std::min(RayGroupSize, s.Width - start);
            std::array<PixelRay, RayGroupSize> rays;
            TRayGroupView view = EmptyRayGroupView();
            for (int k = 0; k < count; ++k) {
                const double u = (start + k) / s.Film.scaleX + s.Film.left;
                rays[k] = MakePixelRay(s, u, w);
                if (rays[k].restOk) {
                    AddToView(view, rays[k].rest);
                }
            }
            const BoxSet candidates1 = CandidateBoxes(s.Word1, s.Bounds1, view);
            const BoxSet candidates2 = CandidateBoxes(s.Word2, s.Bounds2, view);
            for (int k = 0; k < count; ++k) {
                out[start + k] = PaletteIndex(PixelColour(s, rays[k], candidates1, candidates2));
            }
        }
    }
}

void RenderPicture(const PictureSetup& setup, PixelSink sink, int threads,
                   const std::atomic<bool>* cancel) {
    // Rows differ much in cost (sky, words, floor), so they are handed out one by one.
    std::atomic<int> nextRow{0};
    const auto work = [&] {
        for (int row = nextRow++; row < setup.Height; row = nextRow++) {
            RenderRows(setup, row, row, sink, cancel);
        }
    };
    threads = std::clamp(threads, 1, std::max(1, setup.Height));
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int i = 1; i < threads; ++i) {
        helpers.emplace_back(work);
    }
    work();
}  // the helpers join here

void SetRenderThreads(int threads) {
    renderThreads = std::max(1, threads);
}

void RenderRow() {
    TExperiment& e = Experiment;
    PictureInProgress& picture = Current();
    if (!picture.made || picture.preparedPicture != PreparedPictureCount()) {
        picture.setup = MakePictureSetup(e);
        picture.preparedPicture = PreparedPictureCount();
        picture.made = true;
        picture.whole = renderThreads > 1;
        const std::size_t width = static_cast<std::size_t>(std::max(picture.setup.Width, 0));
        const std::size_t height = static_cast<std::size_t>(std::max(picture.setup.Height, 0));
        picture.pixels.resize(picture.whole ? width * height : width);
        if (picture.whole) {
            RenderPicture(picture.setup,
                          PixelSink{picture.pixels.data(), static_cast<std::ptrdiff_t>(width)},
                          renderThreads);
        }
    }

    if (e.CurrentRow == e.PicTop) {
        ShowRunHeader();
        ShowHeaderRest();
    }
    const int row = e.CurrentRow - e.PicTop;
    const std::uint8_t* pixels = picture.pixels.data();
    if (picture.whole) {
        pixels += static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.setup.Width);
    } else {
        RenderRows(picture.setup, row, row, PixelSink{picture.pixels.data(), 0});
    }
    PutPoints(e.PicLeft, e.CurrentRow, pixels, picture.setup.Width);

    ++e.CurrentRow;
    if (KeyWaiting() && TakeKey() == EscapeKey) {
        e.Aborted = true;
    }
    if (!e.Aborted && e.CurrentRow > e.PicBottom) {
        FinishPicture();
    }
    if (e.CurrentRow > e.PicBottom) {
        e.CurrentRow = e.PicTop;
    }
}

}  // namespace relcam

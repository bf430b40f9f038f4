#include "experiment/renderer.h"

#include <cmath>
#include <numbers>

#include "experiment/scene.h"
#include "experiment/state.h"
#include "experiment/status_files.h"
#include "geometry/alphabet.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam {

double RenderBeta = 0, RenderGamma = 1;

namespace {

constexpr double Degrees = 180.0 / std::numbers::pi;
constexpr char EscapeKey = 27;
constexpr std::int32_t MarkColour = 255, CameraMarkColour = 200;
constexpr double ColourLimit = 1 << 30;  // far beyond any palette, far below overflow

// The floor's checker pattern: cells of 20 m (Lorentz-contracted when the camera moves in a
// relativistic picture), counted from a far origin so that no cell straddles zero.
constexpr double CheckerCell = 20, CheckerOrigin = 100000;

// The lines across the floor under the two words' centres and the mark under the camera, drawn
// when the camera moves along x only.
void ApplyFloorMarks(THit& hit) {
    const TExperiment& e = Experiment;
    const TVector& p = hit.Point;
    if (std::fabs(p.X - e.SceneX) < 0.1) {
        hit.Colour = MarkColour;
    }
    if (std::fabs(p.X - e.SceneX + e.WordSpacing) < 0.1) {
        hit.Colour = MarkColour;
    }
    if (std::fabs(p.X) / e.LetterDepth < 0.15 && std::fabs(p.Y) / (e.LetterWidth / 5) < 0.15) {
        hit.Colour = CameraMarkColour;
    }
}

// Brightness of a surface seen with the intensity factor: level 32 for a white face at D = 1.
std::int32_t ScaleByIntensity(std::int32_t colour, double factor) {
    std::int32_t scaled = RoundColour(colour * factor / 8);
    if (scaled > 255 && !Experiment.Doppler) {
        scaled = 255;
    }
    return scaled;
}

// The floor seen along a ray already turned into the floor's rest frame, with its checker pattern.
THit CastRestRayAtFloor(const TRay& restRay) {
    const TExperiment& e = Experiment;
    double cellX = CheckerCell, cellY = CheckerCell;
    double originX = CheckerOrigin, originY = CheckerOrigin;
    if (e.Relativistic && e.CameraMoves) {
        cellX /= e.GammaX;
        cellY /= e.GammaY;
        originX /= e.GammaX;
        originY /= e.GammaY;
    }
    // The pattern moves with the words when the camera moves.
    double shiftX = 0, shiftY = 0;
    if (e.CameraMoves) {
        const TVector& w = e.RelativeVelocity;
        if (w.X != 0) {
            shiftX = e.SceneX;
        }
        if (w.X == 0 || w.Y != 0) {
            shiftY = e.SceneY;
        }
    }
    THit hit = CastRayAtFace(restRay, e.Floor);
    if (hit.Found) {
        // Cell parities from whole cell counts, in floating point so that no distance is too
        // large to count.
        const double i =
            std::fmod(std::trunc(std::fabs((hit.Point.X - originX - shiftX) / cellX)), 2);
        const double j =
            std::fmod(std::trunc(std::fabs((hit.Point.Y - originY - shiftY) / cellY)), 2);
        if (i + j == 1) {
            hit.Colour = e.FloorMarkColour;
        }
    }
    return hit;
}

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

double EmissionAngle(double theta) {
    const double beta = RenderBeta, gamma = RenderGamma;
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

double IntensityFactor(double h) {
    const double beta = RenderBeta, gamma = RenderGamma;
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

std::int32_t IntensityToColour(std::int32_t colour) {
    const TExperiment& e = Experiment;
    if (colour == 0 || colour == CameraMarkColour || colour == MarkColour) {
        return colour;  // black and the marks keep their colour
    }
    if (!e.CameraMoves && (colour == e.FloorColour || colour == e.FloorMarkColour)) {
        return colour;  // the floor rests relative to the camera
    }
    if (e.GreyScale) {
        const std::int32_t level = RoundColour(colour / e.DopplerFactor);
        return level > 255 ? 255 : level;
    }
    const double wavelength = e.DopplerFactor * IndexToWavelength(colour);
    if (!(wavelength >= 0 && wavelength <= 10000)) {
        return 0;  // far outside the visible range: black
    }
    return WavelengthToIndex(wavelength);
}

THit CastRayAtFloor(const TRay& ray) {
    const TExperiment& e = Experiment;
    // The floor rests relative to the words: it moves relative to the camera when the camera moves.
    const TVector w = e.CameraMoves ? e.RelativeVelocity : MakeVector(0, 0, 0);
    const RestFrame rest = RestFrameDirection(ray, w, 1.0, e.CameraMoves, e.Relativistic);
    if (!rest.ok) {
        THit none{};
        none.Found = false;
        return none;
    }
    TRay restRay = ray;
    restRay.Direction = rest.direction;
    return CastRestRayAtFloor(restRay);
}

void RenderRow() {
    TExperiment& e = Experiment;
    const TVector v = e.RelativeVelocity;
    const double beta = v.Length;
    RenderBeta = beta;
    RenderGamma = e.Relativistic ? 1.0 / std::sqrt(1.0 - beta * beta) : 1.0;

    if (e.CurrentRow == e.PicTop) {
        ShowRunHeader();
        ShowHeaderRest();
    }
    const double w = WorldY(e.CurrentRow);
    const TVector origin = MakeVector(0, 0, 0);
    const bool secondImage = !e.Relativistic && e.CameraMoves && beta > 1;
    const bool floorMarks = e.CameraMoves && v.X != 0 && v.Y == 0;
    // MakeRestRay leaves a ray unchanged at zero velocity.
    const bool floorSharesRestRay = e.CameraMoves && v.Length != 0;

    for (std::int32_t column = e.PicLeft; column <= e.PicRight; ++column) {
        // The light reaching the film point (u, w) through the pinhole travels along
        // (f, -u, -w): the picture is upright and not mirrored.
        const double u = WorldX(column);
        TRay ray = MakeRay(origin, MakeVector(e.FocalLength, -u, -w));
        if (e.TurnCamera) {
            ApplyMatrix(e.CameraTurn, ray.Direction);
        }
        const TVector& d = ray.Direction;
        double intensity = 1;  // nothing moves relative to the camera: nothing brightens
        if (e.GreyScale && beta > 0) {
            // theta: angle between the ray and the plane perpendicular to the motion, positive
            // when the light travels along the velocity.
            double cosine = DotProduct(d, v) / beta;
            cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
            const double theta = (std::numbers::pi / 2 - ArcCos(cosine)) * Degrees;
            intensity = IntensityFactor(EmissionAngle(theta));
        }
        if (e.Doppler) {
            const double along = DotProduct(d, v);
            if (e.Relativistic) {
                e.DopplerFactor = (1 - along) / e.InverseGamma;
            } else if (e.CameraMoves) {
                e.DopplerFactor = 1 / (1 + along);
            } else {
                e.DopplerFactor = 1 - along;
            }
        }

        std::int32_t colour = 0, first = 0;
        for (;;) {
            // One rest-frame ray for both words. It is made anew for each pass, as the second
            // image's pass takes the other light-speed root.
            TRay rest{};
            const bool restOk = MakeRestRay(ray, v, 1.0, e.CameraMoves, e.Relativistic, rest);
            THit hit = CastRestRayAtWord(rest, restOk, e.WordSolid1);
            const THit second = CastRestRayAtWord(rest, restOk, e.WordSolid2);
            // The nearer word wins; at equal distance the first word.
            if (second.Found && (!hit.Found || hit.Point.Length > second.Point.Length)) {
                hit = second;
                hit.Colour = second.Colour + e.SecondWordOffset;
            }
            colour = hit.Colour;
            if (hit.Found) {
                if (e.GreyScale) {
                    colour = ScaleByIntensity(colour, intensity);
                }
                // A word seen in the first pass gets no second one; one seen in the second pass
                // stands alone.
                UseSmallerRoot = false;
                break;
            }
            // A moving camera sees the floor moving with the words: their rest-frame ray is the
            // floor's too. A still camera or zero velocity takes the floor's own cast, which
            // normalises the ray once more (its last bits may move) where MakeRestRay keeps it.
            THit floor{};
            floor.Found = false;
            if (!floorSharesRestRay) {
                floor = CastRayAtFloor(ray);
            } else if (restOk) {
                floor = CastRestRayAtFloor(rest);
            }
            if (floor.Found) {
                if (floorMarks) {
                    ApplyFloorMarks(floor);
                }
                colour = floor.Colour;
                if (e.GreyScale && e.CameraMoves) {
                    colour = ScaleByIntensity(colour, intensity);
                }
            } else {
                colour = 0;  // nothing is seen
            }
            // A classical camera faster than light receives light from a second direction
            // along the same ray: cast again with the smaller light-speed root and add the two
            // images modulo 256.
            if (!UseSmallerRoot && secondImage) {
                first = colour;
                UseSmallerRoot = true;
                continue;
            }
            if (UseSmallerRoot) {
                UseSmallerRoot = false;
                if (first != 0 && colour != 0) {
                    colour = (first + colour) % 256;
                } else if (colour == 0) {
                    colour = first;
                }
            }
            break;
        }
        if (e.Doppler) {
            colour = IntensityToColour(colour);
        }
        PutPoint(column, e.CurrentRow, colour);
    }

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

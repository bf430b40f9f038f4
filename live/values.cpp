/*
 * Builds and keeps consistent the values the live view shows: its start values from the dialogue's
 * answers, setters that round their input, hold it within the physical limits and rebuild the
 * velocity, and the conversion back into run answers. The asked speed and vz are kept apart from
 * the limited ones, so a limit or a switch of physics can give them back later. The velocity is
 * rebuilt only from speed, direction and vz, and each setter does this after it has changed them.
 * The rest converts between field of view and focal length, and maps speeds to slider positions
 * and key steps.
 */
#include "live/values.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "experiment/texts.h"
#include "kernel/console.h"

namespace relcam {

namespace {

// Degrees per radian; dividing by it turns degrees into radians.
constexpr double Degrees = 180.0 / std::numbers::pi;

// A typed number as the dialogue reads it ("," as "."); 0 when the text holds none.
double TypedNumber(const std::string& text) {
    // The comma becomes a dot, so "0,9" reads as 0.9. The value counts only when ParseReal leaves
    // position at 0 and the value is finite; otherwise the result is 0.
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    double value = 0;
    int position = 0;
    ParseReal(s, value, position);
    return position == 0 && std::isfinite(value) ? value : 0;
}

// Example: RoundTo(0.123456, 3) is nearbyint(123.456) / 1000, which gives 0.123. nearbyint follows
// the current rounding mode, which by default rounds halves to even.
double RoundTo(double value, double decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

// cos and sin of a direction in degrees, exact on the axes, so that a motion along x has no y
// component at all (the runs draw their floor marks and overlay lines by that test).
void DirectionVector(double degrees, double& c, double& s) {
    // Whole quarter turns come from the table. The double fmod maps negative quarters into 0..3,
    // so -90 gives q = 3, which is cos 0 and sin -1.
    const double quarter = degrees / 90;
    if (quarter == std::trunc(quarter)) {
        const int q = static_cast<int>(std::fmod(std::fmod(quarter, 4) + 4, 4));
        constexpr double cosines[] = {1, 0, -1, 0}, sines[] = {0, 1, 0, -1};
        c = cosines[q];
        s = sines[q];
        return;
    }
    c = std::cos(degrees / Degrees);
    s = std::sin(degrees / Degrees);
}

// The speed lies in the x-y plane along the direction, and vz becomes the z component.
void UpdateVelocity(LiveValues& v) {
    double c = 1, s = 0;
    DirectionVector(v.direction, c, s);
    v.velocity = MakeVector(v.speed * c, v.speed * s, v.vz);
}

}  // namespace

// greyScale is the opposite of the colour answer.
LiveValues StartValuesFrom(const RunAnswers& answers) {
    LiveValues v;
    v.relativistic = IsYesLetter(answers.RelativisticAnswer);
    v.cameraMoves = IsYesLetter(answers.CameraAnswer);
    v.greyScale = !IsYesLetter(answers.ColourAnswer);
    v.doppler = IsYesLetter(answers.DopplerAnswer);
    v.turnCamera = IsYesLetter(answers.TurnAnswer);
    v.exact = answers.Exact;
    v.wordX = TypedNumber(answers.WordXText);
    v.wordY = TypedNumber(answers.WordYText);
    v.wordZ = TypedNumber(answers.WordZText);
    v.focalLength = TypedNumber(answers.FocalLengthText);
    v.firstWord = answers.FirstWord;
    v.secondWord = answers.SecondWord;
    // The accelerated case applies only when a single picture was not asked for.
    const bool accelerated =
        !IsYesLetter(answers.SingleAnswer) && IsYesLetter(answers.AcceleratedAnswer);
    if (accelerated) {
        // The first picture is taken at rest. The body then travels from x toward x2: the
        // camera toward -x and the words toward +x when x2 lies beyond x.
        const bool beyond = TypedNumber(answers.X2Text) > v.wordX;
        v.speed = 0;
        // Example: when the camera moves and x2 lies beyond x, the direction is 180 (toward -x);
        // when the words move, it is 0.
        v.direction = (beyond == v.cameraMoves) ? 180 : 0;
        v.velocity = MakeVector(0, 0, 0);
        v.speedLine = true;
        return v;
    }
    const double vx = TypedNumber(answers.VxText), vy = TypedNumber(answers.VyText);
    v.vz = TypedNumber(answers.VzText);
    v.velocity = MakeVector(vx, vy, v.vz);
    // The asked speed starts equal to the speed, so a later switch of physics can return to it.
    v.speed = v.askedSpeed = std::hypot(vx, vy);
    v.askedVz = v.vz;
    // With no horizontal motion, the direction follows the same rule as the accelerated start.
    if (v.speed == 0) {
        v.direction = v.cameraMoves ? 180 : 0;
    } else {
        // atan2 gives -180 to 180 degrees, and the shift puts it into 0 to 360. Example: vx 0 and
        // vy -1 give 270.
        v.direction = std::fmod(std::atan2(vy, vx) * Degrees + 360, 360);
    }
    return v;
}

double MaxSpeed(bool relativistic) {
    return relativistic ? MaxRelativisticSpeed : MaxClassicalSpeed;
}

// For relativistic motion, room is the vz that would bring the whole velocity to light speed. The
// result lies one grid step below the first multiple of the grid at or above room, and never below
// 0.
double MaxVz(const LiveValues& v) {
    if (!v.relativistic) {
        return MaxClassicalSpeed;
    }
    // The relative speed stays below light speed: vz^2 + speed^2 < 1, on the spin box's grid.
    const double room = std::sqrt(std::max(0.0, 1 - v.speed * v.speed));
    const double grid = std::pow(10.0, -VzDecimals);
    return std::max(0.0, (std::ceil(room / grid) - 1) * grid);
}

// The speed is set before vz is clamped, because MaxVz depends on the new speed. vz is taken again
// from askedVz, so lowering the speed gives back vz that an earlier clamp had taken away.
void SetSpeed(LiveValues& v, double speed) {
    v.askedSpeed = std::max(0.0, RoundTo(speed, SpeedDecimals));
    v.speed = std::min(v.askedSpeed, MaxSpeed(v.relativistic));
    v.vz = std::clamp(v.askedVz, -MaxVz(v), MaxVz(v));
    UpdateVelocity(v);
}

// Rounds, then wraps into [0, 360). A result that would round to 360 at the direction's decimals
// is stored as 0, so 360 is never shown.
void SetDirection(LiveValues& v, double degrees) {
    const double d = std::fmod(std::fmod(RoundTo(degrees, DirectionDecimals), 360) + 360, 360);
    v.direction = RoundTo(d, DirectionDecimals) >= 360 ? 0 : d;
    UpdateVelocity(v);
}

// Keeps the rounded request in askedVz and clamps only the value that is used.
void SetVz(LiveValues& v, double vz) {
    v.askedVz = RoundTo(vz, VzDecimals);
    v.vz = std::clamp(v.askedVz, -MaxVz(v), MaxVz(v));
    UpdateVelocity(v);
}

// The other physics holds the asked speed and vz as far as it can. The velocity is set anew
// only when they change: until then it stays the start velocity exactly as answered.
void SetRelativistic(LiveValues& v, bool relativistic) {
    // The copy `limited` lets MaxVz see the new physics with the new speed without touching v yet.
    // Example: switching to relativistic motion caps an asked speed above MaxRelativisticSpeed at
    // that value, while askedSpeed keeps the request.
    v.relativistic = relativistic;
    const double speed = std::min(v.askedSpeed, MaxSpeed(relativistic));
    LiveValues limited = v;
    limited.speed = speed;
    const double vz = std::clamp(v.askedVz, -MaxVz(limited), MaxVz(limited));
    if (speed != v.speed || vz != v.vz) {
        v.speed = speed;
        v.vz = vz;
        UpdateVelocity(v);
    }
}

namespace {

// A value below the asked one is put down to the current physics: light speed for relativistic
// motion, the classical maximum otherwise.
LiveLimit LimitOf(const LiveValues& v, double value, double asked) {
    if (value == asked) {
        return LiveLimit::None;
    }
    return v.relativistic ? LiveLimit::SlowerThanLight : LiveLimit::ClassicalMaximum;
}

}  // namespace

LiveLimit SpeedLimit(const LiveValues& v) {
    return LimitOf(v, v.speed, v.askedSpeed);
}

LiveLimit VzLimit(const LiveValues& v) {
    return LimitOf(v, v.vz, v.askedVz);
}

// Single picture and accelerated are cleared, so the answers describe the one velocity set here.
// The velocity goes to the camera or to the words; the other velocity stays as it is in the base.
RunAnswers AnswersFor(const RunAnswers& base, const LiveValues& v) {
    RunAnswers e = base;
    e.SinglePicture = false;
    e.Accelerated = false;
    e.Relativistic = v.relativistic;
    e.CameraMoves = v.cameraMoves;
    e.GreyScale = v.greyScale;
    e.Doppler = v.doppler;
    e.TurnCamera = v.turnCamera;
    e.Exact = v.exact;
    e.WordX = v.wordX;
    e.WordY = v.wordY;
    e.WordZ = v.wordZ;
    e.FocalLength = v.focalLength;
    (v.cameraMoves ? e.CameraVelocity : e.WordVelocity) = v.velocity;
    e.FirstWord = v.firstWord;
    e.SecondWord = v.secondWord;
    e.Heading = v.heading;
    e.Pitch = v.pitch;
    e.AllAround = v.allAround;
    e.Measured = v.measured;
    e.InvisibleLight = v.invisibleLight;
    return e;
}

// The heading is rounded (a non-finite one becomes 0) and fmod keeps it within one turn. A heading
// beyond MaxHeading is then shifted by one turn, so 270 becomes -90.
void SetLook(LiveValues& v, double heading, double pitch) {
    double h = RoundTo(heading, LookDecimals);
    if (!std::isfinite(h)) {
        h = 0;
    }
    h = std::fmod(h, 360);  // exact
    if (h > MaxHeading) {
        h -= 360;
    } else if (h < -MaxHeading) {
        h += 360;
    }
    v.heading = RoundTo(h, LookDecimals);
    const double p = RoundTo(pitch, LookDecimals);
    // The pitch is not wrapped but clamped to ±MaxPitch, and a non-finite pitch becomes 0.
    v.pitch = std::isfinite(p) ? std::clamp(p, -MaxPitch, MaxPitch) : 0;
}

// Twice the angle whose tangent is the film's half width over the focal length. Taking the
// absolute value gives a negative focal length the same angle.
double FieldOfView(double focalLength) {
    return 2 * std::atan(FilmHalfWidth / std::fabs(focalLength)) * Degrees;
}

// The inverse of FieldOfView for positive focal lengths. The half angle is turned into radians
// before tan.
double FocalLengthForView(double degrees) {
    return FilmHalfWidth / std::tan(degrees / 2 / Degrees);
}

// Converts the run's word to upper case, ASCII letters only, so that it matches the A to Z rule of
// own words.
OwnWord RunWord(bool relativistic, bool first) {
    const RunWords words = WordsOfRun(relativistic);
    OwnWord word{std::string(first ? words.first : words.second),
                 first ? words.firstSplit : words.secondSplit};
    for (char& c : word.Letters) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return word;
}

std::string WordFieldText(const LiveValues& v, bool first) {
    const OwnWord& own = first ? v.firstWord : v.secondWord;
    // An empty own word shows the run's word for the current physics.
    return OwnWordText(own.Letters.empty() ? RunWord(v.relativistic, first) : own);
}

// Beta is the length of the whole velocity. Gamma is 1 for classical motion, and also for a beta
// of 1 or more.
double GammaOf(const LiveValues& v) {
    const double beta = v.velocity.Length;
    return v.relativistic && beta < 1 ? 1 / std::sqrt(1 - beta * beta) : 1;
}

// Relativistic positions are spaced evenly in rapidity, and the last position returns
// SliderEndSpeed exactly. Example: when 1 - v comes to 0.1, log10 gives -1 and the unit is 0.01,
// so the rest rounds to 10 units and the speed is 0.9.
double SliderSpeed(int position, bool relativistic) {
    position = std::clamp(position, 0, SliderSteps);
    if (!relativistic) {
        return RoundTo(MaxClassicalSpeed * position / SliderSteps, 3);
    }
    if (position == SliderSteps) {
        return SliderEndSpeed;
    }
    const double v = std::tanh(std::atanh(SliderEndSpeed) * position / SliderSteps);
    // Two significant digits of the distance to light speed: 0.9, 0.95, 0.99, 0.995, 0.999.
    const double rest = 1 - v;
    const double unit = std::pow(10.0, std::floor(std::log10(rest)) - 1);
    return RoundTo(1 - std::nearbyint(rest / unit) * unit, SpeedDecimals);
}

// The inverse mapping. Relativistic speeds above SliderEndSpeed land on the last position, and
// classical positions are clamped to the slider's range.
int SliderPosition(double speed, bool relativistic) {
    if (!relativistic) {
        return std::clamp(static_cast<int>(std::lround(speed / MaxClassicalSpeed * SliderSteps)), 0,
                          SliderSteps);
    }
    const double v = std::clamp(speed, 0.0, SliderEndSpeed);
    return static_cast<int>(std::lround(std::atanh(v) / std::atanh(SliderEndSpeed) * SliderSteps));
}

double SteppedSpeed(double speed, bool up, bool fine, bool relativistic) {
    constexpr double eps = 1e-9;
    double step = 0.05;
    if (relativistic) {
        // The step of the band the speed moves in: finer toward light speed.
        const double probe = up ? speed + eps : speed - eps;
        if (probe >= 0.999) {
            step = 0.0001;
        } else if (probe >= 0.99) {
            step = 0.001;
        } else if (probe >= 0.9) {
            step = 0.01;
        }
    }
    if (fine) {
        step /= 10;
    }
    const double cells = speed / step;
    // eps also keeps a speed that sits on the grid but divides slightly off from skipping a cell
    // or repeating one.
    const double next = up ? std::floor(cells + eps) + 1 : std::ceil(cells - eps) - 1;
    return std::clamp(RoundTo(next * step, SpeedDecimals), 0.0, MaxSpeed(relativistic));
}

}  // namespace relcam

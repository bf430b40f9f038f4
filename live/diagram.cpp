#include "live/diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "experiment/scene.h"
#include "kernel/palette.h"
#include "live/diagram_texts.h"

namespace relcam {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Events of the plane in the camera's frame C: s along the motion, tau = c t, both in metres;
// the picture's event at the origin.
struct Event {
    double s = 0, tau = 0;
};

// The motion and the frames of a picture. The words move with beta along n relative to the
// camera. Their rest frame W shares C's origin at the picture's event: in a relativistic picture
// the Lorentz boost along n leads from C to W, in a classical one the Galilean shift. Light has
// the speed c in C, but in a classical picture of a moving camera in W, where the floor rests
// (the runs' classical light).
struct Motion {
    double beta = 0, gamma = 1;
    bool relativistic = true;
    bool lightInWords = false;
    DiagramFrame frame = DiagramFrame::Camera;

    Event ToWords(Event e) const {
        if (relativistic) {
            return {gamma * (e.s - beta * e.tau), gamma * (e.tau - beta * e.s)};
        }
        return {e.s - beta * e.tau, e.tau};
    }
    Event FromWords(Event e) const {
        if (relativistic) {
            return {gamma * (e.s + beta * e.tau), gamma * (e.tau + beta * e.s)};
        }
        return {e.s + beta * e.tau, e.tau};
    }
    // An event of C as the diagram shows it.
    DiagramPoint Shown(Event e) const {
        const Event f = frame == DiagramFrame::Words ? ToWords(e) : e;
        return {f.s, f.tau};
    }
    // The event of the other frame (W when shown in C, C when shown in W) as shown.
    DiagramPoint ShownFromOther(Event e) const {
        if (frame == DiagramFrame::Words) {
            return Shown(e);
        }
        const Event c = FromWords(e);
        return {c.s, c.tau};
    }
};

// The window in the shown frame.
struct Window {
    double left = 0, right = 0, bottom = 0, top = 0;
};

// The part t0 <= t <= t1 of the line p + t d inside the window (Liang and Barsky); false when
// none is.
bool ClipLine(const Window& w, DiagramPoint p, DiagramPoint d, double t0, double t1,
              DiagramPoint& a, DiagramPoint& b) {
    const double q[4][2] = {
        {-d.x, p.x - w.left}, {d.x, w.right - p.x}, {-d.ct, p.ct - w.bottom}, {d.ct, w.top - p.ct}};
    for (const auto& [step, room] : q) {
        if (step == 0) {
            if (room < 0) {
                return false;
            }
            continue;
        }
        const double t = room / step;
        if (step < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (!(t0 < t1) || !std::isfinite(t0) || !std::isfinite(t1)) {
        return false;
    }
    a = {p.x + t0 * d.x, p.ct + t0 * d.ct};
    b = {p.x + t1 * d.x, p.ct + t1 * d.ct};
    return true;
}

// A polygon clipped to the window (Sutherland and Hodgman).
std::vector<DiagramPoint> ClipPolygon(const Window& w, std::vector<DiagramPoint> polygon) {
    const auto edge = [&](auto inside, auto cross) {
        std::vector<DiagramPoint> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const DiagramPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a)) {
                out.push_back(a);
            }
            if (inside(a) != inside(b)) {
                out.push_back(cross(a, b));
            }
        }
        polygon = out;
    };
    const auto atX = [](double x) {
        return [x](DiagramPoint a, DiagramPoint b) {
            return DiagramPoint{x, a.ct + (b.ct - a.ct) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atCt = [](double ct) {
        return [ct](DiagramPoint a, DiagramPoint b) {
            return DiagramPoint{a.x + (b.x - a.x) * (ct - a.ct) / (b.ct - a.ct), ct};
        };
    };
    edge([&](DiagramPoint p) { return p.x >= w.left; }, atX(w.left));
    edge([&](DiagramPoint p) { return p.x <= w.right; }, atX(w.right));
    edge([&](DiagramPoint p) { return p.ct >= w.bottom; }, atCt(w.bottom));
    edge([&](DiagramPoint p) { return p.ct <= w.top; }, atCt(w.top));
    return polygon;
}

// The pieces of a polyline inside the window.
std::vector<std::vector<DiagramPoint>> ClipPolyline(const Window& w,
                                                    const std::vector<DiagramPoint>& points) {
    std::vector<std::vector<DiagramPoint>> pieces;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const DiagramPoint p = points[i], q = points[i + 1];
        DiagramPoint a, b;
        if (!ClipLine(w, p, {q.x - p.x, q.ct - p.ct}, 0, 1, a, b)) {
            continue;
        }
        if (pieces.empty() || pieces.back().back().x != a.x || pieces.back().back().ct != a.ct) {
            pieces.push_back({a});
        }
        pieces.back().push_back(b);
    }
    return pieces;
}

// 1, 2 or 5 times a power of ten, near the given step.
double NiceStep(double rough) {
    if (!(rough > 0) || !std::isfinite(rough)) {
        return 1;
    }
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double f = rough / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.rfind("-0", 0) == 0 && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    // A minus sign as a teacher writes it.
    if (!text.empty() && text[0] == '-') {
        text.replace(0, 1, "−");
    }
    return text;
}

// Metres as the labels show them: whole metres, fewer digits for small lengths.
std::string Metres(double value) {
    return Fixed(value, std::fabs(value) < 10 ? 1 : 0);
}

Rgb RgbOf(ColourValue colour) {
    return Rgb{static_cast<std::uint8_t>(colour & 0xff),
               static_cast<std::uint8_t>((colour >> 8) & 0xff),
               static_cast<std::uint8_t>((colour >> 16) & 0xff)};
}

// A word as the diagram reads it: where its front and back are at the camera's time 0 along the
// motion, its letters' ends, and the distance of its centre from the line of motion.
struct WordSpan {
    double front = 0, back = 0;                      // s at C's time 0: front toward the camera
    std::vector<std::pair<double, double>> letters;  // low and high s of each letter
    TVector across{};                                // the centre's offset from the line of motion
    bool valid = false;
};

WordSpan SpanOf(const WordBoxes& boxes, const TVector& n, double contraction) {
    WordSpan span;
    double low = Infinity, high = -Infinity;
    TVector lo = MakeVector(Infinity, Infinity, Infinity);
    TVector hi = MakeVector(-Infinity, -Infinity, -Infinity);
    for (int i = 0; i < boxes.Letters; ++i) {
        double letterLow = Infinity, letterHigh = -Infinity;
        for (int b = 0; b < boxes.BoxCount[static_cast<std::size_t>(i)]; ++b) {
            const SolidBox& box =
                boxes.Box[static_cast<std::size_t>(i)][static_cast<std::size_t>(b)];
            const Reach along = ReachAlong(box, n);
            letterLow = std::min(letterLow, along.Low * contraction);
            letterHigh = std::max(letterHigh, along.High * contraction);
            for (const TVector& axis :
                 {MakeVector(1, 0, 0), MakeVector(0, 1, 0), MakeVector(0, 0, 1)}) {
                const Reach r = ReachAlong(box, axis);
                double* l = axis.X != 0 ? &lo.X : axis.Y != 0 ? &lo.Y : &lo.Z;
                double* h = axis.X != 0 ? &hi.X : axis.Y != 0 ? &hi.Y : &hi.Z;
                *l = std::min(*l, r.Low);
                *h = std::max(*h, r.High);
            }
        }
        if (letterLow <= letterHigh) {
            span.letters.emplace_back(letterLow, letterHigh);
            low = std::min(low, letterLow);
            high = std::max(high, letterHigh);
        }
    }
    if (!(low <= high)) {
        return span;
    }
    span.valid = true;
    const bool ahead = (low + high) / 2 < 0;  // the camera sits at s = 0
    span.front = ahead ? high : low;
    span.back = ahead ? low : high;
    const TVector centre = MakeVector((lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2, (lo.Z + hi.Z) / 2);
    const double along = DotProduct(centre, n);
    span.across =
        MakeVector(centre.X - along * n.X, centre.Y - along * n.Y, centre.Z - along * n.Z);
    return span;
}

// The events where the picture's past light cone meets the worldline s = s0 + beta tau of a point
// at the distance rho from the line of motion.
std::vector<EmissionEvent> Emissions(const Motion& m, double s0, double rho) {
    // In the frame where light has the speed c the point moves with u and is at p at the time 0;
    // its light reaches the picture's event when (p + u tau)^2 + rho^2 = tau^2, tau < 0.
    const double u = m.lightInWords ? 0 : m.beta;
    const double p = s0;  // C and W share the time 0 of a classical picture
    const double a = u * u - 1, b = 2 * p * u, c = p * p + rho * rho;
    std::vector<double> roots;
    if (std::fabs(a) < 1e-12) {
        if (b != 0) {
            roots.push_back(-c / b);
        }
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (discriminant >= 0) {
            // The roots without cancellation.
            const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
            if (q != 0) {
                roots.push_back(q / a);
                roots.push_back(c / q);
            } else {
                roots.push_back(0);
            }
        }
    }
    std::vector<EmissionEvent> events;
    for (const double tau : roots) {
        if (!(tau < 0)) {
            continue;
        }
        EmissionEvent e;
        e.ct = tau;
        e.shown = m.Shown({s0 + m.beta * tau, tau});
        // A classical camera faster than light meets light from behind it (in W) head-on.
        e.secondImage = m.lightInWords && m.beta * p > -tau;
        events.push_back(e);
    }
    return events;
}

struct Builder {
    const PictureSetup& setup;
    LiveLanguage language;
    Motion m;
    TVector n{};
    Diagram d;
    Window w;
    std::array<WordSpan, 2> words;

    std::string Tr(DiagramText key, std::string_view a = {}, std::string_view b = {}) const {
        return DiagramTr(key, language, a, b);
    }

    // A straight line through the shown point p along the shown direction dir, for parameters
    // t0 .. t1, clipped; its label at the end of larger t.
    void Line(DiagramRole role, DiagramInk ink, DiagramPoint p, DiagramPoint dir, double t0,
              double t1, std::string label = {}, bool dashed = false, bool thick = false,
              int word = 0) {
        DiagramPoint a, b;
        if (!ClipLine(w, p, dir, t0, t1, a, b)) {
            return;
        }
        d.lines.push_back(DiagramLine{role, ink, word, dashed, thick, {a, b}, std::move(label)});
    }
    void Polyline(DiagramRole role, DiagramInk ink, const std::vector<DiagramPoint>& points,
                  std::string label, bool dashed) {
        for (auto& piece : ClipPolyline(w, points)) {
            d.lines.push_back(DiagramLine{role, ink, 0, dashed, false, std::move(piece), label});
            label.clear();
        }
    }
    void Dot(DiagramRole role, DiagramInk ink, DiagramPoint at, bool small, std::string label = {},
             LabelSide side = LabelSide::Right) {
        if (at.x < w.left || at.x > w.right || at.ct < w.bottom || at.ct > w.top) {
            return;
        }
        d.dots.push_back(DiagramDot{role, ink, at, small, std::move(label), side});
    }
    DiagramPoint Direction(Event e) const { return m.Shown(e); }  // linear maps: directions too

    void Inks() {
        const auto palette = RunPaletteColours(false);
        const SceneColours& colours = SceneColoursOf(false);
        d.inks[static_cast<std::size_t>(DiagramInk::Black)] = {20, 20, 20};
        d.inks[static_cast<std::size_t>(DiagramInk::Grey)] = {140, 140, 140};
        d.inks[static_cast<std::size_t>(DiagramInk::Camera)] = {30, 30, 30};
        d.inks[static_cast<std::size_t>(DiagramInk::Word1)] =
            RgbOf(palette[static_cast<std::size_t>(colours.plusX)]);
        d.inks[static_cast<std::size_t>(DiagramInk::Word2)] =
            RgbOf(palette[static_cast<std::size_t>(colours.plusX + colours.secondWordOffset)]);
        d.inks[static_cast<std::size_t>(DiagramInk::Light)] = {0, 150, 0};
        d.inks[static_cast<std::size_t>(DiagramInk::SecondImage)] = {0, 160, 170};
        d.inks[static_cast<std::size_t>(DiagramInk::Other)] = {140, 60, 170};
        d.inks[static_cast<std::size_t>(DiagramInk::Probe)] = {220, 0, 0};
    }

    void Notes() {
        const bool exact = setup.Exact;
        const std::string beta = Fixed(m.beta, m.beta != 0 && m.beta < 0.01 ? 6 : 3);
        const std::string gamma = Fixed(m.gamma, 4);
        d.notes.push_back(setup.CameraMoves ? Tr(DiagramText::CameraMoves, beta, gamma)
                                            : Tr(DiagramText::WordsMove, beta, gamma));
        d.notes.push_back(!m.relativistic ? Tr(DiagramText::ClassicalPicture)
                          : exact         ? Tr(DiagramText::ExactPicture)
                                          : Tr(DiagramText::ModelPicture));
        if (m.lightInWords) {
            d.notes.push_back(Tr(DiagramText::ClassicalLight));
        }
        if (setup.SecondImage) {
            d.notes.push_back(Tr(DiagramText::FasterThanLight));
        }
    }

    // The window: the picture's event, the words at the time 0 of the frame shown, the
    // emission events and the probed pixel's, with a margin; not far from square.
    void FitWindow(const std::vector<DiagramPoint>& points) {
        double left = 0, right = 0, bottom = 0, top = 0;
        for (const DiagramPoint& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.ct);
            top = std::max(top, p.ct);
        }
        double size = std::max({right - left, top - bottom, 20.0});
        const double pad = 0.12 * size;
        left -= pad;
        right += pad;
        bottom -= pad;
        top += pad;
        size = std::max(right - left, top - bottom);
        // Wide enough and high enough for a board: at least 0.7 of the larger side.
        const auto widen = [&](double& low, double& high) {
            const double grow = std::max(0.0, 0.7 * size - (high - low)) / 2;
            low -= grow;
            high += grow;
        };
        widen(left, right);
        widen(bottom, top);
        w = {left, right, bottom, top};
        d.left = left;
        d.right = right;
        d.bottom = bottom;
        d.top = top;
        const double step = NiceStep((std::max(right - left, top - bottom)) / 6);
        for (double t = std::ceil(left / step) * step; t <= right; t += step) {
            d.xTicks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
        }
        for (double t = std::ceil(bottom / step) * step; t <= top; t += step) {
            d.ctTicks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
        }
    }

    double Reach() const {
        return 4 * (w.right - w.left + w.top - w.bottom + std::fabs(w.left) + std::fabs(w.right) +
                    std::fabs(w.top) + std::fabs(w.bottom));
    }

    void Axes() {
        const bool inCamera = m.frame == DiagramFrame::Camera;
        // The frame's own axes through the picture's event: its line of simultaneity and the
        // worldline of its origin.
        const std::string own =
            inCamera ? Tr(DiagramText::SimultaneousCamera) : Tr(DiagramText::SimultaneousWords);
        Line(DiagramRole::Simultaneity, DiagramInk::Black, {0, 0}, {1, 0}, -Reach(), Reach(),
             m.relativistic || m.beta == 0 ? own : Tr(DiagramText::SimultaneousBoth));
        Line(DiagramRole::Axis, DiagramInk::Black, {0, 0}, {0, 1}, -Reach(), Reach());
        Dot(DiagramRole::Event, DiagramInk::Black, {0, 0}, false);
        if (m.beta == 0) {
            return;
        }
        // The other frame's axes: the worldline of its origin and, relativistic, its line of
        // simultaneity, tilted symmetrically about the light's 45 degrees.
        const std::string otherName =
            inCamera ? (language == 2 ? "words" : "Wörter") : (language == 2 ? "camera" : "Kamera");
        // Shown in the words' frame, the camera's time axis is its worldline.
        if (inCamera) {
            const DiagramPoint timeAxis = m.ShownFromOther({0, 1});
            Line(DiagramRole::OtherAxis, DiagramInk::Other, {0, 0}, timeAxis, -Reach(), Reach(),
                 Tr(DiagramText::OtherTime, otherName));
        }
        if (m.relativistic) {
            const DiagramPoint placeAxis = m.ShownFromOther({1, 0});
            Line(DiagramRole::Simultaneity, DiagramInk::Other, {0, 0}, placeAxis, -Reach(), Reach(),
                 (inCamera ? Tr(DiagramText::SimultaneousWords)
                           : Tr(DiagramText::SimultaneousCamera)),
                 true);
        }
        ScaleMarks();
    }

    // Marks at whole steps of proper time on both time axes and of proper length on both place
    // axes; relativistic, the calibration hyperbolae tau^2 - s^2 = +-k^2 through them show that
    // the other frame's marks stand for the same intervals.
    void ScaleMarks() {
        const double step = NiceStep(std::max(w.right - w.left, w.top - w.bottom) / 6);
        const double most = std::max({std::fabs(w.left), std::fabs(w.right), std::fabs(w.top),
                                      std::fabs(w.bottom)}) *
                            1.5;
        const int count = std::min(40, static_cast<int>(most / step));
        bool labelled = false;
        for (int k = -count; k <= count; ++k) {
            if (k == 0) {
                continue;
            }
            const double length = k * step;
            const DiagramPoint onTime = m.ShownFromOther({0, length});
            const bool inside = onTime.x >= w.left && onTime.x <= w.right &&
                                onTime.ct >= w.bottom && onTime.ct <= w.top;
            std::string label;
            if (inside && !labelled && k < 0) {
                label = "ct′ = " + Metres(length) + " m";
                labelled = true;
            }
            Dot(DiagramRole::Calibration, DiagramInk::Other, onTime, true, label, LabelSide::Right);
            Dot(DiagramRole::Calibration, DiagramInk::Black, {0, length}, true);
            if (!m.relativistic) {
                continue;
            }
            Dot(DiagramRole::Calibration, DiagramInk::Other, m.ShownFromOther({length, 0}), true);
            Dot(DiagramRole::Calibration, DiagramInk::Black, {length, 0}, true);
            if (std::abs(k) > 2) {
                continue;  // a few hyperbolae show the calibration; more would hide the light
            }
            // Arcs of the hyperbolae through the marks: tau = k cosh(phi), s = k sinh(phi).
            const double rapidity = std::atanh(std::min(m.beta, 0.999999999));
            const double sign = m.frame == DiagramFrame::Camera ? 1 : -1;
            std::vector<DiagramPoint> time, place;
            // From the own axis's mark to the other's and a little beyond.
            for (int i = -12; i <= 12; ++i) {
                const double phi = sign * (rapidity / 2 + i / 12.0 * (rapidity / 2 + 0.15));
                time.push_back({length * std::sinh(phi), length * std::cosh(phi)});
                place.push_back({length * std::cosh(phi), length * std::sinh(phi)});
            }
            Polyline(DiagramRole::Calibration, DiagramInk::Grey, time, {}, true);
            Polyline(DiagramRole::Calibration, DiagramInk::Grey, place, {}, true);
        }
    }

    void Camera() {
        const DiagramPoint up = m.Shown({0, 1});
        Line(DiagramRole::Camera, DiagramInk::Camera, {0, 0}, up, -Reach(), Reach(),
             m.frame == DiagramFrame::Words && m.beta > 0 ? Tr(DiagramText::CameraAxis)
                                                          : Tr(DiagramText::Camera),
             false, true);
    }

    void Words() {
        const DiagramPoint up = Direction({m.beta, 1});
        const double reach = Reach();
        for (int i = 0; i < 2; ++i) {
            const WordSpan& span = words[static_cast<std::size_t>(i)];
            if (!span.valid) {
                continue;
            }
            const int word = i + 1;
            const DiagramInk ink = word == 1 ? DiagramInk::Word1 : DiagramInk::Word2;
            const DiagramPoint front = m.Shown({span.front, 0}), back = m.Shown({span.back, 0});
            const auto at = [&](DiagramPoint p, double t) {
                return DiagramPoint{p.x + t * up.x, p.ct + t * up.ct};
            };
            DiagramBand band{ink, word,
                             ClipPolygon(w, {at(front, -reach), at(front, reach), at(back, reach),
                                             at(back, -reach)})};
            if (band.outline.size() >= 3) {
                d.bands.push_back(std::move(band));
            }
            Line(DiagramRole::WordFront, ink, front, up, -reach, reach,
                 Tr(DiagramText::WordBand, std::to_string(word)), false, true, word);
            Line(DiagramRole::WordBack, ink, back, up, -reach, reach, {}, false, true, word);
            // The letters' ends, where they lie apart by more than a two hundredth of the window.
            const double apart = (w.right - w.left) / 200;
            auto letters = span.letters;
            std::sort(letters.begin(), letters.end());
            bool separate = false;
            for (std::size_t k = 1; k < letters.size(); ++k) {
                const double stretch = m.frame == DiagramFrame::Words ? m.gamma : 1;
                separate = separate || stretch * (letters[k].first - letters[k - 1].second) > apart;
            }
            if (separate) {
                for (const auto& [low, high] : letters) {
                    for (const double s : {low, high}) {
                        Line(DiagramRole::Letter, ink, m.Shown({s, 0}), up, -reach, reach, {},
                             false, false, word);
                    }
                }
            }
        }
    }

    void Cone() {
        // The cone's two lines in the plane through the camera, from the picture's event into the
        // past: s = +-tau in the frame where light has the speed c.
        for (const double side : {-1.0, 1.0}) {
            Event dir{side, -1};
            if (m.lightInWords) {
                dir = {side - m.beta, -1};  // from W's (side, -1) to C
            }
            const bool second = setup.SecondImage && side > 0;
            Line(second ? DiagramRole::SecondImage : DiagramRole::Cone,
                 second ? DiagramInk::SecondImage : DiagramInk::Light, {0, 0}, Direction(dir), 0,
                 Reach(),
                 second ? Tr(DiagramText::SecondImage)
                        : (side < 0 ? Tr(DiagramText::Cone) : std::string()),
                 true);
        }
        // Off the line of motion the cone meets a plane at the distance rho in the hyperbola
        // tau = -sqrt(s^2 + rho^2): there the words' light leaves them.
        const double visible = (w.right - w.left) / 100;
        double drawn = -1;
        for (const WordSpan& span : words) {
            const double rho = span.across.Length;
            if (!span.valid || rho < visible || std::fabs(rho - drawn) < visible) {
                continue;
            }
            drawn = rho;
            std::vector<DiagramPoint> points;
            const double far = std::asinh(Reach() / rho);
            for (int i = -48; i <= 48; ++i) {
                const double t = far * i / 48;
                Event e{rho * std::sinh(t), -rho * std::cosh(t)};
                if (m.lightInWords) {
                    e = {e.s + m.beta * e.tau, e.tau};
                }
                points.push_back(m.Shown(e));
            }
            Polyline(DiagramRole::ConeAtWords, DiagramInk::Light, points,
                     Tr(DiagramText::ConeAtWords, Metres(rho)), true);
        }
    }

    void Light() {
        bool labelled[2] = {false, false};
        for (const EmissionEvent& e : d.emissions) {
            const DiagramRole role = e.secondImage ? DiagramRole::SecondImage : DiagramRole::Light;
            const DiagramInk ink = e.secondImage ? DiagramInk::SecondImage : DiagramInk::Light;
            Line(role, ink, e.shown, {-e.shown.x, -e.shown.ct}, 0, 1);
            std::string label;
            if (!labelled[e.word - 1]) {
                label = Tr(DiagramText::LightLeaves, std::to_string(e.word),
                           Fixed(e.ct / LightSpeed * 1e9, 1));
                labelled[e.word - 1] = true;
            }
            Dot(DiagramRole::Event, e.word == 1 ? DiagramInk::Word1 : DiagramInk::Word2, e.shown,
                false, label, e.shown.x < 0 ? LabelSide::Left : LabelSide::Right);
        }
    }

    // A label near the window's right edge ends at its point, near the left edge begins there;
    // near the top it hangs below its point.
    void KeepLabelsInside() {
        const double width = w.right - w.left, height = w.top - w.bottom;
        const auto place = [&](DiagramPoint at, LabelSide& side, bool& below) {
            if (at.x > w.right - 0.35 * width) {
                side = LabelSide::Left;
            } else if (at.x < w.left + 0.35 * width) {
                side = LabelSide::Right;
            }
            below = at.ct > w.top - 0.08 * height;
        };
        for (DiagramDot& dot : d.dots) {
            if (!dot.label.empty()) {
                place(dot.at, dot.side, dot.below);
            }
        }
    }

    void Probe(const PixelStory& story) {
        const Event emitted{DotProduct(story.EmittedFrom, n), story.EmittedAt * LightSpeed};
        const Event now{DotProduct(story.NowAt, n), 0};
        const DiagramPoint e = m.Shown(emitted), p = m.Shown(now);
        Line(DiagramRole::Probe, DiagramInk::Probe, e, {-e.x, -e.ct}, 0, 1, {}, false, true);
        // The point's worldline from its emission to where it is at the picture's moment.
        Line(DiagramRole::Probe, DiagramInk::Probe, e, {p.x - e.x, p.ct - e.ct}, 0, 1,
             Tr(DiagramText::ProbePath), true);
        Dot(DiagramRole::Probe, DiagramInk::Probe, e, false,
            Tr(DiagramText::Probe, std::to_string(story.Column), std::to_string(story.Row)) + ": " +
                Tr(DiagramText::ProbeNow, Fixed(story.EmittedAt * 1e9, 1)),
            e.x < 0 ? LabelSide::Left : LabelSide::Right);
    }
};

}  // namespace

Diagram MakeDiagram(const PictureSetup& setup, LiveLanguage language, DiagramFrame frame,
                    const PixelStory* probe) {
    Builder b{setup, language, {}, {}, {}, {}, {}};
    Motion& m = b.m;
    m.beta = setup.Velocity.Length;
    m.relativistic = setup.Relativistic;
    m.gamma = setup.Relativistic && m.beta < 1 ? 1 / std::sqrt(1 - m.beta * m.beta) : 1;
    m.lightInWords = !setup.Relativistic && setup.CameraMoves && m.beta > 0;
    m.frame = frame;
    b.n = m.beta > 0 ? setup.Velocity : MakeVector(1, 0, 0);
    NormalizeVector(b.n);
    Diagram& d = b.d;
    d.frame = frame;
    d.along = b.n;
    d.beta = m.beta;
    d.relativistic = m.relativistic;
    d.title =
        b.Tr(DiagramText::Title) + " " +
        b.Tr(frame == DiagramFrame::Camera ? DiagramText::CameraFrame : DiagramText::WordsFrame);
    d.xAxis = b.Tr(DiagramText::Place);
    d.ctAxis = b.Tr(DiagramText::Time);
    b.Inks();
    b.Notes();

    // An exact picture keeps its words in their rest frame: along the motion they reach in C at
    // the time 0 a 1/gamma of it (the origins meet at the picture's event).
    const double contraction = setup.Exact ? 1 / m.gamma : 1;
    std::vector<DiagramPoint> keep{{0, 0}};
    for (int i = 0; i < 2; ++i) {
        WordSpan& span = b.words[static_cast<std::size_t>(i)];
        span = SpanOf(setup.Boxes[static_cast<std::size_t>(i)], b.n, contraction);
        if (!span.valid) {
            continue;
        }
        for (const double s0 : {span.front, span.back}) {
            // Where the worldline crosses the shown frame's time 0.
            const double slope = m.frame == DiagramFrame::Words ? 0 : m.beta;
            const DiagramPoint at = m.Shown({s0, 0});
            keep.push_back({at.x - slope * at.ct, 0});
            for (EmissionEvent e : Emissions(m, s0, span.across.Length)) {
                e.word = i + 1;
                e.back = s0 == span.back && span.back != span.front;
                const double along = s0 + m.beta * e.ct;
                e.place = MakeVector(along * b.n.X + span.across.X, along * b.n.Y + span.across.Y,
                                     along * b.n.Z + span.across.Z);
                keep.push_back(e.shown);
                d.emissions.push_back(e);
            }
        }
    }
    const bool probed = probe != nullptr && probe->Object != SeenObject::Sky &&
                        probe->LightTravels && std::isfinite(probe->EmittedAt);
    if (probed) {
        keep.push_back(
            m.Shown({DotProduct(probe->EmittedFrom, b.n), probe->EmittedAt * LightSpeed}));
    }
    b.FitWindow(keep);
    b.Words();
    b.Axes();
    b.Cone();
    b.Camera();
    b.Light();
    if (probed) {
        b.Probe(*probe);
    }
    b.KeepLabelsInside();
    return std::move(b.d);
}

}  // namespace relcam

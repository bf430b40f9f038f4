#include "experiment/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "experiment/run_motion.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

// A single large picture fills the drawing area from x = 50 to 50 pixels before its right edge
// and from below the six header lines to 10 pixels above its bottom.
constexpr std::int32_t LargeLeft = 50, LargeRightMargin = 50, LargeBottomMargin = 10;
std::int32_t LargeTopRow() {
    return 6 * LineHeight;
}

constexpr SceneColours GreyColours{255, 255, 255, 255, 255, 255, 150, 200, 0};
constexpr SceneColours SpectrumColours{35, 120, 60, 60, 50, 50, 230, 210, 110};

// The film from -FilmHalfWidth to FilmHalfWidth across and from -halfHeight to halfHeight up,
// its edges on the centres of the outer pixels.
FilmWindow FilmMapping(std::int32_t width, std::int32_t height, double halfHeight) {
    FilmWindow window;
    window.left = -FilmHalfWidth;
    window.top = halfHeight;
    window.scaleX = (width - 1) / (FilmHalfWidth - -FilmHalfWidth);
    window.scaleY = (height - 1) / (halfHeight - -halfHeight);
    return window;
}

}  // namespace

FilmWindow PictureFilm(std::int32_t width, std::int32_t height) {
    const double W = width, H = height;
    return FilmMapping(width, height, FilmHalfWidth * H / W);
}

FilmWindow LargePictureFilm(std::int32_t width, std::int32_t height) {
    return FilmMapping(width, height, FilmHalfWidth * LargePictureHeight / LargePictureWidth);
}

RunWords WordsOfRun(bool relativistic) {
    return relativistic ? RunWords{"Photon", "Lichtuhr", 3, 4}
                        : RunWords{"Kompass", "Uhrwerk", 4, 4};
}

RunWords WordsOf(const RunAnswers& a) {
    RunWords words = WordsOfRun(a.Relativistic);
    if (!a.FirstWord.Letters.empty()) {
        words.first = a.FirstWord.Letters;
        words.firstSplit = a.FirstWord.Split;
    }
    if (!a.SecondWord.Letters.empty()) {
        words.second = a.SecondWord.Letters;
        words.secondSplit = a.SecondWord.Split;
    }
    return words;
}

const SceneColours& SceneColoursOf(bool greyScale) {
    return greyScale ? GreyColours : SpectrumColours;
}

FaceColours WordFaceColours(bool greyScale) {
    const SceneColours& c = SceneColoursOf(greyScale);
    return {c.plusX, c.minusX, c.plusY, c.minusY, c.plusZ, c.minusZ};
}

void PrepareRun() {
    const RunAnswers& a = Experiment.Answers;
    RunProgress& run = Experiment.Run;
    ColourMode = true;
    if (a.GreyScale) {
        UseGreyPalette();
    } else {
        UseSpectrumPalette();
    }

    // The picture rectangle: small 160 x 112, large 544 x 352, centred in the drawing area; a
    // single large picture fills the drawing area below the header lines instead.
    const bool small = SmallPicture(a);
    run.PicLeft = 50;
    run.PicTop = 50;
    run.PicRight = small ? 209 : 593;
    run.PicBottom = small ? 161 : 401;
    if (SingleLargePicture(a)) {
        run.PicRight = GraphWidth() - LargeRightMargin;
        run.PicTop = LargeTopRow();
        run.PicBottom = GraphHeight() - LargeBottomMargin;
    } else {
        const std::int32_t w = run.PicRight - run.PicLeft, h = run.PicBottom - run.PicTop;
        run.PicLeft = (GraphWidth() - w) / 2;
        run.PicRight = run.PicLeft + w;
        run.PicTop = (GraphHeight() - h) / 2;
        run.PicBottom = run.PicTop + h;
    }
    FillBox(run.PicLeft, run.PicTop, run.PicRight - run.PicLeft, run.PicBottom - run.PicTop);
    run.Film = PictureFilm(run.PicRight - run.PicLeft + 1, run.PicBottom - run.PicTop + 1);
    run.Motion = MotionOfRun(a);
    run.Moment = FirstMoment(a);
    run.CurrentRow = run.PicTop;
    run.Aborted = false;
}

bool LargePictureFits() {
    return GraphWidth() - LargeRightMargin >= LargeLeft &&
           GraphHeight() - LargeBottomMargin >= LargeTopRow();
}

TMatrix TurnCameraToWord(const TVector& c, const TVector& v, double wordSpacing, bool cameraMoves,
                         bool relativistic) {
    // T: the midpoint between the two words' centres. Light reaching the camera now left the
    // midpoint at the time -t, when it stood at T - t V: |T - t V| = t gives
    // (1 - beta^2) t^2 + 2 (T.V) t - |T|^2 = 0, the larger root. A classical moving camera sees
    // the light at its own speed relative to the words at rest: t = |T|. Only the direction of
    // T - t V matters, so the equation is solved in units of |T| (t = |T| tau), which keeps
    // every term finite however far away the words are.
    double x = c.X - wordSpacing / 2, y = c.Y, z = c.Z;
    const double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (largest > 0 && std::isfinite(largest)) {
        x /= largest;
        y /= largest;
        z /= largest;
    }
    TVector unit = MakeVector(x, y, z);
    NormalizeVector(unit);  // a zero T stays zero
    double tau = unit.Length > 0 && (x != 0 || y != 0 || z != 0) ? 1.0 : 0.0;
    if (!(cameraMoves && !relativistic) && tau > 0) {
        const double beta = v.Length;
        const QuadraticRoots roots =
            SolveQuadratic(1.0 - beta * beta, 2.0 * DotProduct(unit, v), -1.0);
        tau = roots.root2;
    }
    return TurnCameraTowards(
        MakeVector(unit.X - tau * v.X, unit.Y - tau * v.Y, unit.Z - tau * v.Z));
}

TMatrix TurnCameraTowards(const TVector& q) {
    // The light from q reaches the pinhole travelling along -q; the turn takes the picture
    // centre's ray (1, 0, 0) to (cos phi, sin phi, 0), that way in the horizontal plane.
    return RotationAboutZ(AngleOf(q.Y, q.X) + std::numbers::pi);
}

}  // namespace relcam

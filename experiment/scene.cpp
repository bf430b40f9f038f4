#include "experiment/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "experiment/state.h"
#include "experiment/texts.h"
#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "kernel/console.h"
#include "kernel/palette.h"

namespace relcam {

namespace {

struct WorldWindow {
    std::int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    double left = 0, right = 0, bottom = 0, top = 0;
    double scaleX = 1, scaleY = 1;  // pixels per world unit
};
WorldWindow film;
std::uint64_t preparedPictures = 0;

// The floor reaches far beyond the horizon of every picture.
constexpr double FloorHalfLength = 200000, FloorHalfWidth = 100000;  // m along x, y

// Palette indices of a spectrum-coloured scene (index i is 380 + i*400/255 nm) and of a grey one.
struct SceneColours {
    std::int32_t plusX, minusX, plusY, minusY, plusZ, minusZ, floorMark, floor, secondWordOffset;
};
constexpr SceneColours GreyColours{255, 255, 255, 255, 255, 255, 150, 200, 0};
constexpr SceneColours SpectrumColours{35, 120, 60, 60, 50, 50, 230, 210, 110};

double LorentzFactor(double v) {
    return 1.0 / std::sqrt(1.0 - v * v);
}

}  // namespace

double GammaMinusOne(double speed) {
    // gamma - 1 = gamma beta^2 / (1 + sqrt(1 - beta^2)); the plain difference is 0 below
    // about 1e-8 c.
    const double root = std::sqrt(1.0 - speed * speed);
    return speed * speed / (root * (1.0 + root));
}

MotionConstants AcceleratedMotionFor(double finalSpeed, double distance) {
    // Hyperbolic motion from rest with the constant proper acceleration a reaches the Lorentz
    // factor gamma after the distance d = c^2 (gamma - 1) / a, at the coordinate time
    // t = gamma v / a.
    const double c = LightSpeed;
    const double acceleration = c * c * GammaMinusOne(finalSpeed) / distance;
    const double finalGamma = 1.0 / std::sqrt(1.0 - finalSpeed * finalSpeed);
    return {acceleration, std::fabs(finalGamma * finalSpeed * c / acceleration)};
}

bool MotionCanBeFormed(const MotionConstants& motion) {
    return std::isfinite(motion.acceleration) && motion.acceleration != 0 &&
           std::isfinite(motion.totalTime) && motion.totalTime > 0;
}

void SetPixelWindow(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow,
                    std::int32_t lastRow) {
    film.firstColumn = firstColumn;
    film.lastColumn = lastColumn;
    film.firstRow = firstRow;
    film.lastRow = lastRow;
}

void SetWorldWindow(double left, double right, double bottom, double top) {
    film.left = left;
    film.right = right;
    film.bottom = bottom;
    film.top = top;
    film.scaleX = (film.lastColumn - film.firstColumn) / (right - left);
    film.scaleY = (film.lastRow - film.firstRow) / (top - bottom);
}

double WorldX(std::int32_t column) {
    return (column - film.firstColumn) / film.scaleX + film.left;
}

double WorldY(std::int32_t row) {
    return (film.firstRow - row) / film.scaleY + film.top;
}

void ResetWorldWindow() {
    film = WorldWindow{};
}

FaceColours WordFaceColours(bool greyScale) {
    const SceneColours& c = greyScale ? GreyColours : SpectrumColours;
    return {c.plusX, c.minusX, c.plusY, c.minusY, c.plusZ, c.minusZ};
}

void DeriveRunValues(TExperiment& e) {
    e.StartX = e.WordX;
    if (e.Relativistic) {
        e.Word1Text = "Photon";
        e.Word1Split = 3;
        e.Word2Text = "Lichtuhr";
        e.Word2Split = 4;
    } else {
        e.Word1Text = "Kompass";
        e.Word1Split = 4;
        e.Word2Text = "Uhrwerk";
        e.Word2Split = 4;
    }
    const SceneColours& colours = e.GreyScale ? GreyColours : SpectrumColours;
    e.FloorMarkColour = colours.floorMark;
    e.FloorColour = colours.floor;
    e.SecondWordOffset = colours.secondWordOffset;
    e.LetterWidth = RestLetterWidth;
    e.LetterDepth = RestLetterDepth;
    e.LetterHeight = RestLetterHeight;
    e.WordSpacing = RestWordSpacing;
    if (e.Accelerated) {
        // The dialogue makes sure that the constants can be formed: 0 < |FinalSpeed| < 1, a
        // finite distance X2 - WordX other than 0 and at least two pictures.
        e.AccelDistance = e.X2 - e.WordX;
        const MotionConstants motion = AcceleratedMotionFor(e.FinalSpeed, e.AccelDistance);
        e.Acceleration = motion.acceleration;
        e.TotalTime = motion.totalTime;
        e.TimeStep = e.TotalTime / (e.PictureCount - 1);
    }
}

FilmWindow LargePictureFilm(std::int32_t width, std::int32_t height) {
    // The film is 36 mm wide and as high as the large picture's aspect ratio makes it.
    const double halfHeight = FilmHalfWidth * LargePictureHeight / LargePictureWidth;
    FilmWindow window;
    window.left = -FilmHalfWidth;
    window.top = halfHeight;
    window.scaleX = (width - 1) / (2 * FilmHalfWidth);
    window.scaleY = (height - 1) / (halfHeight - -halfHeight);
    return window;
}

FilmWindow CurrentFilm() {
    return {film.left, film.top, film.scaleX, film.scaleY};
}

void PrepareRun() {
    TExperiment& e = Experiment;
    ++preparedPictures;
    DeriveRunValues(e);
    ColourMode = true;
    if (e.GreyScale) {
        UseGreyPalette();
    } else {
        UseSpectrumPalette();
    }
    const FaceColours faces = WordFaceColours(e.GreyScale);
    FaceColourPlusX = faces.PlusX;
    FaceColourMinusX = faces.MinusX;
    FaceColourPlusY = faces.PlusY;
    FaceColourMinusY = faces.MinusY;
    FaceColourPlusZ = faces.PlusZ;
    FaceColourMinusZ = faces.MinusZ;

    // The picture rectangle: small 160 x 112, large 544 x 352, centred in the drawing area; a
    // single large picture fills the drawing area below the header lines instead.
    const bool small = e.LargeAnswer == "N" || e.LargeAnswer == "n";
    e.PicLeft = 50;
    e.PicTop = 50;
    e.PicRight = small ? 209 : 593;
    e.PicBottom = small ? 161 : 401;
    if (e.SinglePicture && IsYesLetter(e.LargeAnswer)) {
        e.PicRight = GraphWidth() - 50;
        e.PicTop = 6 * LineHeight;
        e.PicBottom = GraphHeight() - 10;
    } else {
        const std::int32_t w = e.PicRight - e.PicLeft, h = e.PicBottom - e.PicTop;
        e.PicLeft = (GraphWidth() - w) / 2;
        e.PicRight = e.PicLeft + w;
        e.PicTop = (GraphHeight() - h) / 2;
        e.PicBottom = e.PicTop + h;
    }
    FillBox(e.PicLeft, e.PicTop, e.PicRight - e.PicLeft, e.PicBottom - e.PicTop);

    // The film is 36 mm wide and as high as the picture's aspect ratio makes it.
    SetPixelWindow(e.PicLeft, e.PicRight, e.PicTop, e.PicBottom);
    const double W = e.PicRight - e.PicLeft + 1, H = e.PicBottom - e.PicTop + 1;
    SetWorldWindow(-FilmHalfWidth, FilmHalfWidth, -FilmHalfWidth * H / W, FilmHalfWidth * H / W);
    e.SolidsCreated = true;  // the solids live in the record and are rebuilt in place
    e.CurrentRow = e.PicTop;
    e.Aborted = false;
}

std::uint64_t PreparedPictureCount() {
    return preparedPictures;
}

void PreparePicture() {
    ++preparedPictures;
    DerivePictureValues(Experiment, CurrentFaceColours());
    TitleText = std::string(Text(TextKey::CalculationTitle));
}

void DerivePictureValues(TExperiment& e, const FaceColours& faces) {
    e.GammaX = e.GammaY = e.GammaZ = 1.0;
    const TVector& v = e.CameraMoves ? e.CameraVelocity : e.WordVelocity;
    if (e.Relativistic) {
        // Each axis gets the Lorentz factor of its own velocity component.
        e.GammaX = LorentzFactor(v.X);
        e.GammaY = LorentzFactor(v.Y);
        e.GammaZ = LorentzFactor(v.Z);
    }
    e.LetterWidth = RestLetterWidth;
    e.LetterDepth = RestLetterDepth;
    e.LetterHeight = RestLetterHeight;
    e.WordSpacing = RestWordSpacing;
    if (e.Relativistic) {
        e.LetterDepth = RestLetterDepth / e.GammaX;
        e.LetterWidth = RestLetterWidth / e.GammaY;
        e.LetterHeight = RestLetterHeight / e.GammaZ;
    }
    e.RelativeVelocity =
        e.CameraMoves ? MakeVector(-e.CameraVelocity.X, -e.CameraVelocity.Y, -e.CameraVelocity.Z)
                      : MakeVector(e.WordVelocity.X, e.WordVelocity.Y, e.WordVelocity.Z);
    const double beta = e.RelativeVelocity.Length;
    if (e.Doppler && e.Relativistic) {
        e.InverseGamma = std::sqrt(1.0 - beta * beta);
    }
    // A moving camera sees the words' positions and spacing contracted; the record keeps the
    // rest-frame position, only this picture's copy is contracted.
    e.SceneX = e.WordX;
    e.SceneY = e.WordY;
    if (e.Relativistic && e.CameraMoves) {
        e.WordSpacing = RestWordSpacing / e.GammaX;
        e.SceneX = e.WordX / e.GammaX;
        e.SceneY = e.WordY / e.GammaY;
    }

    // The floor at the height of the letters' feet; it moves with the words when the camera moves.
    const double z = e.WordZ - e.LetterHeight / 2;
    const double shiftX = e.CameraMoves ? e.SceneX : 0.0, shiftY = e.CameraMoves ? e.SceneY : 0.0;
    const TVector p1 = MakeVector(-FloorHalfLength - shiftX, -FloorHalfWidth - shiftY, z);
    const TVector p2 = MakeVector(FloorHalfLength - shiftX, -FloorHalfWidth - shiftY, z);
    const TVector p3 = MakeVector(FloorHalfLength - shiftX, FloorHalfWidth - shiftY, z);
    e.Floor = MakeFace(p1, p2, p3, e.FloorColour);

    e.WordCentre = MakeVector(e.SceneX, e.SceneY, e.WordZ);
    if (e.TurnCamera) {
        e.CameraTurn = TurnCameraToWord(e, e.WordCentre, e.RelativeVelocity);
    }
    BuildWordSolid(e.Word1Text, e.WordCentre, e.Word1Split, e.LetterWidth, e.LetterDepth,
                   e.LetterHeight, faces, e.WordSolid1);
    e.WordCentre.X -= e.WordSpacing;
    BuildWordSolid(e.Word2Text, e.WordCentre, e.Word2Split, e.LetterWidth, e.LetterDepth,
                   e.LetterHeight, faces, e.WordSolid2);
    e.Speed = std::fabs(e.CameraMoves ? e.CameraVelocity.X : e.WordVelocity.X);
    e.SpeedText = FormatReal(e.Speed, 1.3);
}

TMatrix TurnCameraToWord(const TVector& c, const TVector& v) {
    return TurnCameraToWord(Experiment, c, v);
}

TMatrix TurnCameraToWord(const TExperiment& e, const TVector& c, const TVector& v) {
    // T: the midpoint between the two words' centres. Light reaching the camera now left the
    // midpoint at the time -t, when it stood at T - t V: |T - t V| = t gives
    // (1 - beta^2) t^2 + 2 (T.V) t - |T|^2 = 0, the larger root. A classical moving camera sees
    // the light at its own speed relative to the words at rest: t = |T|. Only the direction of
    // T - t V matters, so the equation is solved in units of |T| (t = |T| tau), which keeps
    // every term finite however far away the words are.
    double x = c.X - e.WordSpacing / 2, y = c.Y, z = c.Z;
    const double largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (largest > 0 && std::isfinite(largest)) {
        x /= largest;
        y /= largest;
        z /= largest;
    }
    TVector unit = MakeVector(x, y, z);
    NormalizeVector(unit);  // a zero T stays zero
    double tau = unit.Length > 0 && (x != 0 || y != 0 || z != 0) ? 1.0 : 0.0;
    if (!(e.CameraMoves && !e.Relativistic) && tau > 0) {
        const double beta = v.Length;
        const QuadraticRoots roots =
            SolveQuadratic(1.0 - beta * beta, 2.0 * DotProduct(unit, v), -1.0);
        tau = roots.root2;
    }
    const TVector q = MakeVector(unit.X - tau * v.X, unit.Y - tau * v.Y, unit.Z - tau * v.Z);
    const double phi = AngleOf(q.Y, q.X) + std::numbers::pi;
    return RotationAboutZ(phi);
}

}  // namespace relcam

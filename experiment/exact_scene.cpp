#include "experiment/exact_scene.h"

#include <cmath>

#include "experiment/run_answers.h"
#include "experiment/run_motion.h"
#include "experiment/scene.h"
#include "geometry/alphabet.h"

namespace relcam {

namespace {

// Frames: C, the camera's rest frame at the moment of the picture (time 0), the pinhole at the
// origin; W, the words' rest frame, moving with v = beta n (|n| = 1) relative to C, with the same
// origin at that moment. An event at C's time 0 and place x has in W the place
//   x' = x + (gamma - 1) (x.n) n
// (its time there, -gamma v.x, does not matter for bodies at rest in W), so a body resting in W,
// whose place in C at the time 0 is x (contracted along n), rests at x': its lengths along n are
// stretched by gamma, those across it are kept.
struct Boost {
    TVector n;
    double gamma, gammaMinusOne;

    TVector Stretch(const TVector& x) const {
        const double along = gammaMinusOne * DotProduct(x, n);
        return MakeVector(x.X + along * n.X, x.Y + along * n.Y, x.Z + along * n.Z);
    }
    // The diagonal entries of the stretch, 1 + (gamma - 1) n_k^2, and of the contraction along
    // n, 1 + (1/gamma - 1) n_k^2, for the axis k; written so that they are gamma, 1/gamma or 1
    // exactly for motion along an axis.
    double StretchOfAxis(double nk) const { return (1 - nk * nk) + gamma * nk * nk; }
    double ContractionOfAxis(double nk) const { return (1 - nk * nk) + nk * nk / gamma; }
};

}  // namespace

ExactMidpoint PlaceExactScene(const RunAnswers& a, const PictureMoment& m,
                              const ExactFloorSize& floor, PictureSetup& s) {
    const double beta = s.Beta;
    TVector n = s.Velocity;
    NormalizeVector(n);
    const Boost boost{n, s.Gamma, GammaMinusOne(beta)};

    // Where the words rest in W. The runs give the first word's centre as the model reads it: when
    // the words move, in C at the time 0, the second word 150 m behind it along -x in C; when the
    // camera moves, x and y in the words' own frame, the second word 150 m behind it there, and
    // the height in C at the time 0 (the model contracts x and y only). Motion along an axis thus
    // gives the model's scene, stretched along that axis.
    TVector first, second;
    if (a.CameraMoves) {
        const TVector height = boost.Stretch(MakeVector(0, 0, a.WordZ));
        first = MakeVector(m.WordX + height.X, m.WordY + height.Y, height.Z);
        second = MakeVector(first.X - RestWordSpacing, first.Y, first.Z);
    } else {
        first = boost.Stretch(MakeVector(m.WordX, m.WordY, a.WordZ));
        second = boost.Stretch(MakeVector(m.WordX - RestWordSpacing, m.WordY, a.WordZ));
    }
    const RunWords words = WordsOf(a);
    const FaceColours faces = WordFaceColours(a.GreyScale);
    // The solids are large: built one after the other into one place.
    TWordSolid solid{};
    BuildWordSolid(words.first, first, words.firstSplit, RestLetterWidth, RestLetterDepth,
                   RestLetterHeight, faces, solid);
    s.Word1 = MakeWordAccelerator(solid);
    s.Boxes[0] = BoxesOfWord(solid);
    BuildWordSolid(words.second, second, words.secondSplit, RestLetterWidth, RestLetterDepth,
                   RestLetterHeight, faces, solid);
    s.Word2 = MakeWordAccelerator(solid);
    s.Boxes[1] = BoxesOfWord(solid);

    // The floor lies at the height of the letters' feet, the point below the centre of the first
    // word, in the frame it rests in, with the model's size.
    const double halfX = floor.HalfX, halfY = floor.HalfY;
    double floorZ, shiftX = 0, shiftY = 0, scaleX = 1, scaleY = 1;
    if (a.CameraMoves) {
        // At rest in W with the words: its pattern of square 20 m cells is laid out there, moved
        // with the words as the model moves it, and its lines and the camera's mark are drawn
        // there (the camera is at W's origin at the moment of the picture).
        floorZ = first.Z - RestLetterHeight / 2;
        shiftX = first.X;
        shiftY = first.Y;
        scaleX = boost.StretchOfAxis(n.X);
        scaleY = boost.StretchOfAxis(n.Y);
        if (s.Velocity.X != 0) {
            s.ShiftX = first.X;
        }
        if (s.Velocity.X == 0 || s.Velocity.Y != 0) {
            s.ShiftY = first.Y;
        }
        s.SceneX = first.X;
        s.WordSpacing = RestWordSpacing;
        s.LetterDepth = RestLetterDepth;
        s.LetterWidth = RestLetterWidth;
        s.MarkLineHalfWidth *= scaleX;  // the model's lines are as wide as that in C
    } else {
        // At rest in C, as in the model; the letters' feet there are contracted along n.
        floorZ = a.WordZ - RestLetterHeight / 2 * boost.ContractionOfAxis(n.Z);
    }
    const TVector p1 = MakeVector(-halfX * scaleX - shiftX, -halfY * scaleY - shiftY, floorZ);
    const TVector p2 = MakeVector(halfX * scaleX - shiftX, -halfY * scaleY - shiftY, floorZ);
    const TVector p3 = MakeVector(halfX * scaleX - shiftX, halfY * scaleY - shiftY, floorZ);
    s.Floor = MakeFace(p1, p2, p3, s.FloorColour);
    s.FloorSeen = SeenFromPinhole(s.Floor, s.FloorFace);

    // The midpoint m between the words rests in W; its light reaches the pinhole at the time 0
    // travelling along d' = -m / |m| there. In C, which moves with -v relative to W, that light
    // travels along d' + (gamma - 1) (d'.n) n + gamma v (aberration; the positive factor
    // 1 / (gamma (1 + v.d')) dropped), and the camera sees the midpoint where minus that points:
    // along Stretch(m / |m|) - gamma v. At C's time 0 the midpoint is at m contracted along n.
    TVector unit =
        MakeVector((first.X + second.X) / 2, (first.Y + second.Y) / 2, (first.Z + second.Z) / 2);
    NormalizeVector(unit);
    const TVector stretched = boost.Stretch(unit);
    const double back = s.Gamma * beta;
    const double contracted = (1 / s.Gamma - 1) * DotProduct(unit, n);
    return ExactMidpoint{
        MakeVector(stretched.X - back * n.X, stretched.Y - back * n.Y, stretched.Z - back * n.Z),
        MakeVector(unit.X + contracted * n.X, unit.Y + contracted * n.Y,
                   unit.Z + contracted * n.Z)};
}

}  // namespace relcam

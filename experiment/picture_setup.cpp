#include "experiment/picture_setup.h"

#include <cmath>
#include <numbers>

#include "experiment/exact_scene.h"
#include "experiment/run_answers.h"
#include "experiment/run_motion.h"

namespace relcam {

namespace {

// The floor's checker pattern: cells of 20 m (Lorentz-contracted when the camera moves in a
// relativistic picture), counted from a far origin so that no cell straddles zero.
constexpr double CheckerCell = 20, CheckerOrigin = 100000;
// The floor reaches far beyond the horizon of every picture.
constexpr double FloorHalfLength = 200000, FloorHalfWidth = 100000;  // m along x, y

double LorentzFactor(double v) {
    return 1.0 / std::sqrt(1.0 - v * v);
}

constexpr double Radians = std::numbers::pi / 180;

}  // namespace

TMatrix LookTurn(double heading, double pitch) {
    return MultiplyMatrices(RotationAboutZ(-heading * Radians), RotationAboutY(pitch * Radians));
}

TVector AllAroundRay(const PictureSetup& s, int column, int row) {
    // As the row kernel computes it (packet_rows.cpp), lane by lane.
    const int first = column - column % AllAroundSteps, step = column - first;
    const double longitude = (180 - (first + 0.5) * 360 / s.Width) * Radians;
    const double latitude = (90 - (row + 0.5) * 180 / s.Height) * Radians;
    const double c = std::cos(longitude), sn = std::sin(longitude);
    const double across = std::cos(latitude);
    const double cosine = c * s.StepCos[step] + sn * s.StepSin[step];
    const double sine = sn * s.StepCos[step] - c * s.StepSin[step];
    return MakeVector(across * cosine, across * sine, -std::sin(latitude));
}

PictureSetup MakePictureSetup(const RunAnswers& a, const PictureMoment& m, const FilmWindow& film,
                              std::int32_t width, std::int32_t height) {
    PictureSetup s;
    s.Width = width;
    s.Height = height;
    s.Film = film;
    s.FocalLength = a.FocalLength;
    s.AllAround = a.AllAround;
    if (s.AllAround) {
        for (int k = 0; k < AllAroundSteps; ++k) {
            const double angle = k * 360.0 / width * Radians;
            s.StepCos[static_cast<std::size_t>(k)] = std::cos(angle);
            s.StepSin[static_cast<std::size_t>(k)] = std::sin(angle);
        }
    }

    // The motion: the words relative to the camera.
    s.Relativistic = a.Relativistic;
    s.CameraMoves = a.CameraMoves;
    s.Velocity = RelativeVelocityAt(a, m);
    s.Beta = s.Velocity.Length;
    s.Gamma = a.Relativistic ? 1.0 / std::sqrt(1.0 - s.Beta * s.Beta) : 1.0;
    s.BoostTime = s.Gamma;
    if (a.Doppler && a.Relativistic) {
        s.InverseGamma = std::sqrt(1.0 - s.Beta * s.Beta);
    }
    s.SecondImage = !a.Relativistic && a.CameraMoves && s.Beta > 1;
    s.Exact = a.Exact && a.Relativistic && s.Beta > 0 && s.Beta < 1;

    // The Lorentz contraction, simplified: each axis gets the Lorentz factor of its own velocity
    // component, so that the letters stay boxes along the axes. For a motion along an axis this
    // is the exact contraction; for an oblique one the exact body would be contracted along the
    // velocity by the factor of the whole speed, and its boxes would no longer be upright.
    double gammaX = 1, gammaY = 1, gammaZ = 1;
    double letterWidth = RestLetterWidth, letterDepth = RestLetterDepth,
           letterHeight = RestLetterHeight, wordSpacing = RestWordSpacing;
    const TVector& v = a.CameraMoves ? m.CameraVelocity : m.WordVelocity;
    if (a.Relativistic) {
        gammaX = LorentzFactor(v.X);
        gammaY = LorentzFactor(v.Y);
        gammaZ = LorentzFactor(v.Z);
        letterDepth = RestLetterDepth / gammaX;
        letterWidth = RestLetterWidth / gammaY;
        letterHeight = RestLetterHeight / gammaZ;
    }
    // A moving camera sees the words' positions and spacing contracted; the answers keep the
    // rest-frame position.
    double sceneX = m.WordX, sceneY = m.WordY;
    if (a.Relativistic && a.CameraMoves) {
        wordSpacing = RestWordSpacing / gammaX;
        sceneX = m.WordX / gammaX;
        sceneY = m.WordY / gammaY;
    }

    // Colours.
    const SceneColours& colours = SceneColoursOf(a.GreyScale);
    s.GreyScale = a.GreyScale;
    s.Doppler = a.Doppler;
    s.InvisibleLight = a.InvisibleLight && !a.GreyScale;
    s.SecondWordOffset = colours.secondWordOffset;
    s.FloorColour = colours.floor;
    s.FloorMarkColour = colours.floorMark;

    // The floor at the height of the letters' feet; it moves with the words when the camera
    // moves. Its corners as the model lays it out (an exact picture takes its size from them).
    const double shiftX = a.CameraMoves ? sceneX : 0.0, shiftY = a.CameraMoves ? sceneY : 0.0;
    const double z = a.WordZ - letterHeight / 2;
    const TVector p1 = MakeVector(-FloorHalfLength - shiftX, -FloorHalfWidth - shiftY, z);
    const TVector p2 = MakeVector(FloorHalfLength - shiftX, -FloorHalfWidth - shiftY, z);
    const TVector p3 = MakeVector(FloorHalfLength - shiftX, FloorHalfWidth - shiftY, z);
    s.CellX = s.CellY = CheckerCell;
    s.OriginX = s.OriginY = CheckerOrigin;
    s.FloorMarks = a.CameraMoves && s.Velocity.X != 0 && s.Velocity.Y == 0;
    s.SceneX = sceneX;
    s.WordSpacing = wordSpacing;
    s.LetterDepth = letterDepth;
    s.LetterWidth = letterWidth;

    // The first word's centre; the second stands wordSpacing behind it along -x.
    TVector centre = MakeVector(sceneX, sceneY, a.WordZ);
    // Where the camera sees the point midway between the words (for the turn to the words).
    ExactMidpoint midpoint{};
    if (s.Exact) {
        // The words at rest in their own frame, the floor in the frame it rests in.
        const ExactFloorSize size{SubtractVectors(p1, p2).Length / 2,
                                  SubtractVectors(p3, p2).Length / 2};
        midpoint = PlaceExactScene(a, m, size, s);
    } else {
        const RunWords words = WordsOf(a);
        const FaceColours faces = WordFaceColours(a.GreyScale);
        TWordSolid solid{};  // large: the two words are built one after the other into one place
        BuildWordSolid(words.first, centre, words.firstSplit, letterWidth, letterDepth,
                       letterHeight, faces, solid);
        s.Word1 = MakeWordAccelerator(solid);
        s.Boxes[0] = BoxesOfWord(solid);
        TVector second = centre;
        second.X -= wordSpacing;
        BuildWordSolid(words.second, second, words.secondSplit, letterWidth, letterDepth,
                       letterHeight, faces, solid);
        s.Word2 = MakeWordAccelerator(solid);
        s.Boxes[1] = BoxesOfWord(solid);
        s.Floor = MakeFace(p1, p2, p3, colours.floor);
        s.FloorSeen = SeenFromPinhole(s.Floor, s.FloorFace);
        if (a.Relativistic && a.CameraMoves) {
            s.CellX /= gammaX;
            s.CellY /= gammaY;
            s.OriginX /= gammaX;
            s.OriginY /= gammaY;
        }
        // The pattern moves with the words when the camera moves.
        if (a.CameraMoves) {
            if (s.Velocity.X != 0) {
                s.ShiftX = sceneX;
            }
            if (s.Velocity.X == 0 || s.Velocity.Y != 0) {
                s.ShiftY = sceneY;
            }
        }
    }

    // Where the camera looks: turned to the words and/or by the free look. A camera looking
    // straight along -x turns no ray (not even by the identity: its pictures stay as they were).
    const bool look =
        std::isfinite(a.Heading) && std::isfinite(a.Pitch) && (a.Heading != 0 || a.Pitch != 0);
    s.TurnCamera = a.TurnCamera || look;
    if (a.TurnCamera) {
        // The exact picture's camera turns to where its own light shows the words, the model's to
        // where the model's light shows them; the measured picture's to where they are at the
        // picture's moment.
        const TVector still{};
        if (s.Exact) {
            s.CameraTurn = TurnCameraTowards(a.Measured ? midpoint.Now : midpoint.Seen);
        } else {
            s.CameraTurn = TurnCameraToWord(centre, a.Measured ? still : s.Velocity, wordSpacing,
                                            a.CameraMoves, a.Relativistic);
        }
    }
    if (look) {
        const TMatrix turn = LookTurn(a.Heading, a.Pitch);
        s.CameraTurn = a.TurnCamera ? MultiplyMatrices(s.CameraTurn, turn) : turn;
    }
    if (a.Measured) {
        MeasuredInstead(s);
    }
    return s;
}

void MeasuredInstead(PictureSetup& s) {
    s.Measured = true;
    s.Doppler = false;
    s.InverseGamma = 1;
    s.SecondImage = false;
    s.Beta = 0;
    if (s.Exact) {
        s.BoostTime = 0;
    } else {
        s.Velocity = TVector{};
        s.Gamma = 1;
        s.BoostTime = 1;
    }
}

PictureSetup MakePictureSetupFromAnswers(const RunAnswers& answers, std::int32_t width,
                                         std::int32_t height) {
    return MakePictureSetup(answers, MomentOfAnswers(answers), LargePictureFilm(width, height),
                            width, height);
}

}  // namespace relcam

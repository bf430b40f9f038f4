#include "experiment/picture_setup.h"

#include <cmath>

#include "experiment/exact_scene.h"
#include "experiment/state.h"

namespace relcam {

namespace {

// The floor's checker pattern: cells of 20 m (Lorentz-contracted when the camera moves in a
// relativistic picture), counted from a far origin so that no cell straddles zero.
constexpr double CheckerCell = 20, CheckerOrigin = 100000;

PictureSetup SetupOf(const TExperiment& e, const FilmWindow& film, std::int32_t width,
                     std::int32_t height) {
    PictureSetup s;
    s.Width = width;
    s.Height = height;
    s.Film = film;
    s.FocalLength = e.FocalLength;
    s.TurnCamera = e.TurnCamera;
    s.CameraTurn = e.CameraTurn;

    s.Relativistic = e.Relativistic;
    s.CameraMoves = e.CameraMoves;
    s.Velocity = e.RelativeVelocity;
    s.Beta = s.Velocity.Length;
    s.Gamma = e.Relativistic ? 1.0 / std::sqrt(1.0 - s.Beta * s.Beta) : 1.0;
    s.InverseGamma = e.InverseGamma;
    s.SecondImage = !e.Relativistic && e.CameraMoves && s.Beta > 1;
    s.Exact = e.Exact && e.Relativistic && s.Beta > 0 && s.Beta < 1;

    s.GreyScale = e.GreyScale;
    s.Doppler = e.Doppler;
    s.SecondWordOffset = e.SecondWordOffset;
    s.FloorColour = e.FloorColour;
    s.FloorMarkColour = e.FloorMarkColour;

    s.Word1 = MakeWordAccelerator(e.WordSolid1);
    s.Word2 = MakeWordAccelerator(e.WordSolid2);
    s.Floor = e.Floor;
    s.FloorSeen = SeenFromPinhole(s.Floor, s.FloorFace);
    s.CellX = s.CellY = CheckerCell;
    s.OriginX = s.OriginY = CheckerOrigin;
    if (e.Relativistic && e.CameraMoves && !s.Exact) {
        s.CellX /= e.GammaX;
        s.CellY /= e.GammaY;
        s.OriginX /= e.GammaX;
        s.OriginY /= e.GammaY;
    }
    // The pattern moves with the words when the camera moves.
    if (e.CameraMoves) {
        const TVector& w = e.RelativeVelocity;
        if (w.X != 0) {
            s.ShiftX = e.SceneX;
        }
        if (w.X == 0 || w.Y != 0) {
            s.ShiftY = e.SceneY;
        }
    }
    s.FloorMarks = e.CameraMoves && s.Velocity.X != 0 && s.Velocity.Y == 0;
    s.SceneX = e.SceneX;
    s.WordSpacing = e.WordSpacing;
    s.LetterDepth = e.LetterDepth;
    s.LetterWidth = e.LetterWidth;
    if (s.Exact) {
        PlaceSceneInWordsFrame(e, s);
    }
    return s;
}

}  // namespace

PictureSetup MakePictureSetup(const TExperiment& e) {
    return SetupOf(e, CurrentFilm(), e.PicRight - e.PicLeft + 1, e.PicBottom - e.PicTop + 1);
}

PictureSetup MakePictureSetupFromAnswers(const TExperiment& answers, std::int32_t width,
                                         std::int32_t height) {
    TExperiment e = answers;
    DeriveRunValues(e);
    DerivePictureValues(e, WordFaceColours(e.GreyScale));
    return SetupOf(e, LargePictureFilm(width, height), width, height);
}

}  // namespace relcam

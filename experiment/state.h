// The experiment's one record: the answers and typed texts of the start dialogue (the defaults
// of the next one), the values derived for the run and for each picture, and the bookkeeping of
// the row-by-row rendering. InitExperiment gives the start values; ResetExperimentUnit restores
// the whole unit to its state before the program's start-up (for tests).
#pragma once

#include <cstdint>
#include <string>

#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "geometry/vector.h"

namespace relcam {

struct TExperiment {
    // Answers (one UTF-8 character each) and the switches set from them.
    std::string SingleAnswer, AcceleratedAnswer, ColourAnswer, LargeAnswer, RelativisticAnswer,
        CameraAnswer, DopplerAnswer, TurnAnswer;
    bool SinglePicture = false, Accelerated = false, GreyScale = false, Relativistic = false,
         CameraMoves = false, Doppler = false, TurnCamera = false;
    // A relativistic picture made exactly for any direction of motion (the words' rest frame
    // reached by the Lorentz boost) instead of the per-axis model of the runs.
    bool Exact = false;

    // Numbers typed by the user with the texts as typed.
    double WordX = 0, WordY = 0, WordZ = 0;  // first word's centre relative to the camera, m
    std::string WordXText, WordYText, WordZText;
    double FocalLength = 0;  // m
    std::string FocalLengthText;
    double X2 = 0, DeltaX = 0, Y2 = 0, DeltaY = 0;  // end and step of a uniform sequence, m
    std::string X2Text, DeltaXText, Y2Text, DeltaYText;
    TVector CameraVelocity{}, WordVelocity{};  // in units of c; only the moving body's is asked
    std::string VxText, VyText, VzText;
    double FinalSpeed = 0;  // c
    std::string FinalSpeedText;
    std::int32_t PictureCount = 0;
    std::string PictureCountText;
    std::string PictureName;  // name of a single large picture and of each saved picture
    std::int32_t LanguageChoice = 0;
    std::string LanguageText;

    // Run values.
    std::int32_t PicLeft = 0, PicTop = 0, PicRight = 0, PicBottom = 0;  // all edges inclusive
    std::string Word1Text, Word2Text;
    std::int32_t Word1Split = 0, Word2Split = 0;
    std::int32_t SecondWordOffset = 0;  // added to the colour of the second word's faces
    std::int32_t FloorColour = 0, FloorMarkColour = 0;
    bool SolidsCreated = false;
    TWordSolid WordSolid1{}, WordSolid2{};
    std::int32_t CurrentRow = 0;  // the row the next step renders
    bool Aborted = false;         // ESC during the run
    double StartX = 0, AccelDistance = 0, Acceleration = 0, TotalTime = 0, TimeStep = 0;
    double Time = 0;  // s, time of the current picture in an accelerated run

    // Picture values.
    double GammaX = 1, GammaY = 1, GammaZ = 1;
    double LetterWidth = 50, LetterDepth = 10, LetterHeight = 90;  // m, along y, x, z
    double WordSpacing = 150;                                      // m along -x
    double SceneX = 0, SceneY = 0;  // first word's x and y in the camera's frame
    TVector RelativeVelocity{};     // words relative to the camera, c
    double InverseGamma = 1;        // sqrt(1 - beta^2) for a relativistic Doppler picture
    TVector WordCentre{};
    TMatrix CameraTurn{};
    TFace Floor{};
    double Speed = 0;        // c, speed of the moving body shown in the picture
    double ProperSpeed = 0;  // acceleration * time / c in a relativistic accelerated run
    std::string SpeedText, ShownXText, ShownYText, ShownZText;

    // Counter of finished pictures over the program's lifetime.
    std::int32_t FrameNumber = 0;

    // How the last finished picture went, for a program that reports its files.
    bool LastPictureSaveTried = false, LastPictureSaved = false;
};

extern TExperiment Experiment;

// Start values of the record; Language := 0 (no language chosen yet).
void InitExperiment();
// The record as before the program's start-up (all fields zero or empty) and the world window
// cleared; the kernel's globals are left alone.
void ResetExperimentUnit();

}  // namespace relcam

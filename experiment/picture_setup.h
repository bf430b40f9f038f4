// The set-up of one picture: everything the rows of the picture read, made once when the
// picture starts and then only read, by any number of threads at once. It holds values, no
// pointers: the words' accelerators, the floor, the motion and the film mapping of the picture.
// MakePictureSetup is the one place where a picture is made from the answers: the window's runs,
// relcam-batch, the live view and the tests all call it.
#pragma once

#include <cstdint>

#include "experiment/scene.h"
#include "geometry/alphabet.h"
#include "geometry/raycast.h"
#include "geometry/vector.h"
#include "geometry/word_accelerator.h"

namespace relcam {

struct RunAnswers;
struct PictureMoment;

// The lines across the floor under the words' centres, and the mark under the camera, drawn
// when the camera moves along x only.
constexpr std::int32_t FloorLineColour = 255, CameraMarkColour = 200;

struct PictureSetup {
    // Pixels: rows and columns count from 0 at the picture's top left corner.
    std::int32_t Width = 0, Height = 0;
    FilmWindow Film;
    double FocalLength = 0;  // m
    bool TurnCamera = false;
    TMatrix CameraTurn{};

    // The motion: the words relative to the camera.
    bool Relativistic = false, CameraMoves = false;
    TVector Velocity{};  // c
    double Beta = 0;     // |Velocity|
    double Gamma = 1;    // Lorentz factor in a relativistic picture, 1 in a classical one
    double InverseGamma = 1;
    // A classical camera faster than light also sees the image of the second light speed.
    bool SecondImage = false;
    // Exact in every direction (relativistic, moving): the scene below rests in the words' rest
    // frame and the rays are boosted into it (experiment/exact_scene.h); else the per-axis model.
    bool Exact = false;

    // Colours.
    bool GreyScale = false, Doppler = false;
    std::int32_t SecondWordOffset = 0;
    std::int32_t FloorColour = 0, FloorMarkColour = 0;

    // The scene in the words' rest frame.
    WordAccelerator Word1{}, Word2{};  // the faces and bounds of each word that rays can meet
    TFace Floor{};
    PinholeFace FloorFace{};  // the floor as rays from the pinhole meet it,
    bool FloorSeen = false;   // when they can
    // The checker pattern: cell sizes, the far origin and the shift with the moving words.
    double CellX = 20, CellY = 20, OriginX = 0, OriginY = 0, ShiftX = 0, ShiftY = 0;
    // The lines under the words' centres and the mark under the camera (camera moving along x).
    bool FloorMarks = false;
    double SceneX = 0, WordSpacing = 0, LetterDepth = 0, LetterWidth = 0;
    double MarkLineHalfWidth = 0.1;  // m, of the lines across the floor
};

// The picture of the run with the given answers at the given moment, drawn at width x height
// pixels on the given film. A pure function: it reads its arguments only.
PictureSetup MakePictureSetup(const RunAnswers& answers, const PictureMoment& moment,
                              const FilmWindow& film, std::int32_t width, std::int32_t height);

// The picture of the answers' own positions and velocities (MomentOfAnswers), drawn at width x
// height pixels on the large picture's film: the live view's picture. For the large picture's
// size and a run that starts moving it is exactly the run's first large picture.
PictureSetup MakePictureSetupFromAnswers(const RunAnswers& answers, std::int32_t width,
                                         std::int32_t height);

}  // namespace relcam

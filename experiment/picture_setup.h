// The set-up of one picture: everything the rows of the picture read, made once when the
// picture starts and then only read, by any number of threads at once. It holds values, no
// pointers: the words' accelerators, the floor, the motion and the film mapping of the picture.
// MakePictureSetup is the one place where a picture is made from the answers: the window's runs,
// relcam-batch, the live view and the tests all call it.
#pragma once

#include <array>
#include <cstdint>

#include "experiment/scene.h"
#include "experiment/word_boxes.h"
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
// Light shifted out of the visible band, with InvisibleLight set: below it (ultraviolet) and above
// it (infrared). Two greys of the spectrum palette that no colour picture's pixel takes otherwise.
constexpr std::int32_t InvisibleUvColour = 253, InvisibleIrColour = 254;

// The all-around picture's columns are turned in runs of this many (see AllAroundRay).
constexpr int AllAroundSteps = 64;

struct PictureSetup {
    // Pixels: rows and columns count from 0 at the picture's top left corner.
    std::int32_t Width = 0, Height = 0;
    FilmWindow Film;
    double FocalLength = 0;  // m
    // Where the camera looks: when TurnCamera is set, every ray of the camera's frame is turned
    // by CameraTurn into the scene's frame (turned to the words, the free look, or both).
    bool TurnCamera = false;
    TMatrix CameraTurn{};
    // The whole sphere of directions, equirectangular (see AllAroundRay), instead of the film's
    // pinhole picture; the film and the focal length then play no part. The columns' longitudes
    // step by a fixed angle: the cosines and sines of 0, 1, .. AllAroundSteps - 1 steps.
    bool AllAround = false;
    std::array<double, AllAroundSteps> StepCos{}, StepSin{};

    // The motion: the words relative to the camera.
    bool Relativistic = false, CameraMoves = false;
    TVector Velocity{};  // c
    double Beta = 0;     // |Velocity|, by which the light brightens: 0 in a measured picture
    double Gamma = 1;    // Lorentz factor in a relativistic picture, 1 in a classical one
    double InverseGamma = 1;
    // A classical camera faster than light also sees the image of the second light speed.
    bool SecondImage = false;
    // Exact in every direction (relativistic, moving): the scene below rests in the words' rest
    // frame and the rays are boosted into it (experiment/exact_scene.h); else the per-axis model.
    bool Exact = false;
    // The time part of the boost that carries an exact picture's rays into the words' rest
    // frame: Gamma for the light of the photograph, 0 for the measured picture, whose rays are
    // the lines from the pinhole at one moment of the camera's frame (see MeasuredInstead).
    double BoostTime = 1;
    // The measured picture (see MeasuredInstead): the scene at its place at the picture's moment,
    // with nothing moving relative to the camera but, in an exact picture, the boost's direction.
    bool Measured = false;

    // Colours.
    bool GreyScale = false, Doppler = false;
    // A spectrum colour shifted out of the visible band takes InvisibleUvColour or
    // InvisibleIrColour instead of black, for the live view to hatch in false colours.
    bool InvisibleLight = false;
    std::int32_t SecondWordOffset = 0;
    std::int32_t FloorColour = 0, FloorMarkColour = 0;

    // The scene in the words' rest frame.
    WordAccelerator Word1{}, Word2{};  // the faces and bounds of each word that rays can meet
    std::array<WordBoxes, 2> Boxes{};  // the same words' boxes, for drawings (not read by rows)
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

// The free look as a turn of the camera's rays: the heading (degrees, positive to the right)
// about the vertical after the pitch (degrees, positive upwards) about the camera's own
// horizontal axis, so that the horizon stays level. The camera looks along -x (+y to its right,
// +z up) and a ray is the way the light travels, so a pitch up turns the rays about +y by the
// pitch and a heading to the right turns them about +z by minus the heading.
TMatrix LookTurn(double heading, double pitch);

// The direction (in the camera's frame, before CameraTurn) in which the light reaching pixel
// (column, row) of the set-up's all-around picture travels: the pixel looks at the longitude
// 180 - (column + 0.5) * 360 / width degrees (positive to the left, 0 straight ahead in the middle
// of the picture, behind at both edges) and the latitude 90 - (row + 0.5) * 180 / height degrees
// (positive up). The cosine and sine of the longitude are those of the first column of its run of
// AllAroundSteps columns (counted from column 0) turned by the step table, so that a row takes
// one cosine and sine per run; the row kernel computes them so, lane by lane.
TVector AllAroundRay(const PictureSetup& setup, int column, int row);

// The picture of the run with the given answers at the given moment, drawn at width x height
// pixels on the given film. A pure function: it reads its arguments only.
PictureSetup MakePictureSetup(const RunAnswers& answers, const PictureMoment& moment,
                              const FilmWindow& film, std::int32_t width, std::int32_t height);

// The measured picture of a photograph's set-up: what rulers and clocks at rest with the camera
// record at the moment of the picture, each point of the scene where it is at that moment of the
// camera's frame, seen through the pinhole as if light took no time. The scene of the photograph
// is that already (the per-axis model contracts the letters, and a moving camera their places, at
// the time 0; a classical picture keeps them uncontracted), so its words are cast at rest, with no
// light-travel correction, no Doppler step, no brightening and no second image. An exact picture
// keeps its words at rest in their own frame: a line from the pinhole at the camera's time 0 is
// the line x + (gamma - 1) (x.n) n there, the boost without its time part (BoostTime 0).
// MakePictureSetup applies it when the answers ask for it, and then turns a camera turned to the
// words to where they are at that moment.
void MeasuredInstead(PictureSetup& setup);

// The picture of the answers' own positions and velocities (MomentOfAnswers), drawn at width x
// height pixels on the large picture's film: the live view's picture. For the large picture's
// size and a run that starts moving it is exactly the run's first large picture.
PictureSetup MakePictureSetupFromAnswers(const RunAnswers& answers, std::int32_t width,
                                         std::int32_t height);

}  // namespace relcam

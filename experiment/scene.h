// The camera, its film and the scene: the world window that maps picture pixels to film
// coordinates, the set-up of a run (words, palette, colours, picture rectangle, constants of the
// accelerated motion) and of each picture (Lorentz contraction, relative velocity, floor, camera
// turn, the two word solids).
#pragma once

#include <cstdint>

#include "geometry/raycast.h"
#include "geometry/vector.h"

namespace relcam {

// Scene constants.
constexpr double FilmHalfWidth = 0.018;                                              // m
constexpr double RestLetterWidth = 50, RestLetterDepth = 10, RestLetterHeight = 90;  // m
constexpr double RestWordSpacing = 150;                                              // m
constexpr double LightSpeed = 3e8;                                                   // m/s
constexpr std::int32_t LargePictureWidth = 544, LargePictureHeight = 352;            // pixels

struct TExperiment;

// World window of the film: pixel bounds and world bounds.
void SetPixelWindow(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow,
                    std::int32_t lastRow);
void SetWorldWindow(double left, double right, double bottom, double top);
double WorldX(std::int32_t column);
double WorldY(std::int32_t row);
void ResetWorldWindow();

// The film as pixels see it: column c and row r (counted from the picture's top left corner)
// lie at the film point (c / scaleX + left, -r / scaleY + top), in m.
struct FilmWindow {
    double left = 0, top = 0;
    double scaleX = 1, scaleY = 1;  // pixels per m
};
// The window of the run, as PrepareRun set it.
FilmWindow CurrentFilm();
// The large picture's film mapped to width x height pixels.
FilmWindow LargePictureFilm(std::int32_t width, std::int32_t height);

// The constants of hyperbolic motion from rest that reaches finalSpeed (c) after distance (m).
struct MotionConstants {
    double acceleration;  // m/s^2, with the sign of the distance
    double totalTime;     // s
};
MotionConstants AcceleratedMotionFor(double finalSpeed, double distance);
// Whether the constants describe a motion (finite, non-zero acceleration and time).
bool MotionCanBeFormed(const MotionConstants& motion);
// gamma - 1 of a speed (c), without the cancellation that loses it for small speeds.
double GammaMinusOne(double speed);

// Once per run, after the start dialogue: DeriveRunValues, the palette, the face colours, the
// picture rectangle and the world window.
void PrepareRun();
// At the first row of every picture: DerivePictureValues with the run's face colours.
void PreparePicture();
// How often PrepareRun and PreparePicture have run: a picture's set-up is made again when it
// changes.
std::uint64_t PreparedPictureCount();
// The parts of PrepareRun and PreparePicture that only compute: they write into the given record
// and nothing else, so a copy of the record can be set up beside a run.
void DeriveRunValues(TExperiment& e);
void DerivePictureValues(TExperiment& e, const FaceColours& faces);
// The words' face colours of a grey or spectrum-coloured run.
FaceColours WordFaceColours(bool greyScale);
// The rotation about the vertical axis that shows the apparent midpoint between the two words
// (first word's centre c) in the picture centre, for words moving with v relative to the camera.
TMatrix TurnCameraToWord(const TVector& c, const TVector& v);  // of Experiment
TMatrix TurnCameraToWord(const TExperiment& e, const TVector& c, const TVector& v);

}  // namespace relcam

// The camera, its film and the scene: the world window that maps picture pixels to film
// coordinates, the set-up of a run (words, palette, colours, picture rectangle, constants of the
// accelerated motion) and of each picture (Lorentz contraction, relative velocity, floor, camera
// turn, the two word solids).
#pragma once

#include <cstdint>

#include "geometry/vector.h"

namespace relcam {

// Scene constants.
constexpr double FilmHalfWidth = 0.018;                                              // m
constexpr double RestLetterWidth = 50, RestLetterDepth = 10, RestLetterHeight = 90;  // m
constexpr double RestWordSpacing = 150;                                              // m
constexpr double LightSpeed = 3e8;                                                   // m/s

// World window of the film: pixel bounds and world bounds.
void SetPixelWindow(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t firstRow,
                    std::int32_t lastRow);
void SetWorldWindow(double left, double right, double bottom, double top);
double WorldX(std::int32_t column);
double WorldY(std::int32_t row);
void ResetWorldWindow();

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

// Whether the drawing area leaves room for a single large picture below the header lines.
bool LargePictureFits();
// Once per run, after the start dialogue.
void PrepareRun();
// At the first row of every picture.
void PreparePicture();
// The rotation about the vertical axis that shows the apparent midpoint between the two words
// (first word's centre c) in the picture centre, for words moving with v relative to the camera.
TMatrix TurnCameraToWord(const TVector& c, const TVector& v);

}  // namespace relcam

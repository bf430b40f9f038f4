// The scene of an exact relativistic picture, in the rest frame of the moving words. The per-axis
// model of the runs contracts each axis of the letters by the Lorentz factor of its own velocity
// component, which is exact only for motion along an axis; here the scene is carried into the
// words' rest frame by the Lorentz transformation of the whole velocity, where the words stand
// still and undistorted, and the row kernel boosts each ray into that frame (packet_rows.cpp).
#pragma once

#include "experiment/picture_setup.h"

namespace relcam {

struct RunAnswers;
struct PictureMoment;

// The floor's half length (along x) and half width (along y) as the runs' model lays it out.
struct ExactFloorSize {
    double HalfX, HalfY;
};

// Where the camera finds the point midway between the two words' centres: vectors towards it.
struct ExactMidpoint {
    // Where the picture shows it: its light, which left it at rest in the words' frame,
    // aberrated into the camera's frame.
    TVector Seen;
    // Where it is at the picture's moment (the measured picture).
    TVector Now;
};

// The words, the floor and its pattern of an exact set-up (set-up.Exact, moving slower than
// light, its motion and colours already set): the words in their rest frame, and the floor, of
// the model's size, in the frame it rests in (the camera's when the words move, the words' when
// the camera moves), for the picture of the run with the given answers at the given moment.
// Returns where the point midway between the two words' centres lies for the camera.
ExactMidpoint PlaceExactScene(const RunAnswers& answers, const PictureMoment& moment,
                              const ExactFloorSize& floor, PictureSetup& setup);

}  // namespace relcam

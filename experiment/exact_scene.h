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

// Replaces the words, the floor and its pattern in a relativistic set-up made with the model's
// values by the exact scene (set-up.Exact, moving slower than light): the words in their rest
// frame, and the floor in the frame it rests in (the camera's when the words move, the words'
// when the camera moves), for the picture of the run with the given answers at the given moment.
// The camera's turn (where it looks, a choice and no physics) stays the model's.
void PlaceSceneInWordsFrame(const RunAnswers& answers, const PictureMoment& moment,
                            PictureSetup& setup);

}  // namespace relcam

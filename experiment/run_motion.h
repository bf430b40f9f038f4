// The motion of a run from picture to picture: the constants of an accelerated run, the moment of
// each picture (where the first word stands, how camera and words move, the time) and when the
// run ends. Pure functions of the answers: a run, relcam-batch and a web page step the same way.
#pragma once

#include "experiment/run_answers.h"
#include "geometry/vector.h"

namespace relcam {

// The constants of hyperbolic motion from rest that reaches finalSpeed (c) after distance (m).
struct MotionConstants {
    double acceleration = 0;  // m/s^2, with the sign of the distance
    double totalTime = 0;     // s
};
MotionConstants AcceleratedMotionFor(double finalSpeed, double distance);
// Whether the constants describe a motion (finite, non-zero acceleration and time).
bool MotionCanBeFormed(const MotionConstants& motion);
// gamma - 1 of a speed (c), without the cancellation that loses it for small speeds.
double GammaMinusOne(double speed);

// What a run derives once from its answers for the motion.
struct RunMotion {
    double StartX = 0;        // m, where the first word stands at the first picture
    double Acceleration = 0;  // m/s^2 (accelerated runs)
    double TotalTime = 0;     // s, time of the last picture (accelerated runs)
    double TimeStep = 0;      // s, between pictures (accelerated runs)
};
// The dialogue makes sure that an accelerated run's constants can be formed: 0 < |FinalSpeed| < 1,
// a finite distance X2 - WordX other than 0 and at least two pictures.
RunMotion MotionOfRun(const RunAnswers& answers);

// One picture's place in the run.
struct PictureMoment {
    double WordX = 0, WordY = 0;               // first word's centre, m (z is the answer's)
    TVector CameraVelocity{}, WordVelocity{};  // c
    double Time = 0;                           // s since the first picture
};
// The answers' own positions and velocities, as a single picture or the live view shows them.
PictureMoment MomentOfAnswers(const RunAnswers& answers);
// The run's first picture: an accelerated motion starts from rest.
PictureMoment FirstMoment(const RunAnswers& answers);
// The picture after `moment`: a uniform run steps the word by (DeltaX, DeltaY), an accelerated
// one follows the hyperbolic (relativistic) or parabolic (classical) motion along x.
PictureMoment NextMoment(const RunAnswers& answers, const RunMotion& motion,
                         const PictureMoment& moment);
// Whether `moment` lies beyond the run: a single picture has one moment, an accelerated run
// PictureCount of them, a uniform run goes on while x has not passed X2 and y not fallen below Y2.
bool RunHasEnded(const RunAnswers& answers, const RunMotion& motion, const PictureMoment& moment);
// Whether a uniform run of the answers comes to an end: x passes X2 by steps DeltaX > 0, or y
// falls below Y2 by steps DeltaY < 0 (or it has at once). A step too small to change the
// position where it is largest would leave it standing: that run never ends either.
bool UniformRunEnds(const RunAnswers& answers);

// The velocity of the words relative to the camera (c).
TVector RelativeVelocityAt(const RunAnswers& answers, const PictureMoment& moment);

}  // namespace relcam

// The values a live view shows and changes: the speed, direction and vertical velocity of the
// moving body, the switches of a run, the first word's position and the focal length. Knows how
// to take them from the start dialogue's answers (the first picture of the last run), how to
// turn them into a record of answers for one picture, and the speed scales of slider and keys.
// Plain C++: no Qt, no globals written.
#pragma once

#include <string>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/run_answers.h"
#include "geometry/vector.h"

namespace relcam {

// A relativistic speed stays below light speed: the spin box takes any value below 1.
constexpr double MaxRelativisticSpeed = 0.999999;
constexpr double MaxClassicalSpeed = 3.0;
constexpr double SpeedDecimals = 6, DirectionDecimals = 1, VzDecimals = 3;
// What the boxes take (the values then hold as much as the physics allows).
constexpr double MaxTypedSpeed = 1000;
constexpr double MaxFocalLength = 1000;  // m, either sign
constexpr int FocalDecimals = 6;
// The slider: its positions 0..SliderSteps run over the rapidity up to the slider's end.
constexpr int SliderSteps = 1000;
constexpr double SliderEndSpeed = 0.999;  // relativistic; classical: MaxClassicalSpeed
constexpr double DirectionKeyStep = 5;    // degrees per Left/Right (Shift: a tenth)

struct LiveValues {
    // The moving body's velocity in the axes of the dialogue's velocity questions (c): its
    // floor-plane part is speed * (cos direction, sin direction), its vertical part vz.
    double speed = 0;      // c
    double direction = 0;  // degrees, 0 <= direction < 360
    double vz = 0;         // c
    // The speed and vz last asked for. The physics chosen may hold less (a relativistic
    // velocity stays below light speed, a classical one at MaxClassicalSpeed); they come back as
    // far as it allows whenever the limit moves.
    double askedSpeed = 0, askedVz = 0;
    // The velocity the pictures use. Set from speed and direction whenever one of them changes;
    // until then it is the start velocity exactly as answered.
    TVector velocity{};

    bool cameraMoves = true, relativistic = true, greyScale = false, doppler = false,
         turnCamera = false;
    // A relativistic picture exact in every direction of motion instead of the runs' model.
    bool exact = false;
    double wordX = -50, wordY = 0, wordZ = 0;  // first word's centre, m
    double focalLength = 0.025;                // m
    // The picture shows the speed line "v = ..." as the accelerated run did.
    bool speedLine = false;

    // The class's own words (no letters: the run's words for the physics chosen).
    OwnWord firstWord, secondWord;
    // The free look on top of the camera as the run has it, in degrees: heading positive to the
    // right (-180..180), pitch positive upwards (-89..89); see RunAnswers.
    double heading = 0, pitch = 0;
    // The equirectangular picture of the whole sphere instead of the pinhole's.
    bool allAround = false;
    // What rulers and clocks at rest with the camera record at the moment of the picture,
    // instead of the photograph (see MeasuredInstead).
    bool measured = false;
    // Light received outside the visible band drawn in marked false colours instead of black.
    bool invisibleLight = false;
};

constexpr double MaxHeading = 180, MaxPitch = 89;  // degrees
constexpr double MaxFieldOfView = 150;             // degrees across the film
constexpr int LookDecimals = 1;

// The look turned to the given heading and pitch: the heading wrapped into -180..180 (180 and
// -180 are the same look; 180 is kept), the pitch held within -89..89, both on the look's grid.
void SetLook(LiveValues& values, double heading, double pitch);
// The angle across the film (36 mm wide) seen through a focal length, in degrees, and the focal
// length that gives an angle (0 < degrees < 180).
double FieldOfView(double focalLength);
double FocalLengthForView(double degrees);
// The run's own word as a word field reads it: in capitals, split where the run splits it.
OwnWord RunWord(bool relativistic, bool first);
// The text a word field shows: the own word as typed back (OwnWordText), else the run's word
// in capitals.
std::string WordFieldText(const LiveValues& values, bool first);

// The values of the last run's first picture, from the answers and typed texts of the record
// (the start values before the first run). An accelerated run starts at rest, moving in the
// direction of its motion toward x2.
LiveValues StartValuesFrom(const RunAnswers& answers);

// The highest speed of the physics chosen.
double MaxSpeed(bool relativistic);
// Speed, direction and vz changed through the controls; each keeps the others valid (a
// relativistic velocity stays below light speed) and sets the velocity anew. Speed and vz are
// remembered as asked; the values hold as much of them as the physics allows.
void SetSpeed(LiveValues& values, double speed);
void SetDirection(LiveValues& values, double degrees);
void SetVz(LiveValues& values, double vz);
void SetRelativistic(LiveValues& values, bool relativistic);
// The largest |vz| that a relativistic velocity with this floor-plane speed allows.
double MaxVz(const LiveValues& values);

// Why a value holds less than was asked for.
enum class LiveLimit {
    None,
    SlowerThanLight,  // a relativistic velocity stays below light speed
    ClassicalMaximum  // a classical speed goes up to MaxClassicalSpeed
};
LiveLimit SpeedLimit(const LiveValues& values);
LiveLimit VzLimit(const LiveValues& values);
// A focal length the pictures can use: any but 0, as the start dialogue asks.
constexpr bool UsableFocalLength(double metres) {
    return metres != 0;
}

// The record of answers for one picture: the given record (word texts and the other answers
// kept) with the switches, position, focal length and velocity of the values.
RunAnswers AnswersFor(const RunAnswers& base, const LiveValues& values);

// The pictures of a live view: keeps the run's answers that the values leave alone (the word
// texts, the place of the second word, ...) and makes a picture's set-up from values and a size.
// Const and self-contained, so any thread may use it.
class LiveSetupMaker {
  public:
    explicit LiveSetupMaker(const RunAnswers& answers) : answers_(answers) {}
    LiveValues StartValues() const { return StartValuesFrom(answers_); }
    PictureSetup Setup(const LiveValues& values, int width, int height) const {
        return MakePictureSetupFromAnswers(AnswersFor(answers_, values), width, height);
    }

  private:
    RunAnswers answers_;
};

// The Lorentz factor of the relative speed; 1 in a classical picture.
double GammaOf(const LiveValues& values);

// The slider: position 0..SliderSteps to a speed and back. The relativistic slider runs over the
// rapidity artanh(v), so that 0.9, 0.99 and 0.999 lie far apart; its speeds are rounded to two
// significant digits of 1 - v (0.9, 0.99, 0.999 are positions of their own). The classical
// slider is linear up to 3 c, in steps of 0.003 c.
double SliderSpeed(int position, bool relativistic);
int SliderPosition(double speed, bool relativistic);
// The next speed up or down by a visible step: 0.05 c below 0.9 c, then 0.01 c to 0.99 c,
// 0.001 c to 0.999 c and 0.0001 c above (a classical speed goes on in 0.05 c steps above
// 0.9 c); a fine step is a tenth of it. The result lies on the step's grid and in range.
double SteppedSpeed(double speed, bool up, bool fine, bool relativistic);

}  // namespace relcam

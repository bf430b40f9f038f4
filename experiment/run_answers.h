// The start dialogue's answers: the switches, the numbers with the texts as typed (they are the
// defaults of the next dialogue) and the name of a single large picture. The dialogue fills this
// value, the live view's controls turn into it, relcam-batch and the tests build it. Nothing that
// a run derives from the answers is kept here: the picture's set-up is made from them by one pure
// function (experiment/picture_setup.h) and the run's progress is its own value (run_progress.h).
#pragma once

#include <cstdint>
#include <string>

#include "experiment/own_words.h"
#include "geometry/vector.h"

namespace relcam {

struct RunAnswers {
    // Answers (one UTF-8 character each) and the switches set from them.
    std::string SingleAnswer, AcceleratedAnswer, ColourAnswer, LargeAnswer, RelativisticAnswer,
        CameraAnswer, DopplerAnswer, TurnAnswer;
    bool SinglePicture = false, Accelerated = false, GreyScale = false, Relativistic = false,
         CameraMoves = false, Doppler = false, TurnCamera = false;
    // A relativistic picture made exactly for any direction of motion (the words' rest frame
    // reached by the Lorentz boost) instead of the per-axis model of the runs.
    bool Exact = false;
    // The measured picture instead of the photograph: the words where rulers and clocks at rest
    // with the camera find them at the picture's moment, seen as if light took no time.
    bool Measured = false;
    // Light received outside the visible band shown in marked false colours instead of black
    // (the live view's switch; the runs keep it off).
    bool InvisibleLight = false;

    // Beyond the dialogue: the class's own words (no letters: the run's words, WordsOfRun) ...
    OwnWord FirstWord, SecondWord;
    // ... and the camera's free look, in degrees, on top of the camera as the run has it (turned
    // to the words or not): the heading turns it about the vertical, positive to the right
    // (-180..180), the pitch tilts it, positive upwards (-89..89). Only where the camera looks
    // changes, not the motion.
    double Heading = 0, Pitch = 0;
    // The whole sphere of directions in one equirectangular picture instead of the pinhole's:
    // columns run over 360 degrees of heading (the look's heading in the middle, behind at both
    // edges), rows over 180 degrees from straight up to straight down.
    bool AllAround = false;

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
    // Name of a single large picture; a sequence's pictures leave their names here, so the next
    // dialogue offers the last one.
    std::string PictureName;
    std::int32_t LanguageChoice = 0;
    std::string LanguageText;
};

// The answers offered before the first dialogue.
RunAnswers StartAnswers();

// Whether the answers ask for the picture to be drawn small (160 x 112) / for a single picture
// that fills the drawing area.
bool SmallPicture(const RunAnswers& answers);
bool SingleLargePicture(const RunAnswers& answers);

}  // namespace relcam

// The camera, its film and the scene: the scene's constants, the film mapping from picture pixels
// to film coordinates, the words and colours of a run, the turn of the camera towards the words,
// and PrepareRun, which sets up a run on the drawing area (palette, picture rectangle, film).
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/raycast.h"
#include "geometry/vector.h"

namespace relcam {

// Scene constants.
constexpr double FilmHalfWidth = 0.018;                                              // m
constexpr double RestLetterWidth = 50, RestLetterDepth = 10, RestLetterHeight = 90;  // m
constexpr double RestWordSpacing = 150;                                              // m
constexpr double LightSpeed = 3e8;                                                   // m/s
constexpr std::int32_t LargePictureWidth = 544, LargePictureHeight = 352;            // pixels

// The film as pixels see it: column c and row r (counted from the picture's top left corner)
// lie at the film point (c / scaleX + left, -r / scaleY + top), in m. The film is 36 mm wide.
struct FilmWindow {
    double left = 0, top = 0;
    double scaleX = 1, scaleY = 1;  // pixels per m
};
// The film of a run's picture of width x height pixels: as high as the picture's aspect ratio
// makes it.
FilmWindow PictureFilm(std::int32_t width, std::int32_t height);
// The large picture's film (544 x 352) mapped to width x height pixels.
FilmWindow LargePictureFilm(std::int32_t width, std::int32_t height);

// The two words of a run and where each splits into its two parts.
struct RunWords {
    std::string_view first, second;
    std::int32_t firstSplit, secondSplit;
};
RunWords WordsOfRun(bool relativistic);
struct RunAnswers;
// The words of the answers' pictures: the class's own where the answers have them, else the
// run's. The views point into the answers.
RunWords WordsOf(const RunAnswers& answers);

// Palette indices of a spectrum-coloured scene (index i is 380 + i*400/255 nm) and of a grey one.
struct SceneColours {
    std::int32_t plusX, minusX, plusY, minusY, plusZ, minusZ, floorMark, floor, secondWordOffset;
};
const SceneColours& SceneColoursOf(bool greyScale);
// The words' face colours of a grey or spectrum-coloured run.
FaceColours WordFaceColours(bool greyScale);

// The rotation about the vertical axis that shows the apparent midpoint between the two words
// (first word's centre c, the second wordSpacing behind it along -x) in the picture centre, for
// words moving with v relative to the camera.
TMatrix TurnCameraToWord(const TVector& c, const TVector& v, double wordSpacing, bool cameraMoves,
                         bool relativistic);
// The rotation about the vertical axis that shows, in the picture centre, a point that the camera
// sees where q points (only q's horizontal direction counts: the camera is never tilted).
TMatrix TurnCameraTowards(const TVector& q);

struct RunAnswers;
// Whether the drawing area leaves room for a single large picture below the header lines.
bool LargePictureFits();
// Once per run, after the start dialogue: the palette and face colours, the picture rectangle
// (cleared), the film, the run's motion and its first moment, in Experiment.Run.
void PrepareRun();

}  // namespace relcam

// The story of one pixel of a picture: what its ray meets (a letter of a word, a cell of the
// floor, or the sky), where that point rests, when its light left and from where, where the point
// is at the moment of the picture, the aberration, the Doppler factor with the wavelengths and the
// brightness factor: every number a student can check by hand. Worked out from the picture's
// set-up alone with the pixel's own arithmetic (the row kernel's rays and casts), so the story
// tells what the pixel shows. In the camera's frame, the pinhole at the origin, the picture taken
// at the time 0, lengths in m and times in s with the runs' speed of light (LightSpeed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "experiment/picture_setup.h"

namespace relcam {

enum class SeenObject { Sky, Word, Floor };

struct PixelStory {
    int Column = 0, Row = 0;  // from 0 at the picture's top left corner
    SeenObject Object = SeenObject::Sky;
    int Word = 0;                 // 1 or 2, where a word is seen
    int Letter = -1;              // its letter, counted from 0
    double CellX = 0, CellY = 0;  // the floor's cell, counted from the pattern's origin
    std::int32_t Colour = 0;      // the pixel's palette index
    // The point seen, in the frame it rests in (the words', or the camera's for a floor at rest
    // with it), with the origin where the pinhole is at the time 0.
    TVector RestPoint{};
    // False in a measured picture: the point is where it is at the time 0, as if light took no
    // time.
    bool LightTravels = true;
    double EmittedAt = 0;          // s, the time the light left (<= 0)
    TVector EmittedFrom{};         // m, where the point was then
    TVector NowAt{};               // m, where it is at the time 0
    TVector SeenDirection{};       // unit vector from the pinhole towards where the point appears
    TVector NowDirection{};        // unit vector towards where it is at the time 0
    double AberrationDegrees = 0;  // the angle between the two
    double Doppler = 1;            // received over emitted frequency
    // The seen surface's wavelength (spectrum colours: its palette entry; none for grey levels and
    // white marks) and the wavelength received.
    bool HasWavelength = false;
    double EmittedNm = 0, ReceivedNm = 0;
    bool Visible = false;   // received within 380 .. 780 nm
    double Brightness = 1;  // the grey picture's intensity factor for this light
};

// The story of pixel (column, row) of the picture; both must lie within it.
PixelStory ProbePixel(const PictureSetup& setup, int column, int row);

// The story as one line of JSON (without a line break): column, row, object ("word", "floor" or
// "sky"), word and letter (null off the words), emitted_at_s, emitted_from_m, now_at_m,
// seen_direction, aberration_deg, doppler, emitted_nm, received_nm, visible and brightness (null
// where there is nothing to tell).
std::string PixelStoryJson(const PixelStory& story);

// The story as lines of text with their units, in German (language 1) or English (2).
std::vector<std::string> PixelStoryLines(const PixelStory& story, int language);

}  // namespace relcam

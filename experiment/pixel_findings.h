// What one pixel's ray met, as the packet casts of the row kernel find it, and the palette index
// the pixel gets from it: the word or the floor seen, the grey-scale intensity factor, the second
// image of a camera faster than light and the Doppler step.
#pragma once

#include <cstdint>

#include "experiment/picture_setup.h"

namespace relcam {

// The lines across the floor under the words' centres, and the mark under the camera, drawn
// when the camera moves along x only.
constexpr std::int32_t FloorLineColour = 255, CameraMarkColour = 200;

// One cast along the pixel's ray with one light-speed root.
struct PassFindings {
    bool Word = false;            // a word was seen; the floor is then not looked at
    std::int32_t WordColour = 0;  // the second word's colour offset included
    bool Floor = false;
    std::int32_t FloorColour = 0;   // checker colour of the cell
    double FloorX = 0, FloorY = 0;  // where the floor was met
};

struct PixelFindings {
    double X = 0, Y = 0, Z = 0;  // the pixel's ray in the camera's frame (unit vector)
    PassFindings First;          // the larger light-speed root
    PassFindings Second;         // the smaller one, for the second image only
};

std::uint8_t PixelIndex(const PictureSetup& setup, const PixelFindings& pixel);

}  // namespace relcam

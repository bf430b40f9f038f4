// The invisible light of the live view: the strip under the picture that shows the visible
// spectrum (380 to 780 nm) with each word's emitted colours and the wavelengths at which they are
// received, so that a word gone black is seen to lie in the ultraviolet or the infrared; and the
// hatching that draws light received outside the band in marked false colours when the view
// asks for it. The front ends only draw the strip's marks where the model puts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "live/model.h"

namespace relcam {

// The hatching of light outside the visible band (the row kernel marks it InvisibleUvColour or
// InvisibleIrColour): diagonal stripes HatchPeriod pixels apart, ultraviolet violet on white,
// infrared red on grey, as palette indices of the spectrum palette.
constexpr int HatchPeriod = 6;
constexpr std::uint8_t UvStripe = 10, UvGround = 255, IrStripe = 180, IrGround = 253;
// Whether pictures of the values are hatched: a colour picture with the switch on (in grey levels
// the two marks are grey levels of their own).
constexpr bool HatchesInvisibleLight(const LiveValues& values) {
    return values.invisibleLight && !values.greyScale;
}
// Rows first..last of a picture (width indices a row, row `first` at rows) hatched where the
// kernel marked light outside the band.
void HatchInvisibleLight(std::uint8_t* rows, int width, int first, int last);

// The strip's scale: the visible band from VisibleFrom to VisibleTo of the strip's width, linear
// in the wavelength; the ultraviolet a decade down to UvEndNm left of it and the infrared a decade
// up to IrEndNm right of it, logarithmic (beyond: at the ends).
constexpr double VisibleFrom = 0.15, VisibleTo = 0.85, UvEndNm = 38, IrEndNm = 7800;
// Where a wavelength lies along the strip, 0 at its left end and 1 at its right.
double StripPlace(double nanometres);
// The spectrum palette's entry at a place within the visible band (0 at 380 nm, 1 at 780 nm).
std::uint8_t BandIndex(double place);

// One colour of a word as the picture shows it: emitted at `emittedNm`, received between
// `lowestNm` and `highestNm` over the word's pixels that were sampled.
struct SpectrumMark {
    int word = 1;
    double emittedNm = 0, lowestNm = 0, highestNm = 0;
};
struct SpectrumStrip {
    bool shown = false;         // a colour picture (grey levels have no wavelengths)
    bool falseColours = false;  // the picture draws the invisible light hatched
    std::vector<SpectrumMark> marks;
    std::vector<std::string> lines;  // the legend, in the model's language
};
// The strip of the frame's (right) picture: its pixels sampled on a coarse grid, as the probe
// tells them, at the size the front end asked for last.
SpectrumStrip MakeSpectrumStrip(const LiveSetupMaker& maker, const LiveModel& model);

}  // namespace relcam

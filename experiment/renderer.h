// The row renderer: one ray per pixel from the pinhole, the nearer of the two words or else the
// checkered floor, and the colour of what it meets, with the physics of the run (light travel
// time, aberration, the second image of a camera faster than light, the grey-scale intensity
// factor and the Doppler step). RenderRows draws rows of a picture from its set-up alone and may
// run on several threads at once; the window's step that draws one row per tick is RenderRow
// (experiment/stepping.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "experiment/picture_setup.h"
#include "geometry/raycast.h"

namespace relcam {

// Where rendered rows go: row r of the picture starts at Pixels + r * Stride, one palette index
// (0..255) per pixel.
struct PixelSink {
    std::uint8_t* Pixels = nullptr;
    std::ptrdiff_t Stride = 0;
};

// Rows firstRow..lastRow (both included; row 0 is the top row) of the picture. Reads nothing but
// the set-up and writes nothing but the sink's rows, so threads may render distinct rows of one
// set-up at once. cancel (may be null) is read before each band of 16 rows: once it holds true,
// no further band is begun.
void RenderRows(const PictureSetup& setup, int firstRow, int lastRow, PixelSink sink,
                const std::atomic<bool>* cancel = nullptr);
// What a rendering thread does with rows firstRow..lastRow of the sink right after it rendered
// them, before it takes more (e.g. puts them on the canvas): on several threads at once, for
// distinct rows. Rows that a cancel may have cut short are not handed on.
struct RowsRendered {
    void (*Run)(const void* context, int firstRow, int lastRow) = nullptr;  // null: nothing
    const void* Context = nullptr;
};

// The whole picture on `threads` threads (the caller's one among them); the pixels are the same
// for every number of threads. Rows are handed out from a shared counter, in shares that shrink
// to single rows; the helping threads are kept from picture to picture (experiment/row_workers.h).
void RenderPicture(const PictureSetup& setup, PixelSink sink, int threads,
                   const std::atomic<bool>* cancel = nullptr, RowsRendered rendered = {});

// The angle (degrees) to the plane perpendicular to the motion at which words moving with
// beta (gamma its Lorentz factor, 1 in a classical picture) emitted the light that reaches the
// camera at the angle theta (degrees); 91 when there is none.
double EmissionAngle(double theta, double beta, double gamma);
// The brightening of light emitted at the angle h (degrees); 0 above 90 degrees.
double IntensityFactor(double h, double beta, double gamma);
// The intensity factor of light reaching the camera along the unit ray (x, y, z): 1 where
// nothing moves relative to the camera (Beta 0).
double IntensityAlong(const PictureSetup& setup, double x, double y, double z);
// The brightness of a grey surface of the given level seen along the unit ray (x, y, z) of the
// camera, with the intensity factor: level 32 for a white face at D = 1, at most 255 without the
// Doppler step.
std::int32_t ScaledByIntensity(const PictureSetup& setup, std::int32_t colour, double x, double y,
                               double z);
// The Doppler step of a palette index (spectrum) or grey level for the ratio of seen to emitted
// wavelength along the pixel's ray. The row kernel takes the same step in its lanes
// (packet_rows.cpp); this one pixel's form is its definition, which the tests read.
std::int32_t IntensityToColour(const PictureSetup& setup, std::int32_t colour,
                               double dopplerFactor);

// A colour computed in floating point as a palette index: rounded half to even, NaN as 0 and
// values beyond any palette saturated, so no conversion overflows.
std::int32_t RoundColour(double value);

}  // namespace relcam

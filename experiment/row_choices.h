// The row kernel's shared choices, named once: how many rows go together, the margins by which
// its bounds stay clear of rounding, and the codes its bounds answer with. The kernel
// (packet_rows.cpp, run_sight.h) and the renderer that calls it read them here.
#pragma once

namespace relcam {

// The rows of a band whose runs the kernel bounds together first: more would often reach from a
// letter into the sky or across a floor cell, fewer would bound a large face's runs more often.
constexpr int KernelBandRows = 8;
// The rows that RenderRows hands the kernel at once (two of its bands); a cancel is seen
// between them.
constexpr int RenderBandRows = 16;
// The rows of a band of the live view's frame, the share of work its threads take one at a time
// (one band of the kernel).
constexpr int LiveBandRows = 8;

// A camera ray whose d.n along the floor's normal is at most this surely leaves the floor's plane
// upwards, also after its rest ray is normalised once more (whose rounding moves it by far less).
constexpr double FloorAlongMargin = -1e-9;
// The camera's mark on the floor: points within this share of a letter's depth in x and of a
// fifth of its width in y.
constexpr double CameraMarkReach = 0.15;

// What is left to cast of a run after its bounds: nothing (the sky, one face, one floor cell), the
// floor alone, or the words too (in this order).
enum class CastNeed { Nothing, Floor, Words };

// A face's or a colour's answer where the bounds found none.
enum RunCode : int {
    Unsettled = -1,  // no colour or face holds for every ray of the run
    NotMet = -2,     // no ray of the run meets any face of the box
};

}  // namespace relcam

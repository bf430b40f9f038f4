// The spacetime diagram of a picture's moment: the plane of time and the relative motion (ct up,
// the place along the motion across, both in metres), with the camera's worldline, the words'
// worldlines as bands, the past light cone of the picture's event, the events where it meets the
// words, both frames' lines of simultaneity, the other frame's axes with their scale marks, and a
// probed pixel's light. Worked out once here as labelled lines, bands and dots; the desktop, the
// page and the SVG file only draw them. Plain C++: no Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "experiment/picture_setup.h"
#include "experiment/pixel_probe.h"
#include "live/texts.h"

namespace relcam {

// The frame the diagram is drawn in.
enum class DiagramFrame { Camera, Words };

// What a piece of the diagram is; its ink follows from it.
enum class DiagramRole {
    Axis,       // the frame's own axes
    Camera,     // the camera's worldline
    WordFront,  // a word's worldlines: its front and back (the band between them) ...
    WordBack,
    Letter,        // ... and its letters' ends where they can be told apart
    Cone,          // the past light cone of the picture's event
    ConeAtWords,   // the cone where it meets the words' distance from the line of motion
    Light,         // light from the words to the camera
    SecondImage,   // light of a camera faster than light's second image
    Simultaneity,  // a line of simultaneity through the picture's event
    OtherAxis,     // the other frame's axes ...
    Calibration,   // ... their scale marks and the calibration hyperbolae through them
    Probe,         // the probed pixel's light and its point's worldline
    Event,         // an event: the picture's, or where its light leaves a word
    Count
};
constexpr std::size_t DiagramRoleCount = static_cast<std::size_t>(DiagramRole::Count);

// The inks, few and used consistently: every role has one; the words' roles take the words'
// own colour (word 1 or 2).
enum class DiagramInk {
    Black,
    Grey,
    Camera,
    Word1,
    Word2,
    Light,
    SecondImage,
    Other,
    Probe,
    Count
};
constexpr std::size_t DiagramInkCount = static_cast<std::size_t>(DiagramInk::Count);

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct DiagramPoint {
    double x = 0, ct = 0;  // m: the place along the motion, and c times the time
};

// Where a dot's label sits: beginning at it (Right) or ending at it (Left), above it or below
// (MakeDiagram keeps every label inside the window).
enum class LabelSide { Right, Left };

struct DiagramLine {
    DiagramRole role = DiagramRole::Axis;
    DiagramInk ink = DiagramInk::Black;
    int word = 0;  // 1 or 2 for a word's lines
    bool dashed = false, thick = false;
    std::vector<DiagramPoint> points;  // a polyline, clipped to the diagram's window
    std::string label;                 // what the line is, for the legend (may be empty)
};

struct DiagramBand {
    DiagramInk ink = DiagramInk::Word1;
    int word = 1;
    std::vector<DiagramPoint> outline;  // a closed polygon, clipped to the window
};

struct DiagramDot {
    DiagramRole role = DiagramRole::Event;
    DiagramInk ink = DiagramInk::Black;
    DiagramPoint at;
    bool small = false;  // a scale mark rather than an event
    std::string label;
    LabelSide side = LabelSide::Right;
    bool below = false;
};

// An event where the picture's past light cone meets a word: on its worldline (front or back, at
// the word's centre's distance from the line of motion) and on the cone, in the camera's frame
// (the pinhole at the origin, the picture at the time 0) and as drawn.
struct EmissionEvent {
    int word = 1;
    bool back = false;
    bool secondImage = false;
    double ct = 0;       // m, in the camera's frame (< 0)
    TVector place{};     // m, in the camera's frame
    DiagramPoint shown;  // in the diagram's frame
};

struct Diagram {
    DiagramFrame frame = DiagramFrame::Camera;
    // The window in metres; views scale it the same way across and up (light at 45 degrees).
    double left = 0, right = 0, bottom = 0, top = 0;
    std::string title;
    std::vector<std::string> notes;  // a few lines telling the motion and the frame
    std::string xAxis, ctAxis;       // the axes' names with units
    // Tick marks of the window's edges: values in metres.
    std::vector<double> xTicks, ctTicks;
    std::array<Rgb, DiagramInkCount> inks{};
    std::vector<DiagramBand> bands;
    std::vector<DiagramLine> lines;
    std::vector<DiagramDot> dots;
    // The physics drawn, for whoever checks it.
    std::vector<EmissionEvent> emissions;
    TVector along{};  // the unit direction of the motion in the camera's frame (across the diagram)
    double beta = 0;  // the words' speed relative to the camera (c)
    bool relativistic = true;
};

// The diagram of the picture of a set-up (a photograph's, not a measured picture's), in the
// language and frame chosen, with the light of a probed pixel of that picture when `probe` is
// not null.
Diagram MakeDiagram(const PictureSetup& setup, LiveLanguage language, DiagramFrame frame,
                    const PixelStory* probe);

// --- Drawing: the same picture in every view ------------------------------------------------
// The diagram laid out for a view of width x height pixels: the window at the same scale across
// and up, the title and notes above it, ticks with their metres left of it and below, and every
// line, band, dot and label in pixels (y down). The desktop's widget, the page's canvas and the
// SVG file draw exactly these.
enum class TextAnchor { Start, Middle, End };
struct DrawnText {
    double x = 0, y = 0;  // the baseline's point the anchor names
    std::string text;
    Rgb ink;
    double size = 11;
    bool bold = false;
    TextAnchor anchor = TextAnchor::Start;
    bool vertical = false;  // turned a quarter to the left (the ct axis's name)
};
struct DrawnPath {
    std::vector<double> points;  // x0, y0, x1, y1, ...
    Rgb ink;
    double width = 1;
    bool dashed = false;
    double fill = 0;  // the opacity of a filled closed path; 0: a line
};
struct DrawnDot {
    double x = 0, y = 0, radius = 3;
    Rgb ink;
};
struct DiagramDrawing {
    int width = 0, height = 0;
    double plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
    std::vector<DrawnPath> paths;  // clipped to the plot
    std::vector<DrawnDot> dots;
    std::vector<DrawnPath> frame;  // the plot's border and ticks
    std::vector<DrawnText> texts;
};
DiagramDrawing DrawDiagram(const Diagram& diagram, int width, int height);

// The drawing as an SVG document.
std::string DiagramSvg(const DiagramDrawing& drawing);
// The drawing as one JSON object (the web page's canvas draws it).
std::string DiagramJson(const DiagramDrawing& drawing);

}  // namespace relcam

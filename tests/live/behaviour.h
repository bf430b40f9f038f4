// The live view's behaviour table (behaviour.json): sequences of the user's actions, each with the
// values and the frame checksum it must end in. The model plays it here; the desktop widget and
// the web page play the same table through their real controls.
#pragma once

#include <string>
#include <vector>

#include "live/model.h"

namespace relcam::behaviour {

// The steps: {"key": name, "shift": bool}, {"type": [field, text]}, {"switch": [name, on]},
// {"word": [field, text]}, {"slider": position}, {"drag": [dx, dy]}, {"reset": true}, and
// {"probe": [panel, x, y]}: a click on picture `panel` at (x, y), fractions of its width and
// height as shown.
struct Step {
    enum class Kind { Key, Type, Switch, Word, Slider, Drag, Reset, Probe } kind;
    std::string control;  // Type, Switch, Word: the control's name; Key: the key's name
    std::string text;     // Type, Word
    bool on = false;      // Switch; Key: Shift held
    double dx = 0, dy = 0;  // Drag: fractions of the shown picture's width; Slider: dx; Probe
    int panel = 0;          // Probe
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<std::pair<std::string, double>> expect;  // control name, value
    std::vector<std::string> hints;                      // controls that show a hint
    double tolerance = 1e-9;
    std::string checksum;  // 16 hex digits; empty: not checked (a drag's pixels vary)
    // The spacetime diagram beside the picture, when the case says: whether it is shown, and
    // then its title and first note (in German, the players' language).
    bool diagramChecked = false, diagramShown = false;
    std::string diagramTitle, diagramNote;
    // "probe": [panel, column, row] the probed pixel ([] none probed; absent: not checked), within
    // "probeTolerance" pixels (a click's place on a picture shown at another size); "story": a
    // text the probe's lines shown beside the picture hold.
    bool checkProbe = false;
    std::vector<int> probe;
    int probeTolerance = 0;
    std::string story;
};

std::vector<Case> ReadTable(const std::string& path);

// The value a case expects of a control: a field's number, the slider's position, 1 or 0 for a
// switch or radio button.
double ShownValue(const LiveModel& model, LiveControl control);

}  // namespace relcam::behaviour

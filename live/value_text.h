// The live values as one line of text, "v=1&speed=0.9&direction=180&...": what a render request
// carries to another thread or Worker (every value exactly, the words included), and the form a
// prepared view can travel in. Reading it back takes what it can and names what it ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "live/values.h"

namespace relcam {

constexpr int ValueTextVersion = 1;

std::string ValuesText(const LiveValues& values);

struct ValuesReading {
    LiveValues values;
    std::vector<std::string> ignored;  // the parts not taken: unknown, malformed or not finite
};
// The values a text stands for, starting from `base` for what it does not say.
ValuesReading ReadValuesText(std::string_view text, const LiveValues& base);

}  // namespace relcam

// A prepared view as a link: any address followed by "#" and the view's values and switches,
// "v=1&rel=1&speed=0.9&dir=160&...", so that a teacher can hand out exactly what was prepared,
// on the web page or on the desktop (relcam --view LINK). Reading a link goes through the
// model's own edits, so a value the physics cannot hold is limited or refused as if it were
// typed; what cannot be read is left as it was and named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "live/model.h"

namespace relcam {

constexpr int ViewLinkVersion = 1;

// The part after "#": every value of the view, numbers to the decimals their fields show.
std::string ViewLinkQuery(const LiveModel& model);

struct LinkReading {
    bool found = false;                // the text holds a view at all
    std::vector<std::string> ignored;  // the parts not taken (unknown, malformed, refused)
};
// Sets the model to the start values, then to what the link says (its part after "#" or "?",
// or the whole text when it has neither). A text that holds no view leaves the model as it was.
LinkReading OpenViewLink(LiveModel& model, std::string_view link);
// One note in the model's language of what was ignored (empty when nothing was).
std::string IgnoredNote(const LinkReading& reading, LiveLanguage language);

}  // namespace relcam

// The start dialogue: every parameter of a run asked one after the other through the platform's
// question dialog, each offering the previous answer as its default, then the run prepared.
// Answers that would make a run impossible (a focal length of 0, a relativistic body at light
// speed or faster, an accelerated run without a distance or with fewer than two pictures) are
// asked again with the bell and a hint in the left status panel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace relcam {

// Ask until the text reads as a real ("," read as ".") / as an integer; the bell marks a refusal.
void AskReal(std::string_view prompt, std::string& text, double& value);
void AskInteger(std::string_view prompt, std::string& text, std::int32_t& value);

void StartDialogue();

// The bell written at the text cursor when an answer is refused.
void RingBell();

}  // namespace relcam

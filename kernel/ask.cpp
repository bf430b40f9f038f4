#include "kernel/ask.h"

#include "kernel/platform.h"
#include "kernel/utf8.h"

namespace relcam {

void AskString(std::string_view prompt, std::string& answer) {
    if (Platform* platform = CurrentPlatform()) {
        platform->AskString(prompt, answer);
    }
}

void AskChar(std::string_view prompt, std::string& answer) {
    std::string text = answer;
    AskString(prompt, text);
    // An emptied edit field keeps the default, so the answer always stays one character.
    if (!text.empty()) {
        answer = text.substr(LastCodePointStart(text));
    }
}

}  // namespace relcam

#include "kernel/ask.h"

#include "kernel/platform.h"

namespace relcam {

namespace {

// Byte offset of the last UTF-8 code point of a non-empty text.
std::size_t LastCharacterStart(const std::string& text) {
    std::size_t start = text.size() - 1;
    int continuation = 0;
    while (start > 0 && continuation < 3 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
        ++continuation;
    }
    return start;
}

}  // namespace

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
        answer = text.substr(LastCharacterStart(text));
    }
}

}  // namespace relcam

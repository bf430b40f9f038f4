// The two questions every prompt is built from, asked through the platform's dialog.
#pragma once

#include <string>
#include <string_view>

namespace relcam {

void AskString(std::string_view prompt, std::string& answer);
// answer is one character (UTF-8, possibly several bytes); it becomes the last character of the
// edited text, and stays as it was when the text is emptied.
void AskChar(std::string_view prompt, std::string& answer);

}  // namespace relcam

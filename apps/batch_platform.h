// The platform of relcam-batch: the questions are answered by the lines of an input stream
// (an empty line keeps the offered default, as Enter does in the window's dialog), each
// question is printed with the answer used, the drawing area has a fixed size, and the
// information page is drawn by the same text viewer as in the window.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "kernel/platform.h"

namespace relcam {

// Thrown by AskString when the input ends while a question waits for its answer.
struct InputEnded {
    std::string prompt;
};

class BatchPlatform final : public Platform {
  public:
    BatchPlatform(std::istream& in, std::ostream& out, int width, int height);

    int GraphWidth() override { return width_; }
    int GraphHeight() override { return height_; }
    void ClearGraphics() override;
    void AskString(std::string_view prompt, std::string& answer) override;
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view fileName, int pointSize) override;

    // Whether any input is left (another run may start).
    bool MoreInput();

  private:
    std::istream& in_;
    std::ostream& out_;
    int width_, height_;
    std::string shownHint_;
};

// A line of input as UTF-8: valid UTF-8 stays, anything else is read as Windows-1252.
std::string InputLineToUtf8(std::string_view line);

}  // namespace relcam

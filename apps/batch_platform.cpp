#include "apps/batch_platform.h"

#include <istream>
#include <ostream>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/utf8.h"
#include "window/text_viewer.h"

namespace relcam {

std::string InputLineToUtf8(std::string_view line) {
    return Utf8OrCp1252(line);
}

BatchPlatform::BatchPlatform(std::istream& in, std::ostream& out, int width, int height)
    : in_(in), out_(out), width_(width), height_(height) {}

// As the window's clear-picture command: the caption's title goes, the drawing turns white.
void BatchPlatform::ClearGraphics() {
    WipeDrawingCanvas();
}

void BatchPlatform::AskString(std::string_view prompt, std::string& answer) {
    // The left status panel carries the hints of the dialogue (and why an answer was refused).
    if (StatusLeft != shownHint_) {
        shownHint_ = StatusLeft;
        if (!StatusLeft.empty()) {
            out_ << "hint:     \"" << StatusLeft << "\"\n";
        }
    }
    std::string line;
    if (!std::getline(in_, line)) {
        out_.flush();
        throw InputEnded{std::string(prompt)};
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (!line.empty()) {
        answer = InputLineToUtf8(line);
    }
    out_ << "question: \"" << prompt << "\"  answer: \"" << answer << "\"\n";
    out_.flush();
}

// The page is drawn as in the window; which file it came from (an installed program finds its
// texts beside itself) is printed.
void BatchPlatform::ShowTextFile(std::string_view fileName, int pointSize) {
    const bool shownBefore = InfoFileShown;
    InfoFileShown = false;
    relcam::ShowTextFile(fileName, pointSize);
    if (InfoFileShown) {
        out_ << "page:     " << LocateInfoFile(fileName) << "\n";
    } else {
        out_ << "page:     " << fileName << " not found\n";
        InfoFileShown = shownBefore;
    }
}

bool BatchPlatform::MoreInput() {
    return in_.peek() != std::char_traits<char>::eof();
}

}  // namespace relcam

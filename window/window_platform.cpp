/*
 * Implements each kernel platform call as a one-line forward to the referenced window or dialog,
 * which the platform holds by reference and which must outlive it.
 */
#include "window/window_platform.h"

#include <QApplication>

#include "window/eingabe_dialog.h"
#include "window/grundfenster.h"
#include "window/text_viewer.h"

namespace relcam {

int WindowPlatform::GraphWidth() {
    return window_.ClientWidth();
}

int WindowPlatform::GraphHeight() {
    // The status bar strip is left out; a 400-pixel client with a 20-pixel bar gives 380.
    return window_.ClientHeight() - StatusBarHeight;
}

void WindowPlatform::ClearGraphics() {
    window_.GrafikloeschenClick();
}

void WindowPlatform::AskString(std::string_view prompt, std::string& answer) {
    dialog_.AskString(prompt, answer);
}

bool WindowPlatform::QuestionOpen() {
    return dialog_.isVisible();
}

void WindowPlatform::ShowTextFile(std::string_view fileName, int pointSize) {
    relcam::ShowTextFile(fileName, pointSize);
    window_.ShowDrawing();
}

void WindowPlatform::Beep() {
    QApplication::beep();
}

}  // namespace relcam

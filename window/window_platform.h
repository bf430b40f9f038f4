// The kernel's platform in the window program: the drawing area is the main window's client
// area above the status bar, clearing is the window's clear command, questions go to the
// input dialog, the text viewer fills the drawing area and the bell is the desktop's beep.
#pragma once

#include "kernel/platform.h"

namespace relcam {

class Grundfenster;
class EingabeDialog;

class WindowPlatform final : public Platform {
  public:
    WindowPlatform(Grundfenster& window, EingabeDialog& dialog)
        : window_(window), dialog_(dialog) {}

    int GraphWidth() override;
    int GraphHeight() override;
    void ClearGraphics() override;
    void AskString(std::string_view prompt, std::string& answer) override;
    bool QuestionOpen() override;
    void ShowTextFile(std::string_view fileName, int pointSize) override;
    void Beep() override;

  private:
    Grundfenster& window_;
    EingabeDialog& dialog_;
};

}  // namespace relcam

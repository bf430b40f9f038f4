// What the kernel and the experiment need from the program around them: the drawing area, the
// clear command, the question dialog, the text file viewer and the bell. The window and the
// headless program each install one implementation with SetPlatform.
#pragma once

#include <string>
#include <string_view>

namespace relcam {

class Platform {
  public:
    virtual ~Platform() = default;

    // The visible drawing area: client width, and client height less the status bar.
    virtual int GraphWidth() = 0;
    virtual int GraphHeight() = 0;
    // The window's clear-picture command: empties TitleText and paints the drawing white.
    virtual void ClearGraphics() = 0;
    // Shows the prompt with the answer as default and returns with the edited text in answer.
    // Cancelling ends the program; this call never returns in that case.
    virtual void AskString(std::string_view prompt, std::string& answer) = 0;
    // True while a question is being asked (a step must not run then).
    virtual bool QuestionOpen() = 0;
    // Fills the drawing area with the lines of a text file; a missing file is ignored.
    virtual void ShowTextFile(std::string_view fileName, int pointSize) = 0;
    // Sounds the bell (character 7 written at the text cursor); silent unless overridden.
    virtual void Beep() {}
    // Whether saving a picture under this name would replace something (or fail because
    // something has the name): anything of the name in the file system, unless overridden by a
    // program whose files are only handed on and so replace nothing of the user's.
    virtual bool FileNameTaken(std::string_view name);
};

// The current platform; null until a program installs one (the kernel then uses harmless
// defaults: a 0 x 0 area, no clearing, answers left unchanged).
Platform* CurrentPlatform();
void SetPlatform(Platform* platform);

// The current platform's FileNameTaken (without one, the file system's answer).
bool FileNameTaken(std::string_view name);

}  // namespace relcam

// The text file viewer: fills the drawing area with the lines of a plain text file in a
// typewriter font, and the font-size change that goes with it. Uses only the kernel, so the
// headless program shows (and measures) the information page exactly as the window does.
#pragma once

#include <string>
#include <string_view>

namespace relcam {

extern bool InfoFileShown;         // the viewer's page is on screen and not cleared yet
extern std::string SavedInfoText;  // InfoText set aside while the page is on screen

void ResetTextViewer();
// Font size of DrawingCanvas := pointSize points; LineHeight and CharWidth measured again.
void SetTextSize(int pointSize);
// The information file: looked up in the current folder first, then beside the executable and
// in the installed data folder. Returns the path to open, or the name itself when none exists.
std::string LocateInfoFile(std::string_view fileName);
void ShowTextFile(std::string_view fileName, int pointSize);
// Clears the page after a key or pointer press: ClearGraphics, InfoText given back.
void ClearInfoPage();

}  // namespace relcam

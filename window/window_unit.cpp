// The window unit's globals and start values, the palette's named colours, the offered picture
// names and the key codes the kernel hears.
#include <algorithm>
#include <array>

#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/utf8.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"
#include "window/text_viewer.h"

namespace relcam {

bool DrawIntoBitmap = false;
bool PictureCreated = false;
bool ClipboardHasPicture = false;
std::string SaveFileName;
std::string LoadFileName;
int PictureNumber = 1;

bool German() {
    return Language == 1;
}

void ResetWindowUnit() {
    StepEnabled = true;
    StartProcedure = DoNothing;
    StepProcedure = DoNothing;
    DrawIntoBitmap = false;
    PictureCreated = false;
    ClipboardHasPicture = false;
    KeyBuffer.clear();
    SaveFileName = ProgramName;
    LoadFileName.clear();
    PictureNumber = 1;
    // The executable's path with its last three characters replaced by "txt".
    std::string path = ExecutablePath();
    path.resize(path.size() >= 3 ? path.size() - 3 : 0);
    InfoFileName = path + "txt";
    Running = false;
    ResetTextViewer();
}

void SetStandardColours() {
    auto rgb = [](int r, int g, int b) {
        return static_cast<ColourValue>(r) | (static_cast<ColourValue>(g) << 8) |
               (static_cast<ColourValue>(b) << 16);
    };
    if (!ColourMode) {
        for (int i = 0; i <= 14; ++i)
            PaletteColours[static_cast<std::size_t>(i)] = 0;
        PaletteColours[15] = rgb(255, 255, 255);
        return;
    }
    // Four of these are not the colours their names suggest; the table is kept as it is.
    const std::array<std::pair<int, ColourValue>, 16> standard{{
        {BlackIndex, rgb(0, 0, 0)},
        {BlueIndex, rgb(0, 0, 255)},
        {GreenIndex, rgb(0, 128, 0)},
        {CyanIndex, rgb(0, 0, 128)},
        {RedIndex, rgb(255, 0, 0)},
        {MagentaIndex, rgb(128, 0, 128)},
        {BrownIndex, rgb(128, 0, 0)},
        {LightGreyIndex, rgb(192, 192, 192)},
        {DarkGreyIndex, rgb(128, 128, 128)},
        {LightBlueIndex, rgb(0, 255, 255)},
        {LightGreenIndex, rgb(0, 255, 0)},
        {LightCyanIndex, rgb(128, 128, 0)},
        {LightRedIndex, rgb(0, 128, 128)},
        {LightMagentaIndex, rgb(255, 0, 255)},
        {YellowIndex, rgb(255, 255, 0)},
        {WhiteIndex, rgb(255, 255, 255)},
    }};
    for (const auto& [index, colour] : standard)
        if (index >= 0 && index <= 255)
            PaletteColours[static_cast<std::size_t>(index)] = colour;
}

std::string OfferedPictureName(std::string_view programName, int number) {
    std::string name(programName);
    if (CodePointCount(name) >= 8)
        name.resize(CodePointPrefix(name, 7));
    // One character: "1" for 1, "9" for 9, ":" for 10 and so on up the character table.
    AppendUtf8(name, static_cast<char32_t>(48 + std::clamp(number, -48, 0xD7FF - 48)));
    return name + ".BMP";
}

namespace {

// The codes of the other keys the kernel hears; F1..F12 are 1..12.
struct KeyCode {
    int qtKey;
    char code;
};
constexpr std::array<KeyCode, 10> KeyCodes = {{{Qt::Key_Left, 13},
                                               {Qt::Key_Right, 14},
                                               {Qt::Key_Up, 15},
                                               {Qt::Key_Down, 16},
                                               {Qt::Key_Home, 17},
                                               {Qt::Key_End, 18},
                                               {Qt::Key_PageUp, 19},
                                               {Qt::Key_PageDown, 20},
                                               {Qt::Key_Insert, 21},
                                               {Qt::Key_Delete, 22}}};

}  // namespace

char KeyCodeFor(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<char>(qtKey - Qt::Key_F1 + 1);
    for (const KeyCode& key : KeyCodes)
        if (key.qtKey == qtKey)
            return key.code;
    return 0;
}

}  // namespace relcam

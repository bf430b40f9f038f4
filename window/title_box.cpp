// The title box: the program's title text cut into lines, in a red box amid the client area.
#include <QFrame>
#include <algorithm>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/utf8.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"

namespace relcam {

namespace {

constexpr int InfoTopMargin = 15;   // first line of the title box
constexpr int InfoBoxMargin = 100;  // box width beyond the widest line
constexpr std::size_t MaxInfoLines = 10;

}  // namespace

std::vector<std::string> SplitInfoText(std::string_view text) {
    // Works on code points: the characters next to each "&" are dropped whatever they are.
    std::vector<std::string> lines;
    std::string rest(text);
    for (std::size_t amp = rest.find('&'); amp != std::string::npos; amp = rest.find('&')) {
        const std::size_t before = CodePointCount(std::string_view(rest).substr(0, amp));
        const std::size_t keep = before >= 1 ? before - 1 : 0;
        lines.push_back(rest.substr(0, CodePointPrefix(rest, keep)));
        rest.erase(0, CodePointPrefix(rest, before + 2));
    }
    lines.push_back(rest);
    return lines;
}

int InfoLinePitch(int textHeight) {
    // Exactly 11/10 of the height, halves to the even neighbour (15 gives 16, 25 gives 28).
    const int tenfold = 11 * textHeight;
    int pitch = tenfold / 10;
    const int remainder = tenfold % 10;
    if (remainder > 5 || (remainder == 5 && pitch % 2 != 0))
        ++pitch;
    return pitch;
}

void Grundfenster::PaintBoxClick() {
    paintBox_->hide();
}

void Grundfenster::ShowInformation() {
    if (InfoText.empty())
        return;
    std::vector<std::string> lines = SplitInfoText(InfoText);
    if (lines.size() > MaxInfoLines)
        lines.resize(MaxInfoLines);  // the box holds ten lines

    Surface* remembered = DrawingCanvas;
    ImageSurface measure(1, 1);
    measure.SetFont(InfoFont);
    int widest = 0, tallest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, measure.TextWidth(line));
        tallest = std::max(tallest, measure.TextHeight(line));
    }
    const int pitch = InfoLinePitch(tallest);
    const int width = widest + InfoBoxMargin;
    const int height = static_cast<int>(lines.size() + 2) * pitch;
    const int left = (ClientWidth() - width) / 2;
    const int top = (ClientHeight() - height) / 2;

    infoSurface_ = std::make_unique<ImageSurface>(width, height);
    infoSurface_->SetFont(InfoFont);
    infoSurface_->SetFontColour(0x0000FF);  // red
    DrawingCanvas = infoSurface_.get();
    SetFillColour(255, WhiteIndex, RedIndex);
    FillBox(0, 0, width - 1, height - 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int x = (width - infoSurface_->TextWidth(lines[k])) / 2;
        infoSurface_->TextOut(x, static_cast<int>(k) * pitch + InfoTopMargin, lines[k]);
    }
    paintBox_->setGeometry(left, top, width, height);
    paintBox_->show();
    paintBox_->raise();
    panel1_->raise();
    paintBox_->update();
    drawnInfoText_ = InfoText;
    DrawingCanvas = remembered;
}

}  // namespace relcam

#include "apps/batch_platform.h"

#include <array>
#include <istream>
#include <ostream>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/text_viewer.h"

namespace relcam {

namespace {

constexpr ColourValue White = 0xFFFFFF;

// Code points of the Windows-1252 bytes 0x80..0x9F (0 where the code page has none; such a
// byte is taken as the Latin-1 control character of the same value).
constexpr std::array<char32_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t c;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;  // cut short
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string InputLineToUtf8(std::string_view line) {
    if (IsValidUtf8(line)) {
        return std::string(line);
    }
    std::string out;
    for (const char ch : line) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && Cp1252High[b - 0x80] != 0) {
            AppendUtf8(out, Cp1252High[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

BatchPlatform::BatchPlatform(std::istream& in, std::ostream& out, int width, int height)
    : in_(in), out_(out), width_(width), height_(height) {}

// As the window's clear-picture command: the caption's title goes, the drawing turns white.
void BatchPlatform::ClearGraphics() {
    TitleText.clear();
    if (DrawingCanvas == nullptr) {
        return;
    }
    const ColourValue brush = DrawingCanvas->BrushColour();
    const PenStyle pen = DrawingCanvas->GetPenStyle();
    DrawingCanvas->SetBrushColour(White);
    DrawingCanvas->FillRect(0, 0, ScreenWidth, ScreenHeight);
    DrawingCanvas->SetBrushColour(brush);
    DrawingCanvas->SetPenStyle(pen);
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

void BatchPlatform::ShowTextFile(std::string_view fileName, int pointSize) {
    relcam::ShowTextFile(fileName, pointSize);
}

bool BatchPlatform::MoreInput() {
    return in_.peek() != std::char_traits<char>::eof();
}

}  // namespace relcam

// The information page: a plain text file written line by line onto the drawing area with the
// kernel's text cursor, in a typewriter font. Only kernel calls and the surface's font are used
// here, so both programs show the same page with the same metrics.
#include "window/text_viewer.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/utf8.h"

#ifndef RELCAM_DATA_DIR
#define RELCAM_DATA_DIR ""
#endif

namespace relcam {

bool InfoFileShown = false;
std::string SavedInfoText;

namespace {

constexpr int TabWidth = 8;  // columns per tab stop of the typewriter page

// Tabs become blanks up to the next stop; columns count code points, not bytes.
std::string ExpandTabs(std::string_view line) {
    if (line.find('\t') == std::string_view::npos)
        return std::string(line);
    std::string out;
    int column = 0;
    for (char ch : line) {
        if (ch == '\t') {
            const int blanks = TabWidth - column % TabWidth;
            out.append(static_cast<std::size_t>(blanks), ' ');
            column += blanks;
            continue;
        }
        out += ch;
        if (!IsContinuationByte(ch))
            ++column;
    }
    return out;
}

// The file's lines as UTF-8; "\r\n", "\n" and a lone "\r" each end a line. False when the file
// cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    if (content.size() >= 3 && content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        content.erase(0, 3);
    if (!IsWellFormedUtf8(content))
        content = Cp1252ToUtf8(content);
    lines.clear();
    std::string current;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char ch = content[i];
        if (ch == '\n' || ch == '\r') {
            lines.push_back(ExpandTabs(current));
            current.clear();
            if (ch == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
        } else {
            current += ch;
        }
    }
    if (!current.empty())
        lines.push_back(ExpandTabs(current));
    return true;
}

bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

std::filesystem::path ExecutableFolder() {
    return std::filesystem::path(ExecutablePath()).parent_path();
}

}  // namespace

void ResetTextViewer() {
    InfoFileShown = false;
    SavedInfoText.clear();
}

void SetTextSize(int pointSize) {
    if (DrawingCanvas == nullptr)
        return;
    FontSpec font = DrawingCanvas->Font();
    // Points to pixels on a 96 dpi screen: 12 points are 16 pixels.
    font.pixelSize = static_cast<int>(std::lround(pointSize * 96.0 / 72.0));
    DrawingCanvas->SetFont(font);
    LineHeight = DrawingCanvas->TextHeight("T");
    CharWidth = DrawingCanvas->TextWidth("T");
}

std::string LocateInfoFile(std::string_view fileName) {
    const std::string name(fileName);
    // A name with a folder in it is taken as it is.
    if (name.empty() || name.find('/') != std::string::npos)
        return name;
    if (FileIsPresent(name))
        return name;
    // The installed texts are usually read-only, so beside the program being readable is enough.
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path exeFolder = ExecutableFolder();
    if (!exeFolder.empty()) {
        folders.push_back(exeFolder);
        folders.push_back(exeFolder / ".." / "share" / "relcam");
    }
    if (const std::string dataDir = RELCAM_DATA_DIR; !dataDir.empty())
        folders.emplace_back(dataDir);
    for (const auto& folder : folders) {
        const std::filesystem::path candidate = folder / name;
        if (IsReadableFile(candidate))
            return candidate.lexically_normal().string();
    }
    return name;
}

void ShowTextFile(std::string_view fileName, int pointSize) {
    if (DrawingCanvas == nullptr)
        return;
    const std::string path = LocateInfoFile(fileName);
    // In the current folder the kernel's presence test decides; elsewhere readability does.
    const bool present = path == fileName ? FileIsPresent(path) : IsReadableFile(path);
    if (!present)
        return;
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines))
        return;

    SavedInfoText = InfoText;
    InfoText.clear();
    const FontSpec remembered = DrawingCanvas->Font();

    SetFillColour(255, WhiteIndex, WhiteIndex);
    FillBox(0, 0, GraphWidth(), GraphHeight());

    FontSpec typewriter = DrawingCanvas->Font();
    typewriter.family = "Courier";
    DrawingCanvas->SetFont(typewriter);
    SetTextAlign(0, 0);
    SetTextSize(pointSize);

    // The page continues below wherever the cursor is; one empty line first.
    WriteLine("");
    for (const std::string& line : lines)
        WriteLine(line);

    // Font name and size go back; the line pitch stays the one measured for the page.
    FontSpec restored = DrawingCanvas->Font();
    restored.family = remembered.family;
    restored.pixelSize = remembered.pixelSize;
    DrawingCanvas->SetFont(restored);
    InfoFileShown = true;
}

void ClearInfoPage() {
    if (!InfoFileShown)
        return;
    ClearGraphics();
    InfoFileShown = false;
    InfoText = SavedInfoText;
}

}  // namespace relcam

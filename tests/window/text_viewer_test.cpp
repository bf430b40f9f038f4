// The information page: a white page of the file's lines in the typewriter font, the title
// text set aside while it is shown, and the clearing that gives it back.
#include "window/text_viewer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"
#include "window/image_surface.h"

using namespace relcam;

namespace {

// A drawing area of the surface's size less a status bar; clearing paints it white.
class PagePlatform final : public Platform {
  public:
    explicit PagePlatform(ImageSurface& surface) : surface_(surface) {}
    int GraphWidth() override { return surface_.Width(); }
    int GraphHeight() override { return surface_.Height() - 22; }
    void ClearGraphics() override {
        ++clears;
        TitleText.clear();
        const ColourValue brush = surface_.BrushColour();
        surface_.SetBrushColour(0xFFFFFF);
        surface_.FillRect(0, 0, surface_.Width(), surface_.Height());
        surface_.SetBrushColour(brush);
    }
    void AskString(std::string_view, std::string&) override {}
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view name, int size) override {
        relcam::ShowTextFile(name, size);
    }
    int clears = 0;

  private:
    ImageSurface& surface_;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool RowIsWhite(const ImageSurface& surface, int y, int x0 = 0, int x1 = -1) {
    if (x1 < 0)
        x1 = surface.Width();
    for (int x = x0; x < x1; ++x)
        if (surface.GetPixel(x, y) != 0xFFFFFF)
            return false;
    return true;
}

}  // namespace

class TextViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        ResetPaletteUnit();
        ResetConsoleUnit();
        ResetTextViewer();
        surface_ = std::make_unique<ImageSurface>(400, 300);
        surface_->SetFont({"Courier New", 13, false});
        DrawingCanvas = surface_.get();
        platform_ = std::make_unique<PagePlatform>(*surface_);
        SetPlatform(platform_.get());
        LineHeight = surface_->TextHeight("T");
        CharWidth = surface_->TextWidth("T");
        ScreenHeight = 1000;
        SetWritePosition(CharWidth, LineHeight);
        InfoText = "Titel & Zeile";
    }
    void cleanup() {
        SetPlatform(nullptr);
        DrawingCanvas = nullptr;
        QDir::setCurrent(QDir::tempPath());
    }

    // The page clears the drawing area first, writes below the cursor, sets the title aside,
    // gives the font back and keeps the page's line pitch.
    void pageIsClearedAndWritten() {
        surface_->SetBrushColour(0);
        surface_->FillRect(0, 0, 400, 300);  // black everywhere
        WriteFile("page.txt", "erste Zeile\nzweite Zeile\n");
        const int startY = WriteY;
        ShowTextFile("page.txt", 12);

        QVERIFY(InfoFileShown);
        QVERIFY(InfoText.empty());
        QCOMPARE(SavedInfoText, std::string("Titel & Zeile"));
        // 12 points at 96 dpi are 16 pixels of the typewriter font.
        ImageSurface courier(1, 1);
        courier.SetFont({"Courier", 16, false});
        QCOMPARE(LineHeight, courier.TextHeight("T"));
        QCOMPARE(CharWidth, courier.TextWidth("T"));
        QCOMPARE(WriteY, startY + 3 * LineHeight);  // one empty line, then two lines
        QCOMPARE(DrawingCanvas->Font().family, std::string("Courier New"));
        QCOMPARE(DrawingCanvas->Font().pixelSize, 13);
        // The drawing area is white except for the text; the status bar rows stay black.
        QVERIFY(RowIsWhite(*surface_, 277));
        QCOMPARE(surface_->GetPixel(0, 278), 0u);
        bool textSeen = false;
        for (int y = startY; y < startY + 3 * LineHeight; ++y)
            textSeen |= !RowIsWhite(*surface_, y);
        QVERIFY(textSeen);
    }

    void emptyFileGivesWhitePageAndOneLineDown() {
        WriteFile("empty.txt", "");
        surface_->SetBrushColour(0x0000FF);
        surface_->FillRect(0, 0, 400, 278);
        const int startY = WriteY;
        ShowTextFile("empty.txt", 12);
        QVERIFY(InfoFileShown);
        QCOMPARE(WriteY, startY + LineHeight);
        for (int y = 0; y < 278; y += 7)
            QVERIFY(RowIsWhite(*surface_, y));
    }

    void missingFileChangesNothing() {
        SavedInfoText = "vorher";
        ShowTextFile("fehlt.txt", 12);
        QVERIFY(!InfoFileShown);
        QCOMPARE(InfoText, std::string("Titel & Zeile"));
        QCOMPARE(SavedInfoText, std::string("vorher"));
        QCOMPARE(surface_->GetPixel(10, 10), 0xFFFFFFu);
    }

    // An 8-bit file (not valid UTF-8) is Windows-1252: its umlauts look like the UTF-8 ones.
    void windows1252FileShowsTheSameCharacters() {
        WriteFile("utf8.txt",
                  "Gr\xC3\xB6\xC3\x9F"
                  "e \xE2\x82\xAC\r\n");
        WriteFile("ansi.txt",
                  "Gr\xF6\xDF"
                  "e \x80\r\n");
        const int x0 = WriteX, y0 = WriteY;
        ShowTextFile("utf8.txt", 12);
        const QImage fromUtf8 = surface_->Image().copy();
        ResetTextViewer();
        SetWritePosition(x0, y0);
        ShowTextFile("ansi.txt", 12);
        QVERIFY(InfoFileShown);
        QCOMPARE(surface_->Image(), fromUtf8);
    }

    void clearingGivesTheTitleBack() {
        WriteFile("page.txt", "Text\n");
        ShowTextFile("page.txt", 12);
        const int clearsBefore = platform_->clears;
        ClearInfoPage();
        QCOMPARE(platform_->clears, clearsBefore + 1);
        QVERIFY(!InfoFileShown);
        QCOMPARE(InfoText, std::string("Titel & Zeile"));
        QVERIFY(RowIsWhite(*surface_, LineHeight + 5));
        ClearInfoPage();  // nothing shown: nothing cleared
        QCOMPARE(platform_->clears, clearsBefore + 1);
    }

    void infoFileIsLookedUpHereThenBesideTheProgram() {
        const std::string name = "relcam-locate-probe.txt";
        QCOMPARE(LocateInfoFile(name), name);  // nowhere: the name itself
        QCOMPARE(LocateInfoFile("sub/x.txt"), std::string("sub/x.txt"));

        const std::filesystem::path besideProgram =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / name;
        WriteFile(QString::fromStdString(besideProgram.string()), "beside\n");
        QCOMPARE(LocateInfoFile(name), besideProgram.lexically_normal().string());
        WriteFile(QString::fromStdString(name), "here\n");
        QCOMPARE(LocateInfoFile(name), name);  // the current folder comes first
        std::filesystem::remove(besideProgram);
    }

  private:
    QTemporaryDir folder_{QDir::tempPath() + "/viewer-XXXXXX"};
    std::unique_ptr<ImageSurface> surface_;
    std::unique_ptr<PagePlatform> platform_;
};

QTEST_MAIN(TextViewerTest)
#include "text_viewer_test.moc"

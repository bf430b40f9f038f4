// The Qt drawing surface against what the kernel relies on: colour values in and out,
// the end point of lines, the cells of rectangles and text, palette-only text pixels (the
// GIF writer reads every pixel back as a palette index, a row at a time) and the font families.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <array>
#include <iterator>
#include <set>

#include "kernel/palette.h"
#include "window/image_surface.h"

using namespace relcam;

class SurfaceTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        ResetPaletteUnit();
        DrawingCanvas = nullptr;
    }
    void cleanup() { DrawingCanvas = nullptr; }

    void fontsResolveToTheirKind_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("fixedPitch");
        QTest::addColumn<QString>("expectedFamily");
        QTest::newRow("Courier New") << "Courier New" << 13 << false << true << "Liberation Mono";
        QTest::newRow("Courier") << "Courier" << 16 << false << true << "Liberation Mono";
        QTest::newRow("Times New Roman")
            << "Times New Roman" << 23 << true << false << "Liberation Serif";
        QTest::newRow("MS Sans Serif")
            << "MS Sans Serif" << 11 << true << false << "Liberation Sans";
    }
    void fontsResolveToTheirKind() {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, fixedPitch);
        QFETCH(QString, expectedFamily);
        const QFont font = ResolveFont({family.toStdString(), pixelSize, bold});
        const QFontInfo info(font);
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.fixedPitch(), fixedPitch);
        if (QFontDatabase::families().contains(expectedFamily)) {
            QCOMPARE(info.family(), expectedFamily);
        }
    }

    void pixelsKeepTheirColourValue() {
        ImageSurface surface(20, 10);
        const ColourValue colours[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF};
        int x = 0;
        for (ColourValue colour : colours)
            surface.SetPixel(x++, 3, colour);
        x = 0;
        for (ColourValue colour : colours)
            QCOMPARE(surface.GetPixel(x++, 3), colour);
        // Red sits in the low byte of our value and in Qt's red channel.
        QCOMPARE(QColor(surface.Image().pixel(1, 3)), QColor(255, 0, 0));
        // Outside: ignored on set, 0 on get.
        surface.SetPixel(-1, 0, 0);
        surface.SetPixel(20, 0, 0);
        QCOMPARE(surface.GetPixel(-1, 0), 0u);
        QCOMPARE(surface.GetPixel(0, 10), 0u);
        QCOMPARE(surface.GetPixel(0, 0), 0xFFFFFFu);
    }

    // A row handed over in one go is clipped at both edges exactly as pixel by pixel.
    void rowPixelsAreClippedLikeSinglePixels() {
        ImageSurface surface(6, 3);
        const ColourValue row[] = {0x010101, 0x020202, 0x030303, 0x040404,
                                   0x050505, 0x060606, 0x070707, 0x080808};
        surface.SetRowPixels(-1, 1, row, 8);  // reaches past both edges
        surface.SetRowPixels(0, -1, row, 8);  // rows outside are ignored
        surface.SetRowPixels(0, 3, row, 8);
        for (int x = 0; x < 6; ++x) {
            QCOMPARE(surface.GetPixel(x, 1), row[x + 1]);
            QCOMPARE(surface.GetPixel(x, 0), 0xFFFFFFu);
            QCOMPARE(surface.GetPixel(x, 2), 0xFFFFFFu);
        }
    }

    // A row of palette indices writes the palette's colours, clipped as a row of colours is; a
    // palette changed between two rows is used for the second. Written straight into the image's
    // words (as the threads of a picture rendered whole do) it is the same; a 1-bit image has no
    // such words.
    void rowIndicesWriteTheirPaletteColours_data() {
        QTest::addColumn<bool>("mono");
        QTest::newRow("colour") << false;
        QTest::newRow("mono") << true;
    }
    void rowIndicesWriteTheirPaletteColours() {
        QFETCH(bool, mono);
        ImageSurface byIndex(6, 3, mono), byColour(6, 3, mono), byWords(6, 3, mono);
        std::array<ColourValue, 256> palette{};
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = static_cast<ColourValue>(i * 0x010305 % 0x1000000);
        const std::uint8_t indices[] = {9, 200, 3, 3, 255, 0, 17, 80};
        for (int y = -1; y <= 3; ++y) {
            ColourValue colours[8];
            for (int i = 0; i < 8; ++i)
                colours[i] = palette[indices[i]];
            byIndex.SetRowIndices(-1, y, indices, 8, palette);  // past both edges
            byColour.SetRowPixels(-1, y, colours, 8);
            ShownRows words{byWords.WordsFor(palette), {}};
            QCOMPARE(words.Canvas.Words == nullptr, mono);
            if (!mono) {
                std::uint8_t turned[8];
                std::copy(std::begin(indices), std::end(indices), turned);
                PutShownRow(words, -1, y, turned, 8);
            }
            palette[3] = 0x00FFFFu - static_cast<ColourValue>(y + 1);
            palette[200] ^= 0xFFFFFFu;
        }
        QCOMPARE(byIndex.Image(), byColour.Image());
        if (!mono) {
            QCOMPARE(byIndex.GetPixel(1, 2), 0x00FFFFu - 2);
            QCOMPARE(byWords.Image(), byColour.Image());
        }
    }

    // A row read in one go gives what GetPixel gives pixel by pixel, 0 off the surface, for the
    // colour, the 1-bit and any other image format.
    void rowPixelsReadBackLikeSinglePixels_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("colour") << static_cast<int>(QImage::Format_RGB32);
        QTest::newRow("mono") << static_cast<int>(QImage::Format_Mono);
        QTest::newRow("indexed") << static_cast<int>(QImage::Format_Indexed8);
    }
    void rowPixelsReadBackLikeSinglePixels() {
        QFETCH(int, format);
        ImageSurface surface(21, 4, format == QImage::Format_Mono);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 21; ++x)
                surface.SetPixel(x, y, (x * 37 + y * 11) % 3 == 0 ? 0x0000FFu * x : 0xFFFFFFu);
        if (format == QImage::Format_Indexed8)
            surface.Image() = surface.Image().convertToFormat(QImage::Format_Indexed8);
        for (int y = -1; y <= 4; ++y) {
            for (int x : {-3, 0, 7, 19, 25}) {
                ColourValue row[30];
                std::fill(std::begin(row), std::end(row), 0x123456u);
                surface.GetRowPixels(x, y, row, 29);
                for (int i = 0; i < 29; ++i)
                    QCOMPARE(row[i], surface.GetPixel(x + i, y));
                QCOMPARE(row[29], 0x123456u);  // nothing beyond count is written
            }
        }
    }

    void monoSurfaceReducesToBlackAndWhite() {
        ImageSurface surface(16, 2, true);
        QCOMPARE(surface.Image().depth(), 1);
        QCOMPARE(surface.GetPixel(5, 0), 0xFFFFFFu);
        surface.SetPixel(0, 0, 0x000000);
        surface.SetPixel(1, 0, 0x0000FF);  // pure red is dark
        surface.SetPixel(2, 0, 0x00FFFF);  // yellow is light
        surface.SetPixel(9, 1, 0xC0C0C0);
        QCOMPARE(surface.GetPixel(0, 0), 0u);
        QCOMPARE(surface.GetPixel(1, 0), 0u);
        QCOMPARE(surface.GetPixel(2, 0), 0xFFFFFFu);
        QCOMPARE(surface.GetPixel(9, 1), 0xFFFFFFu);
        surface.SetPixel(9, 1, 0);
        QCOMPARE(surface.GetPixel(8, 1), 0xFFFFFFu);
        QCOMPARE(surface.GetPixel(9, 1), 0u);
    }

    void linesLeaveOutTheirEndPoint() {
        ImageSurface surface(10, 10);
        surface.SetPenColour(0);
        surface.Line(1, 1, 5, 1);
        for (int x = 1; x < 5; ++x)
            QCOMPARE(surface.GetPixel(x, 1), 0u);
        QCOMPARE(surface.GetPixel(5, 1), 0xFFFFFFu);
        surface.Line(8, 8, 8, 3);  // upwards
        QCOMPARE(surface.GetPixel(8, 8), 0u);
        QCOMPARE(surface.GetPixel(8, 4), 0u);
        QCOMPARE(surface.GetPixel(8, 3), 0xFFFFFFu);
        surface.SetPenStyle(PenStyle::Clear);
        surface.Line(0, 6, 6, 6);
        QCOMPARE(surface.GetPixel(0, 6), 0xFFFFFFu);
    }

    void rectanglesLeaveOutRightColumnAndBottomRow() {
        for (bool mono : {false, true}) {
            ImageSurface surface(10, 10, mono);
            surface.SetBrushColour(0);
            surface.FillRect(2, 3, 5, 6);
            QCOMPARE(surface.GetPixel(2, 3), 0u);
            QCOMPARE(surface.GetPixel(4, 5), 0u);
            QCOMPARE(surface.GetPixel(5, 5), 0xFFFFFFu);
            QCOMPARE(surface.GetPixel(4, 6), 0xFFFFFFu);
            surface.FillRect(-5, -5, 1, 1);  // clipped, no crash
            QCOMPARE(surface.GetPixel(0, 0), 0u);
        }
    }

    // Text is drawn without blending: every pixel of the cell is brush or font colour.
    void textUsesOnlyBrushAndFontColour() {
        ImageSurface surface(300, 40);
        surface.SetFont({"Courier New", 13, false});
        surface.SetBrushColour(0x00FFFF);
        surface.SetFontColour(0x0000FF);
        const std::string text = "Grafik löschen ÄÖÜß";
        surface.TextOut(5, 4, text);
        const int width = surface.TextWidth(text), height = surface.TextHeight(text);
        QVERIFY(width > 0);
        QCOMPARE(height, surface.TextHeight("T"));
        std::set<ColourValue> inCell;
        int glyphPixels = 0;
        for (int y = 4; y < 4 + height; ++y)
            for (int x = 5; x < 5 + width; ++x) {
                inCell.insert(surface.GetPixel(x, y));
                glyphPixels += surface.GetPixel(x, y) == 0x0000FF;
            }
        QCOMPARE(inCell, (std::set<ColourValue>{0x00FFFF, 0x0000FF}));
        QVERIFY(glyphPixels > 50);
        QCOMPARE(surface.GetPixel(5 + width, 4), 0xFFFFFFu);
        QCOMPARE(surface.GetPixel(5, 4 + height), 0xFFFFFFu);
        // Umlauts have glyphs: the text is wider than its ASCII part alone.
        QVERIFY(surface.TextWidth("ÄÖÜß") >= 4 * surface.TextWidth("T"));
    }

    // Texts are shaped once and drawn again from their glyphs: every pixel is what
    // QPainter::drawText draws (the glyphs reaching out of the cell included), the first time, the
    // second time and after the font changed; a text with a control character is drawn as well.
    void textDrawnAgainIsDrawnAsQPainterDrawsIt() {
        const FontSpec fonts[] = {{"Courier New", 13, false},
                                  {"Times New Roman", 23, true},
                                  {"MS Sans Serif", 12, false}};
        const std::string texts[] = {" Koordinaten des Wortmittelpunktes:   -50.00   0.00",
                                     "y = -12.50 m", "jgpq|{}[] ÄÖÜäöüß", "Tab\there", "ff fi"};
        ImageSurface surface(400, 60);
        for (int round = 0; round < 2; ++round) {
            for (const FontSpec& font : fonts) {
                surface.SetFont(font);
                const QFont qfont = ResolveFont(font);
                const QFontMetrics metrics(qfont);
                for (const std::string& text : texts) {
                    for (int pass = 0; pass < 2; ++pass) {
                        const QString qtext = QString::fromStdString(text);
                        surface.Image().fill(qRgb(0, 255, 0));
                        surface.SetBrushColour(0x808080);
                        surface.SetFontColour(0x0000FF);
                        surface.TextOut(-3, 7, text);
                        QImage expected(400, 60, QImage::Format_RGB32);
                        expected.fill(qRgb(0, 255, 0));
                        QPainter painter(&expected);
                        painter.fillRect(0, 7, metrics.horizontalAdvance(qtext) - 3,
                                         metrics.height(), QColor(128, 128, 128));
                        painter.setRenderHint(QPainter::TextAntialiasing, false);
                        painter.setFont(qfont);
                        painter.setPen(QColor(255, 0, 0));
                        painter.drawText(-3, 7 + metrics.ascent(), qtext);
                        painter.end();
                        QVERIFY2(surface.Image() == expected, text.c_str());
                        QCOMPARE(surface.TextWidth(text), metrics.horizontalAdvance(qtext));
                    }
                }
            }
        }
    }

    // The kernel's text in a palette colour reads back as palette indices, none as 255.
    void kernelTextReadsBackAsPaletteIndices() {
        for (bool mono : {false, true}) {
            ImageSurface surface(200, 30, mono);
            DrawingCanvas = &surface;
            SetTextAlign(0, 2);
            TextAt(2, 2, "Lichtuhr ÄÖ", RedIndex);
            std::set<int> indices;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 200; ++x)
                    indices.insert(PointIndexAt(x, y));
            const std::set<int> expected =
                mono ? std::set<int>{BlackIndex, WhiteIndex} : std::set<int>{RedIndex, WhiteIndex};
            QCOMPARE(indices, expected);
        }
    }

    void imageConstructorNormalisesFormats() {
        QImage argb(4, 4, QImage::Format_ARGB32);
        argb.fill(qRgba(0, 0, 255, 255));
        ImageSurface colour(argb);
        QCOMPARE(colour.Image().format(), QImage::Format_RGB32);
        QCOMPARE(colour.GetPixel(1, 1), 0xFF0000u);
        QImage mono(9, 2, QImage::Format_MonoLSB);
        mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // reversed table
        mono.fill(1);
        ImageSurface reduced(mono);
        QCOMPARE(reduced.Image().depth(), 1);
        QCOMPARE(reduced.GetPixel(8, 1), 0u);
    }
};

QTEST_MAIN(SurfaceTest)
#include "surface_test.moc"

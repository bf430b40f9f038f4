// The main window's rules: menu states through the mode changes, the key codes and the
// buffer limit, caption and status refresh, the status bar layout, the title box, the save
// name and PictureNumber, BMP files and the clipboard, the Start command and the timer.
#include "window/grundfenster.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "experiment/dialogue.h"
#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"
#include "window/eingabe_dialog.h"
#include "window/text_viewer.h"
#include "window/window_platform.h"

using namespace relcam;

namespace {

// The window with its file dialogs and messages answered by the test.
class TestWindow : public Grundfenster {
  public:
    // Queued answers for the save and open dialogs; each call takes the first one and returns an
    // empty name, which counts as cancelled, once none is left.
    QStringList saveAnswers, openAnswers;
    // The names each dialog was offered and every error text, in order, for the tests to check.
    QStringList offeredSaves, offeredOpens, errors;
    bool realSaveDialog = false;  // the window's own save dialog instead of saveAnswers

  protected:
    // Every call is recorded, even when the window's own dialog answers it.
    QString ChooseSaveFile(const QString& offered) override {
        offeredSaves << offered;
        if (realSaveDialog)
            return Grundfenster::ChooseSaveFile(offered);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString ChooseOpenFile(const QString& offered) override {
        offeredOpens << offered;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    void ReportError(const QString& text) override { errors << text; }
};

// File-scope counters for the procedures the tests install; init sets stepCalls and startCalls
// back to zero.
int stepCalls = 0;
int startCalls = 0;
// Set inside RecordStart, that is, while the Start command is still running, and checked after it
// returns.
bool stepEnabledDuringStart = true;
bool boxVisibleDuringStart = true;
// The fixture window's title box, set in init so RecordStart can see whether it is hidden.
QWidget* box = nullptr;

void CountStep() {
    ++stepCalls;
}
void RecordStart() {
    ++startCalls;
    stepEnabledDuringStart = StepEnabled;
    boxVisibleDuringStart = box != nullptr && !box->isHidden();
}

// Reads the bit depth from a BMP header: the 14-byte file header plus 14 bytes into the info
// header puts it at bytes 28 and 29, little-endian, so a 1-bit file reads 0x01 | 0x00 << 8 = 1; a
// short or non-BMP file gives -1.
int BmpBitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    return static_cast<unsigned char>(header[28]) | (static_cast<unsigned char>(header[29]) << 8);
}

// Four bytes are enough to tell "\x89PNG" from a file starting with "BM".
QByteArray FileStart(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

}  // namespace

class GrundfensterTest : public QObject {
    Q_OBJECT

  private slots:
    // Each slot runs in the fixture's temporary folder from reset units, with the program name
    // that starts the caption and the offered save names, and a two-line title text.
    void init() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        ResetPaletteUnit();
        ResetConsoleUnit();
        ProgramName = "relcam";
        ResetWindowUnit();
        InfoText = "Titel & Zeile";
        stepCalls = startCalls = 0;
        window_ = std::make_unique<TestWindow>();
        dialog_ = std::make_unique<EingabeDialog>(window_.get());
        // The platform asks its questions through dialog_ and measures the drawing area from
        // window_; SetPlatform installs it as the current platform.
        platform_ = std::make_unique<WindowPlatform>(*window_, *dialog_);
        SetPlatform(platform_.get());
        box = window_->PaintBox();
    }
    void cleanup() {
        box = nullptr;
        // The platform is unset before the window and dialog it refers to are destroyed.
        SetPlatform(nullptr);
        platform_.reset();
        dialog_.reset();
        window_.reset();
        // Destroying the window must leave no canvas pointer to its surfaces.
        QVERIFY(DrawingCanvas == nullptr);
        QDir::setCurrent(QDir::tempPath());
    }

    // One row per command: object name, caption, shortcut, and whether it is enabled before
    // anything has happened; both clipboard commands start disabled.
    void menuItemsAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Start") << "EingabeItem"
                               << "Start" << QKeySequence("Ctrl+R") << true;
        QTest::newRow("Information") << "Information"
                                     << "Information" << QKeySequence("Ctrl+I") << true;
        QTest::newRow("Ende") << "EndeItem"
                              << "Ende" << QKeySequence("Ctrl+C") << true;
        QTest::newRow("farbig") << "farbigItem"
                                << "farbig" << QKeySequence() << true;
        QTest::newRow("löschen") << "Grafikloeschen" << QString::fromUtf8("Grafik löschen")
                                 << QKeySequence("Ctrl+L") << true;
        QTest::newRow("in Bitmap") << "GrafikinBitmap"
                                   << "Grafik in Bitmap" << QKeySequence("Ctrl+B") << true;
        QTest::newRow("to clipboard") << "BMP2Clpbrd"
                                      << "Bitmap -> ClipBoard" << QKeySequence() << false;
        QTest::newRow("from clipboard") << "ClpBrd2BMP"
                                        << "Clipboard -> Bitmap" << QKeySequence() << false;
        QTest::newRow("speichern") << "Grafikspeichern"
                                   << "Grafik speichern" << QKeySequence("Ctrl+S") << true;
        QTest::newRow("laden") << "Grafikladen"
                               << "Grafik laden" << QKeySequence("Alt+S") << true;
    }
    void menuItemsAtStart() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        QAction* item = window_->MenuItem(name.toLatin1().constData());
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->isEnabled(), enabled);
        QVERIFY(!item->isChecked());
        // The menu bar holds exactly two menus, Aktion and Grafik.
        const QList<QAction*> menus = window_->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("Aktion"));
        QCOMPARE(menus[1]->text(), QString("Grafik"));
    }

    // Whether Information is enabled is decided from InfoText when the window is built; giving a
    // title later does not enable it.
    void informationNeedsATitleAtCreation() {
        InfoText.clear();
        TestWindow untitled;
        QVERIFY(!untitled.MenuItem("Information")->isEnabled());
        InfoText = "Titel";
        untitled.ShowInformation();
        QVERIFY(!untitled.MenuItem("Information")->isEnabled());  // decided once
        // Points the canvas back at the fixture window's client surface, where it was before the
        // second window was built.
        DrawingCanvas = window_->ClientSurface();
    }

    // Bitmap mode on and off, the clipboard commands' states and what each mode draws on.
    void menuStatesThroughModeChanges() {
        QAction* inBitmap = window_->MenuItem("GrafikinBitmap");
        QAction* toClipboard = window_->MenuItem("BMP2Clpbrd");
        QAction* fromClipboard = window_->MenuItem("ClpBrd2BMP");
        // Checked after each mode change: bitmap mode's check mark, then whether copying to and
        // pasting from the clipboard are enabled.
        auto states = [&] {
            return QList<bool>{inBitmap->isChecked(), toClipboard->isEnabled(),
                               fromClipboard->isEnabled()};
        };
        QCOMPARE(DrawingCanvas, window_->ClientSurface());

        // Bitmap mode draws into a picture the size of the screen, not of the window.
        window_->GrafikinBitmapClick();
        QCOMPARE(states(), (QList<bool>{true, true, false}));
        QVERIFY(DrawIntoBitmap && PictureCreated);
        QCOMPARE(DrawingCanvas, window_->PictureSurface());
        QCOMPARE(window_->PictureSurface()->Width(), ScreenWidth);
        QCOMPARE(window_->PictureSurface()->Height(), ScreenHeight);
        QCOMPARE(DrawingCanvas->Font().family, std::string("Courier New"));
        PutPoint(3, 3, BlackIndex);

        // Pasting becomes possible once a picture is on the clipboard.
        window_->BMP2ClpbrdClick();
        QCOMPARE(states(), (QList<bool>{true, true, true}));
        QVERIFY(ClipboardHasPicture);

        // Leaving bitmap mode disables both clipboard commands again and hides the picture layer.
        window_->GrafikinBitmapClick();
        QCOMPARE(states(), (QList<bool>{false, false, false}));
        QCOMPARE(DrawingCanvas, window_->ClientSurface());
        QVERIFY(window_->PictureLayer()->isHidden());
        // The uncovered window repaints with the clipboard's picture on it.
        QCOMPARE(PointIndexAt(3, 3), static_cast<std::uint8_t>(BlackIndex));
        PutPoint(5, 5, BlackIndex);  // onto the window, not into the picture

        window_->GrafikinBitmapClick();
        QCOMPARE(states(), (QList<bool>{true, true, true}));
        QCOMPARE(PointIndexAt(3, 3), static_cast<std::uint8_t>(BlackIndex));
        // The picture kept its own point, not the one drawn onto the window in window mode.
        QCOMPARE(PointIndexAt(5, 5), static_cast<std::uint8_t>(WhiteIndex));
    }

    // Switching to black and white builds a new 1-bit picture, clears the title, and sets palette
    // entries 0 to 14 to black and 15 to white.
    void colourCommandMakesNewPicture() {
        window_->GrafikinBitmapClick();
        PutPoint(1, 1, RedIndex);
        TitleText = "Bild";
        window_->farbigItemClick();
        QVERIFY(!ColourMode);
        QCOMPARE(window_->MenuItem("farbigItem")->text(), QString::fromUtf8("schwarzweiß"));
        QCOMPARE(window_->PictureSurface()->Image().depth(), 1);
        QCOMPARE(DrawingCanvas, window_->PictureSurface());
        QCOMPARE(DrawingCanvas->GetPixel(1, 1), 0xFFFFFFu);
        QVERIFY(TitleText.empty());
        for (int i = 0; i <= 14; ++i)
            QCOMPARE(PaletteColours[i], 0u);
        QCOMPARE(PaletteColours[15], 0xFFFFFFu);

        // In window mode the hidden layer gets a new bitmap as well.
        window_->GrafikinBitmapClick();
        window_->farbigItemClick();
        // Switching back gives a new 32-bit picture; in window mode the canvas stays on the client
        // surface.
        QVERIFY(ColourMode);
        QCOMPARE(window_->MenuItem("farbigItem")->text(), QString("farbig"));
        QCOMPARE(window_->PictureSurface()->Image().depth(), 32);
        QCOMPARE(DrawingCanvas, window_->ClientSurface());
        // Palette values hold red in the lowest byte, so red is 0x0000FF.
        QCOMPARE(PaletteColours[RedIndex], 0x0000FFu);
        QCOMPARE(PaletteColours[CyanIndex], 0x800000u);  // (0, 0, 128)
    }

    // Each key's expected bytes in KeyBuffer: F1 to F12 give 1 to 12, the cursor and editing keys
    // 0x0D to 0x16, Enter 0x17 from Return and the keypad alike, and letters go in as themselves;
    // keys bound to shortcuts add nothing.
    void keyCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("buffered");
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << QByteArray("\x01");
        QTest::newRow("F8") << int(Qt::Key_F8) << 0 << QByteArray("\x08");
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << QByteArray("\x0C");
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << QByteArray("\x0D");
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << QByteArray("\x0E");
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << QByteArray("\x0F");
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << QByteArray("\x10");
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QByteArray("\x11");
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QByteArray("\x12");
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0 << QByteArray("\x13");
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << QByteArray("\x14");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << QByteArray("\x15");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QByteArray("\x16");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QByteArray("\x17");
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QByteArray("\x17");
        QTest::newRow("letter once") << int(Qt::Key_A) << 0 << QByteArray("a");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QByteArray("\x1B");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QByteArray("\x08");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QByteArray("\x09");
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << QByteArray();
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Ctrl+L") << int(Qt::Key_L) << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << QByteArray();
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << QByteArray();
    }
    void keyCodes() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, buffered);
        // Key events reach the window only while it is active.
        ShowAndActivate();
        // Ctrl+R runs Start, and RecordStart counts that call in place of starting an experiment.
        StartProcedure = RecordStart;
        KeyBuffer.clear();
        QTest::keyClick(window_.get(), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(QByteArray::fromStdString(KeyBuffer), buffered);
        // The shortcuts ran their commands instead.
        const QString row = QTest::currentDataTag();
        if (row == "Ctrl+R")
            QCOMPARE(startCalls, 1);
        if (row == "Ctrl+B")
            QVERIFY(DrawIntoBitmap);
        if (row == "Ctrl+S")
            QCOMPARE(window_->offeredSaves.size(), 1);
        if (row == "Alt+S")
            QCOMPARE(window_->offeredOpens.size(), 1);
        if (row == "Ctrl+I")
            QVERIFY(!window_->PaintBox()->isHidden());
    }

    // The buffer holds at most 255 characters: at 254 one more fits, then letters and function
    // keys alike are dropped until TakeKey frees a place.
    void keyBufferHolds255Characters() {
        ShowAndActivate();
        KeyBuffer.assign(254, 'x');
        QTest::keyClick(window_.get(), Qt::Key_A);
        QCOMPARE(KeyBuffer.size(), std::size_t{255});
        QCOMPARE(KeyBuffer.back(), 'a');
        QTest::keyClick(window_.get(), Qt::Key_B);
        QTest::keyClick(window_.get(), Qt::Key_F1);
        QCOMPARE(KeyBuffer.size(), std::size_t{255});
        QCOMPARE(KeyBuffer.back(), 'a');
        TakeKey();
        QTest::keyClick(window_.get(), Qt::Key_C);
        QCOMPARE(KeyBuffer.back(), 'c');
    }

    // The title box goes away on any key, letter or cursor key, and on a click on the client area
    // or on the box; the letter still reaches the buffer.
    void keysAndPointerHideTheTitleBox() {
        ShowAndActivate();
        window_->ShowInformation();
        QVERIFY(!window_->PaintBox()->isHidden());
        QTest::keyClick(window_.get(), Qt::Key_Q);
        QVERIFY(window_->PaintBox()->isHidden());
        QCOMPARE(KeyBuffer, std::string("q"));
        window_->InformationClick();
        QTest::keyClick(window_.get(), Qt::Key_Left);
        QVERIFY(window_->PaintBox()->isHidden());
        window_->InformationClick();
        QTest::mouseClick(window_->ClientArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(window_->PaintBox()->isHidden());
        window_->InformationClick();  // a click on the box itself hides it too
        QTest::mouseClick(window_->PaintBox(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(window_->PaintBox()->isHidden());
    }

    // The information page survives cursor keys and goes with the first character key or a
    // pointer press on the picture, giving the title text back.
    void informationPageClearing() {
        ShowAndActivate();
        window_->GrafikinBitmapClick();
        QFile page("info.txt");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("Zeile eins\nZeile zwei\n");
        page.close();
        // Showing a text page sets InfoFileShown and empties InfoText; the title text comes back
        // when the page closes.
        platform_->ShowTextFile("info.txt", 12);
        QVERIFY(InfoFileShown);
        QVERIFY(InfoText.empty());
        QTest::keyClick(window_.get(), Qt::Key_Down);
        QVERIFY(InfoFileShown);
        QTest::keyClick(window_.get(), Qt::Key_X);
        QVERIFY(!InfoFileShown);
        QCOMPARE(InfoText, std::string("Titel & Zeile"));
        // A column of the picture reads white again, so closing the page also wiped its lines.
        for (int y = 0; y < 100; y += 3)
            QCOMPARE(DrawingCanvas->GetPixel(30, y), 0xFFFFFFu);

        platform_->ShowTextFile("info.txt", 12);
        QTest::mouseClick(window_->PictureLayer(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!InfoFileShown);
        QCOMPARE(InfoText, std::string("Titel & Zeile"));
    }

    void captionAndStatusRefreshOnlyWhenChanged() {
        // The timer is stopped, so only the explicit OnTimer calls refresh the caption and the
        // panels.
        window_->Timer().stop();
        QSignalSpy titles(window_.get(), &QWidget::windowTitleChanged);
        // With no title text the caption is just the program name, and the right panel starts as a
        // single space.
        QCOMPARE(window_->windowTitle(), QString("relcam"));
        QCOMPARE(window_->Panel3()->text(), QString(" "));
        window_->OnTimer();
        QCOMPARE(titles.count(), 0);
        TitleText = " Berechnung des Bildes ";
        StatusLeft = " Abbruch mit ESC-Taste !";
        StatusRight = "x = 1 m";
        window_->OnTimer();
        // The caption is the program name, a colon and TitleText unchanged, so its leading space
        // makes two spaces after the colon.
        QCOMPARE(window_->windowTitle(), QString("relcam:  Berechnung des Bildes "));
        QCOMPARE(window_->Panel2()->text(), QString(" Abbruch mit ESC-Taste !"));
        QCOMPARE(window_->Panel3()->text(), QString("x = 1 m"));
        QCOMPARE(titles.count(), 1);
        // Unchanged texts are not written again.
        window_->Panel2()->setText("unberührt");
        window_->OnTimer();
        window_->OnTimer();
        QCOMPARE(titles.count(), 1);
        // Panel2 keeps the text set by hand, so the window compares StatusLeft with what it last
        // wrote, not with the label's current text.
        QCOMPARE(window_->Panel2()->text(), QString("unberührt"));
        TitleText.clear();
        StatusLeft = "neu";
        window_->OnTimer();
        // An empty TitleText gives back the bare program name.
        QCOMPARE(window_->windowTitle(), QString("relcam"));
        QCOMPARE(window_->Panel2()->text(), QString("neu"));
        QCOMPARE(titles.count(), 2);
    }

    void statusBarLayout() {
        // The bar spans the client width, 22 high at the bottom; Panel2 takes 1001 / 2 = 500,
        // rounded down, and the graph height leaves the bar out.
        window_->resize(1001, 600);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(window_->ClientWidth(), 1001);
        const QRect bar = window_->Panel1()->geometry();
        QCOMPARE(bar, QRect(0, window_->ClientHeight() - 22, 1001, 22));
        QCOMPARE(window_->Panel2()->width(), 500);
        QCOMPARE(window_->Panel2()->height(), 18);
        QCOMPARE(platform_->GraphWidth(), 1001);
        QCOMPARE(platform_->GraphHeight(), window_->ClientHeight() - 22);
        // A panel moved by hand is put back in place on the next timer step.
        window_->Panel1()->move(7, bar.y());
        window_->OnTimer();
        QCOMPARE(window_->Panel1()->x(), 0);
    }

    // The & and the character on each side of it are dropped: "erste & zweite" loses both spaces,
    // "a&b" leaves two empty lines, and in "Grüß&Öl" ß and Ö each go whole, counted as characters,
    // not UTF-8 bytes.
    void infoTextLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines") << "erste & zweite" << QStringList{"erste", "zweite"};
        QTest::newRow("empty line") << "erste & & dritte" << QStringList{"erste", "", "dritte"};
        QTest::newRow("a&b") << "a&b" << QStringList{"", ""};
        QTest::newRow("leading &") << "&xyz" << QStringList{"", "yz"};
        QTest::newRow("umlauts beside &")
            << QString::fromUtf8("Grüß&Öl") << QStringList{"Grü", "l"};
        QTest::newRow("no &") << "Photon" << QStringList{"Photon"};
    }
    void infoTextLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList got;
        for (const std::string& line : SplitInfoText(text.toStdString()))
            got << QString::fromStdString(line);
        QCOMPARE(got, lines);
    }

    // The expected pitches fit the text height plus an eighth of it, rounded down: 25 + 3 = 28, 20
    // + 2 = 22.
    void infoLinePitch() {
        QCOMPARE(InfoLinePitch(15), 16);
        QCOMPARE(InfoLinePitch(25), 28);
        QCOMPARE(InfoLinePitch(26), 29);
        QCOMPARE(InfoLinePitch(20), 22);
    }

    void titleBoxIsCentredAndFramed() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The window height adds the menu bar's height so the client area comes out 1000 by 700;
        // QTRY waits until the resize has taken effect.
        window_->resize(1000, 700 + window_->menuBar()->height());
        QTRY_COMPARE(window_->ClientHeight(), 700);
        QCOMPARE(window_->ClientWidth(), 1000);
        InfoText = "Photon & Lichtuhr";
        window_->ShowInformation();

        // A 1x1 surface with the font the box is expected to use, only for measuring text.
        ImageSurface measure(1, 1);
        measure.SetFont({"Times New Roman", 23, true});
        // The width is the widest line plus 100, the height four pitches for two lines; centred, a
        // box 300 wide would sit at x = (1000 - 300) / 2 = 350.
        const int width =
            std::max(measure.TextWidth("Photon"), measure.TextWidth("Lichtuhr")) + 100;
        const int pitch = InfoLinePitch(measure.TextHeight("Photon"));
        const int height = 4 * pitch;
        QCOMPARE(window_->PaintBox()->geometry(),
                 QRect((1000 - width) / 2, (700 - height) / 2, width, height));
        QVERIFY(!window_->PaintBox()->isHidden());

        const ImageSurface& boxSurface = *window_->InfoSurface();
        // All four corners carry the palette's red frame, and just inside it the box is white.
        const ColourValue frame = PaletteColours[RedIndex];
        QCOMPARE(boxSurface.GetPixel(0, 0), frame);
        QCOMPARE(boxSurface.GetPixel(width - 1, height - 1), frame);
        QCOMPARE(boxSurface.GetPixel(width - 1, 0), frame);
        QCOMPARE(boxSurface.GetPixel(0, height - 1), frame);
        QCOMPARE(boxSurface.GetPixel(1, 1), 0xFFFFFFu);
        // Nothing above the first line's top at y = 15; red text in the first line.
        auto redInRow = [&](int y) {
            for (int x = 1; x < width - 1; ++x)
                if (boxSurface.GetPixel(x, y) == 0x0000FFu)
                    return true;
            return false;
        };
        for (int y = 1; y < 15; ++y)
            QVERIFY(!redInRow(y));
        bool firstLine = false, secondLine = false;
        for (int y = 15; y < 15 + pitch; ++y)
            firstLine |= redInRow(y);
        for (int y = 15 + pitch; y < 15 + 2 * pitch; ++y)
            secondLine |= redInRow(y);
        QVERIFY(firstLine && secondLine);
        QCOMPARE(DrawingCanvas, window_->ClientSurface());  // given back

        // With InfoText empty, ShowInformation leaves the box hidden after a click has hidden it.
        InfoText.clear();
        window_->PaintBoxClick();
        window_->ShowInformation();  // nothing to show: stays hidden
        QVERIFY(window_->PaintBox()->isHidden());
    }

    // The offered name is the program name's first seven characters, then the character '0' +
    // number, then .BMP: 10 gives ':', the character after '9'; an umlaut counts as one character.
    void offeredSaveName_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("offered");
        QTest::newRow("nine letters") << "ABCDEFGHI" << 1 << "ABCDEFG1.BMP";
        QTest::newRow("eight letters") << "ABCDEFGH" << 2 << "ABCDEFG2.BMP";
        QTest::newRow("seven letters") << "ABCDEFG" << 1 << "ABCDEFG1.BMP";
        QTest::newRow("short") << "ABC" << 1 << "ABC1.BMP";
        QTest::newRow("ten") << "ABC" << 10 << "ABC:.BMP";
        QTest::newRow("umlauts count once")
            << QString::fromUtf8("Größenmaß") << 3 << QString::fromUtf8("Größenm3.BMP");
    }
    void offeredSaveName() {
        QFETCH(QString, program);
        QFETCH(int, number);
        QFETCH(QString, offered);
        QCOMPARE(QString::fromStdString(OfferedPictureName(program.toStdString(), number)),
                 offered);
    }

    // PictureNumber grows only when the dialog returns exactly the offered name.
    void savingFollowsTheOfferedName() {
        window_->GrafikinBitmapClick();
        // The answer is exactly the offered name, so PictureNumber goes from 1 to 2, and the saved
        // name also becomes LoadFileName.
        window_->saveAnswers << "relcam1.BMP";
        window_->GrafikspeichernClick();
        QCOMPARE(window_->offeredSaves.last(), QString("relcam1.BMP"));
        QVERIFY(QFile::exists("relcam1.BMP"));
        QCOMPARE(PictureNumber, 2);
        QCOMPARE(LoadFileName, std::string("relcam1.BMP"));

        // The same file as an absolute path does not count as the offered name: PictureNumber
        // stays 2 and SaveFileName keeps the full path.
        const QString fullPath = QDir::current().absoluteFilePath("relcam2.BMP");
        window_->saveAnswers << fullPath;
        window_->GrafikspeichernClick();
        QCOMPARE(window_->offeredSaves.last(), QString("relcam2.BMP"));
        QCOMPARE(PictureNumber, 2);
        QCOMPARE(SaveFileName, fullPath.toStdString());

        // A name of the user's own is saved as given and leaves PictureNumber alone.
        window_->saveAnswers << "anderes.bmp";
        window_->GrafikspeichernClick();
        QCOMPARE(window_->offeredSaves.last(), QString("relcam2.BMP"));  // made afresh
        QCOMPARE(PictureNumber, 2);
        window_->GrafikspeichernClick();                                 // cancelled
        QCOMPARE(window_->offeredSaves.last(), QString("anderes.bmp"));  // offered again
        QCOMPARE(SaveFileName, std::string("anderes.bmp"));

        // A fifth call with no queued answer is cancelled as well; no cancellation reports an
        // error.
        window_->GrafikspeichernClick();
        QCOMPARE(window_->offeredSaves.size(), 5);
        QVERIFY(window_->errors.isEmpty());
    }

    // The saved file has the window's client size, not the screen-sized picture's, and red reads
    // back as 255, 0, 0.
    void savedPictureHasClientSizeAndDepth() {
        window_->resize(300, 200);
        window_->GrafikinBitmapClick();
        PutPoint(2, 2, RedIndex);
        window_->saveAnswers << "farbe.bmp";
        window_->GrafikspeichernClick();
        QImage colour("farbe.bmp");
        QCOMPARE(colour.size(), QSize(window_->ClientWidth(), window_->ClientHeight()));
        QCOMPARE(QColor(colour.pixel(2, 2)), QColor(255, 0, 0));

        window_->farbigItemClick();
        PutPoint(2, 2, BlackIndex);
        window_->saveAnswers << "schwarz.bmp";
        window_->GrafikspeichernClick();
        // In black and white the BMP is written with 1 bit per pixel.
        QCOMPARE(BmpBitsPerPixel("schwarz.bmp"), 1);
        QCOMPARE(QColor(QImage("schwarz.bmp").pixel(2, 2)), QColor(0, 0, 0));
        // Both files load back without any error.
        window_->openAnswers << "schwarz.bmp"
                             << "farbe.bmp";  // both load again
        window_->GrafikladenClick();
        window_->GrafikladenClick();
        QVERIFY(window_->errors.isEmpty());
    }

    // The save dialog offers PNG beside BMP in the chosen language; choosing PNG in its list of
    // file kinds, as a user does, saves the offered name as PNG. A PNG name is offered as PNG.
    void saveDialogOffersPng_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("pngFilter");
        QTest::newRow("German") << 1 << "PNG-Dateien (*.png *.PNG)";
        QTest::newRow("English") << 2 << "PNG files (*.png *.PNG)";
    }
    // realSaveDialog makes Qt's own dialog open; the lambda is queued before the click, so it runs
    // inside that dialog's loop, reads its filters and, for PNG, steps the file-kind list down
    // once before pressing Save.
    void saveDialogOffersPng() {
        QFETCH(int, language);
        QFETCH(QString, pngFilter);
        Language = language;
        ShowAndActivate();
        window_->GrafikinBitmapClick();
        window_->realSaveDialog = true;
        QStringList filters;
        QString selected;
        auto answer = [&](bool choosePng) {
            QTimer::singleShot(0, this, [&, choosePng] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                filters = dialog->nameFilters();
                selected = dialog->selectedNameFilter();
                if (choosePng) {
                    // The list of file kinds is found by its object name among the dialog's
                    // children.
                    auto* kinds = dialog->findChild<QComboBox*>("fileTypeCombo");
                    QVERIFY(kinds != nullptr);
                    kinds->setFocus();
                    QTest::keyClick(kinds, Qt::Key_Down);  // the next kind: PNG
                }
                static_cast<QDialog*>(dialog)->accept();  // Save pressed
            });
        };
        QFile::remove("relcam1.png");  // the folder is shared with the other tests
        answer(true);
        window_->GrafikspeichernClick();
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters.at(1), pngFilter);
        QVERIFY(filters.at(0).contains("*.BMP"));
        // The BMP filter is preselected for relcam1.BMP, yet the file written is relcam1.png
        // because PNG was picked as the kind.
        QCOMPARE(selected, filters.at(0));  // relcam1.BMP offered
        QCOMPARE(FileStart("relcam1.png"), QByteArray("\x89PNG", 4));
        QVERIFY(window_->errors.isEmpty());

        SaveFileName = "dialog.png";  // a name of the user's: offered again, as PNG
        QFile::remove("dialog.png");
        answer(false);
        window_->GrafikspeichernClick();
        // A .png name makes the dialog open with the PNG filter already selected.
        QCOMPARE(selected, pngFilter);
        QCOMPARE(FileStart("dialog.png"), QByteArray("\x89PNG", 4));
        // Language is global and the fixture is shared, so it goes back to 0 for the slots after
        // this one.
        Language = 0;
    }

    // A name ending in .png (any case) is written as PNG, every other name as BMP; loading
    // takes either kind by its content, and a cut PNG is refused like a cut BMP.
    void pngIsSavedAndLoadedByItsName() {
        window_->resize(300, 200);
        window_->GrafikinBitmapClick();
        PutPoint(2, 2, RedIndex);
        // ".png" in any case means PNG; "png-ordner.bmp" has png only inside its name and is
        // written as BMP.
        window_->saveAnswers << "folie.png"
                             << "FOLIE.PNG"
                             << "png-ordner.bmp";
        window_->GrafikspeichernClick();
        window_->GrafikspeichernClick();
        window_->GrafikspeichernClick();
        QCOMPARE(FileStart("folie.png"), QByteArray("\x89PNG", 4));
        QCOMPARE(FileStart("FOLIE.PNG"), QByteArray("\x89PNG", 4));
        QCOMPARE(FileStart("png-ordner.bmp").left(2), QByteArray("BM"));
        const QImage saved("folie.png", "PNG");
        QCOMPARE(saved.size(), QSize(window_->ClientWidth(), window_->ClientHeight()));
        QCOMPARE(QColor(saved.pixel(2, 2)), QColor(255, 0, 0));

        window_->farbigItemClick();  // black and white: a 1-bit PNG
        PutPoint(3, 3, BlackIndex);
        window_->saveAnswers << "schwarz.png";
        window_->GrafikspeichernClick();
        QCOMPARE(QImage("schwarz.png", "PNG").depth(), 1);

        // A PNG cut in half, and an intact copy with no extension, to show that loading goes by
        // content.
        QFile whole("folie.png");
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut("gekuerzt.png");
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 2));
        cut.close();
        QVERIFY(QFile::copy("folie.png", "ohne-endung"));

        // Back to colour before loading; the cut PNG gives one error and leaves (2,2) white, and
        // the copy without an extension loads as PNG.
        window_->farbigItemClick();
        window_->openAnswers << "gekuerzt.png"
                             << "ohne-endung";
        window_->GrafikladenClick();
        QCOMPARE(window_->errors.size(), 1);
        QCOMPARE(PointIndexAt(2, 2), static_cast<std::uint8_t>(WhiteIndex));
        window_->GrafikladenClick();
        QCOMPARE(window_->errors.size(), 1);
        QCOMPARE(PointIndexAt(2, 2), static_cast<std::uint8_t>(RedIndex));
        QCOMPARE(LoadFileName, std::string("ohne-endung"));
    }

    // A failed save reports one error and leaves PictureNumber, SaveFileName and LoadFileName as
    // they were.
    void saveFailureChangesNothing() {
        window_->GrafikinBitmapClick();
        window_->saveAnswers << "kein/ordner/da.bmp";
        window_->GrafikspeichernClick();
        QCOMPARE(window_->errors.size(), 1);
        QCOMPARE(PictureNumber, 1);
        QCOMPARE(SaveFileName, std::string("relcam1.BMP"));
        QVERIFY(LoadFileName.empty());
    }

    // The save dialog asks before it replaces a file: No leaves the file as it was, Yes
    // replaces it.
    void savingAsksBeforeReplacing() {
        Language = 2;
        // One timer step applies the new language before the dialog opens.
        window_->OnTimer();
        ShowAndActivate();
        window_->GrafikinBitmapClick();
        window_->realSaveDialog = true;
        {
            QFile old("kept.BMP");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The dialog offers this name, and the file under it already exists.
        SaveFileName = "kept.BMP";
        for (const bool replace : {false, true}) {
            QString question;
            // Queued before the click, so it runs once the file dialog's modal loop is running.
            QTimer::singleShot(0, this, [&, replace] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                // The question comes while Save is pressed; it is answered from the queue.
                QTimer::singleShot(0, this, [&, dialog, replace] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    QVERIFY(box != nullptr);
                    question = box->text();
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                    // After No the file dialog stays open, so a Cancel is queued; without it
                    // GrafikspeichernClick would not return.
                    if (!replace)
                        QTimer::singleShot(0, dialog, &QDialog::reject);  // then Cancel
                });
                static_cast<QDialog*>(dialog)->accept();  // Save pressed
            });
            window_->GrafikspeichernClick();
            QVERIFY2(question.contains("kept.BMP"), qPrintable(question));
            // Yes writes a real BMP over the three bytes "old".
            if (replace)
                QVERIFY(FileStart("kept.BMP").startsWith("BM"));
            else
                QCOMPARE(FileStart("kept.BMP"), QByteArray("old"));
        }
        Language = 0;
    }

    // A single large picture's name that is taken: the dialogue asks in its own dialog whether
    // to replace the file; no offers a free name, and the file stays.
    void singlePictureAsksBeforeReplacing() {
        InitExperiment();  // Language 0
        Language = 1;
        // Start runs the real dialogue, so its questions come through dialog_.
        StartProcedure = StartDialogue;
        window_->resize(640, 480);
        ShowAndActivate();
        {
            QFile old("bild.gif");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("alt");
        }
        // single, colour, large, then Enter up to the name; the name, no, the offered name.
        QStringList answers{"j", "", "j"};
        for (int i = 0; i < 11; ++i)
            answers << QString();
        answers << "bild.gif"
                << "n" << QString();
        QStringList prompts, offered;
        // Every millisecond, while dialog_ is the modal window, it records the prompt and the
        // offered text, types the next answer unless it is empty, and presses OK; an empty answer
        // accepts what is offered.
        QTimer answering;
        connect(&answering, &QTimer::timeout, this, [&] {
            if (QApplication::activeModalWidget() != dialog_.get() || answers.isEmpty())
                return;
            prompts << dialog_->Label1->text();
            offered << dialog_->Edit->text();
            const QString answer = answers.takeFirst();
            if (!answer.isEmpty())
                dialog_->Edit->setText(answer);
            dialog_->OKBtn->click();
        });
        answering.start(1);
        window_->EingabeItemClick();
        answering.stop();
        QVERIFY(answers.isEmpty());
        // 17 prompts: three answers, 11 Enters, the name at 14, the replace question at 15 and the
        // free name at 16.
        QCOMPARE(prompts.size(), 17);
        QCOMPARE(prompts.at(15), QString::fromUtf8(" „bild.gif“ gibt es schon. Ersetzen (j/n)? "));
        QCOMPARE(offered.at(15), QString("n"));  // the safe answer is the offered one
        // The taken name bild.gif leads to bild-2.gif being offered, and the empty answer accepts
        // it.
        QCOMPARE(offered.at(16), QString("bild-2.gif"));
        QCOMPARE(Experiment.Answers.PictureName, std::string("bild-2.gif"));
        QCOMPARE(FileStart("bild.gif"), QByteArray("alt"));
        // Running and StartProcedure are globals, reset here for the slots that follow.
        Running = false;
        StartProcedure = DoNothing;
        Language = 0;
    }

    // The menus and the input dialog's cancel button speak the language chosen; German stays
    // as it was. The right panel tells of the live view beside the information page.
    void menusFollowTheChosenLanguage() {
        // Every menu title and every item caption, separators left out, in menu order.
        auto captions = [this] {
            QStringList texts;
            for (QAction* menu : window_->menuBar()->actions()) {
                texts << menu->text();
                for (QAction* item : menu->menu()->actions())
                    if (!item->isSeparator())
                        texts << item->text();
            }
            return texts;
        };
        const QStringList german = captions();
        // A live view opened before the language is chosen (relcam --view) follows it.
        window_->LiveViewClick();
        QWidget* view = window_->LiveViewWindow();
        QVERIFY(view != nullptr);
        const QString germanTitle = view->windowTitle();
        Language = 2;
        window_->OnTimer();
        QVERIFY2(view->windowTitle() != germanTitle, qPrintable(view->windowTitle()));
        view->close();
        const QStringList english = captions();
        // Both languages have the same number of captions.
        QCOMPARE(english.size(), german.size());
        for (const char* word : {"Aktion", "Ende", "Grafik", "farbig", "löschen", "speichern"})
            QVERIFY2(!english.join('|').contains(QString::fromUtf8(word)),
                     qPrintable(english.join('|')));
        QVERIFY(english.contains("Action") && english.contains("Clear picture"));
        QVERIFY(window_->Panel3()->text().contains("F5: live view"));
        // Prepare gives the cancel button its caption in the current language.
        dialog_->Prepare("?", "");
        QCOMPARE(dialog_->EscBtn->text(), QString("Cancel"));
        Language = 1;
        window_->OnTimer();
        QCOMPARE(captions(), german);
        dialog_->Prepare("?", "");
        QCOMPARE(dialog_->EscBtn->text(), QString("Abbruch"));
        Language = 0;
    }

    // A missing file is skipped without a message, while junk and a cut BMP each give an error;
    // neither changes the picture, and LoadFileName stays empty.
    void loadingDrawsAReadableBmpOnly() {
        window_->GrafikinBitmapClick();
        QImage small(4, 3, QImage::Format_RGB32);
        small.fill(qRgb(0, 0, 255));
        QVERIFY(small.save("klein.bmp", "BMP"));
        QFile junk("kaputt.bmp");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("kein Bild");
        junk.close();
        PutPoint(10, 10, RedIndex);

        QImage large(40, 30, QImage::Format_RGB32);
        large.fill(qRgb(0, 0, 255));
        QVERIFY(large.save("ganz.bmp", "BMP"));
        QFile whole("ganz.bmp");
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        whole.close();
        QFile cut("gekuerzt.bmp");  // the header promises rows the file does not hold
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 2));
        cut.close();

        window_->openAnswers << "fehlt.bmp";  // missing: nothing, no message
        window_->GrafikladenClick();
        QVERIFY(window_->errors.isEmpty());
        window_->openAnswers << "kaputt.bmp"
                             << "gekuerzt.bmp";
        window_->GrafikladenClick();
        window_->GrafikladenClick();
        QCOMPARE(window_->errors.size(), 2);
        QVERIFY(LoadFileName.empty());
        QCOMPARE(DrawingCanvas->GetPixel(0, 0), 0xFFFFFFu);

        window_->openAnswers << "klein.bmp";
        window_->GrafikladenClick();
        QCOMPARE(window_->errors.size(), 2);
        QCOMPARE(LoadFileName, std::string("klein.bmp"));
        // Blue, qRgb(0, 0, 255), reads back as 0xFF0000, blue in the highest byte; the 4x3 file
        // covers only the top-left corner, so (4,0) stays white and (10,10) keeps its red.
        QCOMPARE(DrawingCanvas->GetPixel(0, 0), 0xFF0000u);
        QCOMPARE(DrawingCanvas->GetPixel(3, 2), 0xFF0000u);
        QCOMPARE(DrawingCanvas->GetPixel(4, 0), 0xFFFFFFu);
        QCOMPARE(PointIndexAt(10, 10), static_cast<std::uint8_t>(RedIndex));  // untouched
        // No queued answer, so this call is cancelled; what counts is that the dialog offered the
        // last name loaded.
        window_->GrafikladenClick();
        QCOMPARE(window_->offeredOpens.last(), QString("klein.bmp"));
    }

    void clipboardRoundTrip() {
        window_->GrafikinBitmapClick();
        PutPoint(7, 8, GreenIndex);
        window_->BMP2ClpbrdClick();
        const QImage onClipboard = QApplication::clipboard()->image();
        // The clipboard holds the whole screen-sized picture.
        QCOMPARE(onClipboard.size(), QSize(ScreenWidth, ScreenHeight));
        ClearGraphics();
        QCOMPARE(PointIndexAt(7, 8), static_cast<std::uint8_t>(WhiteIndex));
        window_->ClpBrd2BMPClick();
        QCOMPARE(DrawingCanvas, window_->PictureSurface());
        QCOMPARE(PointIndexAt(7, 8), static_cast<std::uint8_t>(GreenIndex));
        QVERIFY(window_->errors.isEmpty());

        // Text on the clipboard is not a picture: one error, and the picture keeps the green
        // point.
        QApplication::clipboard()->setText("kein Bild");
        window_->ClpBrd2BMPClick();
        QCOMPARE(window_->errors.size(), 1);
        QCOMPARE(PointIndexAt(7, 8), static_cast<std::uint8_t>(GreenIndex));
    }

    // Uncovering the window (a menu or dialog closing over it) reloads the clipboard picture
    // only in window mode; in bitmap mode the layer's own drawing stays.
    void exposeReloadsTheClipboardInWindowModeOnly() {
        ShowAndActivate();
        window_->GrafikinBitmapClick();
        PutPoint(7, 8, GreenIndex);
        window_->BMP2ClpbrdClick();
        ClearGraphics();
        // In bitmap mode an expose reloads nothing: the cleared point stays white and a new red
        // point stays.
        Expose();
        QCOMPARE(DrawingCanvas, window_->PictureSurface());
        QCOMPARE(PointIndexAt(7, 8), static_cast<std::uint8_t>(WhiteIndex));
        PutPoint(9, 9, RedIndex);
        Expose();
        QCOMPARE(PointIndexAt(9, 9), static_cast<std::uint8_t>(RedIndex));

        window_->GrafikinBitmapClick();  // window mode: the clipboard picture on every repaint
        PutPoint(7, 8, WhiteIndex);
        PutPoint(9, 9, RedIndex);
        // In window mode the clipboard picture is painted over the window: (7,8) green again, and
        // (9,9) white as in that picture.
        Expose();
        QCOMPARE(DrawingCanvas, window_->ClientSurface());
        QCOMPARE(PointIndexAt(7, 8), static_cast<std::uint8_t>(GreenIndex));
        QCOMPARE(PointIndexAt(9, 9), static_cast<std::uint8_t>(WhiteIndex));
    }

    // Clearing whitens the picture and empties the title, but keeps the brush colour and pen
    // style.
    void clearKeepsBrushAndPen() {
        window_->GrafikinBitmapClick();
        DrawingCanvas->SetBrushColour(0x123456);
        DrawingCanvas->SetPenStyle(PenStyle::Clear);
        PutPoint(ScreenWidth - 1, ScreenHeight - 1, BlackIndex);
        TitleText = "Bild";
        ClearGraphics();
        QVERIFY(TitleText.empty());
        QCOMPARE(DrawingCanvas->GetPixel(ScreenWidth - 1, ScreenHeight - 1), 0xFFFFFFu);
        QCOMPARE(DrawingCanvas->BrushColour(), 0x123456u);
        QCOMPARE(DrawingCanvas->GetPenStyle(), PenStyle::Clear);
    }

    // Once the language is chosen, Qt's own dialogs and buttons speak it.
    void qtTextsFollowTheChosenLanguage() {
        // QCoreApplication::translate shows which Qt translation is installed: German after
        // Language 1, English again after Language 2.
        auto saveAs = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
        auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        Language = 2;
        window_->OnTimer();
        QCOMPARE(saveAs(), QString("Save As"));
        Language = 1;
        window_->OnTimer();
        QCOMPARE(saveAs(), QString("Speichern unter"));
        QCOMPARE(cancel(), QString("Abbrechen"));
        Language = 2;
        window_->OnTimer();
        QCOMPARE(saveAs(), QString("Save As"));
        QCOMPARE(cancel(), QString("Cancel"));
    }

    // While StartProcedure runs, steps are disabled and the title box is hidden; steps are enabled
    // again once Start returns.
    void startDisablesStepsAndHidesTheBox() {
        window_->show();
        window_->ShowInformation();
        StartProcedure = RecordStart;
        window_->EingabeItemClick();
        QCOMPARE(startCalls, 1);
        QVERIFY(!stepEnabledDuringStart);
        QVERIFY(!boxVisibleDuringStart);
        QVERIFY(StepEnabled);
    }

    // The timer calls StepProcedure only while StepEnabled; the 5 ms wait lets any call already
    // under way end before the count restarts.
    void timerCallsStepOnlyWhileEnabled() {
        StepProcedure = CountStep;
        QTRY_VERIFY(stepCalls > 3);
        StepEnabled = false;
        QTest::qWait(5);
        stepCalls = 0;
        QTest::qWait(30);
        QCOMPARE(stepCalls, 0);
        StepEnabled = true;
        QTRY_VERIFY(stepCalls > 0);
        // Puts DoNothing back so later slots are not counted.
        StepProcedure = DoNothing;
    }

  private:
    // What the platform sends when a menu or dialog over the window closes.
    void Expose() {
        // Sends the expose event straight to the window's QWindow, as the platform does when the
        // window is uncovered.
        QExposeEvent expose{QRegion(window_->rect())};
        QCoreApplication::sendEvent(window_->windowHandle(), &expose);
    }
    void ShowAndActivate() {
        window_->show();
        // Waits until the window is active, so key clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // One folder for the whole fixture: files written by one slot are still there for the next.
    QTemporaryDir folder_{QDir::tempPath() + "/fenster-XXXXXX"};
    std::unique_ptr<TestWindow> window_;
    std::unique_ptr<EingabeDialog> dialog_;
    std::unique_ptr<WindowPlatform> platform_;
};

QTEST_MAIN(GrundfensterTest)
#include "grundfenster_test.moc"

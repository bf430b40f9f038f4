// The live view: its start picture equals the first picture relcam-batch saves for the same
// answers (every mode), the snapshot and film files decode to the picture shown, the controls
// and keys set exactly the values they show, Compare shows the classical and the relativistic
// picture, F5 opens the view beside the main window, the texts follow the language, changes
// faster than the frames still show frames, and a storm of changes, resizes and a close in the
// middle of a frame ends cleanly. The class's own words are typed or refused with a hint, a drag
// in the picture turns the look, the field of view and the focal length agree, and the
// all-around switch gives the 2:1 picture everywhere the picture goes.
#include "window/live_view.h"

#include <gif_lib.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "experiment/state.h"
#include "experiment/texts.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/grundfenster.h"
#include "window/image_surface.h"
#include "window/text_viewer.h"

using namespace relcam;

namespace {

struct Decoded {
    bool ok = false;
    int width = 0, height = 0, images = 0;
    std::vector<std::uint8_t> colours, indices;  // of the first image
};

Decoded DecodeGif(const QString& path) {
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
    if (gif == nullptr) {
        return d;
    }
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SColorMap != nullptr) {
        d.ok = true;
        d.images = gif->ImageCount;
        const SavedImage& image = gif->SavedImages[0];
        d.width = image.ImageDesc.Width;
        d.height = image.ImageDesc.Height;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType& c = gif->SColorMap->Colors[i];
            d.colours.insert(d.colours.end(), {c.Red, c.Green, c.Blue});
        }
        d.indices.assign(image.RasterBits, image.RasterBits + d.width * d.height);
    }
    DGifCloseFile(gif, &error);
    return d;
}

// The answers of one run, as typed into the start dialogue (German letters).
struct TypedAnswers {
    bool accelerated = false;
    const char *colour = "j", *relativistic = "j", *camera = "j", *doppler = "n", *turn = "n";
    const char *x = "-50", *y = "0", *z = "0", *focal = "0.025";
    const char *vx = "-0.9", *vy = "0", *vz = "0";  // uniform
    const char* finalSpeed = "-0.9";                // accelerated
};

// The record as the dialogue leaves it after these answers (a large sequence).
relcam::RunAnswers RecordOf(const TypedAnswers& a) {
    relcam::RunAnswers e;
    e.SingleAnswer = std::string("n");
    e.AcceleratedAnswer = a.accelerated ? "j" : "n";
    e.ColourAnswer = a.colour;
    e.LargeAnswer = std::string("j");
    e.RelativisticAnswer = a.relativistic;
    e.CameraAnswer = a.camera;
    e.DopplerAnswer = a.doppler;
    e.TurnAnswer = a.turn;
    e.WordXText = a.x;
    e.WordYText = a.y;
    e.WordZText = a.z;
    e.FocalLengthText = a.focal;
    e.X2Text = std::string("300");
    e.VxText = a.vx;
    e.VyText = a.vy;
    e.VzText = a.vz;
    e.FinalSpeedText = a.finalSpeed;
    return e;
}

// relcam-batch's input for the same run: the language, then every question in order.
QByteArray BatchInput(const TypedAnswers& a) {
    QStringList lines{"1",      "n",       a.accelerated ? "j" : "n",
                      a.colour, "j",       a.relativistic,
                      a.camera, a.doppler, a.x,
                      a.y,      a.z,       a.focal,
                      a.turn};
    if (a.accelerated) {
        lines << "300"
              << "10" << a.finalSpeed;
    } else {
        lines << "300"
              << "10"
              << "0"
              << "0" << a.vx << a.vy << a.vz;
    }
    return (lines.join('\n') + '\n').toUtf8();
}

QString RunPrefix(const TypedAnswers& a) {
    const bool rel = std::string_view(a.relativistic) == "j";
    const bool cam = std::string_view(a.camera) == "j";
    return rel ? (cam ? "WoRK" : "WoRW") : (cam ? "WoKK" : "WoKW");
}

// A view whose dialogues and messages are answered by the test.
class TestView : public LiveView {
  public:
    using LiveView::LiveView;
    QStringList snapshotAnswers, filmAnswers, errors;

  protected:
    QString ChooseSnapshotFile() override {
        return snapshotAnswers.isEmpty() ? QString() : snapshotAnswers.takeFirst();
    }
    QString ChooseFilmFile() override {
        return filmAnswers.isEmpty() ? QString() : filmAnswers.takeFirst();
    }
    void ReportError(const QString& text) override { errors << text; }
};

// Waits until the view shows the full frame of its newest request.
bool WaitForFullFrame(LiveView& view, int timeoutMs = 20000) {
    return QTest::qWaitFor([&] { return view.Settled(); }, timeoutMs);
}

template <typename T>
T* Child(const QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

Q_DECLARE_METATYPE(TypedAnswers)
Q_DECLARE_METATYPE(WordRefusal)

class LiveViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        QVERIFY(folder_.isValid());
        ResetPaletteUnit();
        ResetConsoleUnit();
        ResetExperimentUnit();
        InitExperiment();
        Language = 1;
        // The kernel's line pitch and character width as the information page leaves them
        // in the window and in relcam-batch.
        ImageSurface canvas(8, 8);
        canvas.SetFont(FontSpec{"Courier", 13, false});
        DrawingCanvas = &canvas;
        SetTextSize(12);
        DrawingCanvas = nullptr;
    }

    // The start picture is the run's first picture, pixel for pixel, with its overlay lines;
    // a GIF snapshot of it is that file's picture, a PNG snapshot its colours.
    void startPictureEqualsBatchPicture_data() {
        QTest::addColumn<TypedAnswers>("answers");
        TypedAnswers a;
        QTest::newRow("relativistic camera along -x") << a;
        a = {};
        a.camera = "n";
        a.doppler = "j";
        a.vx = "0.6";
        a.vy = "0.3";
        QTest::newRow("relativistic words, Doppler, oblique") << a;
        a = {};
        a.relativistic = "n";
        a.colour = "n";
        a.turn = "j";
        a.vx = "-2";
        QTest::newRow("classical camera faster than light, grey, turned") << a;
        a = {};
        a.accelerated = true;
        a.doppler = "j";
        QTest::newRow("accelerated run at rest") << a;
        a = {};
        a.camera = "n";
        a.colour = "n";
        a.doppler = "j";
        a.turn = "j";
        a.vx = "0";
        a.vy = "-0.5";
        a.vz = "0.2";
        a.y = "20";
        QTest::newRow("relativistic words along -y, grey, Doppler, turned") << a;
        a = {};
        a.relativistic = "n";
        a.camera = "n";
        a.doppler = "j";
        a.vx = "0.5";
        a.focal = "0,03";
        QTest::newRow("classical words, Doppler, comma") << a;
        a = {};
        a.focal = "-1";
        QTest::newRow("negative focal length") << a;
    }
    void startPictureEqualsBatchPicture() {
        QFETCH(TypedAnswers, answers);
        QTemporaryDir run;
        QProcess batch;
        batch.setWorkingDirectory(run.path());
        batch.start(QStringLiteral(RELCAM_BATCH_PATH), {"--max-pictures", "1"});
        QVERIFY(batch.waitForStarted());
        batch.write(BatchInput(answers));
        batch.closeWriteChannel();
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        const Decoded expected = DecodeGif(run.filePath(RunPrefix(answers) + "0000.gif"));
        QVERIFY2(expected.ok, batch.readAllStandardOutput().constData());

        TestView view(RecordOf(answers));
        QVERIFY(WaitForFullFrame(view));
        QCOMPARE(Child<QDoubleSpinBox>(view, "focal-length")->value(), view.Values().focalLength);
        int width = 0, height = 0;
        const std::vector<std::uint8_t> shown = view.ShownIndices(width, height);
        QCOMPARE(width, expected.width);
        QCOMPARE(height, expected.height);
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            differing += shown[i] != expected.indices[i];
        }
        QCOMPARE(differing, 0);

        const QString gif = run.filePath("snapshot.gif"), png = run.filePath("snapshot.png");
        view.snapshotAnswers << gif << png;
        Child<QPushButton>(view, "snapshot")->click();
        Child<QPushButton>(view, "snapshot")->click();
        QVERIFY(view.errors.isEmpty());
        const Decoded snapshot = DecodeGif(gif);
        QVERIFY(snapshot.ok);
        QVERIFY(snapshot.indices == expected.indices);
        QVERIFY(snapshot.colours == expected.colours);
        const QImage picture(png);
        QCOMPARE(picture.size(), QSize(width, height));
        const ColourValue c = (*view.ShownFrame()->palette)[shown[width * 200 + 100]];
        QCOMPARE(picture.pixel(100, 200), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }

    // Slider and spin box show one speed, the one the picture uses; the relativistic slider
    // reaches 0.9, 0.99 and 0.999 exactly; the direction's axes have exact components.
    void controlsSetTheValuesTheyShow() {
        TestView view(RecordOf({}));
        auto* slider = Child<QSlider>(view, "speed-slider");
        auto* speed = Child<QDoubleSpinBox>(view, "speed");
        auto* direction = Child<QDoubleSpinBox>(view, "direction");
        QCOMPARE(view.Values().speed, 0.9);
        QCOMPARE(view.Values().direction, 180.0);
        for (const double target : {0.5, 0.9, 0.99, 0.999}) {
            slider->setValue(SliderPosition(target, true));
            QCOMPARE(view.Values().speed, target);
            QCOMPARE(speed->value(), target);
        }
        for (const int position : {1, 250, 500, 777, 999}) {
            slider->setValue(position);
            QCOMPARE(view.Values().speed, SliderSpeed(position, true));
            QCOMPARE(speed->value(), view.Values().speed);
            QCOMPARE(slider->value(), SliderPosition(view.Values().speed, true));
        }
        speed->setValue(0.999999);
        QCOMPARE(view.Values().speed, 0.999999);
        QCOMPARE(slider->value(), SliderSteps);
        speed->setValue(0.6);
        direction->setValue(90);
        QCOMPARE(view.Values().velocity.X, 0.0);
        QCOMPARE(view.Values().velocity.Y, 0.6);
        direction->setValue(180);
        QCOMPARE(view.Values().velocity.X, -0.6);
        QCOMPARE(view.Values().velocity.Y, 0.0);
        // Classical: up to 3 c; back to relativistic the speed comes under light speed.
        Child<QCheckBox>(view, "relativistic")->setChecked(false);
        speed->setValue(2.5);
        QCOMPARE(view.Values().speed, 2.5);
        QCOMPARE(speed->value(), 2.5);
        Child<QCheckBox>(view, "relativistic")->setChecked(true);
        QCOMPARE(view.Values().speed, MaxRelativisticSpeed);
        QCOMPARE(speed->value(), MaxRelativisticSpeed);
        auto* vz = Child<QDoubleSpinBox>(view, "vz");
        vz->setValue(0.5);
        QVERIFY(view.Values().velocity.Length < 1);
        QCOMPARE(vz->value(), view.Values().vz);
        // The exact picture: a switch of relativistic pictures, carried into the answers.
        auto* exact = Child<QCheckBox>(view, "exact");
        QVERIFY(exact->isEnabled());
        exact->setChecked(true);
        QVERIFY(view.Values().exact);
        QVERIFY(AnswersFor(RunAnswers{}, view.Values()).Exact);
        Child<QCheckBox>(view, "relativistic")->setChecked(false);
        QVERIFY(!exact->isEnabled());
        Child<QCheckBox>(view, "relativistic")->setChecked(true);
        exact->setChecked(false);
        QVERIFY(!AnswersFor(RunAnswers{}, view.Values()).Exact);
        Child<QCheckBox>(view, "colour")->setChecked(false);
        QVERIFY(view.Values().greyScale);
        Child<QDoubleSpinBox>(view, "focal-length")->setValue(0.05);
        QCOMPARE(view.Values().focalLength, 0.05);
    }

    // A value the physics cannot hold is limited with a hint beside its box, and what was asked
    // for comes back when it can; a focal length of 0 is refused with the dialogue's hint, 1000
    // is taken.
    void limitsAreSaidAndWhatWasAskedComesBack() {
        TestView view(RecordOf({}));
        auto* speed = Child<QDoubleSpinBox>(view, "speed");
        auto* vz = Child<QDoubleSpinBox>(view, "vz");
        auto* focal = Child<QDoubleSpinBox>(view, "focal-length");
        auto* relativistic = Child<QCheckBox>(view, "relativistic");
        const auto hint = [&](const char* name) {
            auto* label = Child<QLabel>(view, name);
            return label->isVisibleTo(&view) ? label->text() : QString();
        };
        speed->setValue(0.5);
        vz->setValue(0.6);
        QCOMPARE(view.Values().vz, 0.6);
        QCOMPARE(hint("vz-hint"), QString());
        speed->setValue(0.9);
        QCOMPARE(view.Values().vz, 0.435);
        QCOMPARE(vz->value(), 0.435);
        QVERIFY2(hint("vz-hint").contains("|v| < 1") && hint("vz-hint").contains("0.6)"),
                 qPrintable(hint("vz-hint")));
        speed->setValue(0.5);
        QCOMPARE(view.Values().vz, 0.6);
        QCOMPARE(hint("vz-hint"), QString());

        vz->setValue(0);
        relativistic->setChecked(false);
        speed->setValue(5);
        QCOMPARE(view.Values().speed, MaxClassicalSpeed);
        QVERIFY(hint("speed-hint").contains("3 c"));
        speed->setValue(2.5);
        relativistic->setChecked(true);
        QCOMPARE(view.Values().speed, MaxRelativisticSpeed);
        QCOMPARE(speed->value(), MaxRelativisticSpeed);
        QVERIFY(hint("speed-hint").contains("langsamer als das Licht"));
        relativistic->setChecked(false);
        QCOMPARE(view.Values().speed, 2.5);
        QCOMPARE(hint("speed-hint"), QString());

        focal->setValue(0);
        QCOMPARE(view.Values().focalLength, 0.025);
        QCOMPARE(focal->value(), 0.025);
        QVERIFY(hint("focal-length-hint").contains("Brennweite darf nicht 0"));
        Language = 2;
        view.Retranslate();
        QVERIFY(hint("focal-length-hint").contains("focal length must not be 0"));
        Language = 1;
        focal->setValue(1000);
        QCOMPARE(view.Values().focalLength, 1000.0);
        QCOMPARE(focal->value(), 1000.0);
        QCOMPARE(hint("focal-length-hint"), QString());
    }

    // Up/Down step visibly (finer toward light speed, Shift a tenth), Left/Right turn by 5
    // degrees (Shift a tenth), R goes back to the start values, Esc closes the window.
    void keys_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<double>("to");
        QTest::newRow("up below 0.9") << 0.85 << int(Qt::Key_Up) << false << 0.9;
        QTest::newRow("up off the grid") << 0.123 << int(Qt::Key_Up) << false << 0.15;
        QTest::newRow("up from 0.9") << 0.9 << int(Qt::Key_Up) << false << 0.91;
        QTest::newRow("up to 0.99") << 0.98 << int(Qt::Key_Up) << false << 0.99;
        QTest::newRow("up from 0.99") << 0.99 << int(Qt::Key_Up) << false << 0.991;
        QTest::newRow("up to 0.999") << 0.998 << int(Qt::Key_Up) << false << 0.999;
        QTest::newRow("up from 0.999") << 0.999 << int(Qt::Key_Up) << false << 0.9991;
        QTest::newRow("up at the top") << 0.9999 << int(Qt::Key_Up) << false << 0.999999;
        QTest::newRow("down from 0.9") << 0.9 << int(Qt::Key_Down) << false << 0.85;
        QTest::newRow("down from 0.99") << 0.99 << int(Qt::Key_Down) << false << 0.98;
        QTest::newRow("down at rest") << 0.0 << int(Qt::Key_Down) << false << 0.0;
        QTest::newRow("fine up") << 0.5 << int(Qt::Key_Up) << true << 0.505;
        QTest::newRow("fine up near c") << 0.99 << int(Qt::Key_Up) << true << 0.9901;
    }
    void keys() {
        QFETCH(double, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(double, to);
        TestView view(RecordOf({}));
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        Child<QDoubleSpinBox>(view, "speed")->setValue(from);
        QCOMPARE(view.Values().speed, from);
        QTest::keyClick(&view, static_cast<Qt::Key>(key),
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(view.Values().speed, to);
        QCOMPARE(Child<QDoubleSpinBox>(view, "speed")->value(), to);
    }
    void directionKeysResetAndEscape() {
        TestView view(RecordOf({}));
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.Values().direction, 185.0);
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.Values().direction, 175.0);
        QCOMPARE(Child<QDoubleSpinBox>(view, "direction")->value(), 175.0);
        QVERIFY(view.Values().velocity.Y > 0);  // turned toward the camera's right
        QTest::keyClick(&view, Qt::Key_Up);
        QTest::keyClick(&view, Qt::Key_R);
        QCOMPARE(view.Values().direction, 180.0);
        QCOMPARE(view.Values().speed, 0.9);
        QCOMPARE(view.Values().velocity.X, -0.9);
        QCOMPARE(view.Values().velocity.Y, 0.0);
        QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(view.Values().direction, 180.5);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view.Values().direction, 179.5);
        // Esc in a box being edited drops the typing and leaves the box; the view stays.
        auto* speed = Child<QDoubleSpinBox>(view, "speed");
        speed->setFocus();
        speed->selectAll();
        QTest::keyClicks(speed, "0.7");
        QTest::keyClick(speed, Qt::Key_Escape);
        QVERIFY(view.isVisible());
        QVERIFY(!speed->hasFocus());
        QCOMPARE(view.Values().speed, 0.9);
        QCOMPARE(speed->value(), 0.9);
        QCOMPARE(speed->text(), QLocale().toString(0.9, 'f', 6));
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.isVisible());
    }

    // Compare: the classical picture on the left, the relativistic one on the right, each the
    // picture the single view shows with that physics.
    void compareShowsBothPictures() {
        TestView view(RecordOf({}));
        QVERIFY(WaitForFullFrame(view));
        const std::vector<std::uint8_t> relativistic = view.ShownFrame()->indices[0];
        Child<QCheckBox>(view, "relativistic")->setChecked(false);
        QVERIFY(WaitForFullFrame(view));
        const std::vector<std::uint8_t> classical = view.ShownFrame()->indices[0];
        QVERIFY(classical != relativistic);
        Child<QCheckBox>(view, "compare")->setChecked(true);
        QVERIFY(WaitForFullFrame(view));
        QCOMPARE(view.ShownFrame()->indices.size(), std::size_t{2});
        QVERIFY(view.ShownFrame()->indices[0] == classical);
        QVERIFY(view.ShownFrame()->indices[1] == relativistic);
        int width = 0, height = 0;
        view.ShownIndices(width, height);
        QCOMPARE(width, 2 * 544 + 8);  // the gap between them white
    }

    // Full size renders at the view's own pixel size, in the large picture's shape (2:1 all
    // around).
    void fullSizeFollowsTheWindow_data() {
        QTest::addColumn<bool>("allAround");
        QTest::addColumn<QSize>("shape");
        QTest::newRow("pinhole") << false << QSize(544, 352);
        QTest::newRow("all around") << true << QSize(544, 272);
    }
    void fullSizeFollowsTheWindow() {
        QFETCH(bool, allAround);
        QFETCH(QSize, shape);
        TestView view(RecordOf({}));
        view.resize(1100, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Child<QCheckBox>(view, "all-around")->setChecked(allAround);
        Child<QCheckBox>(view, "full-size")->setChecked(true);
        QVERIFY(WaitForFullFrame(view));
        const auto frame = view.ShownFrame();
        QVERIFY(frame->width != shape.width());
        QVERIFY(std::abs(frame->width * shape.height() - frame->height * shape.width()) <=
                shape.width());
        const QWidget* picture = Child<QWidget>(view, "LivePicture");
        QVERIFY(frame->width <= picture->width() && frame->height <= picture->height());
        QVERIFY(frame->width == picture->width() || frame->height == picture->height());
    }

    // Record: every full frame from start to stop in one animated GIF of the pictures shown.
    void recordWritesTheFramesShown() {
        TestView view(RecordOf({}));
        QVERIFY(WaitForFullFrame(view));
        const QString film = folder_.filePath("film.gif");
        view.filmAnswers << film;
        auto* record = Child<QPushButton>(view, "record");
        record->click();
        QVERIFY(view.Recording());
        const std::vector<std::uint8_t> first = view.ShownFrame()->indices[0];
        for (const double speed : {0.5, 0.6, 0.7}) {
            LiveValues v = view.Values();
            SetSpeed(v, speed);
            view.SetValues(v);
            QVERIFY(WaitForFullFrame(view));
        }
        record->click();
        QVERIFY(!view.Recording());
        QVERIFY(view.errors.isEmpty());
        const Decoded decoded = DecodeGif(film);
        QVERIFY(decoded.ok);
        QCOMPARE(decoded.images, 4);
        QVERIFY(decoded.indices == first);
    }

    void languageSwitchShowsTheOtherTexts() {
        TestView view(RecordOf({}));
        QCOMPARE(view.windowTitle(), QStringLiteral("relcam - Live-Ansicht"));
        QCOMPARE(Child<QCheckBox>(view, "compare")->text(), QStringLiteral("Vergleich"));
        Language = 2;
        view.Retranslate();
        QCOMPARE(view.windowTitle(), QStringLiteral("relcam - Live view"));
        QCOMPARE(Child<QCheckBox>(view, "compare")->text(), QStringLiteral("Compare"));
        Language = 1;
        view.Retranslate();
        QCOMPARE(Child<QCheckBox>(view, "compare")->text(), QStringLiteral("Vergleich"));
    }

    // F5 opens the view beside the main window with the last run's answers; the record is
    // untouched by what the view does.
    void f5OpensTheViewBesideTheMainWindow() {
        ProgramName = "relcam";
        ResetWindowUnit();
        Grundfenster window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const relcam::RunAnswers before = Experiment.Answers;
        QTest::keyClick(&window, Qt::Key_F5);
        auto* view = qobject_cast<LiveView*>(window.LiveViewWindow());
        QVERIFY(view != nullptr);
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("relcam - Live-Ansicht"));
        QVERIFY(!view->isModal());
        QCOMPARE(window.MenuItem("LiveViewItem")->shortcut(), QKeySequence(Qt::Key_F5));
        LiveValues v = view->Values();
        SetSpeed(v, 0.3);
        view->SetValues(v);
        QCOMPARE(Experiment.Answers.VxText, before.VxText);
        QCOMPARE(Experiment.Answers.CameraVelocity.X, before.CameraVelocity.X);
        view->close();
        QTRY_VERIFY(window.LiveViewWindow() == nullptr);  // deleted on close
        // Opened again it is as it was; R gives the run's start values.
        window.MenuItem("LiveViewItem")->trigger();
        view = qobject_cast<LiveView*>(window.LiveViewWindow());
        QVERIFY(view != nullptr);
        QCOMPARE(view->Values().speed, 0.3);
        QCOMPARE(Child<QDoubleSpinBox>(*view, "speed")->value(), 0.3);
        view->ResetToStart();
        QCOMPARE(view->Values().speed, StartValuesFrom(Experiment.Answers).speed);
        view->close();
    }

    // Changes far faster than any frame: the picture still follows while they last (frames of
    // the storm are shown), and once it settles every change has been answered by a painted
    // frame.
    void changesFasterThanFramesStillShowFrames() {
        TestView view(RecordOf({}));
        view.resize(1600, 1000);  // large pictures: slow frames
        Child<QCheckBox>(view, "full-size")->setChecked(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(WaitForFullFrame(view));
        LiveValues v = view.Values();
        std::uint64_t seen = view.ShownFrame()->serial;
        int framesDuringStorm = 0;
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; framesDuringStorm < 3 && clock.elapsed() < 30000; ++step) {
            SetSpeed(v, 0.1 + 0.008 * (step % 100));
            view.SetValues(v);
            QCoreApplication::processEvents();
            // Whole frames, not only coarse previews: a full pass slower than the frame budget
            // still reaches the screen now and then however fast the changes come.
            if (view.ShownFrame()->serial != seen && !view.ShownFrame()->coarse) {
                seen = view.ShownFrame()->serial;
                ++framesDuringStorm;
            }
        }
        QCOMPARE(framesDuringStorm, 3);
        QVERIFY(WaitForFullFrame(view));
        QTRY_COMPARE(view.Statistics().latencies, view.Statistics().changes);
    }

    // A frame without a coarse preview is finished once begun, even when it takes longer than a
    // display refresh and the changes come far faster: none is given up, none is coarse, and the
    // newest parameters' frame comes last. So for a frame that fits the frame budget, and for one
    // beyond the budget that takes less than previewAboveMs.
    void framesWithoutPreviewAreNeverGivenUp_data() {
        QTest::addColumn<double>("budgetMs");
        QTest::addColumn<double>("previewAboveMs");
        QTest::newRow("within the budget") << 1e9 << 1e9;
        QTest::newRow("beyond the budget, no preview") << 0.001 << 1e9;
    }
    void framesWithoutPreviewAreNeverGivenUp() {
        QFETCH(double, budgetMs);
        QFETCH(double, previewAboveMs);
        auto maker = std::make_shared<const LiveSetupMaker>(RecordOf({}));
        LiveTiming timing;
        timing.refreshMs = 0.001;  // every frame takes longer than a refresh
        timing.frameBudgetMs = budgetMs;
        timing.previewAboveMs = previewAboveMs;  // however slow the build
        std::mutex mutex;
        std::condition_variable shown;
        std::uint64_t newestShown = 0;
        int frames = 0, coarse = 0;
        LiveRenderer renderer(maker, 2, timing, [&](std::shared_ptr<const LiveFrame> frame) {
            const std::lock_guard lock(mutex);
            ++frames;
            coarse += frame->coarse ? 1 : 0;
            newestShown = std::max(newestShown, frame->serial);
            shown.notify_all();
        });
        LiveParameters parameters;
        parameters.width = 272;
        parameters.height = 176;
        LiveValues v = maker->StartValues();
        std::uint64_t newest = 0;
        for (int i = 0; i < 300; ++i) {
            SetSpeed(v, 0.002 * i);
            parameters.panels = {LivePanel{v, {}}};
            newest = renderer.Render(parameters);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        std::unique_lock lock(mutex);
        QVERIFY(
            shown.wait_for(lock, std::chrono::seconds(60), [&] { return newestShown == newest; }));
        QVERIFY(frames > 1);
        QCOMPARE(coarse, 0);
        QCOMPARE(renderer.PassesGivenUp(), 0);
    }

    // A thousand changes of every kind, resizes, Compare on and off, then closing while a
    // frame renders: the newest request is the one shown, and nothing hangs.
    void stormOfChangesAndCloseWhileRendering() {
        auto view = std::make_unique<TestView>(RecordOf({}));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto* compare = Child<QCheckBox>(*view, "compare");
        auto* fullSize = Child<QCheckBox>(*view, "full-size");
        QRandomGenerator random(13);
        for (int i = 0; i < 1000; ++i) {
            LiveValues v = view->Values();
            v.relativistic = random.bounded(4) != 0;
            SetSpeed(v, random.generateDouble() * MaxSpeed(v.relativistic));
            SetDirection(v, random.bounded(3600) / 10.0);
            SetVz(v, random.generateDouble() * 0.2 - 0.1);
            v.cameraMoves = random.bounded(2) == 0;
            v.greyScale = random.bounded(2) == 0;
            v.doppler = random.bounded(2) == 0;
            v.turnCamera = random.bounded(3) == 0;
            view->SetValues(v);
            if (i % 97 == 0) {
                compare->setChecked(!compare->isChecked());
            }
            if (i % 131 == 0) {
                fullSize->setChecked(!fullSize->isChecked());
                view->resize(600 + random.bounded(600), 400 + random.bounded(400));
            }
            if (i % 10 == 0) {
                QCoreApplication::processEvents();
            }
        }
        QVERIFY(WaitForFullFrame(*view));
        QTRY_VERIFY_WITH_TIMEOUT(
            view->ShownFrame() && !view->ShownFrame()->coarse && view->Statistics().latencies > 0,
            20000);
        // Closing in the middle of a frame stops the threads at once.
        compare->setChecked(true);
        view->close();
        view.reset();
    }

    // A word typed into a field is read at every edit: taken, the picture shows it; refused,
    // the hint in the view's language stands beside the field and the picture keeps the last
    // good word. Typed as the run has it, it stays the run's word and its picture byte for byte.
    void typedWordsAreTakenOrRefused_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<WordRefusal>("refusal");
        QTest::addColumn<QString>("letters");  // taken: the word's letters ("" the run's word)
        QTest::addColumn<int>("split");
        QTest::addColumn<QString>("hint");  // refused: a part of the hint
        QTest::newRow("German, umlaut taken")
            << 1 << QStringLiteral("Jürgen") << WordRefusal::None << "JUERGEN" << 4 << "";
        QTest::newRow("English, split where the blank is")
            << 2 << QStringLiteral("Max Planck") << WordRefusal::None << "MAXPLANCK" << 3 << "";
        QTest::newRow("German, a digit refused")
            << 1 << QStringLiteral("R2D2") << WordRefusal::Character << "" << 0
            << "Nur Buchstaben A bis Z";
        QTest::newRow("English, too long refused")
            << 2 << QStringLiteral("Relativitätstheorie") << WordRefusal::Length << "" << 0
            << "2 to 11 letters";
        QTest::newRow("English, three parts refused")
            << 2 << QStringLiteral("Ein-stein-turm") << WordRefusal::Parts << "" << 0
            << "only two parts";
        QTest::newRow("the run's word in small letters stays the run's")
            << 1 << QStringLiteral("photon") << WordRefusal::None << "" << 0 << "";
    }
    void typedWordsAreTakenOrRefused() {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(WordRefusal, refusal);
        QFETCH(QString, letters);
        QFETCH(int, split);
        QFETCH(QString, hint);
        Language = language;
        TestView view(RecordOf({}));
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* field = Child<QLineEdit>(view, "first-word");
        auto* hintLabel = Child<QLabel>(view, "first-word-hint");
        QCOMPARE(field->text(), QStringLiteral("PHOTON"));
        QVERIFY(WaitForFullFrame(view));
        const std::vector<std::uint8_t> runPicture = view.ShownFrame()->indices[0];
        // The last good word before the row's, typed key by key (R is a letter here, not the
        // view's reset key).
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Rosa"));
        QCOMPARE(view.Values().firstWord, (OwnWord{"ROSA", 2}));
        QVERIFY(WaitForFullFrame(view));
        const std::vector<std::uint8_t> rosaPicture = view.ShownFrame()->indices[0];
        QVERIFY(rosaPicture != runPicture);

        // The row's word pasted in one piece (typed letter by letter, its beginnings would be
        // words of their own).
        field->selectAll();
        field->insert(typed);
        QCOMPARE(field->text(), typed);
        QVERIFY(WaitForFullFrame(view));
        if (refusal != WordRefusal::None) {
            QVERIFY(hintLabel->isVisibleTo(&view));
            QVERIFY2(hintLabel->text().contains(hint), qPrintable(hintLabel->text()));
            QCOMPARE(view.Values().firstWord, (OwnWord{"ROSA", 2}));
            QVERIFY(view.ShownFrame()->indices[0] == rosaPicture);
            // Esc drops the typing: the field shows the picture's word again.
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(view.isVisible());
            QCOMPARE(field->text(), QStringLiteral("ROSA"));
            QVERIFY(!hintLabel->isVisibleTo(&view));
        } else {
            QVERIFY(!hintLabel->isVisibleTo(&view));
            QCOMPARE(view.Values().firstWord,
                     (OwnWord{letters.toStdString(), static_cast<std::int32_t>(split)}));
            if (letters.isEmpty()) {
                QVERIFY(view.ShownFrame()->indices[0] == runPicture);
            } else {
                QVERIFY(view.ShownFrame()->indices[0] != rosaPicture);
            }
        }
        // R gives the run's words back, in the field and in the picture.
        view.ResetToStart();
        QCOMPARE(field->text(), QStringLiteral("PHOTON"));
        QVERIFY(!hintLabel->isVisibleTo(&view));
        QVERIFY(WaitForFullFrame(view));
        QVERIFY(view.ShownFrame()->indices[0] == runPicture);
        Language = 1;
    }

    // Without own words the fields follow the physics switch, as the run's words do; an own word
    // stays.
    void runWordsFollowThePhysics() {
        TestView view(RecordOf({}));
        auto* first = Child<QLineEdit>(view, "first-word");
        auto* second = Child<QLineEdit>(view, "second-word");
        QCOMPARE(second->text(), QStringLiteral("LICHTUHR"));
        QTest::keyClicks(first, QStringLiteral(" Bo"));  // appended: "PHOTON BO", split at 6
        QCOMPARE(view.Values().firstWord, (OwnWord{"PHOTONBO", 6}));
        Child<QCheckBox>(view, "relativistic")->setChecked(false);
        QCOMPARE(first->text(), QStringLiteral("PHOTON Bo"));  // as typed
        QCOMPARE(second->text(), QStringLiteral("UHRWERK"));
        QVERIFY(view.Values().secondWord.Letters.empty());
    }

    // Dragging the picture turns the look so that the scene follows the hand: to the right the
    // camera turns left, down it looks up, by the angle across one picture over its width on the
    // screen (360 degrees in the all-around picture); the pitch stops at 89 degrees and comes
    // back as soon as the hand turns. The arrow keys still turn the motion.
    void dragTurnsTheLook_data() {
        QTest::addColumn<bool>("allAround");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("right: the camera turns left") << false << QPoint(120, 0);
        QTest::newRow("up and left") << false << QPoint(-40, -30);
        QTest::newRow("all around, a quarter of the width") << true << QPoint(-136, 0);
        QTest::newRow("all around, down") << true << QPoint(3, 50);
    }
    void dragTurnsTheLook() {
        QFETCH(bool, allAround);
        QFETCH(QPoint, move);
        TestView view(RecordOf({}));
        view.resize(1000, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        Child<QCheckBox>(view, "all-around")->setChecked(allAround);
        QVERIFY(WaitForFullFrame(view));
        QWidget* picture = Child<QWidget>(view, "LivePicture");
        const QSize shape(544, allAround ? 272 : 352);
        const double across = allAround ? 360 : FieldOfView(view.Values().focalLength);
        const double perPixel = across / shape.scaled(picture->size(), Qt::KeepAspectRatio).width();
        QCOMPARE(view.DegreesPerDragPixel(), perPixel);

        const std::vector<std::uint8_t> before = view.ShownFrame()->indices[0];
        const QPoint centre = picture->rect().center();
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(picture, centre + QPoint(move.x() / 2, move.y() / 2));
        QTest::mouseMove(picture, centre + move);
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, centre + move);
        LiveValues expected = view.Values();
        SetLook(expected, -move.x() * perPixel, move.y() * perPixel);
        QCOMPARE(view.Values().heading, expected.heading);
        QCOMPARE(view.Values().pitch, expected.pitch);
        QCOMPARE(Child<QDoubleSpinBox>(view, "heading")->value(), expected.heading);
        QCOMPARE(Child<QDoubleSpinBox>(view, "pitch")->value(), expected.pitch);
        QVERIFY(WaitForFullFrame(view));
        QVERIFY(view.ShownFrame()->indices[0] != before);

        // Far down: the pitch stops at 89; ten pixels back up and it turns at once.
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseMove(picture, centre + QPoint(0, 300));
        QTest::mouseMove(picture, centre + QPoint(0, 30000));
        QCOMPARE(view.Values().pitch, MaxPitch);
        QTest::mouseMove(picture, centre + QPoint(0, 30000 - 10));
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, centre + QPoint(0, 29990));
        SetLook(expected, expected.heading, MaxPitch - 10 * perPixel);
        QCOMPARE(view.Values().pitch, expected.pitch);

        const double direction = view.Values().direction;
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.Values().direction, direction + DirectionKeyStep);
        QCOMPARE(view.Values().heading, expected.heading);
    }

    // The field of view box and the focal length box show one lens: either sets the other (the
    // focal length's sign kept), the view goes up to 150 degrees.
    void fieldOfViewAndFocalLengthAgree() {
        TestView view(RecordOf({}));
        auto* focal = Child<QDoubleSpinBox>(view, "focal-length");
        auto* view_ = Child<QDoubleSpinBox>(view, "field-of-view");
        QCOMPARE(view_->value(), 71.5);  // 2 atan(18 / 25)
        struct Case {
            double typedView, focalLength, shownView;
        };
        for (const Case c : {Case{90, 0.018, 90}, Case{150, 0.004823, 150},
                             Case{170, 0.004823, 150}, Case{0, 20.626475, 0.1}}) {
            view_->setValue(c.typedView);
            QCOMPARE(view.Values().focalLength, c.focalLength);
            QCOMPARE(focal->value(), c.focalLength);
            QCOMPARE(view_->value(), c.shownView);
        }
        focal->setValue(-0.05);
        QCOMPARE(view_->value(), 39.6);  // 2 atan(18 / 50)
        view_->setValue(90);
        QCOMPARE(view.Values().focalLength, -0.018);
        // A focal length shorter than the view box sets is shown as it is.
        focal->setValue(0.002);
        QCOMPARE(view_->value(), 167.3);
    }

    // All around: the 2:1 picture of the whole sphere, in Compare both halves, in snapshots (GIF
    // and BMP) and on the clipboard; switched off, the pinhole picture is back as it was.
    void allAroundChangesTheFrame() {
        TestView view(RecordOf({}));
        QVERIFY(WaitForFullFrame(view));
        const std::vector<std::uint8_t> pinhole = view.ShownFrame()->indices[0];
        auto* allAround = Child<QCheckBox>(view, "all-around");
        allAround->setChecked(true);
        QVERIFY(view.Values().allAround);
        QVERIFY(AnswersFor(RunAnswers{}, view.Values()).AllAround);
        QVERIFY(WaitForFullFrame(view));
        QCOMPARE(view.ShownFrame()->width, 544);
        QCOMPARE(view.ShownFrame()->height, 272);
        Child<QCheckBox>(view, "compare")->setChecked(true);
        QVERIFY(WaitForFullFrame(view));
        int width = 0, height = 0;
        view.ShownIndices(width, height);
        QCOMPARE(QSize(width, height), QSize(2 * 544 + 8, 272));
        const QString gif = folder_.filePath("around.gif"), bmp = folder_.filePath("around.bmp");
        view.snapshotAnswers << gif << bmp;
        Child<QPushButton>(view, "snapshot")->click();
        Child<QPushButton>(view, "snapshot")->click();
        const Decoded snapshot = DecodeGif(gif);
        QVERIFY(snapshot.ok);
        QCOMPARE(QSize(snapshot.width, snapshot.height), QSize(2 * 544 + 8, 272));
        const QImage colours =
            ColourImage(snapshot.indices.data(), 2 * 544 + 8, 272, *view.ShownFrame()->palette);
        QCOMPARE(QImage(bmp).convertToFormat(QImage::Format_RGB32), colours);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), colours);
        Child<QCheckBox>(view, "compare")->setChecked(false);
        allAround->setChecked(false);
        QVERIFY(WaitForFullFrame(view));
        QCOMPARE(view.ShownFrame()->height, 352);
        QVERIFY(view.ShownFrame()->indices[0] == pinhole);
    }

  private:
    QTemporaryDir folder_;
};

QTEST_MAIN(LiveViewTest)
#include "live_view_test.moc"

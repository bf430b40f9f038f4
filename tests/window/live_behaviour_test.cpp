// The live view's behaviour table (tests/live/behaviour.json) played through the desktop widget
// like a user: keys on the picture, text typed into the boxes and Enter, clicks on the switches,
// the slider moved, a drag with the mouse, a click on a picture that probes its pixel. Every
// sequence must end in the values and the frame the table says, the same as on the web page.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "experiment/run_answers.h"
#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "live/picture.h"
#include "live/probe.h"
#include "tests/live/behaviour.h"
#include "window/live_diagram.h"
#include "window/live_picture.h"
#include "window/live_view.h"

using namespace relcam;
using namespace relcam::behaviour;

namespace {

// Ctrl+A selects the box's whole text, so the typed text replaces the old value instead of being
// added to it. The text then goes in key by key, so the box sees each edit as a user's typing
// would make it.
void SelectAllAndType(QWidget* field, const std::string& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromStdString(text));
}

// Turns one table step into input on the view. Key and Reset go to the focused picture, Type and
// Word go into the named control, Switch and Slider act on the control itself, and Drag and Probe
// are mouse actions on the picture.
void Play(LiveView& view, const Step& step) {
    auto* picture = view.findChild<LivePicture*>(QStringLiteral("LivePicture"));
    QWidget* control = step.control.empty() ? nullptr : view.Control(ControlNamed(step.control));
    switch (step.kind) {
        case Step::Kind::Key: {
            // The arrows, or a letter (the probe's keys).
            const Qt::Key key =
                step.control == "ArrowLeft"    ? Qt::Key_Left
                : step.control == "ArrowRight" ? Qt::Key_Right
                : step.control == "ArrowUp"    ? Qt::Key_Up
                : step.control == "ArrowDown"
                    ? Qt::Key_Down
                    : static_cast<Qt::Key>(Qt::Key_A + (std::toupper(step.control[0]) - 'A'));
            // The picture needs focus so that the key reaches it and not whichever box last had
            // focus.
            picture->setFocus();
            // step.on doubles as the Shift flag, e.g. a Key step "ArrowUp" with on set sends
            // Shift+Up.
            QTest::keyClick(picture, key, step.on ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
        // Return after the text commits it, whereas a Word step leaves the text standing in the
        // box as typed.
        case Step::Kind::Type:
            SelectAllAndType(control, step.text);
            QTest::keyClick(control, Qt::Key_Return);
            break;
        // The button is clicked only when its state differs from the one asked for, so a step
        // asking for the current state changes nothing. A click, rather than setChecked, goes
        // through the button's click signals as a user's click does.
        case Step::Kind::Switch: {
            auto* button = static_cast<QAbstractButton*>(control);
            if (button->isChecked() != step.on) {
                button->click();
            }
            break;
        }
        case Step::Kind::Word:
            SelectAllAndType(control, step.text);
            break;
        case Step::Kind::Slider:
            // For a Slider step dx carries the slider position itself, truncated to an int.
            static_cast<QSlider*>(control)->setValue(static_cast<int>(step.dx));
            break;
        // The offset is given in shown widths, so a step turns the look by the same angle at any
        // window size. E.g. dx 0.25 on a picture shown 544 pixels wide moves 136 pixels right. dy
        // is also scaled by the width, not the height.
        case Step::Kind::Drag: {
            const double width = picture->ShownWidth();
            const QPoint from = picture->rect().center();
            const QPoint to = from + QPoint(static_cast<int>(std::lround(step.dx * width)),
                                            static_cast<int>(std::lround(step.dy * width)));
            QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(picture, to);
            QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, to);
            break;
        }
        case Step::Kind::Reset:
            picture->setFocus();
            QTest::keyClick(picture, Qt::Key_R);
            break;
        case Step::Kind::Probe: {
            // On the picture as it stands once the frame is shown.
            QVERIFY(QTest::qWaitFor([&] { return view.Settled(); }, 20000));
            // dx and dy are fractions of the panel measured from its top-left corner. E.g. 0.5,
            // 0.5 on a 544 by 352 panel clicks 272, 176 pixels in. Unlike Drag, the offset is
            // truncated, not rounded.
            const QRect place = picture->PictureRect(step.panel);
            const QPoint at = place.topLeft() + QPoint(static_cast<int>(step.dx * place.width()),
                                                       static_cast<int>(step.dy * place.height()));
            QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
    }
}

}  // namespace

class LiveBehaviourTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every row, so a case never inherits the previous case's palette, console or
    // experiment state, and the texts compared below are always in language 1.
    void init() {
        ResetPaletteUnit();
        ResetConsoleUnit();
        ResetExperimentUnit();
        InitExperiment();
        Language = 1;
    }

    // Reads the table only for the row names; each row carries just its position, and table()
    // reads the file again to take that case.
    void table_data() {
        QTest::addColumn<int>("index");
        int index = 0;
        for (const Case& c : ReadTable(RELCAM_BEHAVIOUR_TABLE)) {
            QTest::newRow(c.name.c_str()) << index++;
        }
    }
    void table() {
        QFETCH(int, index);
        const Case c = ReadTable(RELCAM_BEHAVIOUR_TABLE)[static_cast<std::size_t>(index)];
        LiveView view(StartAnswers());
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        for (const Step& step : c.steps) {
            Play(view, step);
        }
        for (const auto& [name, value] : c.expect) {
            const LiveControl control = ControlNamed(name);
            // The tolerance is half a unit of the last shown decimal, or the case's own tolerance
            // if that is larger. E.g. decimals 3 allows 0.0005.
            const double shown = 0.5 * std::pow(10.0, -RowOf(control).decimals);
            QVERIFY2(std::fabs(ShownValue(view.Model(), control) - value) <=
                         std::max(shown, c.tolerance),
                     qPrintable(QStringLiteral("%1 = %2")
                                    .arg(QString::fromStdString(name))
                                    .arg(ShownValue(view.Model(), control))));
        }
        // Each named control must be showing a non-empty hint.
        for (const std::string& name : c.hints) {
            QVERIFY2(!HintOf(view.Model(), ControlNamed(name)).empty(), name.c_str());
        }
        if (c.diagramChecked) {
            // The diagram's widget beside the picture, painting the model's diagram.
            QCOMPARE(view.DiagramView()->isVisible(), c.diagramShown);
            if (c.diagramShown) {
                QCOMPARE(view.DiagramView()->Shown().title, c.diagramTitle);
                QVERIFY(!view.DiagramView()->Shown().notes.empty());
                QCOMPARE(view.DiagramView()->Shown().notes[0], c.diagramNote);
                // Grabbing the diagram must give an image of the widget's full size.
                QCOMPARE(view.DiagramView()->grab().size(), view.DiagramView()->size());
            }
        }
        if (c.checkProbe) {
            const std::optional<PixelPlace> place = ProbedPixel(view.Model());
            // A probe list of exactly three entries (panel, column, row) expects a probed pixel; a
            // list of any other length expects none.
            QCOMPARE(place.has_value(), c.probe.size() == 3);
            if (place) {
                QCOMPARE(place->panel, c.probe[0]);
                QVERIFY(std::abs(place->column - c.probe[1]) <= c.probeTolerance);
                QVERIFY2(
                    std::abs(place->row - c.probe[2]) <= c.probeTolerance,
                    qPrintable(QString::number(place->column) + "," + QString::number(place->row)));
            }
        }
        const QString story = view.findChild<QLabel*>(QStringLiteral("probeStory"))->text();
        QVERIFY2(story.contains(QString::fromStdString(c.story)), qPrintable(story));
        // The test waits again so that the checksum covers the settled frame and not a preview.
        QVERIFY(QTest::qWaitFor([&] { return view.Settled(); }, 20000));
        if (!c.checksum.empty()) {
            int width = 0, height = 0;
            char checksum[20];
            // The checksum is printed as 16 zero-padded lowercase hex digits, which fit the
            // 20-byte buffer with its terminator.
            std::snprintf(checksum, sizeof checksum, "%016" PRIx64,
                          FrameChecksum(view.ShownIndices(width, height)));
            QCOMPARE(QString::fromLatin1(checksum), QString::fromStdString(c.checksum));
        }
    }

    // A view prepared on the desktop and handed on as a link opens as the same view, the same
    // picture; a text that holds no view changes nothing.
    void linkOpensTheSameView() {
        // This depends on the case at position 9 in the table; reordering the table changes what
        // this test plays.
        const Case c = ReadTable(RELCAM_BEHAVIOUR_TABLE)[9];  // the exact oblique picture
        LiveView prepared(StartAnswers());
        prepared.show();
        QVERIFY(QTest::qWaitForWindowActive(&prepared));
        for (const Step& step : c.steps) {
            Play(prepared, step);
        }
        // The variable sets the page address the link begins with; the link must continue with
        // "#v=1&".
        qputenv("RELCAM_PAGE_URL", "https://school.example/relcam/");
        const QString link = prepared.LinkText();
        QVERIFY(link.startsWith(QStringLiteral("https://school.example/relcam/#v=1&")));
        // The second view is never shown, so OpenLink alone must give it the prepared view's
        // values.
        LiveView opened(StartAnswers());
        opened.OpenLink(link);
        QVERIFY(QTest::qWaitFor([&] { return prepared.Settled() && opened.Settled(); }, 20000));
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        // Equal shown indices mean the second view shows the same picture as the prepared one.
        QVERIFY(prepared.ShownIndices(w1, h1) == opened.ShownIndices(w2, h2));
        QCOMPARE(opened.Values().direction, 150.0);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test.
QTEST_MAIN(LiveBehaviourTest)
#include "live_behaviour_test.moc"

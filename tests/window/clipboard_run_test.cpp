// A run in the window after the picture went to the clipboard: the window is uncovered while
// the picture grows (a menu closes over it), and the saved GIF must still be byte for byte
// the one relcam-batch saves for the same answers in a drawing area of the same size.
#include <QApplication>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "experiment/startup.h"
#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/platform.h"
#include "window/grundfenster.h"
#include "window/text_viewer.h"

using namespace relcam;

namespace {

// The window's platform with the questions answered from a list instead of the dialog.
class ScriptedPlatform final : public Platform {
  public:
    ScriptedPlatform(Grundfenster& window, QStringList answers)
        : window_(window), answers_(std::move(answers)) {}

    int GraphWidth() override { return window_.ClientWidth(); }
    int GraphHeight() override { return window_.ClientHeight() - StatusBarHeight; }
    void ClearGraphics() override { window_.GrafikloeschenClick(); }
    void AskString(std::string_view, std::string& answer) override {
        if (answers_.isEmpty()) {
            QFAIL("more questions than answers");
            return;
        }
        const QString line = answers_.takeFirst();
        if (!line.isEmpty())
            answer = line.toStdString();
    }
    bool QuestionOpen() override { return false; }
    void ShowTextFile(std::string_view fileName, int pointSize) override {
        relcam::ShowTextFile(fileName, pointSize);
        window_.ShowDrawing();
    }

  private:
    Grundfenster& window_;
    QStringList answers_;
};

// The language, then Enter for every question of the default run.
QStringList DefaultGermanRun() {
    QStringList answers{"1"};
    for (int i = 0; i < 15; ++i)
        answers << QString();
    return answers;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ClipboardRunTest : public QObject {
    Q_OBJECT

  private slots:
    void runAfterCopySavesWhatTheBatchSaves() {
        const QString batch = qEnvironmentVariable("RELCAM_BATCH");
        QVERIFY2(QFile::exists(batch), "RELCAM_BATCH names no program");
        QTemporaryDir folder(QDir::tempPath() + "/clipboard-run-XXXXXX");
        QVERIFY(folder.isValid());
        // Both programs show the same information page (it sets the line pitch) from their folder.
        const QString texts = qEnvironmentVariable("RELCAM_INFO_TEXTS");
        for (const char* side : {"window", "batch"}) {
            QVERIFY(QDir(folder.path()).mkdir(side));
            QVERIFY(QFile::copy(texts + "/LichtuhrB.txt",
                                folder.path() + "/" + side + "/LichtuhrB.txt"));
        }
        QVERIFY(QDir::setCurrent(folder.path() + "/window"));

        ResetPaletteUnit();
        ResetConsoleUnit();
        ProgramName = "relcam";
        ResetWindowUnit();
        PrepareExperimentStart();
        Grundfenster window;
        ScriptedPlatform platform(window, DefaultGermanRun());
        SetPlatform(&platform);
        window.GrafikinBitmapClick();
        ClearGraphics();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(400, 300 + StatusBarHeight + window.menuBar()->height());
        QTRY_COMPARE(window.ClientHeight(), 300 + StatusBarHeight);
        QCOMPARE(window.ClientWidth(), 400);

        // An earlier picture, black all over, goes to the clipboard.
        window.PictureSurface()->Image().fill(Qt::black);
        window.BMP2ClpbrdClick();
        QVERIFY(ClipboardHasPicture);

        InstallExperimentProcedures();
        QTRY_VERIFY(Language == 1);  // the timer's first step asks for it
        window.EingabeItemClick();
        QVERIFY(Running);
        // Half-way down the first picture the Aktion menu opens and closes over the drawing.
        QTRY_VERIFY(Experiment.Run.CurrentRow >
                    (Experiment.Run.PicTop + Experiment.Run.PicBottom) / 2);
        QMenu* aktion = window.menuBar()->findChild<QMenu*>("GrafikmenuTitel");
        QVERIFY(aktion != nullptr);
        aktion->popup(window.mapToGlobal(QPoint(0, 0)));
        aktion->hide();
        QExposeEvent expose{QRegion(window.rect())};
        QCoreApplication::sendEvent(window.windowHandle(), &expose);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("WoKK0000.gif"), 30000);
        Running = false;
        StepProcedure = DoNothing;
        StartProcedure = DoNothing;
        SetPlatform(nullptr);
        DrawingCanvas = nullptr;

        QProcess run;
        run.setWorkingDirectory(folder.path() + "/batch");
        run.start(batch, {"--area", "400x300", "--max-pictures", "1"});
        QVERIFY(run.waitForStarted());
        run.write(QByteArray("1\n") + QByteArray(15, '\n'));
        run.closeWriteChannel();
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        const QByteArray fromBatch = FileBytes(folder.path() + "/batch/WoKK0000.gif");
        QVERIFY(!fromBatch.isEmpty());
        QVERIFY(FileBytes(folder.path() + "/window/WoKK0000.gif") == fromBatch);
        QDir::setCurrent(QDir::tempPath());
    }
};

QTEST_MAIN(ClipboardRunTest)
#include "clipboard_run_test.moc"

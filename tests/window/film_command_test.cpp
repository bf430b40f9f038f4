// The window's film command: when it can be chosen, its caption in both languages, the name it
// offers, the film it writes, and what it tells the user when pictures are missing or the film
// can't be written.
#include <gif_lib.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "experiment/sequence_film.h"
#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/palette.h"
#include "window/grundfenster.h"

using namespace relcam;

namespace {

// Records what the window offers and reports, so answers come from filmAnswers and messages land
// in errors without any dialog opening; once the list is used up, an empty name is returned and
// counts as a cancelled choice.
class TestWindow : public Grundfenster {
  public:
    QStringList filmAnswers, offeredFilms, errors;

  protected:
    QString ChooseFilmFile(const QString& offered) override {
        offeredFilms << offered;
        return filmAnswers.isEmpty() ? QString() : filmAnswers.takeFirst();
    }
    void ReportError(const QString& text) override { errors << text; }
};

// A picture file as the run saves them, different for every shade, and what was written.
void SavePicture(const char* name, int shade, GifFileFacts& facts) {
    // Each pixel index is x*3 + y*5 + shade cut to 8 bits, so pictures with different shades
    // differ byte for byte; facts receives what WriteGifPicture records about the written file.
    constexpr int Width = 40, Height = 30;
    std::vector<std::uint8_t> indices(Width * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            indices[y * Width + x] = static_cast<std::uint8_t>(x * 3 + y * 5 + shade);
    QVERIFY(WriteGifPicture(name, Width, Height, indices.data(), PaletteRgbTable(), &facts));
}

// Counts the images in a GIF with giflib, or returns -1 when the file can't be opened or read
// whole.
int FilmFrames(const QString& name) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(name.toLocal8Bit().constData(), &error);
    if (gif == nullptr)
        return -1;
    const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
    DGifCloseFile(gif, &error);
    return frames;
}

}  // namespace

class FilmCommandTest : public QObject {
    Q_OBJECT

  private slots:
    // Every test works in the temporary folder because pictures and films are written under
    // relative names; ForgetSequence drops the pictures noted by an earlier test.
    void init() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        ResetPaletteUnit();
        ResetConsoleUnit();
        ProgramName = "relcam";
        ResetWindowUnit();
        ForgetSequence();
        window_ = std::make_unique<TestWindow>();
        item_ = window_->MenuItem("SequenzAlsFilm");
        QVERIFY(item_ != nullptr);
    }
    void cleanup() {
        window_.reset();
        ForgetSequence();
        Running = false;
        QDir::setCurrent(QDir::tempPath());
    }

    // Enabled once a sequence has ended with at least two saved pictures; German until English
    // is chosen.
    void enabledStateAndCaption() {
        QVERIFY(!item_->isEnabled());
        QCOMPARE(item_->text(), QStringLiteral("Sequenz als Film speichern..."));
        // Pictures 0 and 2 are saved and picture 1 is not; the command stays disabled until two
        // saved pictures are noted.
        NoteSequencePicture(true, true, 0, "WoRK0000.gif", true);
        NoteSequencePicture(true, true, 1, "WoRK0001.gif", false);
        // The short wait lets queued updates run before the check that one saved picture still
        // leaves the command disabled.
        QTest::qWait(20);
        QVERIFY(!item_->isEnabled());
        NoteSequencePicture(true, true, 2, "WoRK0002.gif", true);
        QTRY_VERIFY(item_->isEnabled());
        // A running experiment disables the command whatever the sequence holds, and clicking it
        // offers no name.
        Running = true;
        QTRY_VERIFY(!item_->isEnabled());
        window_->SequenzAlsFilmClick();  // does nothing during a run
        QVERIFY(window_->offeredFilms.isEmpty());
        Running = false;
        // The caption switches on a later update, hence QTRY_COMPARE.
        Language = 2;
        QTRY_COMPARE(item_->text(), QStringLiteral("Save sequence as film..."));
        QVERIFY(item_->isEnabled());
    }

    // The saved pictures in order; the one that was not saved is left out and named.
    void writesTheFilmAndNamesWhatIsLeftOut() {
        Language = 1;
        GifFileFacts seven, nine;
        SavePicture("WoRK0007.gif", 0, seven);
        SavePicture("WoRK0009.gif", 100, nine);
        NoteSequencePicture(true, true, 7, "WoRK0007.gif", true, seven);
        // Picture 8 is noted as not saved, so the film holds only frames 7 and 9.
        NoteSequencePicture(true, true, 8, "WoRK0008.gif", false);
        NoteSequencePicture(true, true, 9, "WoRK0009.gif", true, nine);
        const QString film = QDir(folder_.path()).filePath(QStringLiteral("film.gif"));
        window_->filmAnswers << film;
        window_->SequenzAlsFilmClick();
        // The offered name joins the first and last numbers of the sequence: 0007 and 0009 give
        // WoRK0007-0009.gif.
        QCOMPARE(window_->offeredFilms, QStringList{QStringLiteral("WoRK0007-0009.gif")});
        QCOMPARE(FilmFrames(film), 2);
        // After writing, the right status panel shows the film's path.
        QCOMPARE(StatusRight, film.toStdString());
        QCOMPARE(window_->errors.size(), 1);
        QVERIFY(window_->errors[0].contains(QStringLiteral("WoRK0008.gif")));
        QVERIFY(window_->errors[0].startsWith(QStringLiteral("Nicht im Film")));
    }

    void failuresAreReportedAndChangeNothing() {
        Language = 2;
        GifFileFacts first, second;
        SavePicture("WoKW0000.gif", 0, first);
        SavePicture("WoKW0001.gif", 50, second);
        NoteSequencePicture(false, false, 0, "WoKW0000.gif", true, first);
        NoteSequencePicture(false, false, 1, "WoKW0001.gif", true, second);
        // The second picture's size, kept to show later that naming it as the film leaves it
        // untouched.
        const qint64 size = QFile("WoKW0001.gif").size();
        // One answer per click: cancel, a folder that doesn't exist, and the name of one of the
        // sequence's own pictures.
        window_->filmAnswers << QString() << QStringLiteral("no such folder/film.gif")
                             << QStringLiteral("WoKW0001.gif");
        window_->SequenzAlsFilmClick();  // cancelled
        QVERIFY(window_->errors.isEmpty());
        window_->SequenzAlsFilmClick();
        QCOMPARE(window_->errors.size(), 1);
        QCOMPARE(window_->errors[0],
                 QStringLiteral("Writing the film \"no such folder/film.gif\" failed."));
        window_->SequenzAlsFilmClick();
        QCOMPARE(window_->errors.size(), 2);
        QVERIFY(window_->errors[1].contains(QStringLiteral("is a picture of the sequence")));
        QCOMPARE(QFile("WoKW0001.gif").size(), size);
        QCOMPARE(FilmFrames(QStringLiteral("WoKW0001.gif")), 1);
        // The failed write does not create the missing folder.
        QVERIFY(!QFile::exists(QStringLiteral("no such folder")));
    }

  private:
    // A single folder for all slots; cleanup leaves it before the fixture, and with it the folder,
    // is destroyed.
    QTemporaryDir folder_;
    std::unique_ptr<TestWindow> window_;
    QAction* item_ = nullptr;
};

QTEST_MAIN(FilmCommandTest)
#include "film_command_test.moc"

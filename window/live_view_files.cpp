// The live view's files: a snapshot of the picture shown (GIF in the run's palette through the
// program's writer, PNG or BMP through Qt), the picture on the clipboard, and the recording of
// the frames shown as one animated GIF. The names offered come from the live model.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "kernel/gif.h"
#include "live/link.h"
#include "live/picture.h"
#include "window/live_view.h"
#include "window/live_view_palette.h"

namespace relcam {

namespace {

// Looks up the key's text in the language and builds the QString from its UTF-8 bytes with the
// length given, so the view need not end in a null.
QString Tr(LiveText key, LiveLanguage language) {
    const std::string_view text = LiveTr(key, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The ending alone picks the format, case aside: ".gif" goes through WriteGifPicture with the
// palette's GIF table, ".bmp" is saved as BMP, and any other name as PNG. False when ShownIndices
// is empty, meaning nothing is shown, or when the writer fails.
bool LiveView::SaveSnapshot(const QString& fileName) {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = ShownIndices(width, height);
    if (pixels.empty()) {
        return false;
    }
    const LivePalette& palette = *ShownFrame()->palette;
    if (fileName.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        // The program's GIF writer with the run's palette, like the pictures of a run.
        return WriteGifPicture(fileName.toStdString(), width, height, pixels.data(),
                               palette.gifTable);
    }
    const bool bmp = fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    return ColourImage(pixels.data(), width, height, palette).save(fileName, bmp ? "BMP" : "PNG");
}

// Ctrl+C: the picture shown (both when comparing) to the clipboard, in its colours.
void LiveView::CopyPicture() {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = ShownIndices(width, height);
    // An empty picture means nothing is shown, and then the clipboard is left as it was.
    if (!pixels.empty()) {
        QApplication::clipboard()->setImage(
            ColourImage(pixels.data(), width, height, *ShownFrame()->palette));
    }
}

// The page address comes from RELCAM_PAGE_URL; when it is not set the text is only '#' followed by
// the view's query.
QString LiveView::LinkText() const {
    return qEnvironmentVariable("RELCAM_PAGE_URL") + QLatin1Char('#') +
           QString::fromStdString(ViewLinkQuery(model_));
}

// Ctrl+L: the link to this view on the clipboard.
void LiveView::CopyLink() {
    QApplication::clipboard()->setText(LinkText());
}

// Ctrl+V: a link on the clipboard opens its view (any other text is left alone).
void LiveView::PasteLink() {
    const QString text = QApplication::clipboard()->text();
    // Only text that looks like a link, holding "v=" or a '#', is opened, so pasting ordinary text
    // raises no message.
    if (text.contains(QStringLiteral("v=")) || text.contains(QLatin1Char('#'))) {
        OpenLink(text);
    }
}

void LiveView::OpenLink(const QString& link) {
    const LinkReading reading = OpenViewLink(model_, link.trimmed().toStdString());
    // Changed runs even when nothing was read, so the view follows whatever OpenViewLink left in
    // the model. A link with nothing found gets one message, and a link read with some parts
    // ignored gets IgnoredNote's text.
    Changed();
    if (!reading.found) {
        ReportError(QString::fromStdString(
            LiveTr(LiveText::LinkIgnored, model_.language, link.trimmed().toStdString())));
    } else if (!reading.ignored.empty()) {
        ReportError(QString::fromStdString(IgnoredNote(reading, model_.language)));
    }
}

void LiveView::Snapshot() {
    const QString name = ChooseSnapshotFile();
    if (name.isEmpty()) {
        return;
    }
    if (!SaveSnapshot(name)) {
        ReportError(
            QString::fromStdString(LiveTr(LiveText::WriteFailed, model_.language, name.toStdString())));
    }
}

QString LiveView::ChooseSnapshotFile() {
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, Tr(LiveText::Snapshot, model_.language),
        QString::fromStdString(SnapshotFileName(model_.values, "png")),
        Tr(LiveText::SnapshotFilter, model_.language), &selected,
        QFileDialog::DontUseNativeDialog);
    // A name without a dot gets the ending of the chosen filter: "pic" under a filter naming gif
    // becomes "pic.gif", under bmp "pic.bmp", and under any other "pic.png". A name with a dot is
    // kept as typed.
    if (!name.isEmpty() && !name.contains(QLatin1Char('.'))) {
        name += selected.contains(QStringLiteral("gif"))   ? QStringLiteral(".gif")
                : selected.contains(QStringLiteral("bmp")) ? QStringLiteral(".bmp")
                                                           : QStringLiteral(".png");
    }
    return name;
}

bool LiveView::StartRecording(const QString& fileName) {
    int width = 0, height = 0;
    ShownIndices(width, height);
    // ShownIndices is called only for the size, and a width of 0 means no picture is shown.
    // Starting fails then, or while a recording runs, or when recording_.Start fails. Its last
    // argument tells whether the shown frame uses the grey palette.
    if (width == 0 || Recording() ||
        !recording_.Start(fileName.toStdString(), width, height,
                          ShownFrame()->palette == &RunPalette(true))) {
        return false;
    }
    ShowRecordingState();
    if (frames_->ShownFull()) {
        RecordFrame();  // the picture on screen is the film's first frame
    }
    return true;
}

void LiveView::RecordFrame() {
    if (!Recording()) {
        return;
    }
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = ShownIndices(width, height);
    // Each frame goes with the grey-palette flag and the time on the frames' clock, ElapsedMs.
    const bool ok = recording_.AddFrame(std::move(pixels), width, height,
                                        ShownFrame()->palette == &RunPalette(true),
                                        frames_->ElapsedMs());
    // The button's text is refreshed after every add, whatever AddFrame left the recording in, and
    // a failed add also reports the file.
    ShowRecordingState();
    if (!ok) {
        ReportError(QString::fromStdString(
            LiveTr(LiveText::WriteFailed, model_.language, recording_.FileName())));
    }
}

bool LiveView::StopRecording() {
    const bool ok = recording_.Stop();
    ShowRecordingState();
    return ok;
}

void LiveView::ShowRecordingState() {
    static_cast<QPushButton*>(Control(LiveControl::Record))
        ->setText(Tr(Recording() ? LiveText::StopRecord : LiveText::Record, model_.language));
}

// One button both stops and starts. While recording it stops and reports a failed write; otherwise
// it asks for a file, and a cancelled dialog (empty name) does nothing.
void LiveView::RecordClicked() {
    if (Recording()) {
        if (!StopRecording()) {
            ReportError(QString::fromStdString(
                LiveTr(LiveText::WriteFailed, model_.language, recording_.FileName())));
        }
        return;
    }
    const QString name = ChooseFilmFile();
    if (!name.isEmpty() && !StartRecording(name)) {
        ReportError(QString::fromStdString(
            LiveTr(LiveText::WriteFailed, model_.language, name.toStdString())));
    }
}

QString LiveView::ChooseFilmFile() {
    QString name = QFileDialog::getSaveFileName(
        this, Tr(LiveText::Record, model_.language),
        QString::fromStdString(RecordFileName(model_.values)),
        Tr(LiveText::FilmFilter, model_.language), nullptr, QFileDialog::DontUseNativeDialog);
    // Films are GIF only: any name not ending in ".gif" (case aside) gets the ending appended, so
    // "film.png" becomes "film.png.gif".
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        name += QStringLiteral(".gif");
    }
    return name;
}

void LiveView::ReportError(const QString& text) {
    QMessageBox::warning(this, Tr(LiveText::Caption, model_.language), text);
}

}  // namespace relcam

// The menu command "Sequenz als Film speichern..." / "Save sequence as film...": writes the
// pictures of the last sequence as one animated GIF. Enabled while no run is going on and the
// last sequence saved at least two pictures; the name offered is WoRK0000-0035.gif.
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QStringList>

#include "experiment/sequence_film.h"
#include "kernel/console.h"
#include "kernel/gif_film.h"
#include "window/grundfenster.h"

namespace relcam {

namespace {

// The menus are German until English is chosen.
bool English() {
    return Language == 2;
}

QString FilmItemCaption() {
    return English() ? QStringLiteral("Save sequence as film...")
                     : QStringLiteral("Sequenz als Film speichern...");
}

QString NameList(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list.join(QStringLiteral(", "));
}

}  // namespace

void Grundfenster::CreateFilmCommand(QMenu* grafik) {
    grafik->addSeparator();
    filmItem_ = AddItem(grafik, "SequenzAlsFilm", FilmItemCaption(), QKeySequence(),
                        &Grundfenster::SequenzAlsFilmClick);
    UpdateFilmItem();
    // A run ends, and the language is chosen, inside timer ticks.
    connect(&timer_, &QTimer::timeout, this, &Grundfenster::UpdateFilmItem);
}

void Grundfenster::UpdateFilmItem() {
    filmItem_->setText(FilmItemCaption());
    filmItem_->setEnabled(!Running && StepEnabled && SequenceFilmReady());
}

void Grundfenster::SequenzAlsFilmClick() {
    // The state is read again here rather than taken from the last tick, so a run started or a
    // sequence changed since then makes the click do nothing.
    UpdateFilmItem();
    if (!filmItem_->isEnabled())
        return;
    // ChooseFilmFile returns an empty text when the dialog is cancelled, and then nothing is
    // written.
    const QString chosen = ChooseFilmFile(QString::fromStdString(SequenceFilmName(LastSequence)));
    if (chosen.isEmpty())
        return;

    // WriteSequenceFilm runs on the GUI thread, so the wait cursor stays up until it has returned.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FilmResult result =
        WriteSequenceFilm(LastSequence, chosen.toStdString(), DefaultFilmDelayCs);
    QApplication::restoreOverrideCursor();

    const bool german = !English();
    QString message;
    // Written only puts the chosen path into StatusRight; every other outcome picks a message
    // whose %1 is filled with that path below.
    switch (result.outcome) {
        case FilmResult::Outcome::Written:
            StatusRight = chosen.toStdString();
            break;
        case FilmResult::Outcome::NoPictures:
            message = german ? QString::fromUtf8(
                                   "Kein Bild der Sequenz ist mehr lesbar; der Film "
                                   "„%1“ wurde nicht geschrieben.")
                             : QStringLiteral(
                                   "No picture of the sequence can be read any more; "
                                   "the film \"%1\" was not written.");
            break;
        case FilmResult::Outcome::IsRunPicture:
            message = german ? QString::fromUtf8(
                                   "„%1“ ist ein Bild der Sequenz und bleibt "
                                   "erhalten; bitte einen anderen Namen wählen.")
                             : QStringLiteral(
                                   "\"%1\" is a picture of the sequence and is kept; "
                                   "please choose another name.");
            break;
        case FilmResult::Outcome::WriteFailed:
            message = german ? QString::fromUtf8("Der Film „%1“ konnte nicht geschrieben werden.")
                             : QStringLiteral("Writing the film \"%1\" failed.");
            break;
    }
    // Written leaves the message empty, so arg is called only on a text that holds %1.
    if (!message.isEmpty())
        message = message.arg(chosen);
    // After IsRunPicture the user has to pick another name, so no left-out list is added; after
    // Written with left-out names, e.g. two unreadable pictures, an error report still appears,
    // naming both.
    if (!result.leftOut.empty() && result.outcome != FilmResult::Outcome::IsRunPicture) {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += (german ? QString::fromUtf8("Nicht im Film (nicht gespeichert oder nicht mehr "
                                               "lesbar): %1")
                           : QStringLiteral("Left out of the film (not saved, or no longer "
                                            "readable): %1"))
                       .arg(NameList(result.leftOut));
    }
    // A film written with nothing left out shows no report at all.
    if (!message.isEmpty())
        ReportError(message);
}

// Tests override this virtual so that no real dialog opens; an empty result means cancel.
QString Grundfenster::ChooseFilmFile(const QString& offered) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".gif" appended by the dialog.
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    dialog.setNameFilter(English() ? QStringLiteral("GIF films (*.gif *.GIF)")
                                   : QStringLiteral("GIF-Filme (*.gif *.GIF)"));
    dialog.selectFile(offered);
    // Cancelling or accepting with no file both give an empty text, which the caller treats as
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace relcam

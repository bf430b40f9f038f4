// The menu "Grafik"'s picture commands: drawing into the bitmap, clearing, colour or black and
// white, and saving and loading the picture as a BMP or PNG file.
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"
#include "window/picture_formats.h"

namespace relcam {

// Makes a surface the current drawing target and gives it the window font with font colour 0, so a
// newly created surface writes text like the one before it.
void Grundfenster::UseSurface(ImageSurface* surface) {
    DrawingCanvas = surface;
    FontSpec font = WindowFont;
    surface->SetFont(font);
    surface->SetFontColour(0);
}

// Switching off hides the picture layer and points DrawingCanvas back at the client surface
// without UseSurface, so that surface keeps its font. Switching on creates the bitmap only on
// first use; later switches reuse it with what was drawn into it.
void Grundfenster::GrafikinBitmapClick() {
    if (DrawIntoBitmap) {
        DrawIntoBitmap = false;
        grafikinBitmapItem_->setChecked(false);
        bmp2ClpbrdItem_->setEnabled(false);
        clpbrd2BmpItem_->setEnabled(false);
        pictureView_->hide();
        DrawingCanvas = clientSurface_.get();
        OnPaint();  // the window's own surface is uncovered and repaints
        clientArea_->update();
        return;
    }
    DrawIntoBitmap = true;
    grafikinBitmapItem_->setChecked(true);
    bmp2ClpbrdItem_->setEnabled(true);
    // Copying into the bitmap needs a picture on the clipboard as well; copying out of it needs
    // only the bitmap.
    clpbrd2BmpItem_->setEnabled(ClipboardHasPicture);
    if (!PictureCreated) {
        // The bitmap is sized to the screen, not the client area; the copy below fills only its
        // top-left part, above the status bar.
        pictureSurface_ = std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight, !ColourMode);
        // What the window shows above the status bar goes into the new bitmap.
        CopyRect(*clientSurface_, *pictureSurface_, ClientWidth(),
                 ClientHeight() - StatusTextHeight - 3);
        PictureCreated = true;
    }
    pictureView_->show();
    // Lowering keeps the picture layer beneath its sibling widgets, so they stay visible above it.
    pictureView_->lower();
    UseSurface(pictureSurface_.get());
    pictureView_->update();
}

void Grundfenster::GrafikloeschenClick() {
    WipeDrawingCanvas();
    ShowDrawing();
}

// The surfaces are cleared before the mode flips. The bitmap is then rebuilt empty with the new
// mode, and the old one is destroyed by the assignment.
void Grundfenster::farbigItemClick() {
    GrafikloeschenClick();
    ColourMode = !ColourMode;
    SetStandardColours();
    if (PictureCreated) {
        // Taken before the reset, because afterwards DrawingCanvas would point at the freed
        // bitmap.
        const bool wasCanvas = DrawingCanvas == pictureSurface_.get();
        pictureSurface_ = std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight, !ColourMode);
        if (wasCanvas)
            DrawingCanvas = pictureSurface_.get();
    }
    UseSurface(DrawIntoBitmap ? pictureSurface_.get() : clientSurface_.get());
    farbigItem_->setText(ColourItemCaption());
    ShowDrawing();
}

// A name still containing ProgramName is replaced by the next offered numbered name. PictureNumber
// advances only when the file is saved under exactly the offered name, so the next save offers the
// following number; a name the user typed becomes the next offer as it is, and also the next name
// offered for loading.
void Grundfenster::GrafikspeichernClick() {
    if (SaveFileName.find(ProgramName) != std::string::npos)
        SaveFileName = OfferedPictureName(ProgramName, PictureNumber);
    const QString chosen = ChooseSaveFile(QString::fromStdString(SaveFileName));
    if (chosen.isEmpty() || DrawingCanvas == nullptr)
        return;

    // The saved picture has the client size, whatever the bitmap's size; CopyRect clips to the
    // smaller of both surfaces.
    ImageSurface picture(ClientWidth(), ClientHeight(), !ColourMode);
    CopyRect(*DrawingCanvas, picture, ClientWidth(), ClientHeight());
    // A name ending in ".png", in any case, gives a PNG file; every other name gives BMP.
    if (!picture.Image().save(chosen, NamesPng(chosen) ? "PNG" : "BMP")) {
        ReportError((German() ? QString::fromUtf8("Die Datei „%1“ konnte nicht geschrieben werden.")
                              : QStringLiteral("Writing the file \"%1\" failed."))
                        .arg(chosen));
        return;
    }
    const std::string name = chosen.toStdString();
    if (name == SaveFileName)
        ++PictureNumber;
    SaveFileName = name;
    LoadFileName = name;
}

// The format comes from the file's first bytes, not its name, and the reader is held to it. A BMP
// whose rows end early yields a null image and the same message as an unreadable file. The picture
// goes to the canvas's top-left corner at its own size.
void Grundfenster::GrafikladenClick() {
    const QString chosen = ChooseOpenFile(QString::fromStdString(LoadFileName));
    if (chosen.isEmpty())
        return;
    const std::string name = chosen.toStdString();
    // A missing file returns without a message.
    if (!FileIsPresent(name))
        return;
    const bool png = StartsLikePng(chosen);
    QImageReader reader(chosen, png ? "PNG" : "BMP");
    reader.setDecideFormatFromContent(false);
    const QImage picture = png || BmpRowsComplete(chosen) ? reader.read() : QImage();
    if (picture.isNull()) {
        ReportError(
            (German() ? QString::fromUtf8("Die Datei „%1“ ist keine lesbare BMP- oder PNG-Datei.")
                      : QStringLiteral("Reading the file \"%1\" failed: it is not a "
                                       "readable BMP or PNG file."))
                .arg(chosen));
        return;
    }
    LoadFileName = name;
    if (DrawingCanvas != nullptr)
        DrawImageAt(*DrawingCanvas, picture);
    ShowDrawing();
}

QString Grundfenster::ChooseSaveFile(const QString& offered) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A file of the chosen name is replaced only when the user says so in the dialog's question.
    // Both kinds of file offered, the one of the offered name chosen; choosing the other one
    // changes the name's extension, and a name typed without one gets the chosen kind's.
    const QString bmp = BmpFilter(), png = PngFilter();
    auto useFilter = [&dialog, png](const QString& filter) {
        dialog.setDefaultSuffix(filter == png ? QStringLiteral("png") : QStringLiteral("BMP"));
    };
    dialog.setNameFilters({bmp, png});
    dialog.selectNameFilter(NamesPng(offered) ? png : bmp);
    // The suffix is set here for the preselected filter; the connection follows later changes in
    // the dialog.
    useFilter(dialog.selectedNameFilter());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    dialog.selectFile(offered);
    // An empty string means cancelled; both callers return on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString Grundfenster::ChooseOpenFile(const QString& offered) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts names of files that do not exist, which is why GrafikladenClick tests
    // presence itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    dialog.setNameFilters({German() ? QStringLiteral("Bilder (*.BMP *.bmp *.png *.PNG)")
                                    : QStringLiteral("Pictures (*.BMP *.bmp *.png *.PNG)"),
                           BmpFilter(), PngFilter()});
    // With no earlier name the dialog opens where it would by default.
    if (!offered.isEmpty())
        dialog.selectFile(offered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void Grundfenster::ReportError(const QString& text) {
    QMessageBox::warning(this, QString::fromStdString(ProgramName), text);
}

}  // namespace relcam

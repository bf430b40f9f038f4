// The picture on the clipboard: copied there from the picture layer and taken back from it.
#include <QApplication>
#include <QClipboard>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"

namespace relcam {

// Does nothing without a picture layer. Otherwise it sets ClipboardHasPicture, which
// TakePictureFromClipboard checks before it reads the clipboard.
void Grundfenster::CopyPictureToClipboard() {
    if (!pictureSurface_)
        return;
    QApplication::clipboard()->setImage(pictureSurface_->Image());
    ClipboardHasPicture = true;
}

void Grundfenster::BMP2ClpbrdClick() {
    CopyPictureToClipboard();
    // The paste item becomes usable only once a copy has been made.
    clpbrd2BmpItem_->setEnabled(true);
}

void Grundfenster::ClpBrd2BMPClick() {
    if (!TakePictureFromClipboard()) {
        ReportError(German() ? QString::fromUtf8("Die Zwischenablage enthält kein Bild.")
                             : QStringLiteral("The clipboard holds no picture."));
    }
}

bool Grundfenster::TakePictureFromClipboard() {
    // With nothing copied by this program, the clipboard is left unread and true is returned, so
    // ClpBrd2BMPClick reports no error.
    if (!ClipboardHasPicture)
        return true;
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull())
        return false;
    // Read before the surface is replaced, so the pasted canvas keeps the family and pixel size of
    // the font in use.
    const FontSpec previousFont = DrawingCanvas != nullptr ? DrawingCanvas->Font() : WindowFont;
    const bool mono = pictureSurface_ && pictureSurface_->Image().format() == QImage::Format_Mono;
    // Taken before the move at 565 destroys the old surface, because DrawingCanvas may still point
    // at it.
    const bool wasCanvas = DrawingCanvas == pictureSurface_.get();
    auto replacement =
        std::make_unique<ImageSurface>(picture.convertToFormat(QImage::Format_RGB32));
    // A monochrome layer stays monochrome: the RGB paste is copied into a new mono surface of the
    // same size.
    if (mono) {
        auto monoSurface =
            std::make_unique<ImageSurface>(replacement->Width(), replacement->Height(), true);
        CopyRect(*replacement, *monoSurface, replacement->Width(), replacement->Height());
        replacement = std::move(monoSurface);
    }
    pictureSurface_ = std::move(replacement);
    PictureCreated = true;
    if (DrawIntoBitmap) {
        DrawingCanvas = pictureSurface_.get();
        FontSpec font = DrawingCanvas->Font();
        font.family = previousFont.family;
        font.pixelSize = previousFont.pixelSize;
        DrawingCanvas->SetFont(font);
        pictureView_->update();
    } else {
        // The old surface is gone, so the canvas must move off it to the client surface.
        if (wasCanvas)
            DrawingCanvas = clientSurface_.get();
        CopyRect(*pictureSurface_, *clientSurface_, ClientWidth(), ClientHeight());
        clientArea_->update();
    }
    return true;
}

}  // namespace relcam

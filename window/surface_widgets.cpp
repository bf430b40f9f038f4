// The widgets that show the window's surfaces, and the copies between surfaces.
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "experiment/state.h"
#include "kernel/console.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"

namespace relcam {

namespace {

// Line-wise copying is valid only when both images store each pixel in the same 32-bit format.
bool SamePixelLayout(const QImage& a, const QImage& b) {
    return a.format() == b.format() && a.depth() == 32;
}

}  // namespace

// Copies the rectangle (0, 0, width, height) of one surface onto another at the same place.
void CopyRect(Surface& from, ImageSurface& to, int width, int height) {
    // Clipped to both surfaces: a width of 800 from a 640-wide source into a 1024-wide target
    // copies 640 columns; a result of zero or less copies nothing.
    width = std::min({width, from.Width(), to.Width()});
    height = std::min({height, from.Height(), to.Height()});
    if (width <= 0 || height <= 0)
        return;
    // A source that is no ImageSurface has no image to copy lines from and goes pixel by pixel.
    if (auto* source = dynamic_cast<ImageSurface*>(&from);
        source != nullptr && SamePixelLayout(source->Image(), to.Image())) {
        for (int y = 0; y < height; ++y)
            std::memcpy(to.Image().scanLine(y), source->Image().constScanLine(y),
                        static_cast<std::size_t>(width) * 4);
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            to.SetPixel(x, y, from.GetPixel(x, y));
}

// Draws an image at its own size with its top-left corner at (0, 0) of a surface.
void DrawImageAt(Surface& target, const QImage& picture) {
    // Converted so that each row can be read as QRgb values.
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(source.width(), target.Width());
    const int height = std::min(source.height(), target.Height());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = row[x];
            // Red goes to the low byte and blue to bits 16–23, the reverse of QRgb: qRgb(255, 128,
            // 0) becomes 0x0080FF.
            target.SetPixel(x, y,
                            static_cast<ColourValue>(qRed(c)) |
                                (static_cast<ColourValue>(qGreen(c)) << 8) |
                                (static_cast<ColourValue>(qBlue(c)) << 16));
        }
    }
}

ClientAreaWidget::ClientAreaWidget(Grundfenster* owner) : QWidget(owner), owner_(owner) {
    // Tells Qt not to erase the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ClientAreaWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Until the client surface exists nothing is drawn.
    if (owner_->clientSurface_)
        painter.drawImage(0, 0, owner_->clientSurface_->Image());
}

void ClientAreaWidget::mousePressEvent(QMouseEvent*) {
    owner_->OnMouseDown();
}

void ClientAreaWidget::resizeEvent(QResizeEvent*) {
    owner_->LayoutClient();
}

PictureLayerWidget::PictureLayerWidget(Grundfenster* owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
}

// The white fill covers whatever part of the widget the bitmap does not reach.
void PictureLayerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (owner_->pictureSurface_)
        painter.drawImage(0, 0, owner_->pictureSurface_->Image());
}

// Accepting the press keeps it from reaching the parent widget; the action follows on release.
void PictureLayerWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PictureLayerWidget::mouseReleaseEvent(QMouseEvent*) {
    owner_->OnMouseDown();
}

InfoBoxWidget::InfoBoxWidget(Grundfenster* owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::NoFocus);
}

void InfoBoxWidget::paintEvent(QPaintEvent*) {
    // With InfoText empty nothing is painted, even while an old info surface remains.
    if (InfoText.empty() || !owner_->infoSurface_)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, owner_->infoSurface_->Image());
}

void InfoBoxWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void InfoBoxWidget::mouseReleaseEvent(QMouseEvent*) {
    // A click on the box hides it through PaintBoxClick.
    owner_->PaintBoxClick();
}

}  // namespace relcam

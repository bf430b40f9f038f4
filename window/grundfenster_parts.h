// What the main window's files share and nobody else needs: its fonts, the surface copies, the
// widgets that show its surfaces and the language of its own texts.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "kernel/surface.h"
#include "window/image_surface.h"

namespace relcam {

class Grundfenster;

inline const FontSpec WindowFont{"Courier New", 13, false};
inline const FontSpec InfoFont{"Times New Roman", 23, true};
inline const FontSpec StatusFont{"Times New Roman", 16, false};

// Whether the window's own texts are German (Language 1).
bool German();
// The colour command's caption for the current ColourMode, in the menus' language.
QString ColourItemCaption();

// Copies the rectangle (0, 0, width, height) of one surface onto another at the same place.
void CopyRect(Surface& from, ImageSurface& to, int width, int height);
// Draws an image at its own size with its top-left corner at (0, 0) of a surface.
void DrawImageAt(Surface& target, const QImage& picture);

// The window's own client area: shows the client surface and takes pointer presses.
class ClientAreaWidget : public QWidget {
  public:
    explicit ClientAreaWidget(Grundfenster* owner);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    Grundfenster* owner_;
};

// The picture layer: shows the bitmap from its top-left corner; a button release over it
// counts as a pointer press on the window.
class PictureLayerWidget : public QWidget {
  public:
    PictureLayerWidget(Grundfenster* owner, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    Grundfenster* owner_;
};

// The title box: paints its surface while there is a title text, else lets what lies beneath
// show through.
class InfoBoxWidget : public QWidget {
  public:
    InfoBoxWidget(Grundfenster* owner, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;

  private:
    Grundfenster* owner_;
};

}  // namespace relcam

// The main window: menu bar, the picture layer the kernel draws into, the title box, the
// two-part status bar and the 1 ms timer that drives the experiment through StepProcedure.
// Owns the window unit's globals (drawing mode, picture and file-name state) and the picture
// commands of the menu "Grafik". Everything runs on the GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/image_surface.h"

class QAction;
class QFrame;
class QLabel;

namespace relcam {

struct LiveViewState;

// Window unit globals.
extern bool DrawIntoBitmap;       // bitmap mode: the kernel draws into the picture layer
extern bool PictureCreated;       // the picture layer's bitmap exists (stays true)
extern bool ClipboardHasPicture;  // this program has put the picture on the clipboard
extern std::string SaveFileName;  // offered by the save dialog
extern std::string LoadFileName;  // offered by the open dialog
extern int PictureNumber;         // its digit ends the offered save name

// Start values of the window unit (and of the kernel slots and flags the window drives).
void ResetWindowUnit();
// The 16 named palette entries for the current ColourMode; writes PaletteColours only.
void SetStandardColours();

// The title text cut into lines: at each "&" the characters on both sides are dropped.
std::vector<std::string> SplitInfoText(std::string_view text);
// The title box's line pitch: 1.1 times the text height, halves to the even neighbour.
int InfoLinePitch(int textHeight);
// The save name made afresh: the program name cut to 7 characters when it has 8 or more,
// the character 48 + number, ".BMP".
std::string OfferedPictureName(std::string_view programName, int number);
// The key code buffered for a non-character key (Qt::Key value), or 0 for none.
char KeyCodeFor(int qtKey);

constexpr int StatusBarHeight = 22;   // Panel1
constexpr int StatusTextHeight = 18;  // Panel2 and Panel3 inside it
constexpr int PictureRefreshMs = 30;  // how often the ticks put new drawing on screen

class Grundfenster : public QMainWindow {
    Q_OBJECT

  public:
    explicit Grundfenster(QWidget* parent = nullptr);
    ~Grundfenster() override;

    int ClientWidth() const;
    int ClientHeight() const;

    // Menu "Aktion".
    void EingabeItemClick();
    void InformationClick();
    void EndeItemClick();
    // Opens the live view, started from the last run's answers (or shows the open one).
    void LiveViewClick();
    QWidget* LiveViewWindow() const { return liveView_; }
    // Menu "Grafik".
    void farbigItemClick();
    void GrafikloeschenClick();
    void GrafikinBitmapClick();
    void BMP2ClpbrdClick();
    void ClpBrd2BMPClick();
    void GrafikspeichernClick();
    void GrafikladenClick();
    // "Sequenz als Film speichern..." (window/film_command.cpp).
    void SequenzAlsFilmClick();

    // The title box.
    void ShowInformation();
    void PaintBoxClick();

    void OnTimer();
    void OnMouseDown();
    // Reloads the picture layer from the clipboard; false when it holds no picture.
    bool TakePictureFromClipboard();
    void CopyPictureToClipboard();

    // Parts the tests and the platform look at.
    QAction* MenuItem(const char* name) const;
    QWidget* PaintBox() const { return paintBox_; }
    QFrame* Panel1() const { return panel1_; }
    QLabel* Panel2() const { return panel2_; }
    QLabel* Panel3() const { return panel3_; }
    QWidget* PictureLayer() const { return pictureView_; }
    QWidget* ClientArea() const { return clientArea_; }
    ImageSurface* ClientSurface() const { return clientSurface_.get(); }
    ImageSurface* PictureSurface() const { return pictureSurface_.get(); }
    ImageSurface* InfoSurface() const { return infoSurface_.get(); }
    QTimer& Timer() { return timer_; }
    // Puts new drawing of the current surface on screen now.
    void ShowDrawing();

  protected:
    // The file dialogs and the error report; tests answer them without a dialog.
    virtual QString ChooseSaveFile(const QString& offered);
    virtual QString ChooseOpenFile(const QString& offered);
    virtual void ReportError(const QString& text);
    virtual QString ChooseFilmFile(const QString& offered);

    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class ClientAreaWidget;
    friend class PictureLayerWidget;
    friend class InfoBoxWidget;

    void CreateActions();
    // The menus' captions in the chosen language (German until English is chosen).
    void ShowMenuTexts();
    void CreateStatusBar();
    void CreateFilmCommand(QMenu* grafik);
    void TakeKeysFromMenuBar();
    void UpdateFilmItem();
    void LayoutClient();
    void HidePaintBox();
    void OnPaint();
    void ClearPageIfShown();
    void UseSurface(ImageSurface* surface);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut, void (Grundfenster::*handler)());

    QWidget* clientArea_ = nullptr;
    QWidget* pictureView_ = nullptr;
    QWidget* paintBox_ = nullptr;
    QFrame* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
    QLabel* panel3_ = nullptr;
    QMenu* aktionMenu_ = nullptr;
    QMenu* grafikMenu_ = nullptr;
    QAction* eingabeItem_ = nullptr;
    QAction* informationItem_ = nullptr;
    QAction* endeItem_ = nullptr;
    QAction* liveViewItem_ = nullptr;
    QPointer<QWidget> liveView_;
    std::shared_ptr<LiveViewState> liveViewState_;  // the live view as it was last closed
    QAction* farbigItem_ = nullptr;
    QAction* grafikloeschenItem_ = nullptr;
    QAction* grafikinBitmapItem_ = nullptr;
    QAction* bmp2ClpbrdItem_ = nullptr;
    QAction* clpbrd2BmpItem_ = nullptr;
    QAction* grafikspeichernItem_ = nullptr;
    QAction* grafikladenItem_ = nullptr;
    QAction* filmItem_ = nullptr;

    std::unique_ptr<ImageSurface> clientSurface_;   // the window's own drawing (window mode)
    std::unique_ptr<ImageSurface> pictureSurface_;  // the picture layer's bitmap
    std::unique_ptr<ImageSurface> infoSurface_;     // the title box
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
    std::string shownCaption_, shownLeft_, shownRight_, drawnInfoText_;
    int translatedLanguage_ = 0;  // the Language that Qt's own texts follow
    bool exposeWatched_ = false;
    bool drawingPending_ = false;
};

}  // namespace relcam

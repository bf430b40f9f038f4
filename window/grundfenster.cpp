// The main window. The kernel draws on ImageSurface objects: the window's own client surface
// (window mode) or the picture layer's bitmap (bitmap mode). The widgets only show those
// images; the 1 ms timer puts new drawing on screen every few ticks, refreshes caption and
// status texts when they change, and calls StepProcedure, which renders one picture row.
#include "window/grundfenster.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/utf8.h"
#include "window/live_view.h"
#include "window/qt_translations.h"
#include "window/text_viewer.h"

namespace relcam {

bool DrawIntoBitmap = false;
bool PictureCreated = false;
bool ClipboardHasPicture = false;
std::string SaveFileName;
std::string LoadFileName;
int PictureNumber = 1;

namespace {

constexpr ColourValue White = 0xFFFFFF;
constexpr int InitialLeft = 251, InitialTop = 111, InitialWidth = 499, InitialHeight = 391;
constexpr int InfoTopMargin = 15;   // first line of the title box
constexpr int InfoBoxMargin = 100;  // box width beyond the widest line
constexpr std::size_t MaxInfoLines = 10;
const FontSpec WindowFont{"Courier New", 13, false};
const FontSpec InfoFont{"Times New Roman", 23, true};
const FontSpec StatusFont{"Times New Roman", 16, false};

bool SamePixelLayout(const QImage& a, const QImage& b) {
    return a.format() == b.format() && a.depth() == 32;
}

// Copies the rectangle (0, 0, width, height) of one surface onto another at the same place.
void CopyRect(Surface& from, ImageSurface& to, int width, int height) {
    width = std::min({width, from.Width(), to.Width()});
    height = std::min({height, from.Height(), to.Height()});
    if (width <= 0 || height <= 0)
        return;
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
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(source.width(), target.Width());
    const int height = std::min(source.height(), target.Height());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = row[x];
            target.SetPixel(x, y,
                            static_cast<ColourValue>(qRed(c)) |
                                (static_cast<ColourValue>(qGreen(c)) << 8) |
                                (static_cast<ColourValue>(qBlue(c)) << 16));
        }
    }
}

bool German() {
    return Language == 1;
}

// The picture file formats: BMP as always, PNG for slides and documents.
QString BmpFilter() {
    return German() ? QStringLiteral("Bitmap-Dateien (*.BMP *.bmp)")
                    : QStringLiteral("Bitmap files (*.BMP *.bmp)");
}
QString PngFilter() {
    return German() ? QStringLiteral("PNG-Dateien (*.png *.PNG)")
                    : QStringLiteral("PNG files (*.png *.PNG)");
}

bool NamesPng(const QString& path) {
    return path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

// A PNG file announces itself in its first eight bytes, whatever its name.
bool StartsLikePng(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// Qt's BMP reader accepts a file that ends before its last row and leaves the missing rows
// undefined; an uncompressed bitmap must hold every row its header announces.
bool BmpRowsComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(34);
    if (header.size() < 26 || !header.startsWith("BM"))
        return false;
    auto u16 = [&](int at) {
        return static_cast<quint32>(static_cast<unsigned char>(header[at])) |
               (static_cast<quint32>(static_cast<unsigned char>(header[at + 1])) << 8);
    };
    auto u32 = [&](int at) { return u16(at) | (u16(at + 2) << 16); };
    const qint64 pixelOffset = u32(10);  // file header: where the rows start
    const quint32 infoSize = u32(14);    // size of the bitmap info header
    qint64 width, height, bitsPerPixel;
    quint32 compression = 0;
    if (infoSize == 12) {  // the old core header with 16-bit sizes
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else {
        if (header.size() < 34)
            return false;
        width = static_cast<qint32>(u32(18));
        height = static_cast<qint32>(u32(22));
        bitsPerPixel = u16(28);
        compression = u32(30);
    }
    constexpr quint32 Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return true;  // run-length rows have no fixed size; the reader checks them
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return width > 0 && file.size() >= pixelOffset + stride * std::abs(height);
}

}  // namespace

// --- The widgets that show the surfaces -------------------------------------------------

// The window's own client area: shows the client surface and takes pointer presses.
class ClientAreaWidget : public QWidget {
  public:
    explicit ClientAreaWidget(Grundfenster* owner) : QWidget(owner), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (owner_->clientSurface_)
            painter.drawImage(0, 0, owner_->clientSurface_->Image());
    }
    void mousePressEvent(QMouseEvent*) override { owner_->OnMouseDown(); }
    void resizeEvent(QResizeEvent*) override { owner_->LayoutClient(); }

  private:
    Grundfenster* owner_;
};

// The picture layer: shows the bitmap from its top-left corner; a button release over it
// counts as a pointer press on the window.
class PictureLayerWidget : public QWidget {
  public:
    explicit PictureLayerWidget(Grundfenster* owner, QWidget* parent)
        : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (owner_->pictureSurface_)
            painter.drawImage(0, 0, owner_->pictureSurface_->Image());
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent*) override { owner_->OnMouseDown(); }

  private:
    Grundfenster* owner_;
};

// The title box: paints its surface while there is a title text, else lets what lies beneath
// show through.
class InfoBoxWidget : public QWidget {
  public:
    explicit InfoBoxWidget(Grundfenster* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setCursor(Qt::BlankCursor);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (InfoText.empty() || !owner_->infoSurface_)
            return;
        QPainter painter(this);
        painter.drawImage(0, 0, owner_->infoSurface_->Image());
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent*) override { owner_->PaintBoxClick(); }

  private:
    Grundfenster* owner_;
};

// --- Unit functions ---------------------------------------------------------------------

void ResetWindowUnit() {
    StepEnabled = true;
    StartProcedure = DoNothing;
    StepProcedure = DoNothing;
    DrawIntoBitmap = false;
    PictureCreated = false;
    ClipboardHasPicture = false;
    KeyBuffer.clear();
    SaveFileName = ProgramName;
    LoadFileName.clear();
    PictureNumber = 1;
    // The executable's path with its last three characters replaced by "txt".
    std::string path = ExecutablePath();
    path.resize(path.size() >= 3 ? path.size() - 3 : 0);
    InfoFileName = path + "txt";
    Running = false;
    ResetTextViewer();
}

void SetStandardColours() {
    auto rgb = [](int r, int g, int b) {
        return static_cast<ColourValue>(r) | (static_cast<ColourValue>(g) << 8) |
               (static_cast<ColourValue>(b) << 16);
    };
    if (!ColourMode) {
        for (int i = 0; i <= 14; ++i)
            PaletteColours[static_cast<std::size_t>(i)] = 0;
        PaletteColours[15] = rgb(255, 255, 255);
        return;
    }
    // Four of these are not the colours their names suggest; the table is kept as it is.
    const std::array<std::pair<int, ColourValue>, 16> standard{{
        {BlackIndex, rgb(0, 0, 0)},
        {BlueIndex, rgb(0, 0, 255)},
        {GreenIndex, rgb(0, 128, 0)},
        {CyanIndex, rgb(0, 0, 128)},
        {RedIndex, rgb(255, 0, 0)},
        {MagentaIndex, rgb(128, 0, 128)},
        {BrownIndex, rgb(128, 0, 0)},
        {LightGreyIndex, rgb(192, 192, 192)},
        {DarkGreyIndex, rgb(128, 128, 128)},
        {LightBlueIndex, rgb(0, 255, 255)},
        {LightGreenIndex, rgb(0, 255, 0)},
        {LightCyanIndex, rgb(128, 128, 0)},
        {LightRedIndex, rgb(0, 128, 128)},
        {LightMagentaIndex, rgb(255, 0, 255)},
        {YellowIndex, rgb(255, 255, 0)},
        {WhiteIndex, rgb(255, 255, 255)},
    }};
    for (const auto& [index, colour] : standard)
        if (index >= 0 && index <= 255)
            PaletteColours[static_cast<std::size_t>(index)] = colour;
}

std::vector<std::string> SplitInfoText(std::string_view text) {
    // Works on code points: the characters next to each "&" are dropped whatever they are.
    std::vector<std::string> lines;
    std::string rest(text);
    for (std::size_t amp = rest.find('&'); amp != std::string::npos; amp = rest.find('&')) {
        const std::size_t before = CodePointCount(std::string_view(rest).substr(0, amp));
        const std::size_t keep = before >= 1 ? before - 1 : 0;
        lines.push_back(rest.substr(0, CodePointPrefix(rest, keep)));
        rest.erase(0, CodePointPrefix(rest, before + 2));
    }
    lines.push_back(rest);
    return lines;
}

int InfoLinePitch(int textHeight) {
    // Exactly 11/10 of the height, halves to the even neighbour (15 gives 16, 25 gives 28).
    const int tenfold = 11 * textHeight;
    int pitch = tenfold / 10;
    const int remainder = tenfold % 10;
    if (remainder > 5 || (remainder == 5 && pitch % 2 != 0))
        ++pitch;
    return pitch;
}

std::string OfferedPictureName(std::string_view programName, int number) {
    std::string name(programName);
    if (CodePointCount(name) >= 8)
        name.resize(CodePointPrefix(name, 7));
    // One character: "1" for 1, "9" for 9, ":" for 10 and so on up the character table.
    AppendUtf8(name, static_cast<char32_t>(48 + std::clamp(number, -48, 0xD7FF - 48)));
    return name + ".BMP";
}

namespace {

// The codes of the other keys the kernel hears; F1..F12 are 1..12.
struct KeyCode {
    int qtKey;
    char code;
};
constexpr std::array<KeyCode, 10> KeyCodes = {{{Qt::Key_Left, 13},
                                               {Qt::Key_Right, 14},
                                               {Qt::Key_Up, 15},
                                               {Qt::Key_Down, 16},
                                               {Qt::Key_Home, 17},
                                               {Qt::Key_End, 18},
                                               {Qt::Key_PageUp, 19},
                                               {Qt::Key_PageDown, 20},
                                               {Qt::Key_Insert, 21},
                                               {Qt::Key_Delete, 22}}};

}  // namespace

char KeyCodeFor(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<char>(qtKey - Qt::Key_F1 + 1);
    for (const KeyCode& key : KeyCodes)
        if (key.qtKey == qtKey)
            return key.code;
    return 0;
}

// --- Window creation ----------------------------------------------------------------------

Grundfenster::Grundfenster(QWidget* parent) : QMainWindow(parent) {
    setGeometry(InitialLeft, InitialTop, InitialWidth, InitialHeight);
    setFocusPolicy(Qt::StrongFocus);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    clientArea_ = new ClientAreaWidget(this);
    setCentralWidget(clientArea_);
    pictureView_ = new PictureLayerWidget(this, clientArea_);
    pictureView_->hide();
    paintBox_ = new InfoBoxWidget(this, clientArea_);
    paintBox_->setGeometry(222, 34, 427, 427);
    CreateStatusBar();
    CreateActions();

    PictureNumber = 1;
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                          : QSize(1024, 768);
    ScreenWidth = screen.width();
    ScreenHeight = screen.height();

    // The window's client surface, as large as the screen so that a larger window keeps it.
    clientSurface_ = std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight);
    DrawingCanvas = clientSurface_.get();
    DrawingCanvas->SetFont(WindowFont);
    DrawingCanvas->SetFontColour(0);
    LineHeight = DrawingCanvas->TextHeight("T");
    CharWidth = DrawingCanvas->TextWidth("T");

    informationItem_->setEnabled(!InfoText.empty());
    shownCaption_ = ProgramName;
    setWindowTitle(QString::fromStdString(ProgramName));
    LayoutClient();
    SetWritePosition(CharWidth, LineHeight);
    SetStandardColours();

    connect(&timer_, &QTimer::timeout, this, &Grundfenster::OnTimer);
    timer_.setInterval(1);
    timer_.start();
    sinceRefresh_.start();
}

Grundfenster::~Grundfenster() {
    timer_.stop();
    const Surface* ours[] = {clientSurface_.get(), pictureSurface_.get(), infoSurface_.get()};
    for (const Surface* surface : ours)
        if (DrawingCanvas == surface && surface != nullptr)
            DrawingCanvas = nullptr;
}

QAction* Grundfenster::AddItem(QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (Grundfenster::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
}

void Grundfenster::CreateActions() {
    QMenu* aktion = menuBar()->addMenu(QStringLiteral("Aktion"));
    aktion->setObjectName(QStringLiteral("GrafikmenuTitel"));
    eingabeItem_ = AddItem(aktion, "EingabeItem", QStringLiteral("Start"),
                           QKeySequence(Qt::CTRL | Qt::Key_R), &Grundfenster::EingabeItemClick);
    informationItem_ = AddItem(aktion, "Information", QStringLiteral("Information"),
                               QKeySequence(Qt::CTRL | Qt::Key_I), &Grundfenster::InformationClick);
    endeItem_ = AddItem(aktion, "EndeItem", QStringLiteral("Ende"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), &Grundfenster::EndeItemClick);
    liveViewItem_ = AddItem(aktion, "LiveViewItem", QStringLiteral("Live-Ansicht"),
                            QKeySequence(Qt::Key_F5), &Grundfenster::LiveViewClick);
    aktion->insertAction(endeItem_, liveViewItem_);
    connect(aktion, &QMenu::aboutToShow, this, [this] {
        liveViewItem_->setText(Language == 2 ? QStringLiteral("Live view")
                                             : QStringLiteral("Live-Ansicht"));
    });

    QMenu* grafik = menuBar()->addMenu(QStringLiteral("Grafik"));
    grafik->setObjectName(QStringLiteral("Grafik"));
    farbigItem_ = AddItem(grafik, "farbigItem", QStringLiteral("farbig"), QKeySequence(),
                          &Grundfenster::farbigItemClick);
    grafikloeschenItem_ =
        AddItem(grafik, "Grafikloeschen", QString::fromUtf8("Grafik löschen"),
                QKeySequence(Qt::CTRL | Qt::Key_L), &Grundfenster::GrafikloeschenClick);
    grafikinBitmapItem_ =
        AddItem(grafik, "GrafikinBitmap", QStringLiteral("Grafik in Bitmap"),
                QKeySequence(Qt::CTRL | Qt::Key_B), &Grundfenster::GrafikinBitmapClick);
    grafikinBitmapItem_->setCheckable(true);
    grafikinBitmapItem_->setChecked(false);
    bmp2ClpbrdItem_ = AddItem(grafik, "BMP2Clpbrd", QStringLiteral("Bitmap -> ClipBoard"),
                              QKeySequence(), &Grundfenster::BMP2ClpbrdClick);
    bmp2ClpbrdItem_->setEnabled(false);
    clpbrd2BmpItem_ = AddItem(grafik, "ClpBrd2BMP", QStringLiteral("Clipboard -> Bitmap"),
                              QKeySequence(), &Grundfenster::ClpBrd2BMPClick);
    clpbrd2BmpItem_->setEnabled(false);
    grafikspeichernItem_ =
        AddItem(grafik, "Grafikspeichern", QStringLiteral("Grafik speichern"),
                QKeySequence(Qt::CTRL | Qt::Key_S), &Grundfenster::GrafikspeichernClick);
    grafikladenItem_ = AddItem(grafik, "Grafikladen", QStringLiteral("Grafik laden"),
                               QKeySequence(Qt::ALT | Qt::Key_S), &Grundfenster::GrafikladenClick);
    CreateFilmCommand(grafik);

    // A menu closed with Escape leaves the menu bar holding the keyboard, its title lit,
    // until a second Escape. The keys belong to the drawing again at once: the first ESC
    // after the menu stops a run.
    for (QMenu* menu : {aktion, grafik})
        connect(menu, &QMenu::aboutToHide, this, &Grundfenster::TakeKeysFromMenuBar,
                Qt::QueuedConnection);
}

// Queued after the menu has closed, when the menu bar has taken the keyboard.
void Grundfenster::TakeKeysFromMenuBar() {
    if (QApplication::activePopupWidget() == nullptr && menuBar()->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void Grundfenster::CreateStatusBar() {
    panel1_ = new QFrame(clientArea_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1_->setLineWidth(1);
    panel1_->setAutoFillBackground(true);
    panel1_->setAttribute(
        Qt::WA_NoMousePropagation);  // a press on the status bar is no press on the drawing
    QPalette grey = panel1_->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    panel1_->setPalette(grey);

    auto makePanel = [this](const char* name, const QColor& colour) {
        auto* label = new QLabel(panel1_);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(WidgetFont(StatusFont));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setLineWidth(1);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, colour);
        label->setPalette(text);
        return label;
    };
    panel2_ = makePanel("Panel2", QColor(255, 0, 0));
    panel3_ = makePanel("Panel3", QColor(0, 128, 0));
    panel3_->setText(QStringLiteral(" "));
    shownRight_.assign(1, ' ');
}

int Grundfenster::ClientWidth() const {
    return clientArea_->width();
}
int Grundfenster::ClientHeight() const {
    return clientArea_->height();
}

// The status bar along the bottom edge, its left half the left text; the picture layer over
// the whole client area.
void Grundfenster::LayoutClient() {
    if (panel1_ == nullptr || pictureView_ == nullptr || paintBox_ == nullptr)
        return;
    const int width = ClientWidth(), height = ClientHeight();
    panel1_->setGeometry(0, height - StatusBarHeight, width, StatusBarHeight);
    const int left = width / 2;
    const int inner = (StatusBarHeight - StatusTextHeight) / 2;
    panel2_->setGeometry(inner, inner, left, StatusTextHeight);
    panel3_->setGeometry(inner + left, inner, std::max(0, width - 2 * inner - left),
                         StatusTextHeight);
    pictureView_->setGeometry(0, 0, width, height);
    panel1_->raise();
    if (!paintBox_->isHidden() && !InfoText.empty())
        ShowInformation();
}

void Grundfenster::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!exposeWatched_ && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
        exposeWatched_ = true;
    }
    if (!paintBox_->isHidden())
        ShowInformation();
    setFocus();
}

// Repaints of the window's own surface (the platform exposing it) reload the clipboard
// picture; drawing by the kernel only refreshes the widgets and does not count. In bitmap
// mode the picture layer covers the whole client area, so no part of the window's own
// surface is uncovered there and the layer's drawing must survive a menu or dialog closing.
bool Grundfenster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && !DrawIntoBitmap)
        OnPaint();
    return QMainWindow::eventFilter(watched, event);
}

void Grundfenster::OnPaint() {
    if (ClipboardHasPicture)
        TakePictureFromClipboard();
}

void Grundfenster::closeEvent(QCloseEvent* event) {
    timer_.stop();
    event->accept();
    QCoreApplication::quit();
}

// --- Timer, keys, pointer -------------------------------------------------------------------

void Grundfenster::OnTimer() {
    std::string caption = ProgramName;
    if (!TitleText.empty())
        caption += ": " + TitleText;
    if (caption != shownCaption_) {
        shownCaption_ = caption;
        setWindowTitle(QString::fromStdString(caption));
    }
    if (StatusLeft != shownLeft_) {
        shownLeft_ = StatusLeft;
        panel2_->setText(QString::fromStdString(StatusLeft));
    }
    if (StatusRight != shownRight_) {
        shownRight_ = StatusRight;
        panel3_->setText(QString::fromStdString(StatusRight));
    }
    if (panel1_->x() != 0)
        panel1_->move(0, panel1_->y());
    if (Language != translatedLanguage_) {  // the language was just chosen
        translatedLanguage_ = Language;
        UseQtTranslations(Language);
    }
    if (!paintBox_->isHidden() && InfoText != drawnInfoText_) {
        if (InfoText.empty()) {
            drawnInfoText_.clear();
            paintBox_->update();
        } else {
            ShowInformation();
        }
    }
    // While a run or its dialogue goes on, the kernel draws without telling the window; the
    // drawing is put on screen every few ticks, and once more after the run.
    const bool active = Running || !StepEnabled;
    if (active)
        drawingPending_ = true;
    if (drawingPending_ && sinceRefresh_.elapsed() >= PictureRefreshMs) {
        ShowDrawing();
        drawingPending_ = active;
    }
    if (StepEnabled)
        StepProcedure();
}

void Grundfenster::ShowDrawing() {
    sinceRefresh_.restart();
    if (DrawIntoBitmap)
        pictureView_->update();
    else
        clientArea_->update();
}

bool Grundfenster::event(QEvent* event) {
    // Tab and Backtab are keys like any other here, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QMainWindow::event(event);
}

void Grundfenster::keyPressEvent(QKeyEvent* event) {
    // The key itself: cursor, editing and function keys have a code of their own and no
    // character (Delete's DEL character is not buffered as well).
    HidePaintBox();
    if (const char code = KeyCodeFor(event->key()); code != 0) {
        AddKey(code);
        return;
    }
    // The character it produces.
    const QString text = event->text();
    if (text.isEmpty())
        return;
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r' || c == U'\n')
            AddKey(23);  // 13 is the left arrow
        else if (c < 256)
            AddKey(static_cast<char>(static_cast<unsigned char>(c)));
    }
    ClearPageIfShown();
}

void Grundfenster::OnMouseDown() {
    ClearPageIfShown();
    HidePaintBox();
}

void Grundfenster::ClearPageIfShown() {
    if (!InfoFileShown)
        return;
    ClearInfoPage();
    ShowDrawing();
}

void Grundfenster::HidePaintBox() {
    if (!paintBox_->isHidden())
        paintBox_->hide();
}

void Grundfenster::PaintBoxClick() {
    paintBox_->hide();
}

void Grundfenster::EingabeItemClick() {
    StepEnabled = false;
    HidePaintBox();
    StartProcedure();
    StepEnabled = true;
    ShowDrawing();
}

void Grundfenster::EndeItemClick() {
    close();
    QCoreApplication::quit();
}

void Grundfenster::LiveViewClick() {
    if (liveView_ == nullptr) {
        // The view keeps its values from one opening to the next.
        if (!liveViewState_) {
            liveViewState_ = std::make_shared<LiveViewState>();
        }
        auto* view = new LiveView(Experiment.Answers, this, liveViewState_);
        view->setAttribute(Qt::WA_DeleteOnClose);
        liveView_ = view;
    }
    liveView_->show();
    liveView_->raise();
    liveView_->activateWindow();
}

void Grundfenster::InformationClick() {
    ShowInformation();
}

QAction* Grundfenster::MenuItem(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

// --- The title box -------------------------------------------------------------------------

void Grundfenster::ShowInformation() {
    if (InfoText.empty())
        return;
    std::vector<std::string> lines = SplitInfoText(InfoText);
    if (lines.size() > MaxInfoLines)
        lines.resize(MaxInfoLines);  // the box holds ten lines

    Surface* remembered = DrawingCanvas;
    ImageSurface measure(1, 1);
    measure.SetFont(InfoFont);
    int widest = 0, tallest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, measure.TextWidth(line));
        tallest = std::max(tallest, measure.TextHeight(line));
    }
    const int pitch = InfoLinePitch(tallest);
    const int width = widest + InfoBoxMargin;
    const int height = static_cast<int>(lines.size() + 2) * pitch;
    const int left = (ClientWidth() - width) / 2;
    const int top = (ClientHeight() - height) / 2;

    infoSurface_ = std::make_unique<ImageSurface>(width, height);
    infoSurface_->SetFont(InfoFont);
    infoSurface_->SetFontColour(0x0000FF);  // red
    DrawingCanvas = infoSurface_.get();
    SetFillColour(255, WhiteIndex, RedIndex);
    FillBox(0, 0, width - 1, height - 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int x = (width - infoSurface_->TextWidth(lines[k])) / 2;
        infoSurface_->TextOut(x, static_cast<int>(k) * pitch + InfoTopMargin, lines[k]);
    }
    paintBox_->setGeometry(left, top, width, height);
    paintBox_->show();
    paintBox_->raise();
    panel1_->raise();
    paintBox_->update();
    drawnInfoText_ = InfoText;
    DrawingCanvas = remembered;
}

// --- Picture commands ------------------------------------------------------------------------

void Grundfenster::UseSurface(ImageSurface* surface) {
    DrawingCanvas = surface;
    FontSpec font = WindowFont;
    surface->SetFont(font);
    surface->SetFontColour(0);
}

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
    clpbrd2BmpItem_->setEnabled(ClipboardHasPicture);
    if (!PictureCreated) {
        pictureSurface_ = std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight, !ColourMode);
        // What the window shows above the status bar goes into the new bitmap.
        CopyRect(*clientSurface_, *pictureSurface_, ClientWidth(),
                 ClientHeight() - StatusTextHeight - 3);
        PictureCreated = true;
    }
    pictureView_->show();
    pictureView_->lower();
    UseSurface(pictureSurface_.get());
    pictureView_->update();
}

void Grundfenster::GrafikloeschenClick() {
    WipeDrawingCanvas();
    ShowDrawing();
}

void Grundfenster::farbigItemClick() {
    GrafikloeschenClick();
    ColourMode = !ColourMode;
    SetStandardColours();
    if (PictureCreated) {
        const bool wasCanvas = DrawingCanvas == pictureSurface_.get();
        pictureSurface_ = std::make_unique<ImageSurface>(ScreenWidth, ScreenHeight, !ColourMode);
        if (wasCanvas)
            DrawingCanvas = pictureSurface_.get();
    }
    UseSurface(DrawIntoBitmap ? pictureSurface_.get() : clientSurface_.get());
    farbigItem_->setText(ColourMode ? QStringLiteral("farbig") : QString::fromUtf8("schwarzweiß"));
    ShowDrawing();
}

void Grundfenster::CopyPictureToClipboard() {
    if (!pictureSurface_)
        return;
    QApplication::clipboard()->setImage(pictureSurface_->Image());
    ClipboardHasPicture = true;
}

void Grundfenster::BMP2ClpbrdClick() {
    CopyPictureToClipboard();
    clpbrd2BmpItem_->setEnabled(true);
}

void Grundfenster::ClpBrd2BMPClick() {
    if (!TakePictureFromClipboard()) {
        ReportError(German() ? QString::fromUtf8("Die Zwischenablage enthält kein Bild.")
                             : QStringLiteral("The clipboard holds no picture."));
    }
}

bool Grundfenster::TakePictureFromClipboard() {
    if (!ClipboardHasPicture)
        return true;
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull())
        return false;
    const FontSpec previousFont = DrawingCanvas != nullptr ? DrawingCanvas->Font() : WindowFont;
    const bool mono = pictureSurface_ && pictureSurface_->Image().format() == QImage::Format_Mono;
    const bool wasCanvas = DrawingCanvas == pictureSurface_.get();
    auto replacement =
        std::make_unique<ImageSurface>(picture.convertToFormat(QImage::Format_RGB32));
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
        if (wasCanvas)
            DrawingCanvas = clientSurface_.get();
        CopyRect(*pictureSurface_, *clientSurface_, ClientWidth(), ClientHeight());
        clientArea_->update();
    }
    return true;
}

void Grundfenster::GrafikspeichernClick() {
    if (SaveFileName.find(ProgramName) != std::string::npos)
        SaveFileName = OfferedPictureName(ProgramName, PictureNumber);
    const QString chosen = ChooseSaveFile(QString::fromStdString(SaveFileName));
    if (chosen.isEmpty() || DrawingCanvas == nullptr)
        return;

    ImageSurface picture(ClientWidth(), ClientHeight(), !ColourMode);
    CopyRect(*DrawingCanvas, picture, ClientWidth(), ClientHeight());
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

void Grundfenster::GrafikladenClick() {
    const QString chosen = ChooseOpenFile(QString::fromStdString(LoadFileName));
    if (chosen.isEmpty())
        return;
    const std::string name = chosen.toStdString();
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
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Both kinds of file offered, the one of the offered name chosen; choosing the other one
    // changes the name's extension, and a name typed without one gets the chosen kind's.
    const QString bmp = BmpFilter(), png = PngFilter();
    auto useFilter = [&dialog, png](const QString& filter) {
        dialog.setDefaultSuffix(filter == png ? QStringLiteral("png") : QStringLiteral("BMP"));
    };
    dialog.setNameFilters({bmp, png});
    dialog.selectNameFilter(NamesPng(offered) ? png : bmp);
    useFilter(dialog.selectedNameFilter());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    dialog.selectFile(offered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString Grundfenster::ChooseOpenFile(const QString& offered) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    dialog.setNameFilters({German() ? QStringLiteral("Bilder (*.BMP *.bmp *.png *.PNG)")
                                    : QStringLiteral("Pictures (*.BMP *.bmp *.png *.PNG)"),
                           BmpFilter(), PngFilter()});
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

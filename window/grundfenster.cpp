// The main window. The kernel draws on ImageSurface objects: the window's own client surface
// (window mode) or the picture layer's bitmap (bitmap mode). The widgets only show those
// images; the 1 ms timer puts new drawing on screen every few ticks, refreshes caption and
// status texts when they change, and calls StepProcedure, which renders one picture row.
#include "window/grundfenster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "experiment/state.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/grundfenster_parts.h"
#include "window/live_view.h"
#include "window/qt_translations.h"
#include "window/text_viewer.h"

namespace relcam {

namespace {

constexpr int InitialLeft = 251, InitialTop = 111, InitialWidth = 499, InitialHeight = 391;

}  // namespace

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

}  // namespace relcam

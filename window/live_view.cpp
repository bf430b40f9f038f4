#include "window/live_view.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <thread>

#include "kernel/console.h"
#include "kernel/gif.h"
#include "kernel/gif_film.h"
#include "kernel/palette.h"
#include "window/image_surface.h"

namespace relcam {

namespace {

// The large picture of a run, and the font of its overlay lines (the window's font).
constexpr int PictureWidth = 544, PictureHeight = 352;
const FontSpec OverlayFont{"Courier New", 13, false};
constexpr int ComparisonGap = 8;  // pixels between the two pictures of a comparison
constexpr int ReadoutIntervalMs = 250;
// A change is to show its first frame within 50 ms. A full frame that would take more than half
// of that at the render threads' latest pace (the other half is the margin for a busy machine,
// the hand-off and the paint) gets a coarse frame first, at a quarter of the cost; so does one
// that would not be done before the next change, and every change that comes before the full
// frame of the one before it: a change abandons the frame in flight, and a drag faster than the
// full frames would show none of them.
constexpr double CoarseAboveMs = 25;

enum class LiveText {
    Caption,
    Motion,
    Speed,
    Direction,
    Vz,
    CameraMoves,
    WordsMove,
    Relativistic,
    Colour,
    Doppler,
    Turn,
    Scene,
    Position,
    FocalLength,
    Picture,
    Compare,
    FullSize,
    Snapshot,
    Record,
    StopRecord,
    FilmFilter,
    Reset,
    Classical,
    RelativisticPicture,
    Gamma,
    FramesPerSecond,
    FrameTime,
    WriteFailed,
    SnapshotFilter,
    Exact,
    ExactHint,
};

struct LiveTextRow {
    LiveText key;
    const char* german;
    const char* english;
};

// Row i holds the key with value i.
constexpr std::array<LiveTextRow, 31> LiveTexts{{
    {LiveText::Caption, "relcam - Live-Ansicht", "relcam - Live view"},
    {LiveText::Motion, "Bewegung", "Motion"},
    {LiveText::Speed, "Geschwindigkeit |v| (c)", "Speed |v| (c)"},
    {LiveText::Direction, "Richtung (Grad)", "Direction (degrees)"},
    {LiveText::Vz, "vz (c)", "vz (c)"},
    {LiveText::CameraMoves, "Kamera bewegt", "Camera moves"},
    {LiveText::WordsMove, "Wörter bewegt", "Words move"},
    {LiveText::Relativistic, "relativistisch", "relativistic"},
    {LiveText::Colour, "farbig", "colour"},
    {LiveText::Doppler, "Doppler-Effekt", "Doppler effect"},
    {LiveText::Turn, "Kamera nachgeführt", "Camera turned to the words"},
    {LiveText::Scene, "Szene", "Scene"},
    {LiveText::Position, "Ort des Wortes x, y, z (m)", "Position of the word x, y, z (m)"},
    {LiveText::FocalLength, "Brennweite (m)", "Focal length (m)"},
    {LiveText::Picture, "Bild", "Picture"},
    {LiveText::Compare, "Vergleich", "Compare"},
    {LiveText::FullSize, "volle Größe", "full size"},
    {LiveText::Snapshot, "Schnappschuss …", "Snapshot …"},
    {LiveText::Record, "Aufnahme …", "Record …"},
    {LiveText::StopRecord, "Aufnahme beenden", "Stop recording"},
    {LiveText::FilmFilter, "GIF-Film (*.gif)", "GIF film (*.gif)"},
    {LiveText::Reset, "Startwerte (R)", "Start values (R)"},
    {LiveText::Classical, "klassisch", "classical"},
    {LiveText::RelativisticPicture, "relativistisch", "relativistic"},
    {LiveText::Gamma, "γ = %1", "γ = %1"},
    {LiveText::FramesPerSecond, "%1 Bilder/s", "%1 frames/s"},
    {LiveText::FrameTime, "Bildzeit %1 ms", "frame time %1 ms"},
    {LiveText::WriteFailed, "Die Datei „%1“ konnte nicht geschrieben werden.",
     "Writing the file \"%1\" failed."},
    {LiveText::SnapshotFilter, "PNG-Bild (*.png);;GIF-Bild (*.gif)",
     "PNG picture (*.png);;GIF picture (*.gif)"},
    {LiveText::Exact, "exakt in jeder Richtung", "exact in every direction"},
    {LiveText::ExactHint,
     "Lorentz-Transformation der ganzen Geschwindigkeit statt der Verkürzung jeder Achse für sich "
     "(Modell der Läufe, nur längs einer Achse exakt)",
     "Lorentz transformation of the whole velocity instead of contracting each axis on its own "
     "(the runs' model, exact only along an axis)"},
}};

// German until English has been chosen, like the menus.
QString Tr(LiveText key) {
    const LiveTextRow& row = LiveTexts[static_cast<std::size_t>(key)];
    return QString::fromUtf8(Language == 2 ? row.english : row.german);
}

// The first palette entry of a colour, as the runs read their pictures back for a GIF file.
std::uint8_t IndexOf(ColourValue colour, const std::array<ColourValue, 256>& palette) {
    const auto found = std::find(palette.begin(), palette.end(), colour);
    return found == palette.end() ? 255 : static_cast<std::uint8_t>(found - palette.begin());
}

// The largest size of the large picture's shape that fits into the given one.
QSize FittedPictureSize(QSize room) {
    const QSize fitted = QSize(PictureWidth, PictureHeight)
                             .scaled(room.expandedTo(QSize(2, 2)), Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(2, 2));
}

QDoubleSpinBox* MakeSpinBox(const char* name, int decimals, double low, double high, double step) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(decimals);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setKeyboardTracking(false);
    box->setAccelerated(true);
    return box;
}

}  // namespace

// --- The picture area -------------------------------------------------------------------------

// Paints the newest frame, scaled to fit while keeping its shape (at its own size in full size
// mode); a comparison shows its two pictures side by side, each with its label above it.
class LivePicture : public QWidget {
  public:
    explicit LivePicture(LiveView* owner) : QWidget(owner), owner_(owner) {
        setObjectName(QStringLiteral("LivePicture"));
        setMinimumSize(PictureWidth / 2, PictureHeight / 2);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void SetComparison(bool on) { comparison_ = on; }
    // The room for one picture.
    QSize PictureRoom() const {
        const int labels = comparison_ ? fontMetrics().height() + 4 : 0;
        const int width = comparison_ ? (this->width() - ComparisonGap) / 2 : this->width();
        return QSize(std::max(2, width), std::max(2, height() - labels));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const auto frame = owner_->ShownFrame();
        if (!frame) {
            return;
        }
        const int count = static_cast<int>(frame->images.size());
        const int labels = count > 1 ? fontMetrics().height() + 4 : 0;
        const int slot = count > 1 ? (width() - ComparisonGap) / 2 : width();
        for (int i = 0; i < count; ++i) {
            const QImage& image = frame->images[static_cast<std::size_t>(i)];
            const QSize size =
                image.size().scaled(QSize(slot, height() - labels), Qt::KeepAspectRatio);
            const int left = i * (slot + ComparisonGap) + (slot - size.width()) / 2;
            const int top = labels + (height() - labels - size.height()) / 2;
            if (count > 1) {
                painter.setPen(palette().windowText().color());
                painter.drawText(QRect(left, top - labels, size.width(), labels), Qt::AlignCenter,
                                 Tr(i == 0 ? LiveText::Classical : LiveText::RelativisticPicture));
            }
            painter.drawImage(QRect(QPoint(left, top), size), image);
        }
        owner_->FramePainted();
    }
    // A picture at the view's own size follows the view's size.
    void resizeEvent(QResizeEvent*) override {
        if (onResize) {
            onResize();
        }
    }

  public:
    std::function<void()> onResize;

  private:
    LiveView* owner_;
    bool comparison_ = false;
};

// --- The window ------------------------------------------------------------------------------

LiveView::LiveView(const RunAnswers& answers, QWidget* parent)
    : QWidget(parent, Qt::Window), answers_(answers) {
    setObjectName(QStringLiteral("LiveView"));
    start_ = StartValuesFrom(answers_);
    values_ = start_;
    // The overlay lines stand where the runs put them: by the kernel's line pitch and
    // character width (those of the information page once it was shown).
    ImageSurface measure(1, 1);
    measure.SetFont(OverlayFont);
    lineHeight_ = LineHeight > 0 ? LineHeight : measure.TextHeight("T");
    charWidth_ = CharWidth > 0 ? CharWidth : measure.TextWidth("T");
    CreateControls();
    CreateActions();
    Retranslate();
    SyncControls();

    clock_.start();
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    renderer_ = std::make_unique<LiveRenderer>(cores, [this](std::shared_ptr<const LiveFrame> f) {
        QMetaObject::invokeMethod(
            this, [this, f] { ShowFrame(f); }, Qt::QueuedConnection);
    });
    connect(&readoutTimer_, &QTimer::timeout, this, &LiveView::UpdateReadouts);
    readoutTimer_.start(ReadoutIntervalMs);
    resize(PictureWidth + 360, PictureHeight + 120);
    picture_->setFocus();
    RequestFrame(false);
}

LiveView::~LiveView() {
    StopRendering();
}

void LiveView::StopRendering() {
    readoutTimer_.stop();
    if (renderer_) {
        renderer_->Stop();
    }
}

void LiveView::CreateControls() {
    picture_ = new LivePicture(this);

    speedSlider_ = new QSlider(Qt::Horizontal);
    speedSlider_->setObjectName(QStringLiteral("speedSlider"));
    speedSlider_->setRange(0, SliderSteps);
    speedSlider_->setPageStep(SliderSteps / 20);
    speedSlider_->setTickPosition(QSlider::TicksBelow);
    speedSlider_->setTickInterval(SliderSteps / 10);
    speedSlider_->setMinimumWidth(200);
    speedBox_ =
        MakeSpinBox("speedBox", static_cast<int>(SpeedDecimals), 0, MaxRelativisticSpeed, 0.01);
    directionBox_ = MakeSpinBox("directionBox", static_cast<int>(DirectionDecimals), 0, 359.9, 5);
    directionBox_->setWrapping(true);
    vzBox_ = MakeSpinBox("vzBox", static_cast<int>(VzDecimals), -MaxClassicalSpeed,
                         MaxClassicalSpeed, 0.01);
    cameraButton_ = new QRadioButton;
    cameraButton_->setObjectName(QStringLiteral("cameraButton"));
    wordsButton_ = new QRadioButton;
    wordsButton_->setObjectName(QStringLiteral("wordsButton"));
    relativisticBox_ = new QCheckBox;
    relativisticBox_->setObjectName(QStringLiteral("relativisticBox"));
    exactBox_ = new QCheckBox;
    exactBox_->setObjectName(QStringLiteral("exactBox"));
    colourBox_ = new QCheckBox;
    colourBox_->setObjectName(QStringLiteral("colourBox"));
    dopplerBox_ = new QCheckBox;
    dopplerBox_->setObjectName(QStringLiteral("dopplerBox"));
    turnBox_ = new QCheckBox;
    turnBox_->setObjectName(QStringLiteral("turnBox"));
    xBox_ = MakeSpinBox("xBox", 2, -1e6, 1e6, 10);
    yBox_ = MakeSpinBox("yBox", 2, -1e6, 1e6, 10);
    zBox_ = MakeSpinBox("zBox", 2, -1e6, 1e6, 10);
    focalBox_ = MakeSpinBox("focalBox", 4, 0.001, 10, 0.005);
    compareBox_ = new QCheckBox;
    compareBox_->setObjectName(QStringLiteral("compareBox"));
    fullSizeBox_ = new QCheckBox;
    fullSizeBox_->setObjectName(QStringLiteral("fullSizeBox"));
    snapshotButton_ = new QPushButton;
    snapshotButton_->setObjectName(QStringLiteral("snapshotButton"));
    recordButton_ = new QPushButton;
    recordButton_->setObjectName(QStringLiteral("recordButton"));
    resetButton_ = new QPushButton;
    resetButton_->setObjectName(QStringLiteral("resetButton"));
    gammaReadout_ = new QLabel;
    gammaReadout_->setObjectName(QStringLiteral("gammaReadout"));
    fpsReadout_ = new QLabel;
    fpsReadout_->setObjectName(QStringLiteral("fpsReadout"));
    frameTimeReadout_ = new QLabel;
    frameTimeReadout_->setObjectName(QStringLiteral("frameTimeReadout"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             speedSlider_, cameraButton_, wordsButton_, relativisticBox_, exactBox_, colourBox_,
             dopplerBox_, turnBox_, compareBox_, fullSizeBox_, snapshotButton_, recordButton_,
             resetButton_}) {
        w->setFocusPolicy(Qt::ClickFocus);  // the keys of the view stay with the view
    }

    speedLabel_ = new QLabel;
    directionLabel_ = new QLabel;
    vzLabel_ = new QLabel;
    positionLabel_ = new QLabel;
    focalLabel_ = new QLabel;

    motionGroup_ = new QGroupBox;
    auto* motion = new QFormLayout(motionGroup_);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(speedSlider_, 1);
    speedRow->addWidget(speedBox_);
    motion->addRow(speedLabel_);
    motion->addRow(speedRow);
    motion->addRow(directionLabel_, directionBox_);
    motion->addRow(vzLabel_, vzBox_);
    auto* bodyRow = new QHBoxLayout;
    bodyRow->addWidget(cameraButton_);
    bodyRow->addWidget(wordsButton_);
    motion->addRow(bodyRow);
    motion->addRow(relativisticBox_);
    motion->addRow(exactBox_);

    sceneGroup_ = new QGroupBox;
    auto* scene = new QFormLayout(sceneGroup_);
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(xBox_);
    positionRow->addWidget(yBox_);
    positionRow->addWidget(zBox_);
    scene->addRow(positionLabel_);
    scene->addRow(positionRow);
    scene->addRow(focalLabel_, focalBox_);
    scene->addRow(turnBox_);

    pictureGroup_ = new QGroupBox;
    auto* pictureBox = new QVBoxLayout(pictureGroup_);
    auto* switches = new QHBoxLayout;
    switches->addWidget(colourBox_);
    switches->addWidget(dopplerBox_);
    pictureBox->addLayout(switches);
    auto* views = new QHBoxLayout;
    views->addWidget(compareBox_);
    views->addWidget(fullSizeBox_);
    pictureBox->addLayout(views);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(snapshotButton_);
    buttons->addWidget(recordButton_);
    buttons->addWidget(resetButton_);
    pictureBox->addLayout(buttons);

    auto* readouts = new QHBoxLayout;
    readouts->addWidget(gammaReadout_);
    readouts->addWidget(fpsReadout_);
    readouts->addWidget(frameTimeReadout_);

    auto* panel = new QVBoxLayout;
    panel->addWidget(motionGroup_);
    panel->addWidget(sceneGroup_);
    panel->addWidget(pictureGroup_);
    panel->addLayout(readouts);
    panel->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture_, 1);
    layout->addLayout(panel);

    // Every control changes one value; the values then set all controls.
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int position) {
        SetSpeed(values_, SliderSpeed(position, values_.relativistic));
        Changed();
    });
    connect(speedSlider_, &QSlider::sliderPressed, this, [this] {
        dragStart_ = stats_;
        dragLatencyMaxMs_ = 0;
        dragClock_.start();
    });
    // The frame in flight ends in a full frame anyway: releasing the slider asks for none.
    connect(speedSlider_, &QSlider::sliderReleased, this, [this] {
        const LiveStatistics& s = stats_;
        const double seconds = dragClock_.elapsed() / 1000.0;
        const auto perSecond = [seconds](double n) { return seconds > 0 ? n / seconds : 0.0; };
        const int frames = s.framesShown - dragStart_.framesShown;
        const int changes = s.changes - dragStart_.changes;
        const int latencies = s.latencies - dragStart_.latencies;
        WriteStatistics(
            QStringLiteral("drag seconds %1 full_frames %2 fps %3 coarse_frames %4 changes %5 "
                           "changes_per_s %6 latency_mean_ms %7 latency_max_ms %8")
                .arg(seconds, 0, 'f', 2)
                .arg(frames)
                .arg(perSecond(frames), 0, 'f', 1)
                .arg(s.coarseFramesShown - dragStart_.coarseFramesShown)
                .arg(changes)
                .arg(perSecond(changes), 0, 'f', 1)
                .arg(latencies > 0 ? (s.latencySumMs - dragStart_.latencySumMs) / latencies : 0.0,
                     0, 'f', 1)
                .arg(dragLatencyMaxMs_, 0, 'f', 1));
    });
    connect(speedBox_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        SetSpeed(values_, v);
        Changed();
    });
    connect(directionBox_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        SetDirection(values_, v);
        Changed();
    });
    connect(vzBox_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        SetVz(values_, v);
        Changed();
    });
    const auto number = [this](QDoubleSpinBox* box, double LiveValues::*field) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, field](double v) {
            values_.*field = v;
            Changed();
        });
    };
    number(xBox_, &LiveValues::wordX);
    number(yBox_, &LiveValues::wordY);
    number(zBox_, &LiveValues::wordZ);
    number(focalBox_, &LiveValues::focalLength);
    const auto flag = [this](QAbstractButton* box, bool LiveValues::*field) {
        connect(box, &QAbstractButton::toggled, this, [this, box, field](bool on) {
            if (box == wordsButton_) {
                return;  // the camera button says it all
            }
            values_.*field = on;
            Changed();
        });
    };
    flag(cameraButton_, &LiveValues::cameraMoves);
    flag(wordsButton_, &LiveValues::cameraMoves);
    flag(colourBox_, &LiveValues::greyScale);
    flag(dopplerBox_, &LiveValues::doppler);
    flag(turnBox_, &LiveValues::turnCamera);
    flag(exactBox_, &LiveValues::exact);
    // The colour switch shows "farbig": its check mark is the opposite of grey scale.
    disconnect(colourBox_, &QAbstractButton::toggled, this, nullptr);
    connect(colourBox_, &QAbstractButton::toggled, this, [this](bool on) {
        values_.greyScale = !on;
        Changed();
    });
    connect(relativisticBox_, &QAbstractButton::toggled, this, [this](bool on) {
        SetRelativistic(values_, on);
        Changed();
    });
    connect(compareBox_, &QAbstractButton::toggled, this, [this](bool on) {
        picture_->SetComparison(on);
        RequestFrame();
    });
    connect(fullSizeBox_, &QAbstractButton::toggled, this, [this] { RequestFrame(); });
    picture_->onResize = [this] {
        if (fullSizeBox_->isChecked()) {
            RequestFrame(false);
        }
    };
    connect(snapshotButton_, &QPushButton::clicked, this, &LiveView::Snapshot);
    connect(recordButton_, &QPushButton::clicked, this, &LiveView::RecordClicked);
    connect(resetButton_, &QPushButton::clicked, this, &LiveView::ResetToStart);
}

void LiveView::CreateActions() {
    const auto add = [this](const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // Left turns the motion toward the camera's left (the direction grows, counter-clockwise
    // seen from above), Right toward its right.
    add(QKeySequence(Qt::Key_Left), [this] { TurnByKey(DirectionKeyStep); });
    add(QKeySequence(Qt::Key_Right), [this] { TurnByKey(-DirectionKeyStep); });
    add(QKeySequence(Qt::Key_Up), [this] { StepSpeedByKey(true, false); });
    add(QKeySequence(Qt::Key_Down), [this] { StepSpeedByKey(false, false); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_Up), [this] { StepSpeedByKey(true, true); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_Down), [this] { StepSpeedByKey(false, true); });
    add(QKeySequence(Qt::Key_R), [this] { ResetToStart(); });
    add(QKeySequence(Qt::Key_Escape), [this] { close(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Snapshot(); });
}

void LiveView::Retranslate() {
    setWindowTitle(Tr(LiveText::Caption));
    motionGroup_->setTitle(Tr(LiveText::Motion));
    speedLabel_->setText(Tr(LiveText::Speed));
    directionLabel_->setText(Tr(LiveText::Direction));
    vzLabel_->setText(Tr(LiveText::Vz));
    cameraButton_->setText(Tr(LiveText::CameraMoves));
    wordsButton_->setText(Tr(LiveText::WordsMove));
    relativisticBox_->setText(Tr(LiveText::Relativistic));
    exactBox_->setText(Tr(LiveText::Exact));
    exactBox_->setToolTip(Tr(LiveText::ExactHint));
    sceneGroup_->setTitle(Tr(LiveText::Scene));
    positionLabel_->setText(Tr(LiveText::Position));
    focalLabel_->setText(Tr(LiveText::FocalLength));
    turnBox_->setText(Tr(LiveText::Turn));
    pictureGroup_->setTitle(Tr(LiveText::Picture));
    colourBox_->setText(Tr(LiveText::Colour));
    dopplerBox_->setText(Tr(LiveText::Doppler));
    compareBox_->setText(Tr(LiveText::Compare));
    fullSizeBox_->setText(Tr(LiveText::FullSize));
    snapshotButton_->setText(Tr(LiveText::Snapshot));
    recordButton_->setText(Tr(Recording() ? LiveText::StopRecord : LiveText::Record));
    resetButton_->setText(Tr(LiveText::Reset));
    UpdateReadouts();
    picture_->update();
}

// The controls show the values; no control reports this as a change.
void LiveView::SyncControls() {
    const LiveValues v = values_;
    const auto set = [](QDoubleSpinBox* box, double value) {
        const QSignalBlocker block(box);
        box->setValue(value);
    };
    speedBox_->blockSignals(true);
    speedBox_->setMaximum(MaxSpeed(v.relativistic));
    speedBox_->blockSignals(false);
    set(speedBox_, v.speed);
    set(directionBox_, v.direction);
    vzBox_->blockSignals(true);
    vzBox_->setRange(-MaxVz(v), MaxVz(v));
    vzBox_->blockSignals(false);
    set(vzBox_, v.vz);
    set(xBox_, v.wordX);
    set(yBox_, v.wordY);
    set(zBox_, v.wordZ);
    set(focalBox_, v.focalLength);
    {
        const QSignalBlocker block(speedSlider_);
        // A dragged slider keeps its place; elsewhere it shows the speed.
        if (!speedSlider_->isSliderDown()) {
            speedSlider_->setValue(SliderPosition(v.speed, v.relativistic));
        }
    }
    for (auto [box, on] : std::initializer_list<std::pair<QAbstractButton*, bool>>{
             {cameraButton_, v.cameraMoves},
             {wordsButton_, !v.cameraMoves},
             {relativisticBox_, v.relativistic},
             {colourBox_, !v.greyScale},
             {dopplerBox_, v.doppler},
             {turnBox_, v.turnCamera},
             {exactBox_, v.exact}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    exactBox_->setEnabled(v.relativistic);  // a classical picture has no other model
}

void LiveView::Changed() {
    SyncControls();
    RequestFrame();
    UpdateReadouts();
}

void LiveView::SetValues(const LiveValues& values) {
    values_ = values;
    Changed();
}

void LiveView::ResetToStart() {
    SetValues(start_);
}

void LiveView::StepSpeedByKey(bool up, bool fine) {
    SetSpeed(values_, SteppedSpeed(values_.speed, up, fine, values_.relativistic));
    Changed();
}

void LiveView::TurnByKey(double degrees) {
    SetDirection(values_, values_.direction + degrees);
    Changed();
}

// --- Frames ----------------------------------------------------------------------------------

LivePanelRequest LiveView::PanelFor(const LiveValues& v, int width, int height, bool coarse) const {
    LivePanelRequest panel;
    const RunAnswers answers = AnswersFor(answers_, v);
    panel.setup =
        std::make_shared<const PictureSetup>(MakePictureSetupFromAnswers(answers, width, height));
    if (coarse) {
        panel.coarseSetup = std::make_shared<const PictureSetup>(
            MakePictureSetupFromAnswers(answers, CoarseSize(width), CoarseSize(height)));
    }
    // The overlay lines as the runs draw them: white on black at the picture's top left.
    const std::array<ColourValue, 256> palette = RunPaletteColours(v.greyScale);
    constexpr int White = 255, Black = 0;  // WhiteIndex and BlackIndex of both run palettes
    for (const OverlayLine& line : OverlayLines(v, lineHeight_)) {
        ImageSurface cell(1, 1);
        cell.SetFont(OverlayFont);
        const int w = cell.TextWidth(line.text), h = cell.TextHeight(line.text);
        ImageSurface text(w, h);
        text.SetFont(OverlayFont);
        text.SetBrushColour(palette[Black]);
        text.SetFontColour(palette[White]);
        text.TextOut(0, 0, line.text);
        OverlayPatch patch{charWidth_, line.baseline - h, w, h, {}};
        patch.indices.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                patch.indices[static_cast<std::size_t>(y) * w + x] =
                    IndexOf(text.GetPixel(x, y), palette);
            }
        }
        panel.overlay.push_back(std::move(patch));
    }
    return panel;
}

void LiveView::RequestFrame(bool change) {
    if (!renderer_) {
        return;
    }
    if (change) {
        changeIntervalMs_ =
            lastChange_.isValid() ? static_cast<double>(lastChange_.nsecsElapsed()) / 1e6 : 1e9;
        lastChange_.start();
        ++stats_.changes;
        QElapsedTimer since;  // the set-ups of its frame are part of the wait
        since.start();
        waiting_.push_back(since);
    }
    // Changes faster than even the first picture of a frame would abandon every frame: once a
    // change has waited for more than the coarse frame's share of the wait, the frame in flight
    // is kept until its first picture, and the newest values go next.
    const bool overtaken =
        shownSerial_ < lastRequest_ && !pending_.empty() &&
        static_cast<double>(pending_.begin()->second.nsecsElapsed()) / 1e6 > CoarseAboveMs;
    if (overtaken) {
        requestDue_ = true;
        return;
    }
    SubmitFrame(change);
}

void LiveView::SubmitFrame(bool afterChange) {
    requestDue_ = false;
    const bool compare = compareBox_->isChecked();
    QSize size(PictureWidth, PictureHeight);
    if (fullSizeBox_->isChecked()) {
        size = FittedPictureSize(picture_->PictureRoom());
    }
    const bool coarse =
        (afterChange && !Settled()) || CoarseFirst(size.width() * size.height() * (compare ? 2 : 1),
                                                   afterChange ? changeIntervalMs_ : 1e9);
    LiveRequest request;
    request.width = size.width();
    request.height = size.height();
    request.palette = RunPaletteColours(values_.greyScale);
    if (compare) {
        LiveValues classical = values_, relativistic = values_;
        SetRelativistic(classical, false);
        SetRelativistic(relativistic, true);
        request.panels.push_back(PanelFor(classical, size.width(), size.height(), coarse));
        request.panels.push_back(PanelFor(relativistic, size.width(), size.height(), coarse));
    } else {
        request.panels.push_back(PanelFor(values_, size.width(), size.height(), coarse));
    }
    const std::uint64_t serial = renderer_->Submit(std::move(request));
    lastRequest_ = serial;
    for (const QElapsedTimer& since : waiting_) {
        pending_.emplace(serial, since);
    }
    waiting_.clear();
}

// Whether a coarse frame should come before the full one of so many pixels, the changes coming
// at the given interval. The pace is that of the latest frame (its own rows, the threads'
// wake-up excluded), so it follows this machine and its present load; before the first frame
// there is none.
bool LiveView::CoarseFirst(double pixels, double changeIntervalMs) const {
    const double fullMs = msPerPixel_ * pixels;
    return fullMs > CoarseAboveMs || fullMs > changeIntervalMs;
}

void LiveView::ShowFrame(std::shared_ptr<const LiveFrame> frame) {
    if (frame->serial < shownSerial_ || (frame->serial == shownSerial_ && shownFull_)) {
        return;  // an older request, or a coarse frame after the full one
    }
    // The first frame of a change answers it and every older change; its latency ends when the
    // frame has been painted.
    const auto answered = pending_.upper_bound(frame->serial);
    for (auto it = pending_.begin(); it != answered; ++it) {
        painting_.push_back(it->second);
    }
    pending_.erase(pending_.begin(), answered);
    const int pixels = (frame->coarse ? CoarseSize(frame->width) * CoarseSize(frame->height)
                                      : frame->width * frame->height) *
                       static_cast<int>(frame->images.size());
    if (pixels > 0) {
        msPerPixel_ = frame->passMs / pixels;
    }
    shown_ = std::move(frame);
    shownSerial_ = shown_->serial;
    shownFull_ = !shown_->coarse;
    if (shown_->coarse) {
        ++stats_.coarseFramesShown;
    } else {
        ++stats_.framesShown;
        stats_.lastFrameMs = shown_->renderMs;
        fullFrameTimes_.push_back(clock_.elapsed());
        RecordFrame();
    }
    picture_->update();
    if (!picture_->isVisible()) {
        FramePainted();  // no paint is coming
    }
    if (requestDue_ && shownSerial_ == lastRequest_) {
        SubmitFrame(true);
    }
}

void LiveView::FramePainted() {
    for (const QElapsedTimer& since : painting_) {
        const double ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
        ++stats_.latencies;
        stats_.latencySumMs += ms;
        stats_.latencyMaxMs = std::max(stats_.latencyMaxMs, ms);
        dragLatencyMaxMs_ = std::max(dragLatencyMaxMs_, ms);
    }
    painting_.clear();
}

void LiveView::UpdateReadouts() {
    const qint64 now = clock_.elapsed();
    while (!fullFrameTimes_.empty() && now - fullFrameTimes_.front() > 1000) {
        fullFrameTimes_.pop_front();
    }
    stats_.framesPerSecond = static_cast<double>(fullFrameTimes_.size());
    gammaReadout_->setText(Tr(LiveText::Gamma).arg(GammaOf(values_), 0, 'f', 4));
    fpsReadout_->setText(Tr(LiveText::FramesPerSecond).arg(stats_.framesPerSecond, 0, 'f', 0));
    frameTimeReadout_->setText(Tr(LiveText::FrameTime).arg(stats_.lastFrameMs, 0, 'f', 1));
}

std::vector<std::uint8_t> LiveView::ShownIndices(int& width, int& height) const {
    width = height = 0;
    if (!shown_) {
        return {};
    }
    const int count = static_cast<int>(shown_->indices.size());
    width = shown_->width * count;
    height = shown_->height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < height; ++y) {
            std::copy_n(shown_->indices[static_cast<std::size_t>(i)].data() +
                            static_cast<std::size_t>(y) * shown_->width,
                        shown_->width,
                        pixels.data() + static_cast<std::size_t>(y) * width + i * shown_->width);
        }
    }
    return pixels;
}

// --- Snapshot --------------------------------------------------------------------------------

bool LiveView::SaveSnapshot(const QString& fileName) {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> pixels = ShownIndices(width, height);
    if (pixels.empty()) {
        return false;
    }
    if (fileName.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        // The program's GIF writer with the run's palette, like the pictures of a run.
        std::array<std::uint8_t, 768> table{};
        for (std::size_t i = 0; i < 256; ++i) {
            const ColourValue c = shown_->palette[i];
            table[3 * i] = static_cast<std::uint8_t>(c & 0xFF);
            table[3 * i + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
            table[3 * i + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
        }
        return WriteGifPicture(fileName.toStdString(), width, height, pixels.data(), table);
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const ColourValue c = shown_->palette[pixels[static_cast<std::size_t>(y) * width + x]];
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    return image.save(fileName, "PNG");
}

void LiveView::Snapshot() {
    const QString name = ChooseSnapshotFile();
    if (name.isEmpty()) {
        return;
    }
    if (!SaveSnapshot(name)) {
        ReportError(Tr(LiveText::WriteFailed).arg(name));
    }
}

QString LiveView::ChooseSnapshotFile() {
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, Tr(LiveText::Snapshot),
        values_.exact && values_.relativistic ? QStringLiteral("live-exact.png")
                                              : QStringLiteral("live.png"),
        Tr(LiveText::SnapshotFilter), &selected, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty() && !name.contains(QLatin1Char('.'))) {
        name += selected.contains(QStringLiteral("gif")) ? QStringLiteral(".gif")
                                                         : QStringLiteral(".png");
    }
    return name;
}

// --- Recording -------------------------------------------------------------------------------

bool LiveView::StartRecording(const QString& fileName) {
    int width = 0, height = 0;
    ShownIndices(width, height);
    if (width == 0 || Recording()) {
        return false;
    }
    gif::ColourTable table{};
    for (std::size_t i = 0; i < 256; ++i) {
        const ColourValue c = shown_->palette[i];
        table[3 * i] = static_cast<std::uint8_t>(c & 0xFF);
        table[3 * i + 1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        table[3 * i + 2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
    auto film = std::make_unique<GifFilmWriter>();
    if (!film->Open(fileName.toStdString(), width, height, table)) {
        return false;
    }
    film_ = std::move(film);
    filmName_ = fileName;
    filmWidth_ = width;
    filmHeight_ = height;
    filmPalette_ = shown_->palette;
    filmPending_.clear();
    recordButton_->setText(Tr(LiveText::StopRecord));
    if (shownFull_) {
        RecordFrame();  // the picture on screen is the film's first frame
    }
    return true;
}

// The pending frame stood until now; the new one waits for its successor.
void LiveView::RecordFrame() {
    if (!Recording()) {
        return;
    }
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = ShownIndices(width, height);
    const qint64 now = clock_.elapsed();
    bool ok = true;
    if (!filmPending_.empty()) {
        const int delay =
            static_cast<int>(std::clamp<qint64>((now - filmPendingSince_) / 10, 2, MaxFilmDelayCs));
        ok = film_->AddFrame(filmPending_.data(), filmWidth_, delay);
    }
    if (width != filmWidth_ || height != filmHeight_ || shown_->palette != filmPalette_) {
        // A film keeps one size and palette: it ends where the picture changes them.
        filmPending_.clear();
        if (!StopRecording() || !ok) {
            ReportError(Tr(LiveText::WriteFailed).arg(filmName_));
        }
        return;
    }
    filmPending_ = std::move(pixels);
    filmPendingSince_ = now;
    if (!ok) {
        StopRecording();
        ReportError(Tr(LiveText::WriteFailed).arg(filmName_));
    }
}

bool LiveView::StopRecording() {
    if (!Recording()) {
        return true;
    }
    bool ok = true;
    if (!filmPending_.empty()) {
        ok = film_->AddFrame(filmPending_.data(), filmWidth_, DefaultFilmDelayCs);
        filmPending_.clear();
    }
    ok = film_->Finish() && ok;
    film_.reset();
    recordButton_->setText(Tr(LiveText::Record));
    return ok;
}

void LiveView::RecordClicked() {
    if (Recording()) {
        if (!StopRecording()) {
            ReportError(Tr(LiveText::WriteFailed).arg(filmName_));
        }
        return;
    }
    const QString name = ChooseFilmFile();
    if (!name.isEmpty() && !StartRecording(name)) {
        ReportError(Tr(LiveText::WriteFailed).arg(name));
    }
}

QString LiveView::ChooseFilmFile() {
    QString name = QFileDialog::getSaveFileName(
        this, Tr(LiveText::Record),
        values_.exact && values_.relativistic ? QStringLiteral("live-exact.gif")
                                              : QStringLiteral("live.gif"),
        Tr(LiveText::FilmFilter), nullptr, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        name += QStringLiteral(".gif");
    }
    return name;
}

void LiveView::ReportError(const QString& text) {
    QMessageBox::warning(this, Tr(LiveText::Caption), text);
}

// Figures for measurements, one line each, appended to the file RELCAM_LIVE_STATS names.
void LiveView::WriteStatistics(const QString& line) const {
    const char* path = std::getenv("RELCAM_LIVE_STATS");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.toUtf8().constData());
        std::fclose(f);
    }
}

void LiveView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ReportSliderPlace();
}

void LiveView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        ReportSliderPlace();
    }
}

// Where a script finds the speed slider on the screen.
void LiveView::ReportSliderPlace() const {
    QStyleOptionSlider option;
    option.initFrom(speedSlider_);
    option.orientation = speedSlider_->orientation();
    option.minimum = speedSlider_->minimum();
    option.maximum = speedSlider_->maximum();
    option.sliderPosition = option.sliderValue = speedSlider_->value();
    option.tickPosition = speedSlider_->tickPosition();
    const QRect handle = speedSlider_->style()->subControlRect(
        QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, speedSlider_);
    const QPoint origin = speedSlider_->mapToGlobal(QPoint(0, 0));
    const QPoint grip = speedSlider_->mapToGlobal(handle.center());
    WriteStatistics(QStringLiteral("slider %1 %2 %3 %4 handle %5 %6")
                        .arg(origin.x())
                        .arg(origin.y())
                        .arg(speedSlider_->width())
                        .arg(speedSlider_->height())
                        .arg(grip.x())
                        .arg(grip.y()));
}

void LiveView::closeEvent(QCloseEvent* event) {
    StopRendering();
    if (Recording() && !StopRecording()) {
        ReportError(Tr(LiveText::WriteFailed).arg(filmName_));
    }
    const LiveStatistics& s = stats_;
    WriteStatistics(QStringLiteral("closed seconds %1 full_frames %2 coarse_frames %3 "
                                   "last_frame_ms %4 changes %5 latency_mean_ms %6 "
                                   "latency_max_ms %7")
                        .arg(clock_.elapsed() / 1000.0, 0, 'f', 2)
                        .arg(s.framesShown)
                        .arg(s.coarseFramesShown)
                        .arg(s.lastFrameMs, 0, 'f', 2)
                        .arg(s.changes)
                        .arg(s.latencies ? s.latencySumMs / s.latencies : 0.0, 0, 'f', 2)
                        .arg(s.latencyMaxMs, 0, 'f', 2));
    event->accept();
}

}  // namespace relcam

#include "window/live_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "experiment/scene.h"
#include "kernel/gif.h"
#include "window/live_view_texts.h"

namespace relcam {

namespace {

// The large picture of a run; the all-around picture is as wide and half as high, so that a
// pixel spans as many degrees up as across.
constexpr int PictureWidth = 544, PictureHeight = 352;
constexpr int AllAroundHeight = PictureWidth / 2;
constexpr int ComparisonGap = 8;  // pixels between the two pictures of a comparison
constexpr int ReadoutIntervalMs = 250;
// The narrowest view the field of view box sets (a focal length of about 21 m); longer focal
// lengths are the focal length box's.
constexpr double MinFieldOfView = 0.1;
constexpr int WordFieldLength = 40;  // characters: room for blanks, hyphens and umlauts

QSize PictureShape(bool allAround) {
    return QSize(PictureWidth, allAround ? AllAroundHeight : PictureHeight);
}

// The largest size of a picture's shape that fits into the given one.
QSize FittedPictureSize(QSize shape, QSize room) {
    const QSize fitted = shape.scaled(room.expandedTo(QSize(2, 2)), Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(2, 2));
}

// The word a field stands for: the own word, else the run's.
OwnWord FieldWord(const LiveValues& values, bool first) {
    const OwnWord& own = first ? values.firstWord : values.secondWord;
    return own.Letters.empty() ? RunWord(values.relativistic, first) : own;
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
        setCursor(Qt::OpenHandCursor);
    }

    void SetComparison(bool on) { comparison_ = on; }
    // The width on the screen of one picture of the newest frame (of the room for one before
    // the first frame).
    int ShownWidth() const {
        const auto frame = owner_->ShownFrame();
        if (!frame || frame->images.empty()) {
            return PictureRoom().width();
        }
        return Places(*frame).front().width();
    }
    // The room for one picture.
    QSize PictureRoom() const {
        const int labels = comparison_ ? fontMetrics().height() + 4 : 0;
        const int width = comparison_ ? (this->width() - ComparisonGap) / 2 : this->width();
        return QSize(std::max(2, width), std::max(2, height() - labels));
    }

  protected:
    // The pictures are painted once each, the window's colour only around them: a full-size
    // frame is millions of pixels, and painting them twice would double the cost.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto frame = owner_->ShownFrame();
        const int count = frame ? static_cast<int>(frame->images.size()) : 0;
        const int labels = count > 1 ? fontMetrics().height() + 4 : 0;
        const std::vector<QRect> places = frame ? Places(*frame) : std::vector<QRect>{};
        QRegion around(rect());
        for (const QRect& place : places) {
            around -= QRegion(place);
        }
        for (const QRect& r : around) {
            painter.fillRect(r, palette().window());
        }
        for (int i = 0; i < count; ++i) {
            const QRect& place = places[static_cast<std::size_t>(i)];
            if (count > 1) {
                painter.setPen(palette().windowText().color());
                painter.drawText(
                    QRect(place.left(), place.top() - labels, place.width(), labels),
                    Qt::AlignCenter,
                    LiveTr(i == 0 ? LiveText::Classical : LiveText::RelativisticPicture));
            }
            painter.drawImage(place, frame->images[static_cast<std::size_t>(i)]);
        }
        if (frame) {
            owner_->FramePainted();
        }
    }
    // A picture at the view's own size follows the view's size.
    void resizeEvent(QResizeEvent*) override {
        if (onResize) {
            onResize();
        }
    }
    // Dragging with the left button turns the look.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        setFocus();
        setCursor(Qt::ClosedHandCursor);
        owner_->LookDragStarted(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton) {
            owner_->LookDragged(event->position());
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QWidget::mouseReleaseEvent(event);
            return;
        }
        setCursor(Qt::OpenHandCursor);
        owner_->LookDragEnded();
    }

  public:
    std::function<void()> onResize;

  private:
    // Where the frame's pictures stand: each scaled to fit its slot, keeping its shape.
    std::vector<QRect> Places(const LiveFrame& frame) const {
        const int count = static_cast<int>(frame.images.size());
        const int labels = count > 1 ? fontMetrics().height() + 4 : 0;
        const int slot = count > 1 ? (width() - ComparisonGap) / 2 : width();
        std::vector<QRect> places;
        for (int i = 0; i < count; ++i) {
            const QImage& image = frame.images[static_cast<std::size_t>(i)];
            const QSize size =
                image.size().scaled(QSize(slot, height() - labels), Qt::KeepAspectRatio);
            const int left = i * (slot + ComparisonGap) + (slot - size.width()) / 2;
            const int top = labels + (height() - labels - size.height()) / 2;
            places.emplace_back(QPoint(left, top), size);
        }
        return places;
    }

    LiveView* owner_;
    bool comparison_ = false;
};

// --- The window ------------------------------------------------------------------------------

LiveView::LiveView(const RunAnswers& answers, QWidget* parent,
                   std::shared_ptr<LiveViewState> memory)
    : QWidget(parent, Qt::Window),
      maker_(std::make_shared<const LiveSetupMaker>(answers)),
      memory_(std::move(memory)) {
    setObjectName(QStringLiteral("LiveView"));
    start_ = maker_->StartValues();
    values_ = start_;
    // The overlay lines stand where the runs put them.
    overlay_ = OverlayPainter(CurrentOverlayMetrics());
    CreateControls();
    CreateActions();
    resize(PictureWidth + 360, PictureHeight + 120);
    // Opened again, the view is as it was closed.
    if (memory_ && memory_->kept) {
        values_ = memory_->values;
        compareBox_->setChecked(memory_->compare);
        fullSizeBox_->setChecked(memory_->fullSize);
        restoreGeometry(memory_->geometry);
    }
    Retranslate();
    SyncControls();

    frames_ = std::make_unique<LiveFrames>(maker_, this, [this](bool full) { FrameShown(full); });
    connect(&readoutTimer_, &QTimer::timeout, this, &LiveView::UpdateReadouts);
    readoutTimer_.start(ReadoutIntervalMs);
    picture_->setFocus();
    RequestFrame(false);
}

LiveView::~LiveView() {
    StopRendering();
}

void LiveView::StopRendering() {
    readoutTimer_.stop();
    if (frames_) {
        frames_->Stop();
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
    // The boxes take more than the physics may hold: the values limit what they are given and
    // the hints beside the boxes say so.
    speedBox_ = MakeSpinBox("speedBox", static_cast<int>(SpeedDecimals), 0, MaxTypedSpeed, 0.01);
    directionBox_ = MakeSpinBox("directionBox", static_cast<int>(DirectionDecimals), 0, 359.9, 5);
    directionBox_->setWrapping(true);
    vzBox_ =
        MakeSpinBox("vzBox", static_cast<int>(VzDecimals), -MaxTypedSpeed, MaxTypedSpeed, 0.01);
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
    focalBox_ = MakeSpinBox("focalBox", FocalDecimals, -MaxFocalLength, MaxFocalLength, 0.005);
    for (QLabel** hint : {&speedHint_, &vzHint_, &focalHint_}) {
        *hint = new QLabel;
        (*hint)->setWordWrap(true);
        QPalette colours = (*hint)->palette();
        colours.setColor(QPalette::WindowText, QColor(160, 0, 0));
        (*hint)->setPalette(colours);
        (*hint)->hide();
    }
    speedHint_->setObjectName(QStringLiteral("speedHint"));
    vzHint_->setObjectName(QStringLiteral("vzHint"));
    focalHint_->setObjectName(QStringLiteral("focalHint"));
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
    for (int i = 0; i < 2; ++i) {
        WordField& word = words_[i];
        word.field = new QLineEdit;
        word.field->setObjectName(
            QString::fromLatin1(i == 0 ? "firstWordField" : "secondWordField"));
        word.field->setMaxLength(WordFieldLength);
        word.label = new QLabel;
        word.label->setBuddy(word.field);
        word.hint = new QLabel;
        word.hint->setObjectName(QString::fromLatin1(i == 0 ? "firstWordHint" : "secondWordHint"));
    }
    headingBox_ = MakeSpinBox("headingBox", LookDecimals, -MaxHeading, MaxHeading, 1);
    headingBox_->setWrapping(true);
    pitchBox_ = MakeSpinBox("pitchBox", LookDecimals, -MaxPitch, MaxPitch, 1);
    // The box shows the angle of any focal length; what is typed into it goes up to
    // MaxFieldOfView.
    fieldOfViewBox_ = MakeSpinBox("fieldOfViewBox", 1, 0, 179.9, 1);
    allAroundBox_ = new QCheckBox;
    allAroundBox_->setObjectName(QStringLiteral("allAroundBox"));
    for (QLabel* hint : {words_[0].hint, words_[1].hint}) {
        hint->setWordWrap(true);
        QPalette colours = hint->palette();
        colours.setColor(QPalette::WindowText, QColor(160, 0, 0));
        hint->setPalette(colours);
        hint->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             speedSlider_, cameraButton_, wordsButton_, relativisticBox_, exactBox_, colourBox_,
             dopplerBox_, turnBox_, compareBox_, fullSizeBox_, allAroundBox_, snapshotButton_,
             recordButton_, resetButton_}) {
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
    motion->addRow(speedHint_);
    motion->addRow(directionLabel_, directionBox_);
    motion->addRow(vzLabel_, vzBox_);
    motion->addRow(vzHint_);
    auto* bodyRow = new QHBoxLayout;
    bodyRow->addWidget(cameraButton_);
    bodyRow->addWidget(wordsButton_);
    motion->addRow(bodyRow);
    motion->addRow(relativisticBox_);
    motion->addRow(exactBox_);

    sceneGroup_ = new QGroupBox;
    auto* scene = new QFormLayout(sceneGroup_);
    for (const WordField& word : words_) {
        scene->addRow(word.label, word.field);
        scene->addRow(word.hint);
    }
    auto* positionRow = new QHBoxLayout;
    positionRow->addWidget(xBox_);
    positionRow->addWidget(yBox_);
    positionRow->addWidget(zBox_);
    scene->addRow(positionLabel_);
    scene->addRow(positionRow);
    scene->addRow(focalLabel_, focalBox_);
    scene->addRow(focalHint_);
    scene->addRow(turnBox_);

    headingLabel_ = new QLabel;
    headingLabel_->setBuddy(headingBox_);
    pitchLabel_ = new QLabel;
    pitchLabel_->setBuddy(pitchBox_);
    fieldOfViewLabel_ = new QLabel;
    fieldOfViewLabel_->setBuddy(fieldOfViewBox_);
    lookGroup_ = new QGroupBox;
    auto* look = new QFormLayout(lookGroup_);
    look->addRow(headingLabel_, headingBox_);
    look->addRow(pitchLabel_, pitchBox_);
    look->addRow(fieldOfViewLabel_, fieldOfViewBox_);
    look->addRow(allAroundBox_);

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
    panel->addWidget(lookGroup_);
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
    connect(speedSlider_, &QSlider::sliderPressed, this, [this] { frames_->DragStarted(); });
    // The frame in flight ends in a full frame anyway: releasing the slider asks for none.
    connect(speedSlider_, &QSlider::sliderReleased, this, [this] { frames_->DragEnded(); });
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
    // A focal length of 0 is refused as the start dialogue refuses it: the box goes back to the
    // focal length drawn, and the hint says why.
    connect(focalBox_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        focalRefused_ = !UsableFocalLength(v);
        if (!focalRefused_) {
            values_.focalLength = v;
        }
        Changed();
    });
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
    flag(allAroundBox_, &LiveValues::allAround);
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
    // A typed word is read at every keystroke, so that the picture follows the typing; Enter
    // hands the keys back to the picture.
    for (int i = 0; i < 2; ++i) {
        connect(words_[i].field, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { WordEdited(i, text); });
        connect(words_[i].field, &QLineEdit::returnPressed, this, [this] { picture_->setFocus(); });
    }
    connect(headingBox_, &QDoubleSpinBox::valueChanged, this, [this](double degrees) {
        SetLook(values_, degrees, values_.pitch);
        Changed();
    });
    connect(pitchBox_, &QDoubleSpinBox::valueChanged, this, [this](double degrees) {
        SetLook(values_, values_.heading, degrees);
        Changed();
    });
    connect(fieldOfViewBox_, &QDoubleSpinBox::valueChanged, this, &LiveView::SetFieldOfView);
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
    add(QKeySequence(Qt::SHIFT | Qt::Key_Left), [this] { TurnByKey(DirectionKeyStep / 10); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_Right), [this] { TurnByKey(-DirectionKeyStep / 10); });
    add(QKeySequence(Qt::Key_Up), [this] { StepSpeedByKey(true, false); });
    add(QKeySequence(Qt::Key_Down), [this] { StepSpeedByKey(false, false); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_Up), [this] { StepSpeedByKey(true, true); });
    add(QKeySequence(Qt::SHIFT | Qt::Key_Down), [this] { StepSpeedByKey(false, true); });
    add(QKeySequence(Qt::Key_R), [this] { ResetToStart(); });
    add(QKeySequence(Qt::Key_Escape), [this] { Escape(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Snapshot(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyPicture(); });
}

void LiveView::Retranslate() {
    setWindowTitle(LiveTr(LiveText::Caption));
    motionGroup_->setTitle(LiveTr(LiveText::Motion));
    speedLabel_->setText(LiveTr(LiveText::Speed));
    directionLabel_->setText(LiveTr(LiveText::Direction));
    vzLabel_->setText(LiveTr(LiveText::Vz));
    cameraButton_->setText(LiveTr(LiveText::CameraMoves));
    wordsButton_->setText(LiveTr(LiveText::WordsMove));
    relativisticBox_->setText(LiveTr(LiveText::Relativistic));
    exactBox_->setText(LiveTr(LiveText::Exact));
    exactBox_->setToolTip(LiveTr(LiveText::ExactHint));
    sceneGroup_->setTitle(LiveTr(LiveText::Scene));
    for (int i = 0; i < 2; ++i) {
        words_[i].label->setText(LiveTr(i == 0 ? LiveText::FirstWord : LiveText::SecondWord));
        words_[i].label->setToolTip(LiveTr(LiveText::WordHint));
        words_[i].field->setToolTip(LiveTr(LiveText::WordHint));
    }
    lookGroup_->setTitle(LiveTr(LiveText::Look));
    headingLabel_->setText(LiveTr(LiveText::Heading));
    pitchLabel_->setText(LiveTr(LiveText::Pitch));
    // Not on the picture itself: a tooltip there would cover what the class looks at.
    for (QWidget* w :
         std::initializer_list<QWidget*>{headingLabel_, headingBox_, pitchLabel_, pitchBox_}) {
        w->setToolTip(LiveTr(LiveText::LookHint));
    }
    fieldOfViewLabel_->setText(LiveTr(LiveText::FieldOfView));
    fieldOfViewLabel_->setToolTip(LiveTr(LiveText::FieldOfViewHint));
    fieldOfViewBox_->setToolTip(LiveTr(LiveText::FieldOfViewHint));
    allAroundBox_->setText(LiveTr(LiveText::AllAround));
    allAroundBox_->setToolTip(LiveTr(LiveText::AllAroundHint));
    positionLabel_->setText(LiveTr(LiveText::Position));
    focalLabel_->setText(LiveTr(LiveText::FocalLength));
    turnBox_->setText(LiveTr(LiveText::Turn));
    pictureGroup_->setTitle(LiveTr(LiveText::Picture));
    colourBox_->setText(LiveTr(LiveText::Colour));
    dopplerBox_->setText(LiveTr(LiveText::Doppler));
    compareBox_->setText(LiveTr(LiveText::Compare));
    fullSizeBox_->setText(LiveTr(LiveText::FullSize));
    snapshotButton_->setText(LiveTr(LiveText::Snapshot));
    snapshotButton_->setToolTip(LiveTr(LiveText::SnapshotHint));
    ShowRecordingState();
    resetButton_->setText(LiveTr(LiveText::Reset));
    ShowHints();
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
    set(speedBox_, v.speed);
    set(directionBox_, v.direction);
    set(vzBox_, v.vz);
    set(xBox_, v.wordX);
    set(yBox_, v.wordY);
    set(zBox_, v.wordZ);
    set(focalBox_, v.focalLength);
    set(fieldOfViewBox_, FieldOfView(v.focalLength));
    set(headingBox_, v.heading);
    set(pitchBox_, v.pitch);
    SyncWordFields();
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
             {exactBox_, v.exact},
             {allAroundBox_, v.allAround}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    exactBox_->setEnabled(v.relativistic);  // a classical picture has no other model
}

void LiveView::Changed() {
    SyncControls();
    ShowHints();
    RequestFrame();
    UpdateReadouts();
}

// Beside a box whose value holds less than was asked for (or refused it): why, in the start
// dialogue's words where it has them, and what was asked for, which comes back when it can.
void LiveView::ShowHints() {
    const auto limitText = [](LiveLimit limit, double asked, int decimals) {
        if (limit == LiveLimit::None) {
            return QString();
        }
        const QString why = limit == LiveLimit::SlowerThanLight
                                ? DialogueHint(TextKey::SpeedLimitHint)
                                : LiveTr(LiveText::ClassicalLimit);
        return why + QLatin1Char(' ') +
               LiveTr(LiveText::Asked).arg(QLocale().toString(asked, 'f', decimals));
    };
    const auto show = [](QLabel* hint, const QString& text) {
        hint->setText(text);
        hint->setVisible(!text.isEmpty());
    };
    show(speedHint_, limitText(SpeedLimit(values_), values_.askedSpeed, SpeedDecimals));
    show(vzHint_, limitText(VzLimit(values_), values_.askedVz, VzDecimals));
    show(focalHint_, focalRefused_ ? DialogueHint(TextKey::FocalLengthHint) : QString());
    for (const WordField& word : words_) {
        const std::string_view why = WordRefusalHint(word.refusal);
        show(word.hint,
             QString::fromUtf8(why.data(), static_cast<qsizetype>(why.size())).trimmed());
    }
}

// Esc in a box being edited drops what was typed and leaves the box (a word field shows the
// picture's word again); elsewhere it closes the view.
void LiveView::Escape() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* box = qobject_cast<QDoubleSpinBox*>(focus); box != nullptr && isAncestorOf(box)) {
        {
            const QSignalBlocker block(box);
            box->setValue(box->value());  // the text shows the value again
        }
        picture_->setFocus();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (focus == words_[i].field) {
            ShowWordAgain(i);
            picture_->setFocus();
            return;
        }
    }
    close();
}

LiveViewState LiveView::State() const {
    LiveViewState state;
    state.kept = true;
    state.values = values_;
    state.compare = compareBox_->isChecked();
    state.fullSize = fullSizeBox_->isChecked();
    state.geometry = saveGeometry();
    return state;
}

void LiveView::SetValues(const LiveValues& values) {
    values_ = values;
    Changed();
}

void LiveView::ResetToStart() {
    focalRefused_ = false;
    for (int i = 0; i < 2; ++i) {
        words_[i].refusal = WordRefusal::None;
        words_[i].shown = {};
    }
    SetValues(start_);
}

// --- Words -----------------------------------------------------------------------------------

// A text refused leaves the values' word (and so the picture) as it was; an accepted text that
// reads as the run's own word leaves the own word empty, so that the run's words go on
// following the physics switch and the picture stays the run's.
void LiveView::WordEdited(int index, const QString& text) {
    WordField& word = words_[index];
    const bool first = index == 0;
    const WordReading reading = ReadOwnWord(text.toStdString());
    word.refusal = reading.Refusal;
    if (reading.Refusal != WordRefusal::None) {
        ShowHints();
        return;
    }
    OwnWord own = reading.Word;
    if (own == RunWord(values_.relativistic, first)) {
        own = {};
    }
    word.shown = own.Letters.empty() ? RunWord(values_.relativistic, first) : own;
    OwnWord& value = first ? values_.firstWord : values_.secondWord;
    if (own == value) {
        ShowHints();
        return;
    }
    value = own;
    Changed();
}

// A field whose word the values no longer have shows the values' word; a field being typed
// into keeps its text while its word stays.
void LiveView::SyncWordFields() {
    for (int i = 0; i < 2; ++i) {
        WordField& word = words_[i];
        const OwnWord now = FieldWord(values_, i == 0);
        if (now == word.shown) {
            continue;
        }
        word.shown = now;
        word.refusal = WordRefusal::None;
        word.field->setText(QString::fromStdString(WordFieldText(values_, i == 0)));
    }
}

void LiveView::ShowWordAgain(int index) {
    words_[index].shown = {};
    words_[index].refusal = WordRefusal::None;
    SyncWordFields();
    ShowHints();
}

// --- Look ------------------------------------------------------------------------------------

// The field of view sets the focal length (its sign kept: a negative one turns the picture),
// on the focal length box's grid.
void LiveView::SetFieldOfView(double degrees) {
    const double across = std::clamp(degrees, MinFieldOfView, MaxFieldOfView);
    const double grid = std::pow(10.0, FocalDecimals);
    const double focal = std::nearbyint(FocalLengthForView(across) * grid) / grid;
    focalRefused_ = false;
    values_.focalLength = values_.focalLength < 0 ? -focal : focal;
    Changed();
}

double LiveView::DegreesPerDragPixel() const {
    const double across = values_.allAround ? 360 : FieldOfView(values_.focalLength);
    return across / std::max(1, picture_->ShownWidth());
}

void LiveView::LookDragStarted(QPointF at) {
    lookDragging_ = true;
    dragAt_ = at;
    dragHeading_ = values_.heading;
    dragPitch_ = values_.pitch;
    frames_->DragStarted();
}

// The scene follows the hand: dragged to the right, the camera turns to its left (the heading
// falls); dragged down, it looks up. The pitch stops at its limits at once, so that the look
// comes back as soon as the hand turns.
void LiveView::LookDragged(QPointF at) {
    if (!lookDragging_) {
        return;
    }
    const double perPixel = DegreesPerDragPixel();
    const QPointF moved = at - dragAt_;
    dragAt_ = at;
    dragHeading_ -= moved.x() * perPixel;
    if (dragHeading_ > MaxHeading) {
        dragHeading_ -= 360;
    } else if (dragHeading_ < -MaxHeading) {
        dragHeading_ += 360;
    }
    dragPitch_ = std::clamp(dragPitch_ + moved.y() * perPixel, -MaxPitch, MaxPitch);
    const double heading = values_.heading, pitch = values_.pitch;
    SetLook(values_, dragHeading_, dragPitch_);
    if (values_.heading != heading || values_.pitch != pitch) {
        Changed();
    }
}

void LiveView::LookDragEnded() {
    if (lookDragging_) {
        lookDragging_ = false;
        frames_->DragEnded("look_drag");
    }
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

// The parameters of a frame of the present values, at the picture's size.
LiveParameters LiveView::FrameParameters() {
    LiveParameters p;
    QSize size = PictureShape(values_.allAround);
    if (fullSizeBox_->isChecked()) {
        size = FittedPictureSize(size, picture_->PictureRoom());
    }
    p.width = size.width();
    p.height = size.height();
    p.palette = &RunPalette(values_.greyScale);
    const auto panel = [&](const LiveValues& v) {
        p.panels.push_back({v, overlay_.Draw(v, RunPalette(v.greyScale))});
    };
    if (compareBox_->isChecked()) {
        // Both pictures of the velocity drawn, not of one asked for beyond it.
        LiveValues classical = values_, relativistic = values_;
        classical.askedSpeed = classical.speed;
        classical.askedVz = classical.vz;
        SetRelativistic(classical, false);
        SetRelativistic(relativistic, true);
        panel(classical);
        panel(relativistic);
    } else {
        panel(values_);
    }
    return p;
}

void LiveView::RequestFrame(bool change) {
    if (frames_) {
        frames_->Request(FrameParameters(), change);
    }
}

void LiveView::FrameShown(bool full) {
    if (full) {
        RecordFrame();
    }
    picture_->update();
    if (!picture_->isVisible()) {
        FramePainted();  // no paint is coming
    }
}

void LiveView::FramePainted() {
    frames_->Painted();
}

void LiveView::UpdateReadouts() {
    LiveStatistics s;
    if (frames_) {
        frames_->CountFramesPerSecond();
        s = frames_->Statistics();
    }
    gammaReadout_->setText(LiveTr(LiveText::Gamma).arg(GammaOf(values_), 0, 'f', 4));
    fpsReadout_->setText(LiveTr(LiveText::FramesPerSecond).arg(s.framesPerSecond, 0, 'f', 0));
    frameTimeReadout_->setText(LiveTr(LiveText::FrameTime).arg(s.lastFrameMs, 0, 'f', 1));
}

std::vector<std::uint8_t> LiveView::ShownIndices(int& width, int& height) const {
    width = height = 0;
    const auto shown = ShownFrame();
    if (!shown) {
        return {};
    }
    const int count = static_cast<int>(shown->indices.size());
    width = shown->width * count;
    height = shown->height;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < height; ++y) {
            std::copy_n(shown->indices[static_cast<std::size_t>(i)].data() +
                            static_cast<std::size_t>(y) * shown->width,
                        shown->width,
                        pixels.data() + static_cast<std::size_t>(y) * width + i * shown->width);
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
    if (!pixels.empty()) {
        QApplication::clipboard()->setImage(
            ColourImage(pixels.data(), width, height, *ShownFrame()->palette));
    }
}

void LiveView::Snapshot() {
    const QString name = ChooseSnapshotFile();
    if (name.isEmpty()) {
        return;
    }
    if (!SaveSnapshot(name)) {
        ReportError(LiveTr(LiveText::WriteFailed).arg(name));
    }
}

QString LiveView::ChooseSnapshotFile() {
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, LiveTr(LiveText::Snapshot),
        values_.exact && values_.relativistic ? QStringLiteral("live-exact.png")
                                              : QStringLiteral("live.png"),
        LiveTr(LiveText::SnapshotFilter), &selected, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty() && !name.contains(QLatin1Char('.'))) {
        name += selected.contains(QStringLiteral("gif"))   ? QStringLiteral(".gif")
                : selected.contains(QStringLiteral("bmp")) ? QStringLiteral(".bmp")
                                                           : QStringLiteral(".png");
    }
    return name;
}

// --- Recording -------------------------------------------------------------------------------

bool LiveView::StartRecording(const QString& fileName) {
    int width = 0, height = 0;
    ShownIndices(width, height);
    if (width == 0 || Recording() ||
        !recording_.Start(fileName, width, height, *ShownFrame()->palette)) {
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
    const bool ok = recording_.AddFrame(std::move(pixels), width, height, *ShownFrame()->palette,
                                        frames_->ElapsedMs());
    ShowRecordingState();
    if (!ok) {
        ReportError(LiveTr(LiveText::WriteFailed).arg(recording_.FileName()));
    }
}

bool LiveView::StopRecording() {
    const bool ok = recording_.Stop();
    ShowRecordingState();
    return ok;
}

void LiveView::ShowRecordingState() {
    recordButton_->setText(LiveTr(Recording() ? LiveText::StopRecord : LiveText::Record));
}

void LiveView::RecordClicked() {
    if (Recording()) {
        if (!StopRecording()) {
            ReportError(LiveTr(LiveText::WriteFailed).arg(recording_.FileName()));
        }
        return;
    }
    const QString name = ChooseFilmFile();
    if (!name.isEmpty() && !StartRecording(name)) {
        ReportError(LiveTr(LiveText::WriteFailed).arg(name));
    }
}

QString LiveView::ChooseFilmFile() {
    QString name = QFileDialog::getSaveFileName(
        this, LiveTr(LiveText::Record),
        values_.exact && values_.relativistic ? QStringLiteral("live-exact.gif")
                                              : QStringLiteral("live.gif"),
        LiveTr(LiveText::FilmFilter), nullptr, QFileDialog::DontUseNativeDialog);
    if (!name.isEmpty() && !name.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        name += QStringLiteral(".gif");
    }
    return name;
}

void LiveView::ReportError(const QString& text) {
    QMessageBox::warning(this, LiveTr(LiveText::Caption), text);
}

void LiveView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ReportControlPlaces();
}

void LiveView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        ReportControlPlaces();
    }
}

// Where a script finds the speed slider and the other controls it uses on the screen.
void LiveView::ReportControlPlaces() const {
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
    WriteLiveStatistics(QStringLiteral("slider %1 %2 %3 %4 handle %5 %6")
                            .arg(origin.x())
                            .arg(origin.y())
                            .arg(speedSlider_->width())
                            .arg(speedSlider_->height())
                            .arg(grip.x())
                            .arg(grip.y()));
    // The switches' check marks, the first word's field and the picture's middle: "NAME x y".
    const auto mark = [](const QCheckBox* box) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->mapToGlobal(
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
    };
    const auto middle = [](const QWidget* widget) {
        return widget->mapToGlobal(widget->rect().center());
    };
    for (const auto& [name, place] : std::initializer_list<std::pair<const char*, QPoint>>{
             {"fullsize", mark(fullSizeBox_)},
             {"allaround", mark(allAroundBox_)},
             {"firstword", middle(words_[0].field)},
             {"picture", middle(picture_)}}) {
        WriteLiveStatistics(
            QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(place.x()).arg(place.y()));
    }
}

void LiveView::closeEvent(QCloseEvent* event) {
    if (memory_) {
        *memory_ = State();
    }
    StopRendering();
    if (Recording() && !StopRecording()) {
        ReportError(LiveTr(LiveText::WriteFailed).arg(recording_.FileName()));
    }
    frames_->WriteClosedLine();
    event->accept();
}

}  // namespace relcam

/*
 * Builds the live view window and ties the picture's callbacks, the keyboard shortcuts and the
 * readout timer to the live model, which holds every value the view shows. A user action updates
 * the model and then calls Changed. Changed refreshes the controls with ShowModel, has
 * RequestFrame work out the frame's parameters at the picture's current size and pass them to
 * frames_, and updates the readouts. When frames_ delivers a frame, FrameShown repaints the
 * picture and records the frame if it is full. RequestFrame does nothing until frames_ exists, so
 * the constructor restores memory and translates the texts before creating it. Closing writes the
 * view's state back into the shared memory and stops rendering and any recording.
 */
#include "window/live_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <algorithm>

#include "kernel/console.h"
#include "live/overlay.h"
#include "live/picture.h"
#include "live/probe.h"
#include "window/live_number_box.h"
#include "window/live_picture.h"

namespace relcam {

namespace {

// Readouts refresh four times a second, and each tick also calls CountFramesPerSecond on frames_.
constexpr int ReadoutIntervalMs = 250;

// Looks up the model's text for the key in the given language and converts its UTF-8 bytes to a
// QString.
QString Tr(LiveText key, LiveLanguage language) {
    const std::string_view text = LiveTr(key, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// maker_ is shared with frames_, which is created later in the body from this same pointer; the
// model's language follows the kernel's Language (2 stays 2, anything else becomes 1).
LiveView::LiveView(const RunAnswers& answers, QWidget* parent,
                   std::shared_ptr<LiveViewState> memory)
    : QWidget(parent, Qt::Window),
      answers_(answers),
      maker_(std::make_shared<const LiveSetupMaker>(answers)),
      model_(MakeLiveModel(answers, Language == 2 ? 2 : 1)),
      memory_(std::move(memory)) {
    setObjectName(QStringLiteral("LiveView"));
    // Controls must exist before ConnectControls and CreateActions, because both look widgets up
    // through Control, and Control returns null until CreateControls has filled controls_.
    CreateControls();
    ConnectControls();
    CreateActions();
    // The picture widget does not hold frames itself; through these callbacks it asks the view for
    // the newest frame and each panel's label.
    picture_->shownFrame = [this] { return ShownFrame(); };
    picture_->label = [this](std::size_t index, std::size_t count) {
        return Tr(PanelLabel(model_, index, count), model_.language);
    };
    // Each paint tells frames_ that the shown frame has reached the screen.
    picture_->painted = [this] { frames_->Painted(); };
    // A resize asks for a new frame only while fullSize is on, and that request is not counted as
    // a change.
    picture_->resized = [this] {
        if (model_.fullSize) {
            RequestFrame(false);
        }
    };
    picture_->dragStarted = [this](QPointF at) { LookDragStarted(at); };
    picture_->dragged = [this](QPointF at) { LookDragged(at); };
    picture_->dragEnded = [this] { LookDragEnded(); };
    // The default window size adds 360 pixels of width and 120 of height to the picture's own
    // size, leaving room for the control panel and the explanations.
    resize(LivePictureWidth + 360, LivePictureHeight + 120);
    // Opened again, the view is as it was closed.
    if (memory_ && memory_->kept) {
        relcam::SetValues(model_, memory_->values);
        model_.compare = memory_->compare;
        model_.fullSize = memory_->fullSize;
        model_.compareWith = memory_->compareWith;
        model_.diagram = memory_->diagram;
        model_.diagramWordsFrame = memory_->diagramWordsFrame;
        // restoreGeometry puts the window back at the size and place saved by State.
        restoreGeometry(memory_->geometry);
    }
    // frames_ does not exist yet, so the RequestFrame(false) at the end of Retranslate does
    // nothing here; ShowModel then puts the restored values into the controls.
    Retranslate();
    ShowModel();

    // FrameShown is the callback for each delivered frame, with full true for a complete frame.
    frames_ = std::make_unique<LiveFrames>(maker_, this, [this](bool full) { FrameShown(full); });
    connect(&readoutTimer_, &QTimer::timeout, this, &LiveView::UpdateReadouts);
    readoutTimer_.start(ReadoutIntervalMs);
    picture_->setFocus();
    // Asks for the opening frame as a non-change.
    RequestFrame(false);
}

LiveView::~LiveView() {
    // Stops the timer and the frame source before the members they call back into are destroyed.
    StopRendering();
}

// Runs from closeEvent and again from the destructor; frames_ is checked because it is created
// late in the constructor.
void LiveView::StopRendering() {
    readoutTimer_.stop();
    if (frames_) {
        frames_->Stop();
    }
}

void LiveView::CreateActions() {
    // Each shortcut is an action on the window with WindowShortcut context, so it fires while any
    // widget of this window has focus.
    const auto add = [this](const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // Each arrow key gets a plain shortcut and a Shift shortcut; the model decides what the shift
    // flag changes.
    for (const auto& [key, code] : {std::pair{LiveKey::Left, Qt::Key_Left},
                                    {LiveKey::Right, Qt::Key_Right},
                                    {LiveKey::Up, Qt::Key_Up},
                                    {LiveKey::Down, Qt::Key_Down}}) {
        add(QKeySequence(code), [this, key = key] { PressKey(key, false); });
        add(QKeySequence(Qt::SHIFT | code), [this, key = key] { PressKey(key, true); });
    }
    add(QKeySequence(Qt::Key_R), [this] { PressKey(LiveKey::Reset, false); });
    // The probe's letters, as the model names them (with Shift: larger steps).
    for (const KeyRow& row : LiveKeys) {
        // Only LiveKeys rows from LiveKey::Probe onward whose name is a single capital letter
        // become shortcuts. Qt's letter keys are consecutive, so the letter maps by offset: 'C'
        // gives Qt::Key_A + 2, which is Qt::Key_C.
        if (row.key >= LiveKey::Probe && row.name.size() == 1 && row.name[0] >= 'A' &&
            row.name[0] <= 'Z') {
            const auto code = static_cast<Qt::Key>(Qt::Key_A + (row.name[0] - 'A'));
            add(QKeySequence(code), [this, key = row.key] { PressKey(key, false); });
            add(QKeySequence(Qt::SHIFT | code), [this, key = row.key] { PressKey(key, true); });
        }
    }
    // Ctrl+C copies the picture, not text, and Ctrl+V pastes a link.
    add(QKeySequence(Qt::Key_Escape), [this] { Escape(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Snapshot(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyPicture(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { CopyLink(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteLink(); });
}

// Hands the key to the model, then runs the common refresh.
void LiveView::PressKey(LiveKey key, bool shift) {
    relcam::PressKey(model_, key, shift);
    Changed();
    picture_->update();  // the probe's marker
}

// Every change passes through here in this order: the controls are refreshed from the model first,
// then a frame is requested and counted as a change, and the readouts are updated at once rather
// than waiting for the next timer tick.
void LiveView::Changed() {
    ShowModel();
    RequestFrame();
    UpdateReadouts();
}

// Esc in a box being edited drops what was typed and leaves the box (a word field shows the
// picture's word again); elsewhere it closes the view.
void LiveView::Escape() {
    QWidget* focus = QApplication::focusWidget();
    // Only a number box inside this view is handled here; DropTyping discards its text, and
    // ShowModel then fills the box with the model's value again.
    if (auto* box = dynamic_cast<LiveNumberBox*>(focus); box != nullptr && isAncestorOf(box)) {
        box->DropTyping();
        ShowModel();
        picture_->setFocus();
        return;
    }
    // The two word fields map to word indices 0 and 1, the same mapping ConnectControls uses.
    for (const LiveControl c : {LiveControl::FirstWord, LiveControl::SecondWord}) {
        if (focus == Control(c)) {
            DropWordTyping(model_, c == LiveControl::FirstWord ? 0 : 1);
            ShowModel();
            picture_->setFocus();
            return;
        }
    }
    // close runs closeEvent, which saves the state into memory.
    close();
}

// Copies the same fields the constructor restores; kept set to true tells the next view to use
// them instead of the start values.
LiveViewState LiveView::State() const {
    LiveViewState state;
    state.kept = true;
    state.values = model_.values;
    state.compare = model_.compare;
    state.fullSize = model_.fullSize;
    state.compareWith = model_.compareWith;
    state.diagram = model_.diagram;
    state.diagramWordsFrame = model_.diagramWordsFrame;
    state.geometry = saveGeometry();
    return state;
}

void LiveView::SetValues(const LiveValues& values) {
    relcam::SetValues(model_, values);
    Changed();
}

void LiveView::ResetToStart() {
    relcam::ResetToStart(model_);
    Changed();
}

// --- Look ------------------------------------------------------------------------------------

double LiveView::DegreesPerDragPixel() const {
    // Example: in the all-around view with the picture shown 600 pixels wide, 360 / 600 gives 0.6
    // degrees per pixel; max(1, …) keeps a zero width from dividing by zero.
    const double across = model_.values.allAround ? 360 : FieldOfView(model_.values.focalLength);
    return across / std::max(1, picture_->ShownWidth());
}

void LiveView::LookDragStarted(QPointF at) {
    // The press point is stored so that each move turns the look by the distance since the
    // previous event, not since the press.
    dragAt_ = at;
    StartLookDrag(model_);
    frames_->DragStarted();
}

void LiveView::LookDragged(QPointF at) {
    // Moves are ignored unless the model has a drag in progress.
    if (!model_.dragging) {
        return;
    }
    const QPointF moved = at - dragAt_;
    dragAt_ = at;
    const double heading = model_.values.heading, pitch = model_.values.pitch;
    DragLook(model_, moved.x(), moved.y(), picture_->ShownWidth());
    // Only a real change of heading or pitch refreshes the view and asks for a frame, so moves
    // that change neither request nothing.
    if (model_.values.heading != heading || model_.values.pitch != pitch) {
        Changed();
    }
}

void LiveView::LookDragEnded() {
    // Only a drag the model began is ended, so a release without a drag does nothing.
    if (model_.dragging) {
        EndLookDrag(model_);
        frames_->DragEnded("look_drag");
    }
}

// --- Frames ----------------------------------------------------------------------------------

// The parameters of a frame of the model, at the picture's size.
LiveParameters LiveView::FrameParameters() const {
    LiveParameters p;
    // PictureRoom takes the widget's size and the label height, and FramePictureSize then chooses
    // the frame's pixel size from that room.
    const QSize area = picture_->size();
    const PictureSize size = FramePictureSize(
        model_, PictureRoom(model_, {area.width(), area.height()}, picture_->LabelHeight()));
    p.width = size.width;
    p.height = size.height;
    // The palette comes from the run and depends on the grey-scale switch.
    p.palette = &RunPalette(model_.values.greyScale);
    // Adds one panel for each entry of FramePanels, each with the overlay patches for its values
    // in the view's language.
    for (const LiveValues& values : FramePanels(model_)) {
        p.panels.push_back({values, OverlayPatches(values, model_.language)});
    }
    return p;
}

// Does nothing while frames_ is null. The model learns the frame's size before the request goes
// out, and the probe's explanation is refreshed for the new parameters.
void LiveView::RequestFrame(bool change) {
    if (frames_) {
        LiveParameters parameters = FrameParameters();
        SetPictureSize(model_, {parameters.width, parameters.height});
        frames_->Request(std::move(parameters), change);
        ShowProbe();
    }
}

void LiveView::FrameShown(bool full) {
    // Only full frames go into a recording.
    if (full) {
        RecordFrame();
    }
    picture_->update();
    // When the picture is hidden, no paintEvent will call Painted, so it is called here instead.
    if (!picture_->isVisible()) {
        frames_->Painted();  // no paint is coming
    }
}

// Without frames_ the statistics keep their defaults. Frames per second is printed with no
// decimals and frame time with one, so 16.66 ms shows as 16.7.
void LiveView::UpdateReadouts() {
    LiveStatistics s;
    if (frames_) {
        frames_->CountFramesPerSecond();
        s = frames_->Statistics();
    }
    const LiveLanguage language = model_.language;
    gammaReadout_->setText(QString::fromStdString(GammaText(model_)));
    fpsReadout_->setText(QString::fromStdString(
        LiveTr(LiveText::FramesPerSecond, language, QString::number(s.framesPerSecond, 'f', 0)
                                                         .toStdString())));
    frameTimeReadout_->setText(QString::fromStdString(LiveTr(
        LiveText::FrameTime, language, QString::number(s.lastFrameMs, 'f', 1).toStdString())));
}

std::vector<std::uint8_t> LiveView::ShownIndices(int& width, int& height) const {
    // Both sizes are set to 0 first, so before the first frame the caller gets 0 by 0 and an empty
    // vector.
    width = height = 0;
    const auto shown = ShownFrame();
    if (!shown) {
        return {};
    }
    std::vector<const std::uint8_t*> pictures;
    for (const auto& picture : shown->indices) {
        pictures.push_back(picture.data());
    }
    PictureSize composed;
    // ComposePictures places the panels side by side and reports the size of the combined picture
    // in composed.
    std::vector<std::uint8_t> pixels =
        ComposePictures(pictures, {shown->width, shown->height}, composed);
    width = composed.width;
    height = composed.height;
    return pixels;
}

void LiveView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Control places are reported each time the window is shown and after every resize while it is
    // visible, because both can move the controls on screen.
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
    // The style option is filled from the slider's own state, so subControlRect returns the handle
    // where the style draws it. All reported places are global screen coordinates.
    const auto* slider = static_cast<const QSlider*>(Control(LiveControl::SpeedSlider));
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    const QPoint origin = slider->mapToGlobal(QPoint(0, 0));
    const QPoint grip = slider->mapToGlobal(handle.center());
    WriteLiveStatistics(QStringLiteral("slider %1 %2 %3 %4 handle %5 %6")
                            .arg(origin.x())
                            .arg(origin.y())
                            .arg(slider->width())
                            .arg(slider->height())
                            .arg(grip.x())
                            .arg(grip.y()));
    // The switches' check marks, the first word's field and the picture's middle: "NAME x y".
    const auto mark = [](const QWidget* widget) {
        // subElementRect gives the check mark's rectangle inside the box; its centre is mapped to
        // the screen.
        const auto* box = static_cast<const QCheckBox*>(widget);
        QStyleOptionButton option;
        option.initFrom(box);
        return box->mapToGlobal(
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
    };
    const auto middle = [](const QWidget* widget) {
        return widget->mapToGlobal(widget->rect().center());
    };
    // Writes one line per widget in the form "NAME x y".
    for (const auto& [name, place] : std::initializer_list<std::pair<const char*, QPoint>>{
             {"fullsize", mark(Control(LiveControl::FullSize))},
             {"allaround", mark(Control(LiveControl::AllAround))},
             {"diagram", mark(Control(LiveControl::Diagram))},
             {"measured", mark(Control(LiveControl::Measured))},
             {"firstword", middle(Control(LiveControl::FirstWord))},
             {"picture", middle(picture_)}}) {
        WriteLiveStatistics(
            QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(place.x()).arg(place.y()));
    }
}

void LiveView::closeEvent(QCloseEvent* event) {
    // The state is saved first, while the window still has its geometry.
    if (memory_) {
        *memory_ = State();
    }
    StopRendering();
    // A recording that cannot be finished is reported with its file name.
    if (Recording() && !StopRecording()) {
        ReportError(QString::fromStdString(
            LiveTr(LiveText::WriteFailed, model_.language, recording_.FileName())));
    }
    // frames_ writes its closing line only after rendering has stopped.
    frames_->WriteClosedLine();
    event->accept();
}

}  // namespace relcam

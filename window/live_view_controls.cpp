// The live view's controls: built from the model's table of controls (live/controls.h), shown
// from the model, and wired to hand every action to it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "kernel/console.h"
#include "live/picture.h"
#include "window/live_diagram.h"
#include "window/live_number_box.h"
#include "window/live_picture.h"
#include "window/live_view.h"

namespace relcam {

namespace {

constexpr int WordFieldLength = 40;  // characters: room for blanks, hyphens and umlauts

QString Tr(LiveText key, LiveLanguage language) {
    const std::string_view text = LiveTr(key, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The hint label's object name is the control's name followed by "-hint". It is dark red and
// word-wrapped, and stays hidden until ShowHints gives it text.
QLabel* MakeHint(std::string_view name) {
    auto* hint = new QLabel;
    hint->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                        QStringLiteral("-hint"));
    hint->setWordWrap(true);
    QPalette colours = hint->palette();
    colours.setColor(QPalette::WindowText, QColor(160, 0, 0));
    hint->setPalette(colours);
    hint->hide();
    return hint;
}

// The three position boxes share positionLabel_ and one row, so both label creation and layout
// treat them apart from other number boxes.
bool IsPosition(LiveControl c) {
    return c == LiveControl::WordX || c == LiveControl::WordY || c == LiveControl::WordZ;
}

}  // namespace

// controls_ is indexed by the control's enum value.
QWidget* LiveView::Control(LiveControl control) const {
    return controls_[static_cast<std::size_t>(control)].widget;
}

void LiveView::CreateControls() {
    // The picture and the diagram are created first; the diagram stays hidden until ShowDiagram
    // shows it.
    picture_ = new LivePicture(this);
    diagram_ = new LiveDiagram(this);
    diagram_->hide();
    // Each table row gets a widget of its kind, stored in its control's slot; hints exist only for
    // number and word fields.
    for (const ControlRow& row : LiveControls) {
        ControlWidgets& w = controls_[static_cast<std::size_t>(row.control)];
        switch (row.kind) {
            case ControlKind::Slider: {
                auto* slider = new QSlider(Qt::Horizontal);
                slider->setRange(static_cast<int>(row.low), static_cast<int>(row.high));
                // The page step is a twentieth of SliderSteps and ticks fall every tenth: with
                // 1000 steps, a page is 50 and the ticks are 100 apart.
                slider->setPageStep(SliderSteps / 20);
                slider->setTickPosition(QSlider::TicksBelow);
                slider->setTickInterval(SliderSteps / 10);
                slider->setMinimumWidth(200);
                w.widget = slider;
                break;
            }
            case ControlKind::Number: {
                // The boxes take more than the physics may hold: the model limits what they are
                // given and the hints beside them say so. The field of view box shows the angle
                // of any focal length.
                auto* box = new LiveNumberBox;
                box->setDecimals(row.decimals);
                // The field-of-view box ends at 179.9 instead of the table's high value.
                box->setRange(row.low,
                              row.control == LiveControl::FieldOfView ? 179.9 : row.high);
                box->setSingleStep(row.step);
                w.widget = box;
                w.hint = MakeHint(row.name);
                break;
            }
            case ControlKind::Radio:
                w.widget = new QRadioButton;
                break;
            case ControlKind::Switch:
                w.widget = new QCheckBox;
                break;
            case ControlKind::Word: {
                auto* field = new QLineEdit;
                field->setMaxLength(WordFieldLength);
                w.widget = field;
                w.hint = MakeHint(row.name);
                break;
            }
            case ControlKind::Button:
                w.widget = new QPushButton;
                break;
        }
        w.widget->setObjectName(
            QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size())));
        // Number and word fields take keyboard focus, and all but the position boxes get a label
        // with the field as its buddy. Every other control takes focus only by click, so arrows
        // and letters keep reaching the view's shortcuts.
        if (row.kind == ControlKind::Number || row.kind == ControlKind::Word) {
            if (!IsPosition(row.control)) {
                w.label = new QLabel;
                w.label->setBuddy(w.widget);
            }
        } else {
            // The keys of the view stay with the view.
            w.widget->setFocusPolicy(Qt::ClickFocus);
        }
    }
    positionLabel_ = new QLabel;
    gammaReadout_ = new QLabel;
    gammaReadout_->setObjectName(QStringLiteral("gammaReadout"));
    fpsReadout_ = new QLabel;
    fpsReadout_->setObjectName(QStringLiteral("fpsReadout"));
    frameTimeReadout_ = new QLabel;
    frameTimeReadout_->setObjectName(QStringLiteral("frameTimeReadout"));

    // Each group in the table's order: a number or word field with its label on one row, the
    // slider above the speed box, the position's three boxes on one row, and switches, radio
    // buttons and buttons side by side.
    auto* panel = new QVBoxLayout;
    // For each group the whole table is walked again and only that group's rows are placed, so the
    // order inside a group follows the table.
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        groups_[g] = new QGroupBox;
        auto* form = new QFormLayout(groups_[g]);
        QHBoxLayout* line = nullptr;
        ControlKind rowKind = ControlKind::Slider;
        int inRow = 0;
        std::vector<QLabel*> rowHints;
        // endRow adds the open line to the form with the collected hints below it, then resets the
        // line, the count and the hints.
        const auto endRow = [&] {
            if (line) {
                form->addRow(line);
                for (QLabel* hint : rowHints) {
                    form->addRow(hint);
                }
            }
            line = nullptr;
            inRow = 0;
            rowHints.clear();
        };
        for (const ControlRow& row : LiveControls) {
            if (static_cast<std::size_t>(row.group) != g) {
                continue;
            }
            const ControlWidgets& w = controls_[static_cast<std::size_t>(row.control)];
            // The speed box joins the line the slider opened, so the slider's row must come before
            // Speed in the same group.
            if (row.control == LiveControl::Speed) {
                line->addWidget(w.widget);  // beside the slider
                rowHints.push_back(w.hint);
                endRow();
                continue;
            }
            // A slider ends any open line, puts the speed box's label above itself and opens the
            // line the speed box will close.
            if (row.kind == ControlKind::Slider) {
                endRow();
                form->addRow(controls_[static_cast<std::size_t>(LiveControl::Speed)].label);
                line = new QHBoxLayout;
                line->addWidget(w.widget, 1);
                continue;
            }
            // WordX opens the position line under positionLabel_; WordY and WordZ join it. Their
            // hints go below when the row ends.
            if (IsPosition(row.control)) {
                if (row.control == LiveControl::WordX) {
                    endRow();
                    form->addRow(positionLabel_);
                    line = new QHBoxLayout;
                    rowKind = ControlKind::Number;
                }
                line->addWidget(w.widget);
                rowHints.push_back(w.hint);
                continue;
            }
            // Other number and word fields each get their own labelled form row, with their hint
            // underneath.
            if (row.kind == ControlKind::Number || row.kind == ControlKind::Word) {
                endRow();
                form->addRow(w.label, w.widget);
                form->addRow(w.hint);
                continue;
            }
            // Switches, radio buttons and buttons go two to a line. A line ends when the kind
            // changes or the line is full, except that radio buttons keep joining a radio line.
            // Example: three switches in a row give two on one line and the third on the next.
            const int perRow = 2;
            if (line && (rowKind != row.kind || inRow >= perRow) &&
                !(rowKind == ControlKind::Radio && row.kind == ControlKind::Radio)) {
                endRow();
            }
            if (!line) {
                line = new QHBoxLayout;
                rowKind = row.kind;
            }
            line->addWidget(w.widget);
            ++inRow;
            // The moving body's radio buttons and the physics switch stand on their own rows.
            if (row.control == LiveControl::WordsMove || row.control == LiveControl::Relativistic ||
                row.control == LiveControl::Exact || row.control == LiveControl::Turn ||
                row.control == LiveControl::AllAround) {
                endRow();
            }
        }
        // Closes the group's last open line.
        endRow();
        panel->addWidget(groups_[g]);
    }
    auto* readouts = new QHBoxLayout;
    readouts->addWidget(gammaReadout_);
    readouts->addWidget(fpsReadout_);
    readouts->addWidget(frameTimeReadout_);
    panel->addLayout(readouts);
    panel->addStretch(1);

    // The picture with its explanations below takes 3 parts of the width and the diagram 2; the
    // panel keeps its natural width.
    auto* layout = new QHBoxLayout(this);
    auto* shown = new QVBoxLayout;
    shown->addWidget(picture_, 1);
    shown->addWidget(CreateExplanations());
    layout->addLayout(shown, 3);
    layout->addWidget(diagram_, 2);
    layout->addLayout(panel);
}

void LiveView::ConnectControls() {
    auto* slider = static_cast<QSlider*>(Control(LiveControl::SpeedSlider));
    // Each slider position goes to the model and then through the common refresh.
    connect(slider, &QSlider::valueChanged, this, [this](int position) {
        SetSliderPosition(model_, position);
        Changed();
    });
    // Pressing the slider tells frames_ that a drag has begun.
    connect(slider, &QSlider::sliderPressed, this, [this] { frames_->DragStarted(); });
    // The frame in flight ends in a full frame anyway: releasing the slider asks for none.
    connect(slider, &QSlider::sliderReleased, this, [this] { frames_->DragEnded(); });
    for (const ControlRow& row : LiveControls) {
        const LiveControl c = row.control;
        QWidget* widget = Control(c);
        switch (row.kind) {
            case ControlKind::Number: {
                auto* box = static_cast<LiveNumberBox*>(widget);
                // Spin changes arrive as numbers. Text typed into the box reaches the model
                // unparsed through the box's typed callback, and the model's answer then shows in
                // the hint.
                connect(box, &QDoubleSpinBox::valueChanged, this, [this, c](double value) {
                    SetNumber(model_, c, value);
                    Changed();
                });
                box->typed = [this, c](const QString& text) {
                    TypeNumber(model_, c, text.toStdString());
                    Changed();
                };
                break;
            }
            case ControlKind::Radio:
            case ControlKind::Switch:
                connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::toggled, this,
                        [this, c](bool on) {
                            // For CameraMoves only the on state is passed to the model; turning it
                            // off sets nothing, though the refresh still runs.
                            if (on || c != LiveControl::CameraMoves) {
                                SetSwitch(model_, c, on);
                            }
                            // Compare also switches the picture's comparison layout directly.
                            if (c == LiveControl::Compare) {
                                picture_->SetComparison(on);
                            }
                            Changed();
                        });
                break;
            case ControlKind::Word: {
                // Word index is 0 for the first word and 1 for the second.
                const int index = c == LiveControl::FirstWord ? 0 : 1;
                auto* field = static_cast<QLineEdit*>(widget);
                // A typed word is read at every keystroke, so that the picture follows the
                // typing; Enter hands the keys back to the picture.
                connect(field, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                    TypeWord(model_, index, text.toStdString());
                    Changed();
                });
                connect(field, &QLineEdit::returnPressed, this, [this] { picture_->setFocus(); });
                break;
            }
            default:
                break;
        }
    }
    // The remaining buttons run view methods directly.
    connect(static_cast<QPushButton*>(Control(LiveControl::Snapshot)), &QPushButton::clicked, this,
            &LiveView::Snapshot);
    connect(static_cast<QPushButton*>(Control(LiveControl::Record)), &QPushButton::clicked, this,
            &LiveView::RecordClicked);
    connect(static_cast<QPushButton*>(Control(LiveControl::Link)), &QPushButton::clicked, this,
            &LiveView::CopyLink);
    connect(static_cast<QPushButton*>(Control(LiveControl::Reset)), &QPushButton::clicked, this,
            &LiveView::ResetToStart);
    connect(static_cast<QPushButton*>(Control(LiveControl::DiagramSvg)), &QPushButton::clicked,
            this, &LiveView::DiagramFile);
}

// The controls show the model; no control reports this as a change.
void LiveView::ShowModel() {
    for (const ControlRow& row : LiveControls) {
        QWidget* widget = Control(row.control);
        // QSignalBlocker keeps setValue, setChecked and setText from firing the handlers above,
        // which would otherwise pass the shown values back to the model as new changes.
        const QSignalBlocker block(widget);
        // Whether each control is enabled comes from the model on every refresh.
        widget->setEnabled(Enabled(model_, row.control));
        switch (row.kind) {
            case ControlKind::Slider: {
                // A dragged slider keeps its place; elsewhere it shows the speed.
                auto* slider = static_cast<QSlider*>(widget);
                if (!slider->isSliderDown()) {
                    slider->setValue(SliderPositionOf(model_));
                }
                break;
            }
            case ControlKind::Number: {
                auto* box = static_cast<LiveNumberBox*>(widget);
                // A box that is being typed in keeps its text, so the refresh after each keystroke
                // does not overwrite it.
                if (!box->Typing()) {
                    box->setValue(NumberOf(model_, row.control));
                }
                break;
            }
            case ControlKind::Radio:
            case ControlKind::Switch:
                static_cast<QAbstractButton*>(widget)->setChecked(Checked(model_, row.control));
                break;
            case ControlKind::Word: {
                auto* field = static_cast<QLineEdit*>(widget);
                const QString text = QString::fromStdString(
                    model_.words[row.control == LiveControl::FirstWord ? 0 : 1].text);
                // The text is set only when it differs, so the refresh after each keystroke leaves
                // the field being typed in as it is.
                if (field->text() != text) {
                    field->setText(text);
                }
                break;
            }
            case ControlKind::Button:
                break;
        }
    }
    // The comparison layout is also set from the model here, so it holds after a restore, a reset
    // or an opened link.
    picture_->SetComparison(model_.compare);
    ShowHints();
    ShowDiagram();
}

// Beside a box whose value holds less than was asked for, or that refused what was typed: why.
void LiveView::ShowHints() {
    // Only controls with a hint label are handled; an empty hint hides its label.
    for (const ControlRow& row : LiveControls) {
        QLabel* hint = controls_[static_cast<std::size_t>(row.control)].hint;
        if (hint != nullptr) {
            const QString text = QString::fromStdString(HintOf(model_, row.control));
            hint->setText(text);
            hint->setVisible(!text.isEmpty());
        }
    }
}

void LiveView::Retranslate() {
    // The language is read from the kernel's Language on each call, so a change there takes effect
    // the next time this runs.
    model_.language = Language == 2 ? 2 : 1;
    const LiveLanguage language = model_.language;
    setWindowTitle(Tr(LiveText::Caption, language));
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        groups_[g]->setTitle(Tr(GroupTitle(static_cast<ControlGroup>(g)), language));
    }
    positionLabel_->setText(Tr(LiveText::Position, language));
    for (const ControlRow& row : LiveControls) {
        const ControlWidgets& w = controls_[static_cast<std::size_t>(row.control)];
        const QString text = Tr(row.label, language);
        const QString tip = Tr(row.tip, language);
        // A control with its own label shows the text there. A button without one takes it as its
        // text. A slider or a position box without a label shows no text.
        if (w.label != nullptr) {
            w.label->setText(text);
            w.label->setToolTip(tip);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w.widget)) {
            button->setText(text);
        }
        // Not on the picture itself: a tooltip there would cover what the class looks at.
        w.widget->setToolTip(tip);
        // The slider has no text of its own, so its label text becomes its accessible name.
        if (row.kind == ControlKind::Slider) {
            w.widget->setAccessibleName(text);
        }
    }
    // Everything else that shows text is then redrawn in the new language.
    ShowRecordingState();
    ShowHints();
    ShowProbe();
    UpdateReadouts();
    picture_->update();
    ShowDiagram();
    RequestFrame(false);  // the picture's lines in the language too (none before the first)
}

}  // namespace relcam

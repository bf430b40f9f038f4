// The live view: a window of its own beside the main window, showing the large picture of the
// experiment while its controls change the speed, the direction, the switches, the words, where
// the camera looks (also by dragging in the picture) and how wide it sees. The widget holds the
// values and the controls; every change hands the frame's parameters to its frames
// (live_view_frames.h), and the picture area paints the newest frame shown. Also saves the
// picture shown (snapshot) and records the frames shown (live_view_recording.h).
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "experiment/run_answers.h"
#include "window/live_view_frames.h"
#include "window/live_view_overlay.h"
#include "window/live_view_recording.h"
#include "live/values.h"

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace relcam {

class LivePicture;

// What the view was when it was closed, for opening it again as it was.
struct LiveViewState {
    bool kept = false;  // false: open at the start values
    LiveValues values;
    bool compare = false, fullSize = false;
    QByteArray geometry;
};

class LiveView : public QWidget {
    Q_OBJECT

  public:
    // Starts from the first picture of the run whose answers the record holds, or as the view
    // was when memory was written (on closing, the view writes itself into it).
    explicit LiveView(const RunAnswers& answers, QWidget* parent = nullptr,
                      std::shared_ptr<LiveViewState> memory = nullptr);
    ~LiveView() override;

    const LiveValues& Values() const { return values_; }
    // Changes the values as the controls do (and shows them in the controls).
    void SetValues(const LiveValues& values);
    // R: the start values of the run (the view's other switches stay).
    void ResetToStart();
    LiveViewState State() const;
    // Texts in the kernel's Language (2 English, else German).
    void Retranslate();

    // The newest frame on screen (null before the first).
    std::shared_ptr<const LiveFrame> ShownFrame() const {
        return frames_ ? frames_->Shown() : nullptr;
    }
    // Whether the full frame of the newest request is on screen.
    bool Settled() const { return frames_ && frames_->Settled(); }
    const LiveStatistics& Statistics() const { return frames_->Statistics(); }
    // The picture shown as palette indices (pictures side by side when comparing).
    std::vector<std::uint8_t> ShownIndices(int& width, int& height) const;
    // A snapshot: GIF in the run's palette, BMP or else PNG in its colours.
    bool SaveSnapshot(const QString& fileName);
    // Recording: from StartRecording on, every full frame shown goes into the animated GIF;
    // StopRecording writes its end (false, with the file removed, when it could not be written).
    bool StartRecording(const QString& fileName);
    bool StopRecording();
    bool Recording() const { return recording_.Active(); }
    // How far a drag in the picture turns the look: the angle across one picture over its
    // width on the screen (360 degrees in the all-around picture).
    double DegreesPerDragPixel() const;

  protected:
    // The file dialog and the error report; tests answer them without a dialog.
    virtual QString ChooseSnapshotFile();
    virtual QString ChooseFilmFile();
    virtual void ReportError(const QString& text);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class LivePicture;  // tells when a frame has been painted and where it is dragged

    // A word field: the word its text stands for (the own word, else the run's word in
    // capitals), and why its text is refused while it is.
    struct WordField {
        QLineEdit* field = nullptr;
        QLabel *label = nullptr, *hint = nullptr;
        OwnWord shown;  // no letters: the text is to be set from the values
        WordRefusal refusal = WordRefusal::None;
    };

    void CreateControls();
    void CreateActions();
    void SyncControls();
    void Changed();
    void ShowHints();
    void Escape();
    // A change of the controls asks for a frame; so do the view's opening and resizing, which
    // are no changes (their frames are not in the latencies).
    void RequestFrame(bool change = true);
    LiveParameters FrameParameters();
    void FrameShown(bool full);
    void FramePainted();
    void UpdateReadouts();
    void StepSpeedByKey(bool up, bool fine);
    void TurnByKey(double degrees);
    void Snapshot();
    void CopyPicture();
    void RecordClicked();
    void RecordFrame();
    void ShowRecordingState();
    void StopRendering();
    void ReportControlPlaces() const;
    void WordEdited(int index, const QString& text);
    void SyncWordFields();
    // Drops what a word field holds and shows the values' word again.
    void ShowWordAgain(int index);
    void SetFieldOfView(double degrees);
    void LookDragStarted(QPointF at);
    void LookDragged(QPointF at);
    void LookDragEnded();

    std::shared_ptr<const LiveSetupMaker> maker_;  // the run's answers the values leave alone
    LiveValues start_, values_;
    OverlayPainter overlay_;
    std::shared_ptr<LiveViewState> memory_;
    bool focalRefused_ = false;  // the focal length box was given 0

    LivePicture* picture_ = nullptr;
    QSlider* speedSlider_ = nullptr;
    QDoubleSpinBox *speedBox_ = nullptr, *directionBox_ = nullptr, *vzBox_ = nullptr;
    QDoubleSpinBox *xBox_ = nullptr, *yBox_ = nullptr, *zBox_ = nullptr, *focalBox_ = nullptr;
    QRadioButton *cameraButton_ = nullptr, *wordsButton_ = nullptr;
    QCheckBox *relativisticBox_ = nullptr, *exactBox_ = nullptr, *colourBox_ = nullptr,
              *dopplerBox_ = nullptr, *turnBox_ = nullptr, *compareBox_ = nullptr,
              *fullSizeBox_ = nullptr;
    QPushButton *snapshotButton_ = nullptr, *recordButton_ = nullptr, *resetButton_ = nullptr;
    QGroupBox *motionGroup_ = nullptr, *sceneGroup_ = nullptr, *pictureGroup_ = nullptr;
    QLabel *speedLabel_ = nullptr, *directionLabel_ = nullptr, *vzLabel_ = nullptr,
           *positionLabel_ = nullptr, *focalLabel_ = nullptr;
    QLabel *speedHint_ = nullptr, *vzHint_ = nullptr, *focalHint_ = nullptr;
    QLabel *gammaReadout_ = nullptr, *fpsReadout_ = nullptr, *frameTimeReadout_ = nullptr;
    WordField words_[2];  // the first and the second word
    QGroupBox* lookGroup_ = nullptr;
    QDoubleSpinBox *headingBox_ = nullptr, *pitchBox_ = nullptr, *fieldOfViewBox_ = nullptr;
    QLabel *headingLabel_ = nullptr, *pitchLabel_ = nullptr, *fieldOfViewLabel_ = nullptr;
    QCheckBox* allAroundBox_ = nullptr;
    // A drag of the look: where the mouse was last, and the look it asks for off the grid (so
    // that many small moves add up as one large one).
    bool lookDragging_ = false;
    QPointF dragAt_;
    double dragHeading_ = 0, dragPitch_ = 0;
    QTimer readoutTimer_;

    std::unique_ptr<LiveFrames> frames_;
    LiveRecording recording_;
};

}  // namespace relcam

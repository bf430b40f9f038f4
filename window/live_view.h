// The live view: a window of its own beside the main window, showing the large picture of the
// experiment while its controls change the speed, the direction and the switches. Every change
// asks the render threads for a new frame (the one in flight is abandoned, unless the changes
// come faster than its first picture); the window only shows the newest finished frame and
// never waits for one. Also saves the picture shown
// (snapshot) and records the frames into an animated GIF.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "experiment/run_answers.h"
#include "window/live_view_renderer.h"
#include "window/live_view_values.h"

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace relcam {

class LivePicture;
class GifFilmWriter;

// Frame figures of a live view, for its read-outs and for measurements.
struct LiveStatistics {
    int framesShown = 0;         // full frames
    int coarseFramesShown = 0;   // coarse frames
    double lastFrameMs = 0;      // the last full frame, from its request
    double framesPerSecond = 0;  // full frames during the last second
    int changes = 0;             // frames asked for by a change of the controls
    // From a change of the controls until a frame of it, or of a later change, has been painted
    // (coarse or full).
    int latencies = 0;
    double latencySumMs = 0, latencyMaxMs = 0;
};

class LiveView : public QWidget {
    Q_OBJECT

  public:
    // Starts from the first picture of the run whose answers the record holds.
    explicit LiveView(const RunAnswers& answers, QWidget* parent = nullptr);
    ~LiveView() override;

    const LiveValues& Values() const { return values_; }
    // Changes the values as the controls do (and shows them in the controls).
    void SetValues(const LiveValues& values);
    void ResetToStart();
    // Texts in the kernel's Language (2 English, else German).
    void Retranslate();

    // The newest frame on screen (null before the first).
    std::shared_ptr<const LiveFrame> ShownFrame() const { return shown_; }
    // Whether the full frame of the newest request is on screen.
    bool Settled() const {
        return shown_ && shownSerial_ == lastRequest_ && shownFull_ && !requestDue_;
    }
    const LiveStatistics& Statistics() const { return stats_; }
    // The picture shown as palette indices (pictures side by side when comparing).
    std::vector<std::uint8_t> ShownIndices(int& width, int& height) const;
    bool SaveSnapshot(const QString& fileName);
    // Recording: from StartRecording on, every full frame shown goes into the animated GIF;
    // StopRecording writes its end (false, with the file removed, when it could not be written).
    bool StartRecording(const QString& fileName);
    bool StopRecording();
    bool Recording() const { return film_ != nullptr; }

  protected:
    // The file dialog and the error report; tests answer them without a dialog.
    virtual QString ChooseSnapshotFile();
    virtual QString ChooseFilmFile();
    virtual void ReportError(const QString& text);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class LivePicture;  // tells when a frame has been painted

    void CreateControls();
    void CreateActions();
    void SyncControls();
    void Changed();
    // A change of the controls asks for a frame; so do the view's opening and resizing, which
    // are no changes (their frames are not in the latencies).
    void RequestFrame(bool change = true);
    void SubmitFrame(bool afterChange);
    bool CoarseFirst(double pixels, double changeIntervalMs) const;
    void ShowFrame(std::shared_ptr<const LiveFrame> frame);
    void FramePainted();
    void UpdateReadouts();
    void StepSpeedByKey(bool up, bool fine);
    void TurnByKey(double degrees);
    void Snapshot();
    void RecordClicked();
    void RecordFrame();
    void StopRendering();
    void WriteStatistics(const QString& line) const;
    void ReportSliderPlace() const;
    LivePanelRequest PanelFor(const LiveValues& values, int width, int height, bool coarse) const;

    RunAnswers answers_;  // the run's record: word texts and the answers the controls keep
    LiveValues start_, values_;
    int lineHeight_ = 0, charWidth_ = 0;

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
    QLabel *gammaReadout_ = nullptr, *fpsReadout_ = nullptr, *frameTimeReadout_ = nullptr;
    QTimer readoutTimer_;

    std::unique_ptr<LiveRenderer> renderer_;
    std::shared_ptr<const LiveFrame> shown_;
    std::uint64_t shownSerial_ = 0, lastRequest_ = 0;
    bool shownFull_ = false;
    // Changes without a frame shown yet: by the request that answers them, and those waiting
    // for a request while the frame in flight is kept.
    std::multimap<std::uint64_t, QElapsedTimer> pending_;
    std::vector<QElapsedTimer> waiting_;
    bool requestDue_ = false;
    std::vector<QElapsedTimer> painting_;  // changes whose frame is shown but not yet painted
    double msPerPixel_ = 0;  // the render threads' latest pace (0 before the first frame)
    std::deque<qint64> fullFrameTimes_;  // ms on clock_, the last second's
    QElapsedTimer clock_;
    LiveStatistics stats_, dragStart_;
    QElapsedTimer dragClock_;
    double dragLatencyMaxMs_ = 0;
    QElapsedTimer lastChange_;
    double changeIntervalMs_ = 1e9;  // between the latest two changes

    // The film being recorded; each frame waits until the next one tells how long it stood.
    std::unique_ptr<GifFilmWriter> film_;
    QString filmName_;
    int filmWidth_ = 0, filmHeight_ = 0;
    std::array<ColourValue, 256> filmPalette_{};
    std::vector<std::uint8_t> filmPending_;
    qint64 filmPendingSince_ = 0;
};

}  // namespace relcam

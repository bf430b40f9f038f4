// The live view: a window of its own beside the main window, showing the large picture of the
// experiment while its controls change the live model (live/model.h): the speed, the direction,
// the switches, the words, where the camera looks (also by dragging in the picture) and how wide
// it sees. The widget only shows the model and hands it the user's actions; every change asks
// its frames (live_view_frames.h) for a picture, and the picture area paints the newest frame.
// Also saves the picture shown (snapshot) and records the frames shown (live/recording.h).
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "experiment/run_answers.h"
#include "live/model.h"
#include "live/recording.h"
#include "window/live_view_frames.h"

class QGroupBox;
class QLabel;

namespace relcam {

class LiveDiagram;
class LivePicture;
class LiveSpectrumStrip;

// What the view was when it was closed, for opening it again as it was.
struct LiveViewState {
    bool kept = false;  // false: open at the start values
    LiveValues values;
    bool compare = false, fullSize = false;
    CompareWith compareWith = CompareWith::Classical;
    bool diagram = false, diagramWordsFrame = false;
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

    const LiveModel& Model() const { return model_; }
    const LiveValues& Values() const { return model_.values; }
    // Changes the values as the controls do (and shows them in the controls).
    void SetValues(const LiveValues& values);
    // R: the start values of the run (the view's other switches stay).
    void ResetToStart();
    LiveViewState State() const;
    // Texts in the kernel's Language (2 English, else German).
    void Retranslate();
    // A prepared view as a link (live/link.h): the page's address (RELCAM_PAGE_URL, else none)
    // and "#" with the view's values; opening one sets the view to it and says what it ignored.
    QString LinkText() const;
    void OpenLink(const QString& link);
    // The widget that shows a control (its name as in live/controls.h is its object name).
    QWidget* Control(LiveControl control) const;

    // The newest frame on screen (null before the first).
    std::shared_ptr<const LiveFrame> ShownFrame() const {
        return frames_ ? frames_->Shown() : nullptr;
    }
    // Whether the full frame of the newest request is on screen.
    bool Settled() const { return frames_ && frames_->Settled(); }
    const LiveStatistics& Statistics() const { return frames_->Statistics(); }
    // The picture shown as palette indices (a comparison's two side by side, the gap white).
    std::vector<std::uint8_t> ShownIndices(int& width, int& height) const;
    // A snapshot: GIF in the run's palette, BMP or else PNG in its colours.
    bool SaveSnapshot(const QString& fileName);
    // Recording: from StartRecording on, every full frame shown goes into the animated GIF;
    // StopRecording writes its end (false, with the file removed, when it could not be written).
    bool StartRecording(const QString& fileName);
    bool StopRecording();
    bool Recording() const { return recording_.Active(); }
    // The spacetime diagram beside the picture (shown while its switch is on) as an SVG file.
    bool SaveDiagram(const QString& fileName);
    LiveDiagram* DiagramView() const { return diagram_; }
    // How far a drag in the picture turns the look: the angle across one picture over its
    // width on the screen (360 degrees in the all-around picture).
    double DegreesPerDragPixel() const;

  protected:
    // The file dialog and the error report; tests answer them without a dialog.
    virtual QString ChooseSnapshotFile();
    virtual QString ChooseFilmFile();
    virtual QString ChooseDiagramFile();
    virtual void ReportError(const QString& text);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // A control's widgets: the control itself, its label (where it has one of its own) and the
    // hint beside it (number and word fields).
    struct ControlWidgets {
        QWidget* widget = nullptr;
        QLabel* label = nullptr;
        QLabel* hint = nullptr;
    };

    // live_view_controls.cpp: the controls built from the table, shown from the model.
    void CreateControls();
    void ConnectControls();
    void ShowModel();
    void ShowHints();
    // live_view.cpp
    void CreateActions();
    void Changed();
    void Escape();
    void PressKey(LiveKey key, bool shift);
    // A change of the controls asks for a frame; so do the view's opening and resizing, which
    // are no changes (their frames are not in the latencies).
    void RequestFrame(bool change = true);
    LiveParameters FrameParameters() const;
    void FrameShown(bool full);
    void UpdateReadouts();
    void StopRendering();
    void ReportControlPlaces() const;
    void LookDragStarted(QPointF at);
    void LookDragged(QPointF at);
    void LookDragEnded();
    // live_probe.cpp: the probed pixel's story under the picture.
    QWidget* CreateExplanations();
    void ShowProbe();
    // live_view_files.cpp
    void Snapshot();
    void CopyPicture();
    void CopyLink();
    void PasteLink();
    void RecordClicked();
    void RecordFrame();
    void ShowRecordingState();
    // live_view_diagram.cpp
    void ShowDiagram();
    void DiagramFile();

    RunAnswers answers_;  // the run's answers the values leave alone
    std::shared_ptr<const LiveSetupMaker> maker_;
    LiveModel model_;
    std::shared_ptr<LiveViewState> memory_;

    LivePicture* picture_ = nullptr;
    LiveDiagram* diagram_ = nullptr;
    std::array<ControlWidgets, LiveControlCount> controls_{};
    std::array<QGroupBox*, 4> groups_{};  // by ControlGroup
    QLabel* positionLabel_ = nullptr;     // the three position boxes share one label and hint
    QLabel *gammaReadout_ = nullptr, *fpsReadout_ = nullptr, *frameTimeReadout_ = nullptr;
    QLabel* probeStory_ = nullptr;
    LiveSpectrumStrip* spectrum_ = nullptr;
    QPointF dragAt_;  // where the mouse was last in a drag of the look
    QTimer readoutTimer_;

    std::unique_ptr<LiveFrames> frames_;
    LiveRecording recording_;
};

}  // namespace relcam

// The main window's pump and input: the 1 ms timer that refreshes caption, status panels and
// drawing and calls StepProcedure, the keys and pointer presses handed to the kernel, and the
// menu "Aktion"'s commands.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include "experiment/state.h"
#include "kernel/console.h"
#include "window/grundfenster.h"
#include "window/live_view.h"
#include "window/qt_translations.h"
#include "window/text_viewer.h"

namespace relcam {

namespace {

constexpr const char* LiveViewLineGerman = " F5: Live-Ansicht – Kamera und Wörter sofort bewegen ";
constexpr const char* LiveViewLineEnglish = " F5: live view – move camera and words at once ";

}  // namespace

void Grundfenster::OnTimer() {
    if (Language != translatedLanguage_) {  // the language was just chosen
        translatedLanguage_ = Language;
        UseQtTranslations(Language);
        ShowMenuTexts();
        // A live view opened before the language was chosen (relcam --view) speaks it too.
        if (auto* view = qobject_cast<LiveView*>(liveView_.data())) {
            view->Retranslate();
        }
        // The information page tells nothing of the live view; the right panel does, beside
        // the page, until a run's texts take the panel.
        if (Language != 0 && StatusRight.empty() && !Running)
            StatusRight = Language == 1 ? LiveViewLineGerman : LiveViewLineEnglish;
    }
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

}  // namespace relcam

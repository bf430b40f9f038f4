// The modal question dialog: a prompt, an edit field with the default answer, OK and Abbruch.
// It is sized afresh for every prompt and answer, and centred over the main window's client
// area. Abbruch (or Escape) ends the program at once; every other way of closing answers.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace relcam {

class Grundfenster;

class EingabeDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int StartWidth = 344;  // outer width before a prompt widens it
    static constexpr int FrameWidth = 8;    // outer width less client width
    static constexpr int ClientHeight = 167;
    static constexpr int EditStartWidth = 121;
    static constexpr int EditMinWidth = 150;
    static constexpr int Margin = 70;  // the dialog is this much wider than its texts
    static constexpr int PixelsPerCharacter = 15;

    // window: the main window the dialog is centred over (may be null in tests).
    explicit EingabeDialog(Grundfenster* window);

    // Shows the prompt modally with the answer as default; answer becomes the edited text.
    void AskString(std::string_view prompt, std::string& answer);
    // Sizes and fills the dialog for a prompt and a default answer, without showing it.
    void Prepare(std::string_view prompt, std::string_view answer);
    // The outer width the last Prepare computed.
    int DialogWidth() const { return dialogWidth_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* EscBtn = nullptr;

    // What Abbruch does: ends the process at once. Tests put a recorder here.
    static std::function<void()> EndProgram;
    static void EndProgramNow();

  public slots:
    void reject() override;  // Escape

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Naechster();
    void EscBtnClick();

    Grundfenster* window_;
    int dialogWidth_ = StartWidth;
    bool shownBefore_ = false;
};

}  // namespace relcam

/*
 * Implements the modal string question. The constructor builds the label, edit field and two
 * buttons at fixed places, Prepare resizes and recentres them for each prompt and default answer,
 * and AskString runs the dialog modally and copies the edited text back. Cancelling, by the button
 * or by Escape through reject, calls EndProgram, which by default flushes output and ends the
 * process. Closing the window any other way counts as accepting. shownBefore_ links AskString to
 * Prepare: the first question is centred on the primary screen, and later ones over the main
 * window's client area.
 */
#include "window/eingabe_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "kernel/console.h"
#include "kernel/utf8.h"
#include "window/grundfenster.h"
#include "window/image_surface.h"

namespace relcam {

namespace {

const FontSpec DialogFont{"MS Sans Serif", 11, true};
const FontSpec LabelFont{"MS Sans Serif", 15, true};
constexpr int LabelTop = 24, LabelHeight = 16;
constexpr int EditTop = 65, EditHeight = 21;
constexpr int ButtonTop = 108, ButtonHeight = 29, OkWidth = 81, EscWidth = 89;

}  // namespace

// A replaceable function rather than a direct call, so tests can swap in a recorder.
std::function<void()> EingabeDialog::EndProgram = &EingabeDialog::EndProgramNow;

// Cancelling ends the program in the middle of a question, deep inside the experiment's call;
// nothing is open or unsaved between questions (picture files are closed when written), so
// the process ends here without unwinding into the experiment or the event loops.
void EingabeDialog::EndProgramNow() {
    // std::_Exit runs no atexit handlers and need not flush streams, so all C output streams are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

EingabeDialog::EingabeDialog(Grundfenster* window)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), window_(window) {
    setObjectName(QStringLiteral("EingabeDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Eingabe"));
    setFont(WidgetFont(DialogFont));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    // The constants are outer widths, while setFixedSize takes the client size, so the frame width
    // is subtracted.
    setFixedSize(StartWidth - FrameWidth, ClientHeight);

    Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(WidgetFont(LabelFont));
    Label1->setGeometry(0, LabelTop, 104, LabelHeight);

    Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setGeometry(108, EditTop, EditStartWidth, EditHeight);

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                            this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(56, ButtonTop, OkWidth, ButtonHeight);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    EscBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                             QStringLiteral("Abbruch"), this);
    EscBtn->setObjectName(QStringLiteral("EscBtn"));
    EscBtn->setGeometry(208, ButtonTop, EscWidth, ButtonHeight);
    EscBtn->setToolTip(QStringLiteral("Abbruch des Programmes"));
    // Without this, Enter could trigger Abbruch and end the program instead of accepting.
    EscBtn->setAutoDefault(false);
    connect(EscBtn, &QPushButton::clicked, this, &EingabeDialog::EscBtnClick);
    OKBtn->setFocus();
}

void EingabeDialog::Prepare(std::string_view prompt, std::string_view answer) {
    const QString promptText =
        QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size()));
    const int tw = QFontMetrics(Label1->font()).horizontalAdvance(promptText);
    // The answer's width is estimated at 15 pixels per code point, so a 10-character answer gives
    // 150.
    const int ew = PixelsPerCharacter * static_cast<int>(CodePointCount(answer));

    // The dialog is at least Margin wider than the prompt and than the edit field's
    // intermediate width, which grows with the answer from the width the last question left.
    int width = StartWidth;
    // Example: with tw 300, 344 - 70 < 300, so width becomes 370. Edit width 121 and ew 150 give
    // an editWidth of 220, and 220 + 70 does not exceed 370, so width stays 370.
    if (width - Margin < tw)
        width = tw + Margin;
    int editWidth = Edit->width();
    if (ew + Margin > editWidth)
        editWidth = ew + Margin;
    else if (3 * ew < editWidth)
        editWidth = 3 * ew;
    if (editWidth + Margin > width)
        width = editWidth + Margin;

    // The buttons share the spare width as three equal gaps. For width 370 that gives (370 - 81 -
    // 89) / 3 = 66, so OK sits at 66 and Abbruch at 213.
    const int okLeft = (width - OkWidth - EscWidth) / 3;
    OKBtn->move(okLeft, ButtonTop);
    EscBtn->move(2 * okLeft + OkWidth, ButtonTop);

    // The field's real width is ew, but at least 150. Edit->width() at the next Prepare starts
    // from this value.
    editWidth = ew < EditMinWidth ? EditMinWidth : ew;
    Edit->setGeometry((width - editWidth) / 2, EditTop, editWidth, EditHeight);
    Edit->setText(QString::fromUtf8(answer.data(), static_cast<qsizetype>(answer.size())));

    Label1->setText(promptText);
    // The label is at least 16 high, or taller if the font's line height needs it.
    const int labelHeight = std::max(LabelHeight, QFontMetrics(Label1->font()).height());
    Label1->setGeometry((width - tw) / 2, LabelTop, tw, labelHeight);

    dialogWidth_ = width;
    setFixedSize(width - FrameWidth, ClientHeight);

    // Centred over the main window's client area; the first showing centres on the screen.
    if (!shownBefore_) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // Centring uses the frame's height, so the title bar counts.
            move(area.x() + (area.width() - width) / 2,
                 area.y() + (area.height() - frameGeometry().height()) / 2);
        }
    } else if (window_ != nullptr && window_->ClientArea() != nullptr) {
        const QWidget* client = window_->ClientArea();
        const QPoint origin = client->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (client->width() - width) / 2,
             origin.y() + (client->height() - frameGeometry().height()) / 2);
    }
    // Only Language 1 gives the German title, so an unset language shows "Input" while the button
    // below stays "Abbruch".
    setWindowTitle(Language == 1 ? QStringLiteral("Eingabe") : QStringLiteral("Input"));
    // The cancel button speaks the language chosen; German until one is.
    const bool english = Language == 2;
    EscBtn->setText(english ? QStringLiteral("Cancel") : QStringLiteral("Abbruch"));
    EscBtn->setToolTip(english ? QStringLiteral("Ends the program")
                               : QStringLiteral("Abbruch des Programmes"));
}

void EingabeDialog::AskString(std::string_view prompt, std::string& answer) {
    Prepare(prompt, answer);
    // Set after Prepare, so that only the first Prepare centres on the screen.
    shownBefore_ = true;
    const int result = exec();
    if (result != QDialog::Accepted)
        return;  // only reached when EndProgram returned (tests)
    answer = Edit->text().toStdString();
}

void EingabeDialog::Naechster() {
    Edit->setFocus(Qt::ActiveWindowFocusReason);
    Edit->selectAll();
}

void EingabeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Naechster();
}

void EingabeDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the dialog becomes active again, focus returns to the field with its text
    // selected, so typing replaces the default.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Naechster();
}

// Closing the dialog other than with Abbruch answers with the edit field's text.
void EingabeDialog::closeEvent(QCloseEvent* event) {
    // A close from the title bar ends the dialog as accepted, so it answers instead of ending the
    // program.
    event->accept();
    if (isVisible())
        done(QDialog::Accepted);
}

void EingabeDialog::reject() {
    // Escape arrives here, so it ends the program just as the button does.
    EscBtnClick();
}

void EingabeDialog::EscBtnClick() {
    if (EndProgram)
        EndProgram();
    // This is reached only when EndProgram is empty or returns.
    done(QDialog::Rejected);
}

}  // namespace relcam

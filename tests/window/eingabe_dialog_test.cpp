// The question dialog: its width rules for prompt and answer, the edit field's memory of the
// previous question, the caption per language, focus and selection, and how it closes.
#include "window/eingabe_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "kernel/console.h"
#include "window/grundfenster.h"
#include "window/window_platform.h"

using namespace relcam;

namespace {

// Counts calls of the dialog's end-of-program hook; init points the hook at RecordEnd, so Escape
// is counted here and the test program keeps running.
int endCalls = 0;
void RecordEnd() {
    ++endCalls;
}

// Runs once the dialog is the active modal window: checks it and types into it.
void WhenModal(const std::function<void(EingabeDialog&)>& action) {
    // A zero-delay timer fires only once control is back in an event loop, here the modal loop
    // that AskString starts, so the action runs while the dialog is open.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* dialog = qobject_cast<EingabeDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        // The dialog is expected to give its edit field the focus when it opens; QTRY waits until
        // it has.
        QTRY_VERIFY(dialog->Edit->hasFocus());
        action(*dialog);
    });
}

}  // namespace

class EingabeDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Every test starts from reset console and window state, with a new window and dialog, and
    // with the end hook counted rather than run.
    void init() {
        ResetConsoleUnit();
        ProgramName = "relcam";
        ResetWindowUnit();
        endCalls = 0;
        EingabeDialog::EndProgram = RecordEnd;
        window_ = std::make_unique<Grundfenster>();
        dialog_ = std::make_unique<EingabeDialog>(window_.get());
    }
    void cleanup() {
        dialog_.reset();
        window_.reset();
        // Puts the real end routine back so nothing after these tests calls RecordEnd.
        EingabeDialog::EndProgram = &EingabeDialog::EndProgramNow;
    }

    // Widths follow the prompt, the answer and what the previous question left in the field.
    void sizing_data() {
        // Each answer goes through Prepare in turn and only the last one's layout is checked, so
        // earlier answers show what a previous question leaves behind.
        QTest::addColumn<QStringList>("answers");  // earlier questions, then the one checked
        QTest::addColumn<int>("dialogWidth");
        QTest::addColumn<int>("editLeft");
        QTest::addColumn<int>("editWidth");
        QTest::addColumn<int>("okLeft");
        // The field is centred in each row: (344 - 150) / 2 = 97 and (440 - 300) / 2 = 70.
        QTest::newRow("three characters") << QStringList{"abc"} << 344 << 97 << 150 << 58;
        QTest::newRow("twenty characters")
            << QStringList{"abcdefghijabcdefghij"} << 440 << 70 << 300 << 90;
        QTest::newRow("short after long")
            << QStringList{"abcdefghijabcdefghij", "abc"} << 344 << 97 << 150 << 58;
        QTest::newRow("long after long")
            << QStringList{"abcdefghijabcdefghij", "abcdefghijabcdefghij"} << 440 << 70 << 300
            << 90;
        // Twenty umlauts take the same layout as twenty ASCII letters, although each is two bytes
        // in UTF-8, so the length is counted in characters.
        QTest::newRow("umlauts count as characters")
            << QStringList{"äöüßäöüßäöüßäöüßäöüß"} << 440 << 70 << 300 << 90;
        // An empty answer gets the short layout.
        QTest::newRow("empty answer") << QStringList{""} << 344 << 97 << 150 << 58;
    }
    void sizing() {
        QFETCH(QStringList, answers);
        QFETCH(int, dialogWidth);
        QFETCH(int, editLeft);
        QFETCH(int, editWidth);
        QFETCH(int, okLeft);
        for (const QString& answer : answers)
            dialog_->Prepare("Frage", answer.toStdString());
        QCOMPARE(dialog_->DialogWidth(), dialogWidth);
        // The widget is FrameWidth narrower than the width DialogWidth reports.
        QCOMPARE(dialog_->width(), dialogWidth - EingabeDialog::FrameWidth);
        QCOMPARE(dialog_->Edit->geometry(), QRect(editLeft, 65, editWidth, 21));
        QCOMPARE(dialog_->OKBtn->x(), okLeft);
        // The cancel button's x follows OK's: 2 * 58 + 81 = 197 in the short layout, 2 * 90 + 81 =
        // 261 in the long one.
        QCOMPARE(dialog_->EscBtn->x(), 2 * okLeft + 81);
        QCOMPARE(dialog_->Edit->text(), answers.last());
    }

    // A wide prompt makes the dialog 70 wider than the prompt, the label centred at 35.
    void widePromptWidensTheDialog() {
        const std::string prompt(60, 'W');
        dialog_->Prepare(prompt, "1");
        const int tw =
            QFontMetrics(dialog_->Label1->font()).horizontalAdvance(QString::fromStdString(prompt));
        // The prompt must be wider than the 344-wide start layout leaves room for; otherwise the
        // widening would not happen at all.
        QVERIFY(tw > 344 - 70);
        QCOMPARE(dialog_->DialogWidth(), tw + 70);
        QCOMPARE(dialog_->Label1->x(), 35);
        QCOMPARE(dialog_->Label1->width(), tw);
        QCOMPARE(dialog_->Label1->text(), QString::fromStdString(prompt));
        dialog_->Prepare("kurz", "1");  // back to the start width for a short prompt
        QCOMPARE(dialog_->DialogWidth(), 344);
    }

    // Language 0, before any choice is made, gives the English caption.
    void captionFollowsLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German") << 1 << "Eingabe";
        QTest::newRow("English") << 2 << "Input";
        QTest::newRow("not chosen yet") << 0 << "Input";
    }
    void captionFollowsLanguage() {
        QFETCH(int, language);
        QFETCH(QString, caption);
        Language = static_cast<std::uint8_t>(language);
        dialog_->Prepare("Frage", "j");
        QCOMPARE(dialog_->windowTitle(), caption);
    }

    // Typing replaces the selected default; Enter answers; the platform sees the question open.
    void enterReturnsTheEditedText() {
        // Asking through WindowPlatform instead of the dialog directly lets the test also read
        // QuestionOpen while the dialog is up.
        WindowPlatform platform(*window_, *dialog_);
        bool openWhileAsked = false;
        WhenModal([&](EingabeDialog& dialog) {
            // The default is offered already selected, so typing replaces it instead of appending
            // to it.
            QCOMPARE(dialog.Edit->selectedText(), QString("-0.99"));
            openWhileAsked = platform.QuestionOpen();
            // The comma is kept as typed: the answer is the field's raw text.
            QTest::keyClicks(dialog.Edit, "0,5");
            QTest::keyClick(dialog.Edit, Qt::Key_Return);
        });
        std::string answer = "-0.99";
        platform.AskString(" Geschwindigkeit in x-Richtung (-1<vx<1): ", answer);
        QCOMPARE(answer, std::string("0,5"));
        QVERIFY(openWhileAsked);
        QVERIFY(!platform.QuestionOpen());
        QCOMPARE(endCalls, 0);
    }

    // Escape and the cancel button both call the end hook and leave the answer as it was.
    void escapeEndsTheProgram() {
        WhenModal([](EingabeDialog& dialog) { QTest::keyClick(dialog.Edit, Qt::Key_Escape); });
        std::string answer = "n";
        dialog_->AskString("Frage", answer);
        QCOMPARE(endCalls, 1);
        QCOMPARE(answer, std::string("n"));

        WhenModal([](EingabeDialog& dialog) { QTest::mouseClick(dialog.EscBtn, Qt::LeftButton); });
        dialog_->AskString("Frage", answer);
        QCOMPARE(endCalls, 2);
    }

    void closingOtherwiseAnswers() {
        WhenModal([](EingabeDialog& dialog) {
            QTest::keyClicks(dialog.Edit, "ja");
            // Closing the dialog any other way takes the field's text as the answer, and the end
            // hook is not called.
            dialog.close();
        });
        std::string answer = "j";
        dialog_->AskString("Frage", answer);
        QCOMPARE(answer, std::string("ja"));
        QCOMPARE(endCalls, 0);
    }

  private:
    // Declared before dialog_, so dialog_, whose parent is this window, is destroyed first, both
    // in cleanup and when the fixture goes.
    std::unique_ptr<Grundfenster> window_;
    std::unique_ptr<EingabeDialog> dialog_;
};

QTEST_MAIN(EingabeDialogTest)
#include "eingabe_dialog_test.moc"

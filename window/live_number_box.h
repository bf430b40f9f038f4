// A number box of the live view: its arrows and setValue change the value (valueChanged), and a
// typed text is handed over as it is, when Enter is pressed or the box is left, for the live
// model to read, limit or refuse with a hint. The box then shows the model's value again.
#pragma once

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <functional>

namespace relcam {

class LiveNumberBox : public QDoubleSpinBox {
  public:
    LiveNumberBox() {
        setKeyboardTracking(false);
        setAccelerated(true);
    }
    std::function<void(const QString&)> typed;
    // Whether the text holds typing not yet handed over; dropping it shows the value again.
    bool Typing() const { return lineEdit()->isModified(); }
    void DropTyping() { lineEdit()->setModified(false); }

  protected:
    // The text typed goes over before the box reads it (which would put its value back).
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            HandOver();
        }
        QDoubleSpinBox::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        HandOver();
        QDoubleSpinBox::focusOutEvent(event);
    }
    // Any text may be typed: the model says what it makes of it.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    double valueFromText(const QString&) const override { return value(); }
    void fixup(QString&) const override {}

  private:
    void HandOver() {
        if (Typing() && typed) {
            const QString text = lineEdit()->text();
            lineEdit()->setModified(false);
            typed(text);
        }
    }
};

}  // namespace relcam

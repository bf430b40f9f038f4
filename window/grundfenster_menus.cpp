// The main window's menus "Aktion" and "Grafik": their items, shortcuts and captions in the
// language chosen.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "kernel/console.h"
#include "kernel/palette.h"
#include "window/grundfenster.h"
#include "window/grundfenster_parts.h"

namespace relcam {

// Every item belongs to the window as its Qt parent; its object name lets it be found again by
// name.
QAction* Grundfenster::AddItem(QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (Grundfenster::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    // WindowShortcut lets the key work anywhere in the main window, not only while the menu is
    // open.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
}

void Grundfenster::CreateActions() {
    // The titles and captions start in German; ShowMenuTexts later sets them for the chosen
    // language.
    QMenu* aktion = menuBar()->addMenu(QStringLiteral("Aktion"));
    aktion->setObjectName(QStringLiteral("GrafikmenuTitel"));
    eingabeItem_ = AddItem(aktion, "EingabeItem", QStringLiteral("Start"),
                           QKeySequence(Qt::CTRL | Qt::Key_R), &Grundfenster::EingabeItemClick);
    informationItem_ = AddItem(aktion, "Information", QStringLiteral("Information"),
                               QKeySequence(Qt::CTRL | Qt::Key_I), &Grundfenster::InformationClick);
    endeItem_ = AddItem(aktion, "EndeItem", QStringLiteral("Ende"),
                        QKeySequence(Qt::CTRL | Qt::Key_C), &Grundfenster::EndeItemClick);
    liveViewItem_ = AddItem(aktion, "LiveViewItem", QStringLiteral("Live-Ansicht"),
                            QKeySequence(Qt::Key_F5), &Grundfenster::LiveViewClick);
    // AddItem appended the live view item after Ende; insertAction moves it in front, so the order
    // is Start, Information, Live-Ansicht, Ende.
    aktion->insertAction(endeItem_, liveViewItem_);
    aktionMenu_ = aktion;

    QMenu* grafik = menuBar()->addMenu(QStringLiteral("Grafik"));
    grafikMenu_ = grafik;
    grafik->setObjectName(QStringLiteral("Grafik"));
    farbigItem_ = AddItem(grafik, "farbigItem", QStringLiteral("farbig"), QKeySequence(),
                          &Grundfenster::farbigItemClick);
    grafikloeschenItem_ =
        AddItem(grafik, "Grafikloeschen", QString::fromUtf8("Grafik löschen"),
                QKeySequence(Qt::CTRL | Qt::Key_L), &Grundfenster::GrafikloeschenClick);
    grafikinBitmapItem_ =
        AddItem(grafik, "GrafikinBitmap", QStringLiteral("Grafik in Bitmap"),
                QKeySequence(Qt::CTRL | Qt::Key_B), &Grundfenster::GrafikinBitmapClick);
    // The item starts checkable and unchecked.
    grafikinBitmapItem_->setCheckable(true);
    grafikinBitmapItem_->setChecked(false);
    bmp2ClpbrdItem_ = AddItem(grafik, "BMP2Clpbrd", QStringLiteral("Bitmap -> ClipBoard"),
                              QKeySequence(), &Grundfenster::BMP2ClpbrdClick);
    // Both clipboard items start disabled.
    bmp2ClpbrdItem_->setEnabled(false);
    clpbrd2BmpItem_ = AddItem(grafik, "ClpBrd2BMP", QStringLiteral("Clipboard -> Bitmap"),
                              QKeySequence(), &Grundfenster::ClpBrd2BMPClick);
    clpbrd2BmpItem_->setEnabled(false);
    grafikspeichernItem_ =
        AddItem(grafik, "Grafikspeichern", QStringLiteral("Grafik speichern"),
                QKeySequence(Qt::CTRL | Qt::Key_S), &Grundfenster::GrafikspeichernClick);
    // Loading uses Alt+S, next to Ctrl+S for saving.
    grafikladenItem_ = AddItem(grafik, "Grafikladen", QStringLiteral("Grafik laden"),
                               QKeySequence(Qt::ALT | Qt::Key_S), &Grundfenster::GrafikladenClick);
    // The separator and the film item come last in "Grafik", after "Grafik laden".
    CreateFilmCommand(grafik);

    // A menu closed with Escape leaves the menu bar holding the keyboard, its title lit,
    // until a second Escape. The keys belong to the drawing again at once: the first ESC
    // after the menu stops a run.
    for (QMenu* menu : {aktion, grafik})
        connect(menu, &QMenu::aboutToHide, this, &Grundfenster::TakeKeysFromMenuBar,
                Qt::QueuedConnection);
}

namespace {

// A caption in German (the menus' own language, also before a language is chosen) or English.
QString Caption(const char* german, const char* english) {
    // Only Language 2 selects English; both texts are read as UTF-8 so that "ö" and "ß" survive.
    return QString::fromUtf8(Language == 2 ? english : german);
}

}  // namespace

// Any nonzero ColourMode gives "farbig"/"colour"; zero gives "schwarzweiß"/"black and white".
QString ColourItemCaption() {
    return ColourMode ? Caption("farbig", "colour") : Caption("schwarzweiß", "black and white");
}

// This dereferences every menu and item pointer, which stay null until CreateActions has run, so
// it must not be called before that.
void Grundfenster::ShowMenuTexts() {
    aktionMenu_->setTitle(Caption("Aktion", "Action"));
    eingabeItem_->setText(Caption("Start", "Start"));
    informationItem_->setText(Caption("Information", "Information"));
    liveViewItem_->setText(Caption("Live-Ansicht", "Live view"));
    endeItem_->setText(Caption("Ende", "Quit"));
    grafikMenu_->setTitle(Caption("Grafik", "Picture"));
    farbigItem_->setText(ColourItemCaption());
    grafikloeschenItem_->setText(Caption("Grafik löschen", "Clear picture"));
    grafikinBitmapItem_->setText(Caption("Grafik in Bitmap", "Picture in bitmap"));
    bmp2ClpbrdItem_->setText(Caption("Bitmap -> ClipBoard", "Bitmap -> Clipboard"));
    clpbrd2BmpItem_->setText(Caption("Clipboard -> Bitmap", "Clipboard -> Bitmap"));
    grafikspeichernItem_->setText(Caption("Grafik speichern", "Save picture"));
    grafikladenItem_->setText(Caption("Grafik laden", "Load picture"));
    // UpdateFilmItem sets the film item's caption and also its enabled state.
    UpdateFilmItem();
}

// Queued after the menu has closed, when the menu bar has taken the keyboard.
void Grundfenster::TakeKeysFromMenuBar() {
    // When another popup is already open, or the menu bar no longer holds focus, the focus is left
    // where it is.
    if (QApplication::activePopupWidget() == nullptr && menuBar()->hasFocus())
        setFocus(Qt::OtherFocusReason);
}

}  // namespace relcam

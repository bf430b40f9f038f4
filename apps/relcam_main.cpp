// relcam: the experiment in its window. The kernel and window units have their start values;
// the experiment stores its title text and start values, the windows are made, drawing goes
// into the picture layer, and the window's timer drives the experiment from then on.
#include <QApplication>
#include <QStringList>

#include "experiment/startup.h"
#include "kernel/console.h"
#include "kernel/palette.h"
#include "kernel/picture_kind.h"
#include "kernel/platform.h"
#include "window/eingabe_dialog.h"
#include "window/grundfenster.h"
#include "window/live_view.h"
#include "window/picture_formats.h"
#include "window/window_platform.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: Qt's platform integration keeps D-Bus, X and font caches for the life of
// the process; they are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libxcb\nleak:libX11\nleak:libglib-2.0\n"
           "leak:libQt6Core\nleak:libQt6Gui\nleak:libQt6Widgets\nleak:libQt6DBus\n"
           "leak:libQt6XcbQpa\n";
}
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    relcam::ResetWindowUnit();
    relcam::SetImageFileWriter(relcam::WriteIndexedPicture);

    relcam::PrepareExperimentStart();
    relcam::Grundfenster window;
    relcam::EingabeDialog dialog(&window);
    relcam::WindowPlatform platform(window, dialog);

    window.GrafikinBitmapClick();  // drawing goes into the picture layer
    relcam::StartExperimentIn(platform);
    window.showMaximized();

    // relcam --view LINK: the live view opens at the view a link was made of (the web page's
    // address or the desktop's copied link).
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString link;
        if (arguments[i] == QLatin1String("--view") && i + 1 < arguments.size()) {
            link = arguments[++i];
        } else if (arguments[i].startsWith(QLatin1String("--view="))) {
            link = arguments[i].mid(7);
        }
        if (!link.isEmpty()) {
            window.LiveViewClick();
            if (auto* view = qobject_cast<relcam::LiveView*>(window.LiveViewWindow())) {
                view->OpenLink(link);
            }
        }
    }

    const int result = QApplication::exec();
    relcam::EndExperiment();
    return result;
}

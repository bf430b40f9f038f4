/*
 * Keeps at most one Qt translator installed: each call first removes and frees the one from the
 * previous call, then, for language 1 only, loads qtbase_de from Qt's translations folder and
 * installs it, keeping ownership here.
 */
#include "window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace relcam {

namespace {

std::unique_ptr<QTranslator> installed;

}  // namespace

bool UseQtTranslations(int language) {
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language != 1)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;  // without the package Qt's texts stay English
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace relcam

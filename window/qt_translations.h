// Qt's own texts (file dialogs, message box buttons) in the language the user chose at start.
// Debian ships them in qt6-translations-l10n; English needs none. The window calls this once
// the language is known.
#pragma once

namespace relcam {

// Installs Qt's German translations for language 1 and removes them for any other language.
// Returns whether Qt speaks German now (false also when the translations are not installed).
bool UseQtTranslations(int language);

}  // namespace relcam

#pragma once
// Qt's own texts (the context menu of every text field, file dialogs, standard
// buttons) in the chosen language, from Qt's translation files: inside the
// program where it carries them (the Windows build), else Qt's own folder.

#include <QString>

namespace taviro {

// "qtbase_es" for "es"; European Portuguese takes the Brazilian file, which is
// the one Qt has; empty for English, which needs none.
QString qt_translation_name(const QString& language);

// Replaces the Qt translation loaded before by the one for `language`. True
// when one is loaded now (false for English, or when the file is missing).
bool load_qt_translation(const QString& language);

} // namespace taviro

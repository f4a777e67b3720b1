// Relabelling the window in the current language and switching languages.
#include "app/taviro_configurator.h"

#include "i18n/languages.h"
#include "i18n/qt_translations.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace taviro {

void TaviroConfigurator::apply_language()
{
    load_qt_translation(current_language());
    // Every page and window relabels itself on this event; a guide keeps the
    // language it opened in.
    QEvent change(QEvent::LanguageChange);
    for (QWidget* window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &change);
    // Open dialogs and windows follow.
    relabel_open_windows();
    update_title();
}

void TaviroConfigurator::choose_language(const QString& code)
{
    set_current_language(code);
    save_settings();
    apply_language();
}

} // namespace taviro

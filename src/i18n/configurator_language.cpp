// Relabelling the window in the current language and switching languages.
#include "app/taviro_configurator.h"

#include "i18n/languages.h"
#include "i18n/relabel_window.h"
#include "i18n/translations.h"
#include "tournament/tournament_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace taviro {

namespace {

void set_text(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
}

} // namespace

void TaviroConfigurator::apply_language()
{
    update_language_flag_ui();
    auto relabel = [this](const char* name, const QString& text) {
        if (QWidget* widget = w.value(QString::fromLatin1(name)))
            set_text(widget, text);
    };
    relabel("sp_caption", t(QStringLiteral("screenpack")));
    if ((!ws->active_motif_path || ws->active_motif_path->isEmpty()) && sp_label)
        sp_label->setText(t(QStringLiteral("not_loaded")));
    relabel("btn_save", t(QStringLiteral("save")));
    relabel("btn_play", t(QStringLiteral("play")));
    for (const QString& name : PAGE_NAMES) {
        auto it = nav_btns.find(name);
        if (it != nav_btns.end())
            it->second.button->setText(it->second.icon + QStringLiteral("  ") + t(it->second.key));
    }
    relabel("lbl_exe", t(QStringLiteral("exe_label")));
    relabel("btn_browse", t(QStringLiteral("browse")));
    relabel("btn_load_all", t(QStringLiteral("load_all")));
    relabel("lbl_lang", t(QStringLiteral("language")));
    if (lang_combo)
        lang_combo->setAccessibleName(t(QStringLiteral("language_box")));
    relabel_screenpacks_page();
    relabel_quick_versus_page();
    if (tourney)
        tourney->refresh_ui_language();
    // Every page and window relabels itself on this event; a guide keeps the
    // language it opened in.
    QEvent change(QEvent::LanguageChange);
    for (QWidget* window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &change);
    // Open dialogs and windows follow.
    relabel_open_windows();
    update_title();
}

void TaviroConfigurator::on_language_change()
{
    if (!lang_combo)
        return;
    const QString code = language_for_combo_text(lang_combo->currentText());
    if (!code.isEmpty())
        set_current_language(code);
    update_language_flag_ui();
    save_settings();
    apply_language();
}

void TaviroConfigurator::update_language_flag_ui()
{
    QString code = current_language();
    if (!is_language_code(code))
        code = QStringLiteral("en");
    if (lang_combo) {
        const QSignalBlocker block(lang_combo);
        const int index = lang_combo->findData(code);
        if (index >= 0)
            lang_combo->setCurrentIndex(index);
    }
    if (flag_label) {
        QFont font(QStringLiteral("Segoe UI Emoji"));
        font.setPointSize(16);
        flag_label->setFont(font);
        flag_label->setText(lang_flag_badge(code));
    }
}

} // namespace taviro

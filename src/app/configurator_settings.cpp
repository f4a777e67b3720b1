// Reading and writing the configurator's own settings file.
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "app/settings_file.h"
#include "app/workspace.h"
#include "catalogue/def_names.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "i18n/languages.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>

namespace taviro {

namespace {

void fill_overrides(OrderedStringMap& target, const OrderedStringMap& stored)
{
    for (const auto& [key, value] : stored.entries())
        if (!key.isEmpty() && !value.isEmpty())
            target.set(_norm_rel(key), value);
}

// Name of every row under its normalised path, in table order; a later row
// with the same path replaces the name and keeps the earlier place.
void rebuild_overrides(OrderedStringMap& target, const RosterTableModel* model, int path_column)
{
    if (!model)
        return;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString path = model->cell(r, path_column);
        if (!path.isEmpty())
            target.set(_norm_rel(path), model->cell(r, 0));
    }
}

} // namespace

void TaviroConfigurator::load_settings()
{
    ws->char_name_overrides.clear();
    ws->stage_name_overrides.clear();
    ws->roster_code_pages.clear();
    bool language_loaded = false;
    if (const auto bytes = read_file(settings_file)) {
        const SettingsValues v = read_settings(*bytes);
        const QString folder = v.engine_folder.trimmed();
        if (!folder.isEmpty() && QFileInfo::exists(folder)) {
            set_base_path(folder);
            set_exe_display(engine_executable_display_name(folder));
        }
        const QString language = v.language.trimmed();
        if (is_language_code(language)) {
            set_current_language(language);
            language_loaded = true;
        }
        if (const QString current = v.current_motif.trimmed(); !current.isEmpty())
            ws->active_motif_path = current;
        if (const QString def = v.default_motif.trimmed(); !def.isEmpty())
            ws->default_motif_path = def;
        if (const QString lifebar = v.lifebar.trimmed(); !lifebar.isEmpty())
            ws->lifebar_path = lifebar;
        fill_overrides(ws->char_name_overrides, v.char_names);
        fill_overrides(ws->stage_name_overrides, v.stage_names);
        ws->roster_code_pages = v.roster_code_pages;
    }
    if (!language_loaded)
        set_current_language(detect_system_language(system_locale));
}

bool TaviroConfigurator::save_settings(QString* error)
{
    // Until a roster file has been read in this run the tables do not hold the
    // whole roster, so stored names of paths missing from them are kept.
    OrderedStringMap chars = ws->roster->roster_loaded ? OrderedStringMap() : ws->char_name_overrides;
    OrderedStringMap stages = ws->roster->roster_loaded ? OrderedStringMap() : ws->stage_name_overrides;
    rebuild_overrides(chars, ws->roster->char_model(), 3);
    rebuild_overrides(stages, ws->roster->stage_model(), 1);
    ws->char_name_overrides = chars;
    ws->stage_name_overrides = stages;

    SettingsValues v;
    v.engine_folder = ws->base_path;
    v.language = current_language();
    v.current_motif = ws->active_motif_path.value_or(QString());
    v.default_motif = ws->default_motif_path.value_or(QString());
    v.lifebar = ws->lifebar_path;
    v.char_names = ws->char_name_overrides;
    v.stage_names = ws->stage_name_overrides;
    v.roster_code_pages = ws->roster_code_pages;
    const QByteArray bytes = write_settings(v, QByteArray(NEWLINE));
    // Most saves (every start-up's) change nothing: the file stays as it is.
    if (const auto on_disk = read_file_quickly(settings_file, bytes.size() + 1); on_disk && *on_disk == bytes)
        return true;
    return write_file_atomic(settings_file, bytes, error);
}

} // namespace taviro

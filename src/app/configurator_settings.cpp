// Reading and writing the configurator's own settings file.
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "app/settings_file.h"
#include "app/workspace.h"
#include "catalogue/def_names.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "common/thread_priority.h"
#include "i18n/languages.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace taviro {

namespace {

// Name of every entry row (a file, found or not) under its normalised path,
// in table order; a later row with the same path replaces the name and keeps
// the earlier place. Placeholders, filler and block braces have no name to keep.
void rebuild_overrides(OrderedStringMap& target, const RosterTableModel* model, int path_column)
{
    if (!model)
        return;
    // Thousands of rows: room for all at once, not in doubling steps that
    // hold the old table and the new one together.
    target.reserve(target.size() + size_t(model->rowCount()));
    for (int r = 0; r < model->rowCount(); ++r) {
        const EntryKind kind = model->info(r).kind;
        if (kind != EntryKind::File && kind != EntryKind::Missing)
            continue;
        const QString path = model->cell(r, path_column);
        if (!path.isEmpty())
            target.set(_norm_rel(path), model->cell(r, 0));
    }
}

// The given keys that still have a stored name, in the stored names' order.
QStringList given_list(const OrderedStringMap& stored, const QSet<QString>& given)
{
    QStringList out;
    for (const auto& [key, name] : stored.entries())
        if (given.contains(key))
            out << key;
    return out;
}

} // namespace

std::optional<QByteArray> TaviroConfigurator::load_settings()
{
    take_stored_names();
    ws->char_name_overrides.clear();
    ws->stage_name_overrides.clear();
    ws->char_names_given.clear();
    ws->stage_names_given.clear();
    ws->roster_code_pages.clear();
    bool language_loaded = false;
    std::optional<QByteArray> bytes = read_file(settings_file);
    if (bytes) {
        const SettingsValues v = read_settings(*bytes, SettingsPart::WithoutNames);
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
        ws->roster_code_pages = v.roster_code_pages;
        ws->match_window.use_video_settings = v.match_window_from_video;
    }
    if (!language_loaded)
        set_current_language(detect_system_language(system_locale));
    return bytes;
}

void TaviroConfigurator::read_stored_names_later(const QByteArray& settings, std::optional<std::promise<LoadPrefetchInputs>> reading)
{
    // A copy of the reading goes to the thread, so it can still run here
    // when no thread is to be had.
    const auto answer = std::make_shared<std::optional<std::promise<LoadPrefetchInputs>>>(std::move(reading));
    let_stored_names_be_read();
    names_may_be_read_ = std::promise<void>();
    names_may_be_read_given_ = false;
    auto read = [settings = QByteArray(settings), folder = ws->base_path, code_page = ws->roster->roster_code_page_choice(), answer,
                 may_begin = names_may_be_read_.get_future().share()]() mutable {
        // Beside the rest of start-up, which goes first on busy cores.
        lower_this_thread_priority();
        may_begin.wait();
        // The file's bytes go once read, not when the names are taken up
        // (after the engine folder's reading, whose peak they would add to).
        StoredNames names = read_stored_names(std::exchange(settings, QByteArray()));
        // The engine folder's reading waits for these.
        if (*answer)
            (*answer)->set_value(load_inputs_for(folder, code_page, names.characters, names.characters_given, names.stages,
                                                 names.stages_given));
        return names;
    };
    try {
        stored_names_ = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        let_stored_names_be_read();
        std::promise<StoredNames> now;
        now.set_value(read());
        stored_names_ = now.get_future();
    }
}

void TaviroConfigurator::take_stored_names()
{
    if (!stored_names_.valid())
        return;
    let_stored_names_be_read();
    StoredNames names = stored_names_.get();
    ws->char_name_overrides = std::move(names.characters);
    ws->stage_name_overrides = std::move(names.stages);
    ws->char_names_given = std::move(names.characters_given);
    ws->stage_names_given = std::move(names.stages_given);
}

void TaviroConfigurator::let_stored_names_be_read()
{
    if (std::exchange(names_may_be_read_given_, true))
        return;
    names_may_be_read_.set_value();
}

void TaviroConfigurator::drop_names_the_tables_replace()
{
    if (!ws->roster->roster_loaded)
        return;
    ws->char_name_overrides.clear();
    ws->stage_name_overrides.clear();
}

bool TaviroConfigurator::save_settings(QString* error)
{
    take_stored_names();
    // Until a roster file has been read in this run the tables do not hold the
    // whole roster, so stored names of paths missing from them are kept. The
    // stored names are made again from the tables in place: the rows are read,
    // not the old names, so ten thousand old names and new ones are never
    // held at once.
    drop_names_the_tables_replace();
    rebuild_overrides(ws->char_name_overrides, ws->roster->char_model(), 3);
    rebuild_overrides(ws->stage_name_overrides, ws->roster->stage_model(), 1);

    SettingsValues v;
    v.engine_folder = ws->base_path;
    v.language = current_language();
    v.current_motif = ws->active_motif_path.value_or(QString());
    v.default_motif = ws->default_motif_path.value_or(QString());
    v.lifebar = ws->lifebar_path;
    // Lent to the writer and taken back, not copied.
    v.char_names = std::move(ws->char_name_overrides);
    v.stage_names = std::move(ws->stage_name_overrides);
    v.given_names = SettingsValues::GivenNames{given_list(v.char_names, ws->char_names_given),
                                               given_list(v.stage_names, ws->stage_names_given)};
    v.roster_code_pages = ws->roster_code_pages;
    v.match_window_from_video = ws->match_window.use_video_settings;
    const QByteArray bytes = write_settings(v, QByteArray(NEWLINE));
    ws->char_name_overrides = std::move(v.char_names);
    ws->stage_name_overrides = std::move(v.stage_names);
    // Most saves (every start-up's) change nothing: the file stays as it is.
    if (const auto on_disk = read_file_quickly(settings_file, bytes.size() + 1); on_disk && *on_disk == bytes)
        return true;
    return write_file_atomic(settings_file, bytes, error);
}

} // namespace taviro

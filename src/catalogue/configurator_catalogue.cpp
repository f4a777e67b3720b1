// The catalogue operations of the application object that do not build
// widgets: display names, the roster file, and the character and stage choices.
#include "app/taviro_configurator.h"

#include "catalogue/char_choices.h"
#include "catalogue/roster_backup.h"
#include "catalogue/roster_describe.h"
#include "catalogue/def_names.h"
#include "catalogue/roster_resolver.h"
#include "common/file_paths.h"
#include "i18n/translations.h"
#include "common/file_io.h"
#include "common/text_codec.h"
#include "tournament/tournament_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStringListModel>
#include <utility>

namespace taviro {

namespace {

QString file_error(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

// The settings key of an engine folder.
QString roster_folder_key(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QString TaviroConfigurator::display_name_for_path(const QString& rel_path, const QString& kind) const
{
    const bool is_char = kind == QLatin1String("char");
    const bool is_stage = kind == QLatin1String("stage");
    if (!is_char && !is_stage)
        return lookup_display_name(ws->base_path, ws->char_name_overrides, rel_path, false, kind);
    const QString key = _norm_rel(rel_path);
    const OrderedStringMap& overrides = is_char ? ws->char_name_overrides : ws->stage_name_overrides;
    if (overrides.contains(key))
        return overrides.value(key);
    RosterResolver fresh(ws->base_path);
    RosterResolver& resolver = load_resolver ? *load_resolver : fresh;
    const EntryResolution r = is_char ? resolver.character(rel_path) : resolver.stage(rel_path);
    const QString fallback = def_fallback_name(key, kind);
    if (r.kind == EntryKind::File)
        return parse_def_display_name(r.file, fallback, ws->roster_doc ? ws->roster_doc->code_page() : QString());
    return fallback.isEmpty() ? file_stem(key) : fallback;
}

std::vector<RosterRowInfo> TaviroConfigurator::describe_entries(RosterSection section, const QStringList& paths)
{
    const bool chars = section == RosterSection::Characters;
    if (load_prefetched) {
        // Worked out before the window painted, from the same roster bytes.
        const size_t s = size_t(section);
        if (load_prefetched->paths[s] == paths && load_prefetched->rows[s].size() == size_t(paths.size()))
            return std::exchange(load_prefetched->rows[s], {});
    }
    RosterResolver fresh(ws->base_path);
    return describe_roster_entries(section, paths, load_resolver ? *load_resolver : fresh,
                                   chars ? ws->char_name_overrides : ws->stage_name_overrides,
                                   ws->roster_doc ? ws->roster_doc->code_page() : QString());
}

QString TaviroConfigurator::roster_code_page_choice() const
{
    return ws->base_path.isEmpty() ? QString() : ws->roster_code_pages.value(roster_folder_key(ws->base_path));
}

void TaviroConfigurator::set_roster_code_page_choice(const QString& code_page)
{
    if (ws->base_path.isEmpty())
        return;
    const QString key = roster_folder_key(ws->base_path);
    if (code_page.isEmpty())
        ws->roster_code_pages.remove(key);
    else
        ws->roster_code_pages.set(key, code_page);
    save_settings();
    if (!ws->roster_doc || !ws->char_model || !ws->stage_model)
        return;
    ws->roster_doc->set_code_page(code_page);
    ws->char_model->reload();
    ws->stage_model->reload();
    refresh_character_dropdowns();
}

bool TaviroConfigurator::roster_modified() const
{
    return ws->roster_doc && ws->roster_doc->modified();
}

void TaviroConfigurator::set_char_display_override(const QString& rel_path, const QString& display_name)
{
    ws->char_name_overrides.set(_norm_rel(rel_path), display_name.trimmed());
}

void TaviroConfigurator::set_stage_display_override(const QString& rel_path, const QString& display_name)
{
    ws->stage_name_overrides.set(_norm_rel(rel_path), display_name.trimmed());
}

bool TaviroConfigurator::load_select_def(QString* error)
{
    if (!ws->select_def_path || ws->select_def_path->isEmpty() || !ws->char_model || !ws->stage_model) {
        if (error)
            *error = QStringLiteral("no roster file");
        return false;
    }
    // Start-up read it already (while the window was built).
    const LoadPrefetch* prefetched =
        load_prefetched && load_prefetched->roster_path == *ws->select_def_path ? load_prefetched : nullptr;
    QString reason = prefetched ? prefetched->roster_error : QString();
    const auto bytes = prefetched ? prefetched->roster : read_file(*ws->select_def_path, -1, &reason);
    if (!bytes) {
        // Until it is read again, Save leaves the file alone.
        roster_read_error = file_error(*ws->select_def_path, reason);
        if (error)
            *error = *roster_read_error;
        return false;
    }
    roster_read_error.reset();
    if (prefetched && prefetched->document)
        ws->roster_doc->take_loaded(*prefetched->document);
    else
        ws->roster_doc->load(*bytes, roster_code_page_choice());
    ws->char_model->reload();
    ws->stage_model->reload();
    roster_loaded = true;
    fill_roster_code_page_combo();
    return true;
}

bool TaviroConfigurator::save_section(const QString& which, QString* error)
{
    Q_UNUSED(which)
    if (roster_read_error) {
        if (error)
            *error = t(QStringLiteral("roster_not_read"), {{QStringLiteral("reason"), *roster_read_error}});
        return false;
    }
    if (!ws->select_def_path || ws->select_def_path->isEmpty() || !roster_loaded || !roster_modified())
        return true;
    const QString& path = *ws->select_def_path;
    if (const QStringList lines = ws->roster_doc->unencodable_lines(); !lines.isEmpty()) {
        // Writing would turn those characters into something else: refuse
        // instead of corrupting paths the engine reads.
        if (error)
            *error = t(QStringLiteral("roster_unencodable"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                                                              {QStringLiteral("code_page"), ws->roster_doc->code_page()},
                                                              {QStringLiteral("text"), lines.join(QStringLiteral(" | "))}});
        return false;
    }
    // The file as it was before this run's first rewrite stays beside it.
    const QString backup_key = QFileInfo(path).absoluteFilePath();
    if (!roster_backups_made.contains(backup_key)) {
        const BackupResult backup = keep_backup(path);
        if (!backup.ok) {
            if (error)
                *error = t(QStringLiteral("roster_backup_failed"), {{QStringLiteral("reason"), backup.error}});
            return false;
        }
        if (backup.written) {
            roster_backups_made << backup_key;
            roster_backup_note = t(QStringLiteral("roster_backup_kept"), {{QStringLiteral("path"), QDir::toNativeSeparators(backup.backup)}});
        }
    }
    QString reason;
    if (!write_file_atomic(path, ws->roster_doc->to_bytes(), &reason)) {
        if (error)
            *error = file_error(path, reason);
        return false;
    }
    ws->roster_doc->mark_saved();
    return true;
}

bool TaviroConfigurator::save_roster(QString* error, QString* note)
{
    roster_backup_note.clear();
    const bool ok = save_roster_file(error, note);
    // The Save report names a backup once: on the Save that made it.
    if (ok && note && !roster_backup_note.isEmpty())
        *note = (note->isEmpty() ? t(QStringLiteral("saved")) : *note) + QStringLiteral("\n") + roster_backup_note;
    return ok;
}

bool TaviroConfigurator::save_roster_file(QString* error, QString* note)
{
    if (roster_read_error)
        return save_section(QStringLiteral("Characters"), error);
    if (ws->engine_folder_if_valid().isEmpty())
        return true;
    const QString title = t(QStringLiteral("save"));
    if (!ws->select_def_path || ws->select_def_path->isEmpty() || !roster_loaded) {
        const QString rel = QStringLiteral("data/select.def");
        const QString path = QDir(ws->base_path).filePath(rel);
        const QString shown = QDir::toNativeSeparators(path);
        if (!roster_modified()
            || !dialogs.question(root, title, t(QStringLiteral("roster_create"), {{QStringLiteral("path"), shown}}))) {
            if (note)
                *note = t(QStringLiteral("roster_none"), {{QStringLiteral("path"), shown}});
            return true;
        }
        if (!QDir(ws->base_path).mkpath(QStringLiteral("data"))) {
            if (error)
                *error = file_error(QDir(ws->base_path).filePath(QStringLiteral("data")), QStringLiteral("cannot create the folder"));
            return false;
        }
        ws->select_def_path = path;
        roster_loaded = true;
        // A new file holds both sections, even when one of them is empty.
        ws->roster_doc->ensure_section(RosterSection::Characters);
        ws->roster_doc->ensure_section(RosterSection::Stages);
        return save_section(QStringLiteral("Characters"), error);
    }
    if (!roster_modified())
        return true;
    // Another program may have written the file since it was read: its
    // changes would be lost without a word.
    // (A file that cannot be read now is written all the same: the write
    // then fails with the system's reason, or puts back a deleted file.)
    const auto on_disk = read_file(*ws->select_def_path);
    if (on_disk && *on_disk != ws->roster_doc->original_bytes()) {
        const QString shown = QDir::toNativeSeparators(*ws->select_def_path);
        if (!dialogs.question(root, title, t(QStringLiteral("roster_changed_outside"), {{QStringLiteral("path"), shown}}))) {
            if (error)
                *error = t(QStringLiteral("roster_kept_outside"),
                           {{QStringLiteral("path"), shown}, {QStringLiteral("load_all"), t(QStringLiteral("load_all"))}});
            return false;
        }
    }
    return save_section(QStringLiteral("Characters"), error);
}

void TaviroConfigurator::forget_roster()
{
    ws->select_def_path.reset();
    roster_loaded = false;
    roster_read_error.reset();
    if (ws->roster_doc)
        ws->roster_doc->clear();
    if (ws->char_model)
        ws->char_model->reload();
    if (ws->stage_model)
        ws->stage_model->reload();
    if (ws->char_model && ws->stage_model)
        refresh_character_dropdowns();
    fill_roster_code_page_combo();
}

void TaviroConfigurator::refresh_character_dropdowns()
{
    static const std::vector<QStringList> no_rows;
    // Only rows that name an existing definition file can be launched.
    std::vector<QStringList> launchable;
    if (ws->char_model) {
        launchable.reserve(size_t(ws->char_model->rowCount()));
        for (int r = 0; r < ws->char_model->rowCount(); ++r)
            if (ws->char_model->is_character(r))
                launchable.push_back(ws->char_model->row(r));
    }
    CharacterChoices built = build_character_choices(launchable);
    ws->char_launch_map = std::move(built.launch_map);
    ws->stage_choices = build_stage_choices(ws->stage_model ? ws->stage_model->rows() : no_rows);

    // A model reset would put item 0 into every editable box and fire change
    // signals: keep each box's text across the new list.
    std::vector<std::pair<QComboBox*, QString>> shown;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        if (box->model() == ws->char_choices_model)
            shown.emplace_back(box, box->currentText());
    {
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(shown.size());
        for (const auto& entry : shown)
            blockers.emplace_back(entry.first);
        ws->char_choices_model->setStringList(built.choices);
        for (const auto& [box, text] : shown)
            box->setCurrentText(text);
    }

    // The stage boxes follow the choices themselves.
    emit ws->choices_changed();
    if (tournament_page_)
        tournament_page_->refresh_dropdowns(built.choices);
}

} // namespace taviro

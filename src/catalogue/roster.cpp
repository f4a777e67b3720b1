/*
 * Holds the engine's roster in memory, keeps both tables in step with its lines, and reads and
 * writes the file. A change to the document or to a stored name marks the roster dirty; settle()
 * announces it once the tables have followed, unless holding_ is up. edit() turns a change into an
 * undo step by comparing copies taken before and after, and apply_change() plays such a step back
 * or forth. Saving passes from save_roster through save_roster_file, which asks the user, to
 * save_section, which backs up and writes.
 */
#include "roster.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "catalogue/def_names.h"
#include "catalogue/load_all.h"
#include "catalogue/roster_backup.h"
#include "catalogue/roster_describe.h"
#include "catalogue/roster_location.h"
#include "catalogue/roster_resolver.h"
#include "common/file_io.h"
#include "common/file_paths.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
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
    // Made absolute and cleaned so that different spellings of a folder share one key:
    // "/games/engine/" and "/games/x/../engine" both give "/games/engine". Reading and storing the
    // code page choice must both go through here.
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

// Members are initialised in the order the class declares them, so document_ must stay declared
// before the two models, which take its pointer.
Roster::Roster(Workspace& workspace, Dialogs& dialogs, QWidget* window, QObject* parent)
    : QObject(parent)
    , workspace_(workspace)
    , dialogs_(dialogs)
    , window_(window)
    , document_(new RosterDocument(this))
    , char_model_(new RosterTableModel(document_, RosterSection::Characters, this))
    , stage_model_(new RosterTableModel(document_, RosterSection::Stages, this))
{
    for (RosterTableModel* model : {char_model_, stage_model_}) {
        const RosterSection section = model->section();
        // The table's standing way to work out its rows. It passes neither a resolver nor
        // prefetched rows, so an ordinary edit or reload reads through a resolver made for that
        // call.
        model->set_describe([this, section](const QStringList& paths) { return describe_entries(section, paths); });
        // The document changes inside a table's edit; the change counts once
        // the table has followed.
        connect(model, &QAbstractItemModel::modelReset, this, &Roster::settle);
        connect(model, &QAbstractItemModel::rowsInserted, this, &Roster::settle);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &Roster::settle);
        connect(model, &QAbstractItemModel::layoutChanged, this, &Roster::settle);
        connect(model, &QAbstractItemModel::dataChanged, this, &Roster::settle);
    }
    // This slot marks the change and leaves announcing it to settle(), because the tables may not
    // have followed the document yet.
    connect(document_, &RosterDocument::changed, this, &Roster::mark_changed);
}

// Called for document changes and for stored names set directly. It does not emit changed()
// itself: the dirty flag waits for the next settle(). Outside edit(), apply_change() and a code
// page switch, it also ends the undo history.
void Roster::mark_changed()
{
    dirty_ = true;
    // Steps name lines by their place: after a change they do not know of,
    // going back would put lines in the wrong place.
    if (recording_ == 0 && keeping_steps_ == 0)
        emit history_reset();
}

// Copies the lines, both tables' rows and the stored names, so two states can be compared after
// the originals have moved on. Index 0 is Characters and 1 is Stages, here and in
// RosterChange::rows; the section's integer value must agree with that.
RosterState Roster::state() const
{
    RosterState s;
    s.lines = document_->lines();
    for (RosterTableModel* model : {char_model_, stage_model_}) {
        const int i = int(model->section());
        s.entries[i] = document_->entry_lines(model->section());
        s.rows[i] = model->infos();
    }
    s.names[0] = workspace_.char_name_overrides;
    s.names[1] = workspace_.stage_name_overrides;
    s.given[0] = workspace_.char_names_given;
    s.given[1] = workspace_.stage_names_given;
    return s;
}

void Roster::edit(const QString& what_key, const std::function<void()>& edit)
{
    // A nested edit just runs. The outermost call holds the earlier copy and sends out one step
    // covering everything, so two edits inside a third still give a single undo.
    if (recording_ > 0) {
        edit();
        return;
    }
    // The copy has to be taken before the callback runs, and recording_ raised after it, so that
    // line changes made by the callback count as part of this step and do not reset the history.
    const RosterState before = state();
    ++recording_;
    edit();
    --recording_;
    auto change = std::make_shared<RosterChange>(roster_change_between(before, state()));
    if (!change->empty())
        emit edited(std::move(change), what_key);
}

void Roster::apply_change(const RosterChange& change, bool undo)
{
    // Two separate guards: keeping_steps_ stops the line changes below from ending the history
    // this step belongs to, and holding_ keeps changed() back until the lines, rows and names all
    // agree again.
    ++keeping_steps_;
    ++holding_;
    const std::vector<RosterLine>& from = undo ? change.after : change.before;
    const std::vector<RosterLine>& to = undo ? change.before : change.after;
    const auto take_lines = [&] { document_->replace_lines(change.at, from.size(), {}); };
    const auto put_lines = [&] { document_->replace_lines(change.at, 0, to); };
    std::vector<RosterTableModel*> moved;
    for (RosterTableModel* model : {char_model_, stage_model_})
        if (!change.rows[int(model->section())].empty())
            moved.push_back(model);
    // No table has rows to swap, so the lines are exchanged without a table taking part.
    if (moved.empty()) {
        take_lines();
        put_lines();
    } else if (moved.size() == 1) {
        const RosterChange::Rows& rows = change.rows[int(moved.front()->section())];
        // The row counts follow the same direction as the lines: with first 4, one row before and
        // three after, undo takes out three rows at 4 and puts one back. The line swaps go along
        // as callbacks, so the table can carry them out together with its own rows.
        moved.front()->splice_rows(rows.first, int((undo ? rows.after : rows.before).size()), undo ? rows.before : rows.after,
                                   take_lines, put_lines);
    } else {
        // Rows of both tables: one reset of each.
        std::vector<RosterRowInfo> infos[2];
        for (RosterTableModel* model : moved) {
            const RosterChange::Rows& rows = change.rows[int(model->section())];
            std::vector<RosterRowInfo>& all = infos[int(model->section())];
            all = model->infos();
            const auto first = all.begin() + rows.first;
            const std::vector<RosterRowInfo>& out = undo ? rows.after : rows.before;
            const std::vector<RosterRowInfo>& in = undo ? rows.before : rows.after;
            // The count is cut to the rows that are left, so erase cannot run past the end: with 5
            // rows, first 3 and 4 rows to remove, 2 are removed.
            all.erase(first, first + std::ptrdiff_t(std::min(out.size(), size_t(all.end() - first))));
            all.insert(all.begin() + rows.first, in.begin(), in.end());
        }
        // One reset is nested in the other so that the shared lines are swapped once, with both
        // tables in the middle of a reset. infos[0] goes to the Characters table and infos[1] to
        // Stages.
        char_model_->reset_rows(std::move(infos[0]), [&] {
            stage_model_->reset_rows(std::move(infos[1]), [&] {
                take_lines();
                put_lines();
            });
        });
    }
    for (const RosterChange::Name& name : change.names) {
        const bool chars = name.section == RosterSection::Characters;
        OrderedStringMap& names = chars ? workspace_.char_name_overrides : workspace_.stage_name_overrides;
        QSet<QString>& given = chars ? workspace_.char_names_given : workspace_.stage_names_given;
        const std::optional<QString>& value = undo ? name.before : name.after;
        // No value means that the name was not stored on that side of the step, so the key is
        // removed. Storing an empty name instead would hide the name from the definition file.
        if (value)
            names.set(name.key, *value);
        else
            names.remove(name.key);
        if (undo ? name.given_before : name.given_after)
            given.insert(name.key);
        else
            given.remove(name.key);
    }
    // Both guards come down before settle(), which returns at once while holding_ is above zero.
    --holding_;
    --keeping_steps_;
    // Set by hand because a step that touches names alone may change no line, and settle() would
    // then stay silent.
    dirty_ = true;
    settle();
    // As after the edit itself: the settings file keeps the names of the rows.
    emit workspace_.settings_changed();
}

// Runs after many table signals, but announces a change once: the first call that finds the roster
// dirty with nothing held emits, and later ones return.
void Roster::settle()
{
    if (holding_ > 0 || !dirty_)
        return;
    // Cleared before the signal, so that a listener that sets off another table signal does not
    // cause a second announcement of the same change.
    dirty_ = false;
    emit changed();
}

void Roster::reload_tables(LoadPrefetch* prefetched, RosterResolver* resolver)
{
    // Without the hold, the first table's reset would announce the change while the second still
    // showed its old rows.
    ++holding_;
    for (RosterTableModel* model : {char_model_, stage_model_}) {
        if (prefetched || resolver) {
            const RosterSection section = model->section();
            // This describe function hands on the raw pointers of the caller, so both objects must
            // stay alive while the tables reload.
            model->reload([this, section, prefetched, resolver](const QStringList& paths) {
                return describe_entries(section, paths, resolver, prefetched);
            });
        } else {
            model->reload();
        }
    }
    --holding_;
    // A reload counts as a change even if the document reported none. Listeners get reloaded()
    // first and changed() after it.
    dirty_ = true;
    emit reloaded();
    settle();
}

QString Roster::display_name_for_path(const QString& rel_path, const QString& kind) const
{
    const bool is_char = kind == QLatin1String("char");
    const bool is_stage = kind == QLatin1String("stage");
    // Any other kind is left to the general lookup, with the character names as its stored names.
    if (!is_char && !is_stage)
        return lookup_display_name(workspace_.base_path, workspace_.char_name_overrides, rel_path, false, kind);
    const QString key = _norm_rel(rel_path);
    const OrderedStringMap& overrides = is_char ? workspace_.char_name_overrides : workspace_.stage_name_overrides;
    // Being stored is what counts, not having text: an empty stored name is returned as it is.
    if (overrides.contains(key))
        return overrides.value(key);
    RosterResolver resolver(workspace_.base_path);
    const EntryResolution r = is_char ? resolver.character(rel_path) : resolver.stage(rel_path);
    const QString fallback = def_fallback_name(key, kind);
    // Only an entry that resolves to a file has a definition to read, and it is decoded in the
    // roster's code page. Other entries get the fallback, or the file stem of the path when that
    // is empty.
    if (r.kind == EntryKind::File)
        return parse_def_display_name(r.file, fallback, document_->code_page());
    return fallback.isEmpty() ? file_stem(key) : fallback;
}

std::vector<RosterRowInfo> Roster::describe_entries(RosterSection section, const QStringList& paths, RosterResolver* resolver,
                                                    LoadPrefetch* prefetched) const
{
    const bool chars = section == RosterSection::Characters;
    if (prefetched) {
        // Worked out before the window painted, from the same roster bytes.
        const size_t s = size_t(section);
        // The rows fit by position, so both the count and the order-sensitive fingerprint must
        // match. They are moved out when used; if they do not match, the entries are described
        // afresh below.
        const bool same = prefetched->rows[s].size() == size_t(paths.size()) && prefetched->paths_fingerprint[s] == paths_fingerprint(paths);
        if (same)
            return std::exchange(prefetched->rows[s], {});
    }
    RosterResolver fresh(workspace_.base_path);
    return describe_roster_entries(section, paths, resolver ? *resolver : fresh,
                                   chars ? workspace_.char_name_overrides : workspace_.stage_name_overrides,
                                   document_->code_page());
}

QString Roster::roster_code_page_choice() const
{
    return workspace_.base_path.isEmpty() ? QString() : workspace_.roster_code_pages.value(roster_folder_key(workspace_.base_path));
}

bool Roster::set_roster_code_page_choice(const QString& code_page, QString* reason)
{
    if (workspace_.base_path.isEmpty())
        return false;
    // A code page the file does not read and write back the same in would
    // change bytes of lines nobody edited: the choice that stands stays.
    ++keeping_steps_;
    // A code page changes how lines read but not their places, so the undo steps stay valid and
    // the document's change must not end them.
    const bool shown = document_->set_code_page(code_page, reason);
    --keeping_steps_;
    if (!shown)
        return false;
    const QString key = roster_folder_key(workspace_.base_path);
    // An empty choice means detection, which is stored as no key at all.
    if (code_page.isEmpty())
        workspace_.roster_code_pages.remove(key);
    else
        workspace_.roster_code_pages.set(key, code_page);
    emit workspace_.settings_changed();
    reload_tables();
    return true;
}

bool Roster::roster_modified() const
{
    return document_->modified();
}

// The key is normalised as in display_name_for_path, or the stored name would not be found again.
// The name is trimmed, so "  Blue " is stored as "Blue" and spaces alone as an empty name. Outside
// edit() this ends the undo history.
void Roster::set_char_display_override(const QString& rel_path, const QString& display_name)
{
    const QString key = _norm_rel(rel_path);
    workspace_.char_name_overrides.set(key, display_name.trimmed());
    workspace_.char_names_given.insert(key);
    mark_changed();
}

void Roster::set_stage_display_override(const QString& rel_path, const QString& display_name)
{
    const QString key = _norm_rel(rel_path);
    workspace_.stage_name_overrides.set(key, display_name.trimmed());
    workspace_.stage_names_given.insert(key);
    mark_changed();
}

void Roster::apply_load(LoadPrefetch& read)
{
    roster_case_variants = read.roster_case_variants;
    if (read.roster_path.isEmpty()) {
        // With no roster at all, an earlier read error is history.
        roster_read_error.reset();
        // The path and tables of an earlier load stay as they are here; forget_roster() is what
        // empties them.
        return;
    }
    select_def_path = read.roster_path;
    // No error text is asked for: a failure stays in roster_read_error, where Save finds it.
    load_select_def(nullptr, &read);
}

bool Roster::load_select_def(QString* error, LoadPrefetch* prefetched, RosterResolver* resolver)
{
    if (!select_def_path || select_def_path->isEmpty()) {
        if (error)
            *error = QStringLiteral("no roster file");
        return false;
    }
    // Start-up read it already (while the window was built).
    if (prefetched && prefetched->roster_path != *select_def_path)
        prefetched = nullptr;
    QString reason = prefetched ? prefetched->roster_error : QString();
    // A prefetched read that failed counts as the failure, with its own reason; the disk is not
    // tried a second time.
    const auto bytes = prefetched ? prefetched->roster : read_file(*select_def_path, -1, &reason);
    if (!bytes) {
        // Until it is read again, Save leaves the file alone.
        roster_read_error = file_error(*select_def_path, reason);
        if (error)
            *error = *roster_read_error;
        return false;
    }
    roster_read_error.reset();
    // A document already decoded at start-up is taken over; otherwise the bytes are decoded here
    // with the user's code page choice for this folder.
    if (prefetched && prefetched->document)
        document_->take_loaded(*prefetched->document);
    else
        document_->load(*bytes, roster_code_page_choice());
    // Set before the tables reload, because that emits signals whose listeners may look at this
    // flag.
    roster_loaded = true;
    reload_tables(prefetched, resolver);
    return true;
}

// The checks that can refuse come first, then the backup, then the write, so a refusal leaves the
// roster file untouched. An earlier read error fails the call even when nothing was edited.
bool Roster::save_section(const QString& which, QString* error)
{
    Q_UNUSED(which)
    if (roster_read_error) {
        if (error)
            *error = t(QStringLiteral("roster_not_read"), {{QStringLiteral("reason"), *roster_read_error}});
        return false;
    }
    if (!select_def_path || select_def_path->isEmpty() || !roster_loaded || !roster_modified())
        return true;
    const QString& path = *select_def_path;
    if (const QStringList lines = document_->unencodable_lines(); !lines.isEmpty()) {
        // Writing would turn those characters into something else: refuse
        // instead of corrupting paths the engine reads.
        if (error)
            *error = t(QStringLiteral("roster_unencodable"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                                                              {QStringLiteral("code_page"), document_->code_page()},
                                                              {QStringLiteral("text"), lines.join(QStringLiteral(" | "))}});
        return false;
    }
    // The file as it was before this run's first rewrite stays beside it.
    const QString backup_key = QFileInfo(path).absoluteFilePath();
    // The absolute path is the key, and it is looked up first so that a later Save in this run
    // does not replace the copy with an already rewritten roster.
    if (!roster_backups_made.contains(backup_key)) {
        const BackupResult backup = keep_backup(path);
        if (!backup.ok) {
            if (error)
                *error = t(QStringLiteral("roster_backup_failed"), {{QStringLiteral("reason"), backup.error}});
            return false;
        }
        // keep_backup succeeds without writing when the roster does not exist yet. The path is
        // then not recorded, so the next rewrite in this run, which finds a file, makes the copy.
        if (backup.written) {
            roster_backups_made << backup_key;
            roster_backup_note = t(QStringLiteral("roster_backup_kept"), {{QStringLiteral("path"), QDir::toNativeSeparators(backup.backup)}});
        }
    }
    QString reason;
    if (!write_file_atomic(path, document_->to_bytes(), &reason)) {
        if (error)
            *error = file_error(path, reason);
        return false;
    }
    // Reached only after a successful write; a failed one leaves the roster modified, so the next
    // Save tries again.
    document_->mark_saved();
    emit saved();
    return true;
}

bool Roster::save_roster(QString* error, QString* note)
{
    // Cleared on entry so that the note of an earlier Save is not reported again.
    roster_backup_note.clear();
    const bool ok = save_roster_file(error, note);
    // The Save report names a backup once: on the Save that made it.
    if (ok && note && !roster_backup_note.isEmpty())
        *note = (note->isEmpty() ? t(QStringLiteral("saved")) : *note) + QStringLiteral("\n") + roster_backup_note;
    return ok;
}

// Decides whether there is something to write and whether the user must be asked. True also covers
// nothing to do and a declined creation; false means that edits were not written.
bool Roster::save_roster_file(QString* error, QString* note)
{
    // save_section refuses in this state and words the reason, so the message is made in one
    // place.
    if (roster_read_error)
        return save_section(QStringLiteral("Characters"), error);
    const QString base_path = workspace_.base_path;
    if (workspace_.engine_folder_if_valid().isEmpty())
        return true;
    const QString title = t(QStringLiteral("save"));
    if (!select_def_path || select_def_path->isEmpty() || !roster_loaded) {
        // Another program may have written a roster since the last Load All:
        // it was never read here, so it is kept as it is and read first.
        if (const RosterFileSearch found = search_roster_file(base_path); !found.path.isEmpty()) {
            select_def_path = found.path;
            // The path is remembered but roster_loaded stays as it was, so until the file is read,
            // a later Save comes back to this branch and does not overwrite it.
            if (!roster_modified())
                return true;
            if (error)
                *error = t(QStringLiteral("roster_kept_outside"), {{QStringLiteral("path"), QDir::toNativeSeparators(found.path)},
                                                                   {QStringLiteral("load_all"), t(QStringLiteral("load_all"))}});
            return false;
        }
        const QString rel = QStringLiteral("data/select.def");
        const QString path = QDir(base_path).filePath(rel);
        const QString shown = QDir::toNativeSeparators(path);
        // The question is asked only when there are edits to keep. Declining is no failure: the
        // note tells why no file was written.
        if (!roster_modified()
            || !dialogs_.question(window_, title, t(QStringLiteral("roster_create"), {{QStringLiteral("path"), shown}}))) {
            if (note)
                *note = t(QStringLiteral("roster_none"), {{QStringLiteral("path"), shown}});
            return true;
        }
        if (!QDir(base_path).mkpath(QStringLiteral("data"))) {
            if (error)
                *error = file_error(QDir(base_path).filePath(QStringLiteral("data")), t(QStringLiteral("reason_folder_not_created")));
            return false;
        }
        // Both must be set before save_section, which otherwise returns true without writing
        // anything.
        select_def_path = path;
        roster_loaded = true;
        // A new file holds both sections, even when one of them is empty.
        document_->ensure_section(RosterSection::Characters);
        document_->ensure_section(RosterSection::Stages);
        return save_section(QStringLiteral("Characters"), error);
    }
    if (!roster_modified())
        return true;
    // Another program may have written the file since it was read: its
    // changes would be lost without a word.
    // (A file that cannot be read now is written all the same: the write
    // then fails with the system's reason, or puts back a deleted file.)
    const auto on_disk = read_file(*select_def_path);
    // Compares content, not file times: a file rewritten with the same bytes raises no question.
    // Agreeing to the question replaces the whole file with the lines held here.
    if (on_disk && *on_disk != document_->original_bytes()) {
        const QString shown = QDir::toNativeSeparators(*select_def_path);
        if (!dialogs_.question(window_, title, t(QStringLiteral("roster_changed_outside"), {{QStringLiteral("path"), shown}}))) {
            if (error)
                *error = t(QStringLiteral("roster_kept_outside"),
                           {{QStringLiteral("path"), shown}, {QStringLiteral("load_all"), t(QStringLiteral("load_all"))}});
            return false;
        }
    }
    return save_section(QStringLiteral("Characters"), error);
}

// roster_backups_made is left alone, so coming back to the same folder in this run does not
// overwrite its first backup. The document is emptied before the tables reload, since they take
// their rows from it.
void Roster::forget_roster()
{
    select_def_path.reset();
    roster_case_variants.clear();
    roster_loaded = false;
    roster_read_error.reset();
    document_->clear();
    reload_tables();
}

} // namespace taviro

#pragma once
// The engine's roster file as the program holds it: the document read from
// it, the Characters and Stages tables over that document, where it lives,
// and its reading and writing (Load All, Save). One object shared by both
// roster pages, Save, Load All and the settings file; it owns no widgets and
// asks the user through the dialogs seam.

#include "catalogue/roster_change.h"
#include "catalogue/roster_document.h"
#include "catalogue/roster_table_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace taviro {

class Dialogs;
class RosterResolver;
class Workspace;
struct LoadAllResult;
struct LoadPrefetch;

class Roster : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the questions Save asks.
    Roster(Workspace& workspace, Dialogs& dialogs, QWidget* window, QObject* parent = nullptr);

    RosterDocument* document() const { return document_; }
    RosterTableModel* char_model() const { return char_model_; }   // Name, Stage, Order, Path
    RosterTableModel* stage_model() const { return stage_model_; } // Name, Path
    RosterTableModel* model(RosterSection section) const
    {
        return section == RosterSection::Characters ? char_model_ : stage_model_;
    }

    // The roster file found last (none: no roster file).
    std::optional<QString> select_def_path;
    // Files beside it whose names differ from it only in letter case (they
    // are neither read nor written).
    QStringList roster_case_variants;
    // True once a roster file was read in this run (see save_settings).
    bool roster_loaded = false;
    // Why the roster file found last could not be read (Save then leaves it alone).
    std::optional<QString> roster_read_error;
    // Roster files already backed up in this run (before their first rewrite).
    QStringList roster_backups_made;
    // The backup written by the last Save, for its report (empty: none).
    QString roster_backup_note;

    // Takes what Load All read: the roster it found (read into both tables),
    // or, with none found, forgets an earlier read error.
    void apply_load(LoadPrefetch& read);
    // Reads the file at select_def_path into both tables; false with the
    // reason on a read failure (the tables are then untouched). `prefetched`
    // and `resolver`: what Load All already read and its listing.
    bool load_select_def(QString* error = nullptr, LoadPrefetch* prefetched = nullptr, RosterResolver* resolver = nullptr);
    // Writes the roster when it was edited since it was read (both sections
    // live in one document, so either name writes both). True when there was
    // nothing to write; false with the reason when it could not be written.
    bool save_section(const QString& which, QString* error = nullptr);
    // Save's part for the roster: writes it when edited, asks before creating
    // a missing one or replacing one another program changed. Returns false
    // with the reason on a failure; `note` gets why nothing was written when
    // that is no failure (no roster file).
    bool save_roster(QString* error, QString* note);
    bool save_roster_file(QString* error, QString* note);
    // The roster was edited since it was read or saved.
    bool roster_modified() const;
    // Forgets the roster file and empties both tables (engine folder changed).
    void forget_roster();

    // The code page the user chose for this engine's roster (empty: detected).
    QString roster_code_page_choice() const;
    // Reads the lines in that code page and stores the choice (the settings
    // file follows). False with the reason, and nothing changes, when the
    // file does not read and write back the same in it.
    bool set_roster_code_page_choice(const QString& code_page, QString* reason = nullptr);

    // The display name of an entry: a stored name, else the one in its
    // definition file, else one made from the path.
    QString display_name_for_path(const QString& rel_path, const QString& kind = QStringLiteral("char")) const;
    void set_char_display_override(const QString& rel_path, const QString& display_name);
    void set_stage_display_override(const QString& rel_path, const QString& display_name);
    // Names and kinds of roster entries (the tables' describe function):
    // the rows start-up worked out when they match, else read through
    // `resolver` (none: one made for the call).
    std::vector<RosterRowInfo> describe_entries(RosterSection section, const QStringList& paths,
                                                RosterResolver* resolver = nullptr, LoadPrefetch* prefetched = nullptr) const;

    // Makes an edit of the roster (its lines, rows and display names) one
    // step that undo can take back: `edit` runs, and what it changed comes
    // out through `edited`, named by the translation key `what_key`. An edit
    // inside an edit is part of the outer one; an edit that changes nothing
    // is no step.
    void edit(const QString& what_key, const std::function<void()>& edit);
    // Takes a step back (undo) or forth again (redo). Steps go back last
    // first and forth in their order.
    void apply_change(const RosterChange& change, bool undo);

signals:
    // The entries or their names changed (an edit, a load, a code page):
    // once per change, when both tables are in step with the document.
    void changed();
    // The roster was read, forgotten or read in another code page.
    void reloaded();
    // An edit made through `edit`.
    void edited(std::shared_ptr<const RosterChange> change, const QString& what_key);
    // The steps made so far can no longer be taken back: the roster was
    // read anew or forgotten, or its lines changed outside any step.
    void history_reset();
    // Save wrote the roster: its lines are those of the file now.
    void saved();

private:
    // Reloads both tables; with `prefetched`, from Load All's reading.
    void reload_tables(LoadPrefetch* prefetched = nullptr, RosterResolver* resolver = nullptr);
    void mark_changed();
    void settle();
    RosterState state() const;

    Workspace& workspace_;
    Dialogs& dialogs_;
    QWidget* window_;
    RosterDocument* document_;
    RosterTableModel* char_model_;
    RosterTableModel* stage_model_;
    // A change waits for the tables (they follow the document) and, during
    // a reload, for its end.
    bool dirty_ = false;
    int holding_ = 0;
    // Inside `edit` (recording) or a change that keeps the steps valid
    // (an undo, redo or another code page): lines changing then are no
    // change outside the history.
    int recording_ = 0;
    int keeping_steps_ = 0;
};

} // namespace taviro

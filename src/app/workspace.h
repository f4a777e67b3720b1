#pragma once
// What the program knows of the engine folder it configures, shared by every
// page: the folder, the screenpack choice, the display names the player gave,
// the roster (its file, document and two tables), and the character and stage
// choices the match pages offer. The application object owns it and hands it
// to each page through the page context.

#include "app/match_window_options.h"
#include "catalogue/roster.h"
#include "common/ordered_map.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class QStringListModel;

namespace taviro {

class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QObject* parent = nullptr);

    // The engine folder (empty: none set).
    QString base_path;
    // The engine folder when it is set and an existing directory, else empty.
    QString engine_folder_if_valid() const;
    // `rel` inside the engine folder (an absolute path stays as it is).
    QString abs_from_rel(const QString& rel) const;

    // The roster file, its lines and the two tables that view its entries
    // (set by the application object, which makes it).
    Roster* roster = nullptr;

    // The screenpack choice (ScreenPacks page), written into the engine's files.
    std::optional<QString> active_motif_path;
    std::optional<QString> default_motif_path;
    QString lifebar_path;

    // The window matches open in (the video settings page keeps it up to date;
    // START, Preview and Fight pass match_window_arguments of it).
    MatchWindow match_window;

    // Stored display names, by normalised relative path.
    OrderedStringMap char_name_overrides;
    OrderedStringMap stage_name_overrides;
    // Which of them the player gave (the rest follow their definition files
    // on Load All).
    QSet<QString> char_names_given;
    QSet<QString> stage_names_given;
    // Engine folder -> the roster code page chosen by the player.
    OrderedStringMap roster_code_pages;

    // Character names offered by every character box, one model for all of
    // them, and the engine path each name launches.
    QStringListModel* char_choices_model = nullptr;
    QHash<QString, QString> char_launch_map;
    QStringList stage_choices;
    // The engine path for a name offered in a character box.
    QString resolve_char_path(const QString& display_name) const;

    // True while the start-up reading of the engine folder runs: the tables
    // and choices are not filled yet, so Save, Load All, START, Preview,
    // Fight and roster edits rest until it ends.
    bool reading() const { return reading_; }
    void set_reading(bool reading);

signals:
    // A page changed something the settings file keeps.
    void settings_changed();
    // The same, for a page that reports the outcome: `failure` gets the line
    // its error box shows when the file could not be written.
    void settings_save_requested(QString* failure);
    // The character or stage choices were refreshed.
    void choices_changed();
    // A page offers Browse for the engine executable (it is missing).
    void browse_requested();
    // The start-up reading began or ended.
    void reading_changed(bool reading);

private:
    bool reading_ = false;
};

} // namespace taviro

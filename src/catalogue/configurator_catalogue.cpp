// The catalogue operations of the application object that do not build
// widgets: display names, the roster file, and the character and stage choices.
#include "app/taviro_configurator.h"

#include "catalogue/char_choices.h"
#include "catalogue/def_names.h"
#include "catalogue/roster_file.h"
#include "common/file_io.h"
#include "common/row_table_model.h"
#include "common/text_codec.h"
#include "tournament/tournament_manager.h"

#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStringListModel>

namespace taviro {

namespace {

QString file_error(const QString& path, const QString& reason)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

} // namespace

QString TaviroConfigurator::abs_from_rel(const QString& rel) const
{
    return join_engine_path(base_path, rel);
}

QString TaviroConfigurator::display_name_for_path(const QString& rel_path, const QString& kind) const
{
    const bool is_char = kind == QLatin1String("char");
    const bool is_stage = kind == QLatin1String("stage");
    return lookup_display_name(base_path, is_stage ? stage_name_overrides : char_name_overrides, rel_path,
                               is_char || is_stage, kind);
}

void TaviroConfigurator::set_char_display_override(const QString& rel_path, const QString& display_name)
{
    char_name_overrides.set(_norm_rel(rel_path), display_name.trimmed());
}

void TaviroConfigurator::set_stage_display_override(const QString& rel_path, const QString& display_name)
{
    stage_name_overrides.set(_norm_rel(rel_path), display_name.trimmed());
}

bool TaviroConfigurator::load_select_def(QString* error)
{
    if (!select_def_path || select_def_path->isEmpty() || !char_model || !stage_model) {
        if (error)
            *error = QStringLiteral("no roster file");
        return false;
    }
    QString reason;
    const auto bytes = read_file(*select_def_path, -1, &reason);
    if (!bytes) {
        if (error)
            *error = file_error(*select_def_path, reason);
        return false;
    }
    const RosterEntries entries = parse_roster(decode_roster(*bytes).text);
    std::vector<QStringList> chars;
    chars.reserve(entries.characters.size());
    for (const RosterCharacter& c : entries.characters)
        chars.push_back({display_name_for_path(c.path, QStringLiteral("char")), c.stage, QStringLiteral("1"), c.path});
    std::vector<QStringList> stages;
    stages.reserve(static_cast<size_t>(entries.stages.size()));
    for (const QString& path : entries.stages)
        stages.push_back({display_name_for_path(path, QStringLiteral("stage")), path});
    char_model->set_rows(std::move(chars));
    stage_model->set_rows(std::move(stages));
    roster_loaded = true;
    return true;
}

bool TaviroConfigurator::save_section(const QString& which, QString* error)
{
    if (!select_def_path || select_def_path->isEmpty())
        return true;
    const QString& path = *select_def_path;
    QString reason;
    const auto bytes = read_file(path, -1, &reason);
    if (!bytes) {
        if (error)
            *error = file_error(path, reason);
        return false;
    }
    RosterText roster = decode_roster(*bytes);
    const bool characters = which == QLatin1String("Characters");
    static const std::vector<QStringList> no_rows;
    const RowTableModel* model = characters ? char_model : stage_model;
    const auto& rows = model ? model->rows() : no_rows;
    const QStringList lines = characters ? character_lines(rows) : stage_lines(rows);
    roster.text = replace_roster_section(roster.text, characters ? QStringLiteral("Characters") : QStringLiteral("ExtraStages"),
                                         lines, first_line_ending(roster.text, QString::fromLatin1(NEWLINE)));
    if (roster.cp1252 && decode_cp1252(encode_cp1252(roster.text)) != roster.text) {
        // Writing would turn those characters into "?": refuse instead of
        // corrupting paths the engine reads.
        if (error)
            *error = file_error(path, QStringLiteral("the file is in Windows-1252 and cannot hold every character of the new list"));
        return false;
    }
    if (!write_file_atomic(path, encode_roster(roster), &reason)) {
        if (error)
            *error = file_error(path, reason);
        return false;
    }
    return true;
}

void TaviroConfigurator::forget_roster()
{
    select_def_path.reset();
    roster_loaded = false;
    if (char_model)
        char_model->clear();
    if (stage_model)
        stage_model->clear();
    if (char_model && stage_model)
        refresh_character_dropdowns();
}

void TaviroConfigurator::refresh_character_dropdowns()
{
    static const std::vector<QStringList> no_rows;
    CharacterChoices built = build_character_choices(char_model ? char_model->rows() : no_rows);
    char_launch_map = std::move(built.launch_map);
    stage_choices = build_stage_choices(stage_model ? stage_model->rows() : no_rows);

    // A model reset would put item 0 into every editable box and fire change
    // signals: keep each box's text across the new list.
    std::vector<std::pair<QComboBox*, QString>> shown;
    for (QComboBox* box : root->findChildren<QComboBox*>())
        if (box->model() == char_choices_model)
            shown.emplace_back(box, box->currentText());
    {
        std::vector<QSignalBlocker> blockers;
        blockers.reserve(shown.size());
        for (const auto& entry : shown)
            blockers.emplace_back(entry.first);
        char_choices_model->setStringList(built.choices);
        for (const auto& [box, text] : shown)
            box->setCurrentText(text);
    }

    if (stage_combo) {
        // A plain string list model: refilling it costs far less than
        // clearing and adding items one by one.
        auto* stage_list = qobject_cast<QStringListModel*>(stage_combo->model());
        if (!stage_list) {
            stage_list = new QStringListModel(stage_combo);
            stage_combo->setModel(stage_list);
        }
        const QSignalBlocker block(stage_combo);
        const QString text = stage_combo->currentText();
        stage_list->setStringList(stage_choices);
        const int index = stage_combo->findText(text);
        if (index >= 0)
            stage_combo->setCurrentIndex(index);
        else if (stage_combo->isEditable())
            stage_combo->setEditText(text);
    }
    if (tourney)
        tourney->refresh_dropdowns(built.choices);
}

QString TaviroConfigurator::resolve_char_path(const QString& display_name) const
{
    return char_launch_map.value(display_name, display_name);
}

} // namespace taviro

/*
 * Turns table rows into the texts a user can choose from. Characters also get a map from each text
 * back to the path to launch, so add_character_choice makes a text longer until it no longer
 * stands for a different path. Rows are taken in table order, and an earlier row keeps the shorter
 * text.
 */
#include "char_choices.h"

#include "catalogue/def_names.h"
#include "catalogue/roster_table_model.h"
#include "catalogue/stage_choice.h"
#include "common/file_paths.h"

namespace taviro {

namespace {

void add_character_choice(CharacterChoices& out, const QString& name, const QString& path)
{
    if (name == QLatin1String("space") || name == QLatin1String("randomselect"))
        return;
    // A row without a path is launched by its name.
    const QString target = path.isEmpty() ? name : path;
    // The plain name first; the longer keys are built only on a clash.
    QString key = name;
    // A text that already maps to the same path is no clash: a repeated row reuses its key and is
    // listed twice.
    auto taken = [&out, &target](const QString& candidate) {
        auto it = out.launch_map.constFind(candidate);
        return it != out.launch_map.constEnd() && *it != target;
    };
    // Three rows named "Ken" with the paths a/ken.def, b/ken.def and c/ken.def become "Ken", "Ken
    // (ken.def)" and "Ken  (c/ken.def)".
    if (taken(key)) {
        key = name + QStringLiteral("  (") + last_component(path) + QLatin1Char(')');
        if (taken(key)) {
            key = name + QStringLiteral("  (") + _norm_rel(path) + QLatin1Char(')');
            if (taken(key))
                key = name + QStringLiteral("  (") + path + QLatin1Char(')');
        }
    }
    out.launch_map.insert(key, target);
    out.choices << key;
}

} // namespace

CharacterChoices build_character_choices(const std::vector<QStringList>& rows)
{
    CharacterChoices out;
    out.launch_map.reserve(static_cast<qsizetype>(rows.size()));
    out.choices.reserve(static_cast<qsizetype>(rows.size()));
    // Empty rows are passed over; a row with fewer than four columns has no path, so its name
    // stands in.
    for (const QStringList& row : rows)
        if (!row.isEmpty())
            add_character_choice(out, row[0], row.size() >= 4 ? row[3] : row[0]);
    return out;
}

CharacterChoices character_choices_of(const RosterTableModel& characters)
{
    CharacterChoices out;
    const int n = characters.rowCount();
    out.launch_map.reserve(n);
    out.choices.reserve(n);
    // Only rows that name an existing definition file can be launched.
    for (int r = 0; r < n; ++r)
        if (characters.is_character(r))
            add_character_choice(out, characters.cell(r, 0), characters.cell(r, 3));
    return out;
}

QStringList build_stage_choices(const std::vector<QStringList>& rows)
{
    QStringList out{QStringLiteral("random")};
    out.reserve(static_cast<qsizetype>(rows.size()) + 1);
    // value() gives an empty string for a missing column, so a short row is no error.
    for (const QStringList& row : rows)
        if (!row.isEmpty())
            out << stage_choice_text(row.value(0), row.value(1));
    return out;
}

QStringList stage_choices_of(const RosterTableModel& stages)
{
    QStringList out{QStringLiteral("random")};
    out.reserve(stages.rowCount() + 1);
    for (int r = 0; r < stages.rowCount(); ++r)
        out << stage_choice_text(stages.cell(r, 0), stages.cell(r, 1));
    return out;
}

} // namespace taviro

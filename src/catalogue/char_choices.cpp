#include "char_choices.h"

#include "catalogue/def_names.h"
#include "catalogue/stage_choice.h"
#include "common/file_paths.h"

namespace taviro {

CharacterChoices build_character_choices(const std::vector<QStringList>& rows)
{
    CharacterChoices out;
    out.launch_map.reserve(static_cast<qsizetype>(rows.size()));
    out.choices.reserve(static_cast<qsizetype>(rows.size()));
    for (const QStringList& row : rows) {
        if (row.isEmpty())
            continue;
        const QString name = row[0];
        const QString path = row.size() >= 4 ? row[3] : name;
        if (name == QLatin1String("space") || name == QLatin1String("randomselect"))
            continue;
        const QString target = path.isEmpty() ? name : path;
        // The plain name first; the longer keys are built only on a clash.
        QString key = name;
        auto taken = [&out, &target](const QString& candidate) {
            auto it = out.launch_map.constFind(candidate);
            return it != out.launch_map.constEnd() && *it != target;
        };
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
    return out;
}

QStringList build_stage_choices(const std::vector<QStringList>& rows)
{
    QStringList out{QStringLiteral("random")};
    out.reserve(static_cast<qsizetype>(rows.size()) + 1);
    for (const QStringList& row : rows)
        if (!row.isEmpty())
            out << stage_choice_text(row.value(0), row.value(1));
    return out;
}

} // namespace taviro

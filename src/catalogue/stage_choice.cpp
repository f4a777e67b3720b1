/*
 * Joins a stage's name and path into one choice text and takes the path out of it again.
 */
#include "stage_choice.h"

namespace taviro {

QString stage_choice_text(const QString& name, const QString& path)
{
    return name + QLatin1String(STAGE_SEPARATOR) + path;
}

QString stage_path_from_choice(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("random"))
        return {};
    const qsizetype at = text.lastIndexOf(QLatin1String(STAGE_SEPARATOR));
    if (at < 0)
        return trimmed;
    // sizeof counts the closing zero, so this skips five characters.
    return text.mid(at + qsizetype(sizeof(STAGE_SEPARATOR) - 1)).trimmed();
}

} // namespace taviro

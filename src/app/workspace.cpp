/*
 * Resolves paths and character names from the state the pages share, and announces changes of the
 * reading flag.
 */
#include "app/workspace.h"

#include "catalogue/def_names.h"

#include <QFileInfo>
#include <QStringListModel>

namespace taviro {

Workspace::Workspace(QObject* parent)
    : QObject(parent)
    , char_choices_model(new QStringListModel(this))
{
}

QString Workspace::engine_folder_if_valid() const
{
    if (base_path.isEmpty() || !QFileInfo(base_path).isDir())
        return {};
    return base_path;
}

QString Workspace::abs_from_rel(const QString& rel) const
{
    return join_engine_path(base_path, rel);
}

QString Workspace::resolve_char_path(const QString& display_name) const
{
    // A name without an entry in the map comes back unchanged.
    return char_launch_map.value(display_name, display_name);
}

void Workspace::set_reading(bool reading)
{
    // Setting the current state again emits nothing, so listeners hear only real changes.
    if (reading == reading_)
        return;
    reading_ = reading;
    emit reading_changed(reading);
}

} // namespace taviro

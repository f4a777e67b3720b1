/*
 * Picks the screenpack and lifebar of a Workspace and hands them to write_motif_files, once it is
 * clear that there is an engine folder to write into.
 */
#include "engine_config/engine_motif.h"

#include "app/workspace.h"
#include "engine_config/engine_config_files.h"
#include "i18n/translations.h"

#include <QFileInfo>

namespace taviro {

bool write_engine_motif(const Workspace& ws, QString* error)
{
    if (ws.base_path.isEmpty())
        return true;
    // Writing save/ into a vanished engine folder would create it again.
    if (!QFileInfo(ws.base_path).isDir()) {
        if (error)
            *error = t(QStringLiteral("invalid_folder"));
        return false;
    }
    QString motif;
    // An active path that is set but empty also gives way to the default.
    if (ws.active_motif_path && !ws.active_motif_path->isEmpty())
        motif = *ws.active_motif_path;
    else if (ws.default_motif_path)
        motif = *ws.default_motif_path;
    return write_motif_files(_config_paths(ws.base_path), motif, ws.lifebar_path, error);
}

} // namespace taviro

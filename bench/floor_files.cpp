/*
 * Runs the program's own prefetch with its other inputs left empty and flattens the resulting
 * sections into one list of paths in the file system's encoding.
 */
#include "floor_files.h"

#include "catalogue/load_prefetch.h"

#include <QDir>
#include <QFile>

FloorFiles floor_files(const std::string& engine_folder)
{
    const QString folder = QDir(QString::fromStdString(engine_folder)).absolutePath();
    const taviro::LoadPrefetch read = taviro::prefetch_load(taviro::LoadPrefetchInputs{folder, {}, {}, {}});
    FloorFiles files;
    files.engine_folder = QFile::encodeName(folder).toStdString();
    if (!read.roster_path.isEmpty())
        files.roster = QFile::encodeName(read.roster_path).toStdString();
    // Section and row order carry over to the list, and nothing is deduplicated here; rows of any
    // other kind add no path.
    for (const auto& section : read.rows)
        for (const taviro::RosterRowInfo& row : section)
            if (row.kind == taviro::EntryKind::File)
                files.definitions.push_back(QFile::encodeName(QDir(folder).filePath(row.file_rel)).toStdString());
    return files;
}

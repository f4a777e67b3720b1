#include "roster_location.h"

#include <QDir>
#include <QFileInfo>

namespace taviro {

namespace {

// The paths below `folders` whose next component is `name` in any letter case.
QStringList matching(const QStringList& folders, const QString& name)
{
    QStringList out;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& entry : entries)
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                out << dir.filePath(entry);
    }
    return out;
}

} // namespace

RosterFileSearch search_roster_file(const QString& engine_folder)
{
    RosterFileSearch result;
    if (engine_folder.isEmpty())
        return result;
    const QDir base(engine_folder);
    for (const QLatin1String rel : {QLatin1String("data/select.def"), QLatin1String("data/mugen1/select.def")}) {
        // The exact name first: one look at the disk in the common case.
        const QString exact = base.filePath(rel);
        QStringList found{base.path()};
        for (const QString& part : QString(rel).split(u'/'))
            found = matching(found, part);
        if (found.isEmpty()) {
            if (QFileInfo::exists(exact)) // a name the listing does not show
                result.path = exact;
            if (!result.path.isEmpty())
                return result;
            continue;
        }
        const qsizetype lower = found.indexOf(exact);
        result.path = found.takeAt(lower >= 0 ? lower : 0);
        result.others = found;
        return result;
    }
    return result;
}

QString find_roster_file(const QString& engine_folder)
{
    return search_roster_file(engine_folder).path;
}

} // namespace taviro

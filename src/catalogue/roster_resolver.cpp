#include "roster_resolver.h"

#include "common/file_paths.h"

#include <QDir>
#include <QFileInfo>

namespace taviro {

namespace {

// "Some Pack\sub" -> "Some Pack/sub"; a leading "./" goes.
QString slashed(const QString& entry)
{
    QString p = entry.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.startsWith(QLatin1String("./")))
        p.remove(0, 2);
    while (p.endsWith(u'/') && p.size() > 1)
        p.chop(1);
    return p;
}

bool ends_with_def(const QString& p)
{
    return p.endsWith(QLatin1String(".def"), Qt::CaseInsensitive);
}

} // namespace

namespace {

// How many of the decoration characters the text begins with (`from_end`:
// ends with).
qsizetype decoration_run(QStringView t, bool from_end)
{
    qsizetype n = 0;
    while (n < t.size()) {
        switch (t[from_end ? t.size() - 1 - n : n].unicode()) {
        case u'=':
        case u'-':
        case u'*':
        case u'#':
        case u'~':
        case u'_':
            ++n;
            continue;
        }
        break;
    }
    return n;
}

} // namespace

EntryKind entry_kind_of_text(const QString& entry)
{
    // Asked of every roster entry at start-up: one pass, no copy.
    const QStringView t = QStringView(entry).trimmed();
    // "==   blank. portrait area   ==": a caption drawn on the select screen.
    if (t.size() >= 4 && decoration_run(t, false) >= 2 && decoration_run(t, true) >= 2)
        return EntryKind::Filler;
    // Letter case folds one unit to one unit: other lengths never match.
    if (t.size() == 5 && t.compare(QLatin1String("empty"), Qt::CaseInsensitive) == 0)
        return EntryKind::EmptySlot;
    if (t.size() == 12 && t.compare(QLatin1String("randomselect"), Qt::CaseInsensitive) == 0)
        return EntryKind::RandomSelect;
    bool block = false;
    bool has_word = false;
    bool odd = false; // holds a character no file name holds
    for (const QChar c : t) {
        switch (c.unicode()) {
        case u'{':
        case u'}':
            block = true;
            break;
        case u'|':
        case u'*':
        case u'?':
        case u'<':
        case u'>':
        case u'"':
            odd = true;
            break;
        default:
            has_word = has_word || c.isLetterOrNumber();
        }
    }
    if (block)
        return EntryKind::Block;
    // A path that begins with "//" is a comment drawn as a box on the select screen.
    if (!has_word || odd || t.startsWith(QLatin1String("//")))
        return EntryKind::Filler;
    return EntryKind::Missing;
}

RosterResolver::RosterResolver(const QString& engine_folder, const TreeListing* tree)
    : engine_folder_(engine_folder)
    , engine_base_(engine_folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(engine_folder).absoluteFilePath()))
    , lookup_(engine_folder, tree)
{
}

namespace {

bool absolute(const QString& p)
{
    return !plainly_relative(p) && QDir::isAbsolutePath(p);
}

} // namespace

EntryResolution RosterResolver::found(const QString& file) const
{
    EntryResolution r;
    r.kind = EntryKind::File;
    r.file = file;
    // Files found below the engine folder start with it as written.
    r.rel = relative_below(engine_base_, file);
    if (r.rel.isEmpty())
        r.rel = relative_inside(engine_folder_, file);
    if (r.rel.isEmpty())
        r.rel = file;
    return r;
}

namespace {

// The file a character entry names: "kfm" -> "kfm/kfm.def".
QString character_file(const QString& entry)
{
    QString p = slashed(entry);
    // A folder name stands for the file of the same name inside it.
    if (!ends_with_def(p))
        p += QLatin1Char('/') + last_component(p) + QStringLiteral(".def");
    return p;
}

} // namespace

std::optional<EntryResolution> RosterResolver::character_as_written(const QString& entry) const
{
    const EntryKind kind = entry_kind_of_text(entry);
    if (kind != EntryKind::Missing)
        return EntryResolution{kind, {}, {}, {}};
    const QString p = character_file(entry);
    if (absolute(p))
        return std::nullopt;
    // The first place looked at: below the characters folder.
    if (const std::optional<QString> file = lookup_.file_as_written(QStringLiteral("chars/") + p))
        return found(*file);
    return std::nullopt;
}

std::optional<EntryResolution> RosterResolver::stage_as_written(const QString& entry) const
{
    const EntryKind kind = entry_kind_of_text(entry);
    if (kind != EntryKind::Missing && kind != EntryKind::EmptySlot && kind != EntryKind::RandomSelect)
        return EntryResolution{kind, {}, {}, {}};
    if (const std::optional<QString> file = lookup_.file_as_written(slashed(entry)))
        return found(*file);
    return std::nullopt;
}

EntryResolution RosterResolver::character(const QString& entry)
{
    const EntryKind kind = entry_kind_of_text(entry);
    if (kind != EntryKind::Missing)
        return {kind, {}, {}, {}};
    const QString p = character_file(entry);
    const QString under_chars = QStringLiteral("chars/") + p;
    const bool is_absolute = absolute(p);
    if (!is_absolute) {
        if (const QString file = lookup_.find_file(under_chars); !file.isEmpty())
            return found(file);
    }
    if (const QString file = lookup_.find_file(p); !file.isEmpty())
        return found(file);
    EntryResolution r;
    r.tried = is_absolute ? p : under_chars;
    return r;
}

EntryResolution RosterResolver::stage(const QString& entry)
{
    const EntryKind kind = entry_kind_of_text(entry);
    if (kind != EntryKind::Missing && kind != EntryKind::EmptySlot && kind != EntryKind::RandomSelect)
        return {kind, {}, {}, {}};
    const QString p = slashed(entry);
    if (const QString file = lookup_.find_file(p); !file.isEmpty())
        return found(file);
    EntryResolution r;
    r.tried = p;
    return r;
}

} // namespace taviro

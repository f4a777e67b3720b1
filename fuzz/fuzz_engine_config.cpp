// The engine's config files: the merged read and both writes over any
// save/config.ini and save/config.json. Nothing throws; the last "key = value"
// line of a key wins the merged read; a JSON file that does not parse is left
// byte for byte, one whose top level is not an object is replaced by an
// object, an object keeps its other members; the INI file keeps every line
// that does not hold a key the write sets, in order.
#include "common/ini_document.h"
#include "common/text_codec.h"
#include "engine_config/engine_config_files.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace taviro;

namespace {

// A short write aborts at once, since every later comparison assumes the file holds exactly these
// bytes. The file is closed on return, so the code under test reads it complete.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

// A file that cannot be opened aborts, so calling this after a write also demands that the write
// left a file, even where there was none before.
QByteArray get(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

QStringList text_lines(const QByteArray& bytes)
{
    // The pair \r\n stands first in the pattern so that it counts as one break, not two with an
    // empty line between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return decode_utf8_lossy(bytes).split(breaks);
}

// The value of the last plain "key = value" line of every key.
QHash<QString, QString> last_lines(const QByteArray& ini)
{
    // Sections are ignored and insert overwrites, so "A = 1" in one section and "A = 2" in a later
    // one leave "2". Keys are case-sensitive here: "Motif" and "motif" are two entries.
    QHash<QString, QString> out;
    for (const QString& raw : text_lines(ini)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
            continue;
        // The first equals sign divides the line: "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            out.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return out;
}

void check_merged_read(const ConfigPaths& paths, const QByteArray& ini)
{
    // The merged read is keyed by the lower-case name, so several spellings share one entry. Each
    // spelling in the INI file must find that entry, but only the one stored in it is held to its
    // own last value.
    const FlatConfig flat = _read_flat_config_dict(paths);
    const QHash<QString, QString> last = last_lines(ini);
    for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
        const auto found = flat.find(it.key().toLower());
        if (found == flat.end())
            std::abort();
        // Spelled exactly so, the entry holds the last line's value.
        if (found->second.key == it.key()
            && found->second.value != ordered_json(it.value().toStdString())) {
            fprintf(stderr, "key %s: read %s, last line %s\n", qPrintable(it.key()), found->second.value.dump().c_str(),
                    qPrintable(it.value()));
            std::abort();
        }
        const auto looked_up = _lookup_config(flat, {it.key()});
        if (!looked_up || *looked_up != found->second.value)
            std::abort();
    }
    for (const auto& [lower, entry] : flat)
        if (entry.key.toLower() != lower)
            std::abort();
}

// The lines of the INI bytes without those holding one of `keys` (any
// section) and without blank lines, which a write may add.
QByteArrayList kept_lines(const QByteArray& bytes, const QStringList& keys)
{
    QByteArrayList out;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QByteArray b = bytes;
    // Line ends are made alike first, so a write that changes only them does not seem to lose
    // lines. The lines stay as bytes, so a change to invalid UTF-8 in a kept line still shows.
    b.replace("\r\n", "\n").replace('\r', '\n');
    for (const QByteArray& line : b.split('\n')) {
        QByteArray t = line;
        // A byte order mark is cut off before the first kept line, so adding or dropping it makes
        // no difference to the comparison.
        if (out.isEmpty() && t.startsWith("\xEF\xBB\xBF"))
            t.remove(0, 3);
        t = t.trimmed();
        if (t.isEmpty())
            continue;
        // The key must match in case as well: with "Motif" in the list, a line "motif = x" is
        // still kept and must survive the write. A line that begins with the equals sign has no
        // key and is kept too.
        const qsizetype eq = t.indexOf('=');
        if (eq > 0 && !t.startsWith(';') && !t.startsWith('#') && !t.startsWith('[')
            && keys.contains(decode_utf8_lossy(t.left(eq).trimmed(), false)))
            continue;
        out << t;
    }
    return out;
}

bool subsequence(const QByteArrayList& small, const QByteArrayList& big)
{
    // Taking the earliest match for each line leaves the most lines for the rest, so one pass is
    // enough. Moving past a match makes duplicates count: [a, a] is not found in [a, b], while [a,
    // c] is found in [a, b, c].
    qsizetype j = 0;
    for (const QByteArray& s : small) {
        while (j < big.size() && big[j] != s)
            ++j;
        if (j == big.size())
            return false;
        ++j;
    }
    return true;
}

void check_json(const JsonFileRead& before, const QByteArray& before_bytes, const QString& path,
                const std::vector<std::pair<std::string, std::string>>& set, const char* object_member)
{
    const QByteArray after_bytes = get(path);
    if (before.state == JsonFileRead::State::Unparsable) {
        if (after_bytes != before_bytes)
            std::abort();
        return;
    }
    // Bytes that do not parse throw here, and the catch in the fuzz entry turns that into an
    // abort.
    const ordered_json after = ordered_json::parse(after_bytes.constBegin(), after_bytes.constEnd());
    if (!after.is_object())
        std::abort();
    // An empty value in the set places no demand on the file.
    for (const auto& [key, value] : set)
        if (!value.empty() && (!after.contains(key) || after[key] != value))
            std::abort();
    if (before.state == JsonFileRead::State::Ok && before.value.is_object()) {
        for (const auto& item : before.value.items()) {
            const std::string& key = item.key();
            const ordered_json& value = item.value();
            // A key paired with an empty value does not count as replaced: with an empty motif, an
            // old "Motif": 5 must still be 5 afterwards.
            const bool replaced = std::any_of(set.begin(), set.end(), [&](const auto& kv) { return kv.first == key && !kv.second.empty(); })
                || (object_member && key == object_member);
            // Members the write does not own keep their values (strings
            // that were not valid UTF-8 are written with replacements).
            if (!replaced && (!after.contains(key) || (after[key] != value && value.is_primitive() && !value.is_string())))
                std::abort();
        }
    }
}

QString value_text(FuzzedDataProvider& fdp)
{
    // Invalid bytes become replacement characters here, so the value can be written as UTF-8 and
    // compare equal when read back.
    QString s = QString::fromUtf8(fdp.ConsumeRandomLengthString(24));
    // Paths as the pages hold them: one line, no blanks at the ends.
    return s.remove(u'\r').remove(u'\n').trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The folder and its paths are shared by all inputs of the process; paths is built from dir
    // and so has to come after it.
    static QTemporaryDir dir;
    static const ConfigPaths paths = _config_paths(dir.path());
    try {
        FuzzedDataProvider fdp(data, size);
        const bool with_ini = fdp.ConsumeBool();
        const bool with_json = fdp.ConsumeBool();
        const QString motif = value_text(fdp);
        const QString lifebar = value_text(fdp);
        const QString width = value_text(fdp);
        const QByteArray ini = QByteArray::fromStdString(fdp.ConsumeRandomLengthString(4096));
        // This takes all the bytes left, so it has to be the last read from the provider.
        const QByteArray json = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

        // Files of the previous input are cleared away, so that a file whose flag is false is
        // really absent.
        QDir(paths.save_folder).removeRecursively();
        if (!make_folder(paths.save_folder))
            std::abort();
        if (with_ini)
            put(paths.ini_file, ini);
        if (with_json)
            put(paths.json_file, json);
        check_merged_read(paths, with_ini ? ini : QByteArray());

        // The screenpack write.
        const JsonFileRead json_before = read_json_file(paths.json_file);
        // The contents before the write are kept as the reference; an absent file counts as empty.
        const QByteArray ini_before = with_ini ? ini : QByteArray();
        const QByteArray json_bytes_before = with_json ? json : QByteArray();
        write_motif_files(paths, motif, lifebar);
        // Lines with these keys are left out on both sides, since the write may change them. The
        // other lines must all be there in the old order, with new ones allowed between.
        const QStringList motif_keys = {QStringLiteral("Motif"), QStringLiteral("LifeBar")};
        const QByteArray ini_after = get(paths.ini_file);
        if (!subsequence(kept_lines(ini_before, motif_keys), kept_lines(ini_after, motif_keys)))
            std::abort();
        const IniDocument doc = IniDocument::parse(ini_after);
        if (!motif.isEmpty() && doc.value(QStringLiteral("Config"), QStringLiteral("Motif")) != motif)
            std::abort();
        if (!lifebar.trimmed().isEmpty() && doc.value(QStringLiteral("Config"), QStringLiteral("LifeBar")) != lifebar.trimmed())
            std::abort();
        const std::string m = motif.toStdString();
        const std::string l = lifebar.trimmed().toStdString();
        // Both spellings of each key must hold the same value, unless it is empty.
        check_json(json_before, json_bytes_before, paths.json_file, {{"Motif", m}, {"motif", m}, {"LifeBar", l}, {"lifebar", l}},
                   nullptr);

        // The video write over what the first write left.
        const QByteArray ini_mid = get(paths.ini_file);
        const QByteArray json_mid = get(paths.json_file);
        const JsonFileRead json_mid_read = read_json_file(paths.json_file);
        const std::vector<std::pair<QString, QString>> entries = {
            {QStringLiteral("RenderMode"), QStringLiteral("OpenGL 3.3")}, {QStringLiteral("GameWidth"), width},
            {QStringLiteral("Fullscreen"), QStringLiteral("1")}, {QStringLiteral("Borderless"), QStringLiteral("0")}};
        const VideoWriteResult r = write_video_files(paths, entries);
        if (!r.ini_written)
            std::abort();
        QStringList video_keys;
        for (const auto& e : entries)
            video_keys << e.first;
        // The reference is the file after the first write, so the Motif and LifeBar lines must
        // survive the video write as well.
        if (!subsequence(kept_lines(ini_mid, video_keys), kept_lines(get(paths.ini_file), video_keys)))
            std::abort();
        const IniDocument video_doc = IniDocument::parse(get(paths.ini_file));
        // Unlike the motif check, this one has no exception for an empty value: an empty width
        // must read back as empty.
        for (const auto& [key, value] : entries)
            if (video_doc.value(QStringLiteral("Video"), key) != value)
                std::abort();
        check_json(json_mid_read, json_mid, paths.json_file, {}, "Video");
        // An unparsable file was already found unchanged by check_json, and parsing it here would
        // throw. In the others the text "1" for Fullscreen must have become the JSON value true,
        // while RenderMode stays a string.
        if (json_mid_read.state != JsonFileRead::State::Unparsable) {
            const QByteArray after = get(paths.json_file);
            const ordered_json doc_after = ordered_json::parse(after.constBegin(), after.constEnd());
            if (!doc_after["Video"].is_object() || doc_after["Video"]["Fullscreen"] != true
                || doc_after["Video"]["RenderMode"] != "OpenGL 3.3")
                std::abort();
        }
        // The merged read is checked again with both files as the writes left them: the last INI
        // lines must still win.
        check_merged_read(paths, get(paths.ini_file));
    } catch (const std::exception&) {
        std::abort();
    }
    return 0;
}

/*
 * Reads, merges and rewrites the engine's INI and JSON configuration in its save folder. The
 * merged read collects values from both files into a MergeList and folds it into a map with
 * lower-case keys, which _lookup_config searches. The two writers load the present file through
 * read_ini or read_json_file, change their own keys in memory and replace the file as a whole;
 * when loading fails, they leave that file as it is. JSON errors travel as a state in
 * JsonFileRead, so that a missing file can be created while an unparsable one stays untouched.
 */
#include "engine_config/engine_config_files.h"

#include "common/file_io.h"
#include "common/ini_document.h"
#include "common/text_codec.h"
#include "i18n/translations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace taviro {

namespace {

// Deeper documents are treated as unparsable: nothing the engine writes comes
// close, and it keeps the recursive writer far from the stack's limit.
constexpr int MAX_JSON_DEPTH = 512;

bool is_file(const QString& path)
{
    return QFileInfo(path).isFile();
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Follows the bracket depth in one flat scan, before anything is parsed. Brackets inside strings
// do not count: ["[["] has depth 1. With a limit of 512, reaching depth 513 ends the scan with
// true.
bool nesting_exceeds(const QByteArray& bytes, int limit)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (in_string) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not close the string, while a quote after two backslashes does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// The merge list: keyed by exact key; a repeated key keeps its first place.
class MergeList {
public:
    // Replaces the value where the key already stands, or appends it. index_ holds positions,
    // which stay right while the vector grows because nothing is removed.
    void merge(const QString& key, ordered_json value)
    {
        const auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            items_[*it].second = std::move(value);
            return;
        }
        index_.insert(key, items_.size());
        items_.emplace_back(key, std::move(value));
    }
    const std::vector<std::pair<QString, ordered_json>>& items() const { return items_; }
    // Spellings that differ in case fall together here, and the one standing last in items_ wins,
    // whichever got its value last. After merging Width=1, width=2 and Width=3 the list holds
    // Width=3, width=2, so the entry for width is 2.
    FlatConfig fold() const
    {
        FlatConfig out;
        for (const auto& [key, value] : items_)
            out[key.toLower()] = FlatEntry{key, value};
        return out;
    }

private:
    std::vector<std::pair<QString, ordered_json>> items_;
    QHash<QString, size_t> index_;
};

ordered_json json_string(const QString& text)
{
    return ordered_json(text.toStdString());
}

QString from_std(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Reads an existing INI file into a document; an absent file gives an empty
// one. False when the file exists but cannot be read (it must not be replaced).
bool read_ini(const QString& path, IniDocument& doc, QString* error)
{
    if (!QFileInfo::exists(path)) {
        doc = IniDocument();
        return true;
    }
    if (!is_file(path)) {
        if (error)
            *error = t(QStringLiteral("reason_is_folder"));
        return false;
    }
    const auto bytes = read_file(path);
    if (!bytes) {
        if (error)
            *error = t(QStringLiteral("reason_unreadable"));
        return false;
    }
    doc = IniDocument::parse(*bytes);
    return true;
}

// Gives a text the JSON type its key calls for: GameWidth 1280 becomes a number, VSync 1 becomes
// true, and RenderMode stays a string.
ordered_json video_json_value(const QString& key, const QString& text)
{
    static const QStringList numbers = {QStringLiteral("GameWidth"), QStringLiteral("GameHeight"), QStringLiteral("MSAA")};
    static const QStringList flags = {QStringLiteral("Fullscreen"), QStringLiteral("VSync"), QStringLiteral("KeepAspect"),
                                      QStringLiteral("Stretched"), QStringLiteral("WindowedBorderless"), QStringLiteral("Borderless")};
    // A value kept from the file (not a number, not 1 or 0) keeps its JSON
    // type: a number stays a number, anything else becomes a string.
    const auto kept = [&text]() -> ordered_json {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (ok)
            return ordered_json(n);
        const double d = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? ordered_json(d) : json_string(text);
    };
    if (numbers.contains(key)) {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? ordered_json(n) : kept();
    }
    // Only the texts 1 and 0 become booleans. A VSync of 2 is kept as the number 2, since true
    // would lose the difference.
    if (flags.contains(key)) {
        if (text == QLatin1String("1") || text == QLatin1String("0"))
            return ordered_json(text == QLatin1String("1"));
        return kept();
    }
    return json_string(text);
}

} // namespace

ConfigPaths _config_paths(const QString& engine_folder)
{
    const QString save = QDir(engine_folder).filePath(QStringLiteral("save"));
    return ConfigPaths{save, QDir(save).filePath(QStringLiteral("config.ini")), QDir(save).filePath(QStringLiteral("config.json"))};
}

// Tests the path, reads the bytes, notes BOM and line ending, limits the nesting and parses, in
// that order. value stays null unless state is Ok, while had_bom and newline are known even when
// parsing fails.
JsonFileRead read_json_file(const QString& path)
{
    JsonFileRead r;
    if (!is_file(path)) {
        // Missing allows a writer to create the file, so a folder of this name must not be
        // reported as that.
        r.state = QFileInfo::exists(path) ? JsonFileRead::State::Unreadable : JsonFileRead::State::Missing;
        if (r.state == JsonFileRead::State::Unreadable)
            r.error = t(QStringLiteral("reason_is_folder"));
        return r;
    }
    const auto bytes = read_file(path);
    if (!bytes) {
        r.state = JsonFileRead::State::Unreadable;
        r.error = t(QStringLiteral("reason_unreadable"));
        return r;
    }
    // The parser skips a BOM, so it is noted here for the rewrite. For the line ending the first
    // line break decides; a file without one leaves newline empty.
    r.had_bom = bytes->startsWith("\xEF\xBB\xBF");
    // A rewrite keeps the file's own line ending.
    if (const qsizetype lf = bytes->indexOf('\n'); lf >= 0)
        r.newline = lf > 0 && bytes->at(lf - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
    if (nesting_exceeds(*bytes, MAX_JSON_DEPTH)) {
        r.state = JsonFileRead::State::Unparsable;
        r.error = t(QStringLiteral("reason_nested"), {{QStringLiteral("n"), QString::number(MAX_JSON_DEPTH)}});
        return r;
    }
    try {
        r.value = ordered_json::parse(bytes->constBegin(), bytes->constEnd());
        r.state = JsonFileRead::State::Ok;
    } catch (const ordered_json::exception& e) {
        r.state = JsonFileRead::State::Unparsable;
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

// An existing folder counts as success. create_directories returns false for it too, so ec is
// tested and not the return value.
bool make_folder(const QString& path, QString* error)
{
    std::error_code ec;
    const std::filesystem::path p(path.toStdU16String());
    std::filesystem::create_directories(p, ec);
    if (ec) {
        if (error)
            *error = t(QStringLiteral("folder_not_created"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                                                             {QStringLiteral("reason"), QString::fromLocal8Bit(ec.message().c_str())}});
        return false;
    }
    // A plain file of this name would make later writes below it fail, so the result is confirmed
    // here.
    if (!std::filesystem::is_directory(p, ec)) {
        if (error)
            *error = t(QStringLiteral("folder_not_created"), {{QStringLiteral("path"), QDir::toNativeSeparators(path)},
                                                             {QStringLiteral("reason"), t(QStringLiteral("reason_not_folder"))}});
        return false;
    }
    return true;
}

// Sources are merged in rising priority: GameWidth=640 in the INI file replaces a 1280 from the
// JSON file.
FlatConfig _read_flat_config_dict(const ConfigPaths& paths)
{
    MergeList merged;
    const JsonFileRead json = read_json_file(paths.json_file);
    if (json.state == JsonFileRead::State::Ok && json.value.is_object()) {
        const auto video = json.value.find("Video");
        if (video != json.value.end() && video->is_object())
            for (const auto& [key, value] : video->items())
                merged.merge(from_std(key), value);
        // Nested members are left out. A null passes this test and hides an earlier value of the
        // same key.
        for (const auto& [key, value] : json.value.items())
            if (!value.is_object() && !value.is_array())
                merged.merge(from_std(key), value);
    }
    if (is_file(paths.ini_file)) {
        if (const auto bytes = read_file(paths.ini_file)) {
            const QString text = normalize_newlines(decode_utf8_lossy(*bytes), QStringLiteral("\n"));
            const QStringList lines = text.split(QLatin1Char('\n'));
            // Read as INI: sections in order of first appearance (a repeated
            // section counts as one), keys in order of first appearance with
            // their last value. One pass, so large files stay fast.
            std::vector<std::pair<QString, MergeList>> sections;
            QHash<QString, size_t> section_index;
            // Returns the list of a section and creates it at first sight. A new section can move
            // the vector's contents, so a returned reference holds good just until the next call;
            // current is therefore assigned from each call.
            auto section_list = [&](const QString& name) -> MergeList& {
                const auto it = section_index.constFind(name);
                if (it != section_index.constEnd())
                    return sections[*it].second;
                section_index.insert(name, sections.size());
                sections.emplace_back(name, MergeList());
                return sections.back().second;
            };
            // Keys before the first header belong to a section with an empty name.
            MergeList* current = &section_list(QString());
            for (const QString& raw : lines) {
                const QString line = raw.trimmed();
                if (line.startsWith(QLatin1Char('['))) {
                    // A header without a closing bracket leaves the current section as it is.
                    const qsizetype close = line.indexOf(QLatin1Char(']'));
                    if (close > 0)
                        current = &section_list(line.mid(1, close - 1).trimmed());
                    continue;
                }
                if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
                    continue;
                // The first equals sign divides the line: a=b=c gives key a with value b=c.
                if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq >= 0)
                    current->merge(line.left(eq).trimmed(), json_string(line.mid(eq + 1).trimmed()));
            }
            // With x=1 under [A], x=2 under [B] and x=3 under a second [A], this step gives 2,
            // because B comes after A. The line scan below then settles on 3.
            for (const auto& [name, entries] : sections)
                for (const auto& [key, value] : entries.items())
                    merged.merge(key, value);
            // The plain line scan: the last line of a key anywhere wins.
            for (const QString& raw : lines) {
                const QString line = raw.trimmed();
                if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))
                    || line.startsWith(QLatin1Char('[')))
                    continue;
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq < 0)
                    continue;
                merged.merge(line.left(eq).trimmed(), json_string(line.mid(eq + 1).trimmed()));
            }
        }
    }
    return merged.fold();
}

std::optional<ordered_json> _lookup_config(const FlatConfig& config, const QStringList& names)
{
    // The order of names is the order of preference. For GameWidth and Width, an entry width
    // counts only when gamewidth is absent.
    for (const QString& name : names) {
        const auto it = config.find(name.toLower());
        if (it == config.end())
            continue;
        if (it->second.value.is_null())
            return std::nullopt;
        return it->second.value;
    }
    return std::nullopt;
}

// Collects failures instead of stopping, except when the folder itself cannot be made, since both
// files lie in it. error is also written on success, with an empty text.
bool write_motif_files(const ConfigPaths& paths, const QString& motif, const QString& lifebar_text, QString* error)
{
    QStringList failures;
    auto fail = [&failures](const QString& path, const QString& reason) { failures << native(path) + QStringLiteral(": ") + reason; };
    QString reason;
    if (!make_folder(paths.save_folder, &reason)) {
        failures << reason; // names the folder itself
        if (error)
            *error = failures.join(QLatin1Char('\n'));
        return false;
    }
    // A lifebar of blanks counts as empty and leaves the LifeBar keys alone.
    const QString lifebar = lifebar_text.trimmed();

    // A file that already holds these values is not rewritten: a Save that
    // changes nothing leaves the engine's files exactly as they are.
    IniDocument ini;
    if (read_ini(paths.ini_file, ini, &reason)) {
        const bool existed = QFileInfo::exists(paths.ini_file);
        // Taken from the parsed document and not from the disk, so a difference that comes from
        // parsing and writing out again does not count as a change.
        const QByteArray before = ini.to_bytes();
        if (!existed)
            ini.ensure_section(QStringLiteral("Config"));
        if (!motif.isEmpty())
            ini.set(QStringLiteral("Config"), QStringLiteral("Motif"), motif);
        if (!lifebar.isEmpty())
            ini.set(QStringLiteral("Config"), QStringLiteral("LifeBar"), lifebar);
        const QByteArray after = ini.to_bytes();
        if ((!existed || after != before) && !write_file_atomic(paths.ini_file, after, &reason))
            fail(paths.ini_file, reason);
    } else {
        fail(paths.ini_file, reason);
    }

    JsonFileRead json = read_json_file(paths.json_file);
    if (json.state == JsonFileRead::State::Unreadable) {
        fail(paths.json_file, json.error);
    } else if (json.state == JsonFileRead::State::Unparsable) {
        fail(paths.json_file, t(QStringLiteral("reason_bad_json"), {{QStringLiteral("error"), json.error}}));
    } else {
        // A missing file, or one whose top level is not an object, starts from an empty object and
        // is written in any case.
        const bool kept = json.state == JsonFileRead::State::Ok && json.value.is_object();
        // A copy, since json.value is compared with root below.
        ordered_json root = kept ? json.value : ordered_json::object();
        if (!motif.isEmpty()) {
            root["Motif"] = motif.toStdString();
            root["motif"] = motif.toStdString();
        }
        if (!lifebar.isEmpty()) {
            root["LifeBar"] = lifebar.toStdString();
            root["lifebar"] = lifebar.toStdString();
        }
        if ((!kept || root != json.value) && !write_file_atomic(paths.json_file, json_file_bytes(root, json.had_bom, json.newline), &reason))
            fail(paths.json_file, reason);
    }
    if (error)
        *error = failures.join(QLatin1Char('\n'));
    return failures.isEmpty();
}

// Unlike write_motif_files it writes even when nothing changed, and it does not create save/,
// which save_config_ini does beforehand. It returns at the first failure, so the JSON file is
// touched only after the INI file is in place.
VideoWriteResult write_video_files(const ConfigPaths& paths, const std::vector<std::pair<QString, QString>>& entries)
{
    VideoWriteResult r;
    IniDocument ini;
    if (!read_ini(paths.ini_file, ini, &r.ini_error))
        return r;
    ini.ensure_section(QStringLiteral("Video"));
    for (const auto& [key, value] : entries)
        ini.set(QStringLiteral("Video"), key, value);
    if (!write_file_atomic(paths.ini_file, ini.to_bytes(), &r.ini_error))
        return r;
    r.ini_written = true;

    JsonFileRead json = read_json_file(paths.json_file);
    if (json.state == JsonFileRead::State::Unreadable || json.state == JsonFileRead::State::Unparsable) {
        r.json = json.state == JsonFileRead::State::Unreadable ? VideoWriteResult::Json::Unreadable : VideoWriteResult::Json::Unparsable;
        r.json_error = json.state == JsonFileRead::State::Unparsable
                           ? t(QStringLiteral("reason_json_syntax"), {{QStringLiteral("error"), json.error}})
                           : json.error;
        return r;
    }
    ordered_json root = json.state == JsonFileRead::State::Ok && json.value.is_object() ? std::move(json.value)
                                                                                        : ordered_json::object();
    // Indexing adds a null member when Video is absent, and the next test turns that or another
    // non-object into an empty object. ordered_json keeps members in a vector, so root must gain
    // no member while this reference is in use.
    ordered_json& video = root["Video"];
    if (!video.is_object())
        video = ordered_json::object();
    for (const auto& [key, value] : entries)
        video[key.toStdString()] = video_json_value(key, value);
    if (write_file_atomic(paths.json_file, json_file_bytes(root, json.had_bom, json.newline), &r.json_error))
        r.json = VideoWriteResult::Json::Written;
    else
        r.json = VideoWriteResult::Json::WriteFailed;
    return r;
}

} // namespace taviro

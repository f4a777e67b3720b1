/*
 * Turns the program's settings into the bytes of an INI-style file and back. write_settings lays
 * out the sections and escapes the keys; read_settings parses through IniDocument and undoes the
 * escaping. The reading can be split: read_settings with WithoutNames cuts the name sections out
 * before parsing, and read_stored_names picks up just those with a line scanner of its own. That
 * scanner has to treat line ends, headers and blanks as IniDocument does, or the two readers would
 * disagree about the same file.
 */
#include "settings_file.h"

#include "catalogue/def_names.h"
#include "common/ini_document.h"
#include "common/text_codec.h"

#include <QSet>
#include <cstring>
#include <optional>

namespace taviro {

namespace {

// The line scanner compares these names exactly, case included. write_settings spells most headers
// out as literals, so a section renamed here must be renamed there too.
const QString GENERAL = QStringLiteral("General");
const QString SCREENPACK = QStringLiteral("ScreenPack");
const QString CHARACTER_NAMES = QStringLiteral("CharacterNames");
const QString STAGE_NAMES = QStringLiteral("StageNames");
const QString ROSTER_CODE_PAGES = QStringLiteral("RosterCodePages");
const QString GIVEN_NAMES = QStringLiteral("GivenNames");
const QString MATCH_WINDOW = QStringLiteral("MatchWindow");
const QString USE_VIDEO_SETTINGS = QStringLiteral("UseVideoSettings");
// Keys of GivenNames: the kind, a colon, the stored name's key.
const QString GIVEN_CHARACTER = QStringLiteral("char:");
const QString GIVEN_STAGE = QStringLiteral("stage:");

// Whether the character at `i` would be misread if written bare, which can depend on its place:
// the blank in "a b" stays, the one in " ab" is escaped because readers trim the ends. "[", ";"
// and "#" matter only in front, where they would start a header or a comment.
bool needs_escape(const QString& key, qsizetype i)
{
    const QChar c = key[i];
    if (c == u'%' || c == u'=' || c == u'\n' || c == u'\r')
        return true;
    if (i == 0 && (c == u'[' || c == u';' || c == u'#'))
        return true;
    const bool blank = c == u' ' || c == u'\t';
    return blank && (i == 0 || i == key.size() - 1);
}

bool is_hex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Thousands of names are written at each start: ASCII text (most paths and
// names) goes in as it is, without a UTF-8 copy of its own.
void append_utf8(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out += text.toUtf8();
            return;
        }
    }
    const qsizetype at = out.size();
    // The resize leaves the new bytes unset; the loop below fills exactly that many, one for each
    // ASCII character.
    out.resize(at + text.size());
    char* to = out.data() + at;
    for (const QChar c : text)
        *to++ = char(c.unicode());
}

// Writes both texts as they are: callers escape the key first, since a bare "=" in it would move
// the split on reading.
void append_line(QByteArray& out, const QString& key, const QString& value, const QByteArray& newline)
{
    append_utf8(out, key);
    out += " = ";
    append_utf8(out, value);
    out += newline;
}

bool is_name_section(const QString& section)
{
    return section == CHARACTER_NAMES || section == STAGE_NAMES || section == GIVEN_NAMES;
}

// Visits the file line by line as IniDocument splits it (CR, LF or CRLF):
// visit(begin, end) with the line's bytes [begin, end) and, after, the next
// line's begin.
template <typename Visit>
void visit_lines(const QByteArray& bytes, Visit visit)
{
    const qsizetype n = bytes.size();
    const char* data = bytes.constData();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != '\n' && data[end] != '\r')
            ++end;
        // CR followed by LF is one line end: in "a", CR, LF, "b" the first line ends at 1 and the
        // next begins at 3. A last line without a line end gives n, which stops the loop.
        const qsizetype next = end >= n ? n : (data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ? end + 2 : end + 1;
        visit(start, end, next);
        start = next;
    }
}

// Where a line's text begins: after a first line's byte order mark and blanks.
qsizetype text_start(const char* data, qsizetype start, qsizetype end)
{
    qsizetype i = start;
    if (start == 0 && end >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < end && (data[i] == ' ' || data[i] == '\t'))
        ++i;
    // Equal to `end` for a blank line, so callers check that before they read data[i].
    return i;
}

// A line that starts with "[" (a header when a "]" follows; otherwise no
// entry either): the section it names, or none.
std::optional<QString> header_section(const char* data, qsizetype i, qsizetype end)
{
    // Needs i < end, or the length would wrap round. Text after the "]" is ignored and blanks
    // inside are trimmed: "[ StageNames ] x" names StageNames.
    const char* close = static_cast<const char*>(std::memchr(data + i + 1, ']', size_t(end - i - 1)));
    if (!close)
        return std::nullopt;
    return decode_utf8_lossy(QByteArrayView(data + i + 1, close - data - i - 1), false).trimmed();
}

// The file without the lines of its name sections.
QByteArray without_name_sections(const QByteArray& bytes)
{
    QByteArray out;
    const char* data = bytes.constData();
    bool dropping = false;
    visit_lines(bytes, [&](qsizetype start, qsizetype end, qsizetype next) {
        const qsizetype i = text_start(data, start, end);
        // The flag changes before the line is copied, so a name section's header goes with its
        // entries and the header that ends the section stays. A "[" line without "]" leaves the
        // flag alone.
        if (i < end && data[i] == '[')
            if (const auto section = header_section(data, i, end))
                dropping = is_name_section(*section);
        if (!dropping)
            out.append(data + start, next - start);
    });
    return out;
}

// The entries of the name sections as read_settings finds them (keys
// decoded; a key met again keeps its place and takes the later value),
// without a document of every line: the name sections hold thousands.
struct NameSections {
    OrderedStringMap characters;
    OrderedStringMap stages;
    // Unset means the file has no such section; set but empty means the section is there and names
    // nothing. read_stored_names treats the two differently.
    std::optional<OrderedStringMap> given;
};

NameSections read_name_sections(const QByteArray& bytes)
{
    NameSections found;
    const char* data = bytes.constData();
    OrderedStringMap* target = nullptr;
    visit_lines(bytes, [&](qsizetype start, qsizetype end, qsizetype) {
        qsizetype i = text_start(data, start, end);
        if (i >= end || data[i] == ';' || data[i] == '#')
            return;
        if (data[i] == '[') {
            if (const auto section = header_section(data, i, end)) {
                if (*section == CHARACTER_NAMES) {
                    target = &found.characters;
                } else if (*section == STAGE_NAMES) {
                    target = &found.stages;
                } else if (*section == GIVEN_NAMES) {
                    // A second GivenNames section adds to the first; emplacing again would discard
                    // the entries read so far.
                    if (!found.given)
                        found.given.emplace();
                    target = &*found.given;
                } else {
                    target = nullptr;
                }
            }
            return;
        }
        if (!target)
            return;
        // The first "=" splits the line: "a = b = c" gives the key "a" and the value "b = c". An
        // "=" belonging to the key was written as %3D, so it is not mistaken for the separator.
        const char* eq = static_cast<const char*>(std::memchr(data + i, '=', size_t(end - i)));
        if (!eq)
            return;
        qsizetype key_end = eq - data;
        while (key_end > i && (data[key_end - 1] == ' ' || data[key_end - 1] == '\t'))
            --key_end;
        qsizetype value_start = eq - data + 1;
        while (value_start < end && (data[value_start] == ' ' || data[value_start] == '\t'))
            ++value_start;
        qsizetype value_end = end;
        while (value_end > value_start && (data[value_end - 1] == ' ' || data[value_end - 1] == '\t'))
            --value_end;
        // Still encoded at this point. A GivenNames key decoded here would be decoded twice: a%41
        // is written as a%2541, one decoding restores it, and a second would make it aA.
        const QString key = decode_utf8_lossy(QByteArrayView(data + i, key_end - i), false);
        // Name keys are decoded here; GivenNames keys once their kind is cut off.
        target->set(found.given && target == &*found.given ? key : decode_settings_key(key),
                    decode_utf8_lossy(QByteArrayView(data + value_start, value_end - value_start), false));
    });
    return found;
}

// Different stored keys can become the same one once normalised; the later name then replaces the
// earlier.
void fill_names(OrderedStringMap& target, const OrderedStringMap& stored)
{
    target.reserve(stored.entries().size());
    for (const auto& [key, value] : stored.entries())
        if (!key.isEmpty() && !value.isEmpty())
            target.set(_norm_rel(key), value);
}

// The keys of `stored` named in `given` (normalised as the stored keys are).
QSet<QString> given_keys(const OrderedStringMap& stored, const std::optional<QStringList>& given)
{
    QSet<QString> keys;
    const OrderedStringMap kept = names_given(stored, given);
    for (const auto& [key, name] : kept.entries())
        keys.insert(key);
    return keys;
}

} // namespace

QString encode_settings_key(const QString& key)
{
    bool plain = true;
    for (qsizetype i = 0; i < key.size() && plain; ++i)
        plain = !needs_escape(key, i);
    if (plain)
        return key;
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Positions are those of the original key, not of `out`. The characters escaped are all
        // below 0x80, so two digits are enough: "=" becomes %3D, a tab %09.
        if (needs_escape(key, i))
            out += QStringLiteral("%%1").arg(key[i].unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += key[i];
    }
    return out;
}

QString decode_settings_key(const QString& key)
{
    if (!key.contains(u'%'))
        return key;
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // A "%" without two hex digits after it is kept as it stands, so a hand-written "100%"
        // stays "100%".
        if (key[i] == u'%' && i + 2 < key.size() && is_hex(key[i + 1]) && is_hex(key[i + 2])) {
            out += QChar(key.mid(i + 1, 2).toInt(nullptr, 16));
            // Passes the two digits, while the loop's own step passes the "%". The decoded
            // character is not looked at again: %253D gives %3D, not "=".
            i += 2;
            continue;
        }
        out += key[i];
    }
    return out;
}

QByteArray write_settings(const SettingsValues& v, const QByteArray& newline)
{
    // The stored names make most of the file: room for them at once, not in
    // doubling steps that copy the whole file so far.
    qsizetype expected = 512;
    // An estimate, not a limit: sizes count UTF-16 units, so escaped keys and names outside ASCII
    // take more bytes, and the array then grows. The 3 is the " = ".
    for (const OrderedStringMap* names : {&v.char_names, &v.stage_names})
        for (const auto& [key, name] : names->entries())
            expected += key.size() + name.size() + 3 + newline.size();
    if (v.given_names)
        for (const QStringList* keys : {&v.given_names->characters, &v.given_names->stages})
            for (const QString& key : *keys)
                expected += GIVEN_STAGE.size() + key.size() + 4 + newline.size();
    QByteArray out;
    out.reserve(expected);
    out += "[General]" + newline;
    append_line(out, QStringLiteral("TaviroFolder"), v.engine_folder, newline);
    append_line(out, QStringLiteral("Language"), v.language, newline);
    out += newline;
    out += "[ScreenPack]" + newline;
    append_line(out, QStringLiteral("Current"), v.current_motif, newline);
    append_line(out, QStringLiteral("Default"), v.default_motif, newline);
    append_line(out, QStringLiteral("LifeBar"), v.lifebar, newline);
    out += newline;
    out += "[CharacterNames]" + newline;
    for (const auto& [key, name] : v.char_names.entries())
        append_line(out, encode_settings_key(key), name, newline);
    out += newline;
    out += "[StageNames]" + newline;
    for (const auto& [key, name] : v.stage_names.entries())
        append_line(out, encode_settings_key(key), name, newline);
    out += newline;
    if (!v.roster_code_pages.empty()) {
        out += "[RosterCodePages]" + newline;
        for (const auto& [folder, code_page] : v.roster_code_pages.entries())
            append_line(out, encode_settings_key(folder), code_page, newline);
        out += newline;
    }
    // The header is written even when both lists are empty. That keeps "the player gave none"
    // apart from "not known", which counts every name as given.
    if (v.given_names) {
        out += "[GivenNames]" + newline;
        // The kind goes in front of the already encoded key, so that the key's own first character
        // is still tested as first: "[a]/b" becomes "char:%5Ba]/b".
        for (const QString& key : v.given_names->characters)
            append_line(out, GIVEN_CHARACTER + encode_settings_key(key), QStringLiteral("1"), newline);
        for (const QString& key : v.given_names->stages)
            append_line(out, GIVEN_STAGE + encode_settings_key(key), QStringLiteral("1"), newline);
        out += newline;
    }
    if (v.match_window_from_video) {
        out += "[" + MATCH_WINDOW.toUtf8() + "]" + newline;
        append_line(out, USE_VIDEO_SETTINGS, QStringLiteral("1"), newline);
        out += newline;
    }
    return out;
}

SettingsValues read_settings(const QByteArray& bytes, SettingsPart part)
{
    // With WithoutNames the name maps come back empty and given_names unset, whatever the file
    // holds. Such a result must get its names filled in before it is written back, or the stored
    // names would be lost.
    const IniDocument doc = IniDocument::parse(part == SettingsPart::All ? bytes : without_name_sections(bytes));
    SettingsValues v;
    v.engine_folder = doc.value(GENERAL, QStringLiteral("TaviroFolder")).value_or(QString());
    v.language = doc.value(GENERAL, QStringLiteral("Language")).value_or(QString());
    v.current_motif = doc.value(SCREENPACK, QStringLiteral("Current")).value_or(QString());
    v.default_motif = doc.value(SCREENPACK, QStringLiteral("Default")).value_or(QString());
    v.lifebar = doc.value(SCREENPACK, QStringLiteral("LifeBar")).value_or(QString());
    const auto char_entries = doc.entries(CHARACTER_NAMES);
    v.char_names.reserve(char_entries.size());
    for (const auto& [key, value] : char_entries)
        v.char_names.set(decode_settings_key(key), value);
    const auto stage_entries = doc.entries(STAGE_NAMES);
    v.stage_names.reserve(stage_entries.size());
    for (const auto& [key, value] : stage_entries)
        v.stage_names.set(decode_settings_key(key), value);
    // A blank code page counts as none chosen. The names above are kept even when empty;
    // read_stored_names is the reader that drops those.
    for (const auto& [key, value] : doc.entries(ROSTER_CODE_PAGES))
        if (!value.trimmed().isEmpty())
            v.roster_code_pages.set(decode_settings_key(key), value.trimmed());
    if (doc.sections().contains(GIVEN_NAMES)) {
        SettingsValues::GivenNames given;
        for (const auto& [key, value] : doc.entries(GIVEN_NAMES)) {
            if (key.startsWith(GIVEN_CHARACTER))
                given.characters << decode_settings_key(key.mid(GIVEN_CHARACTER.size()));
            else if (key.startsWith(GIVEN_STAGE))
                given.stages << decode_settings_key(key.mid(GIVEN_STAGE.size()));
        }
        v.given_names = std::move(given);
    }
    // Only "1" switches it on; a missing key or a text such as "true" reads as off.
    v.match_window_from_video = doc.value(MATCH_WINDOW, USE_VIDEO_SETTINGS).value_or(QString()).trimmed() == QLatin1String("1");
    return v;
}

// Keeps the order of `stored`. Keys are compared as they stand, so both sides must be in the same
// form. An empty list gives an empty map, unlike no list at all.
OrderedStringMap names_given(const OrderedStringMap& stored, const std::optional<QStringList>& given)
{
    if (!given)
        return stored;
    const QSet<QString> wanted(given->begin(), given->end());
    OrderedStringMap out;
    for (const auto& [key, name] : stored.entries())
        if (wanted.contains(key))
            out.set(key, name);
    return out;
}

StoredNames read_stored_names(const QByteArray& bytes)
{
    const NameSections found = read_name_sections(bytes);
    StoredNames names;
    fill_names(names.characters, found.characters);
    fill_names(names.stages, found.stages);
    // Without the record (an older copy wrote the file) every stored name
    // counts as given.
    std::optional<QStringList> characters_given, stages_given;
    // Both lists are set as soon as the section exists: if it names only stages, no character
    // counts as given, instead of all of them.
    if (found.given) {
        characters_given = QStringList();
        stages_given = QStringList();
        // The kind is cut off, the rest decoded and then normalised as fill_names does with the
        // stored keys; otherwise a given key could miss its name. The entry's value plays no part.
        for (const auto& [key, value] : found.given->entries()) {
            if (key.startsWith(GIVEN_CHARACTER))
                *characters_given << _norm_rel(decode_settings_key(key.mid(GIVEN_CHARACTER.size())));
            else if (key.startsWith(GIVEN_STAGE))
                *stages_given << _norm_rel(decode_settings_key(key.mid(GIVEN_STAGE.size())));
        }
    }
    names.characters_given = given_keys(names.characters, characters_given);
    names.stages_given = given_keys(names.stages, stages_given);
    return names;
}

} // namespace taviro

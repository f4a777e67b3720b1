#include "settings_file.h"

#include "common/ini_document.h"

#include <QSet>

namespace taviro {

namespace {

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

void append_line(QByteArray& out, const QString& key, const QString& value, const QByteArray& newline)
{
    out += key.toUtf8();
    out += " = ";
    out += value.toUtf8();
    out += newline;
}

} // namespace

QString encode_settings_key(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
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
        if (key[i] == u'%' && i + 2 < key.size() && is_hex(key[i + 1]) && is_hex(key[i + 2])) {
            out += QChar(key.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
            continue;
        }
        out += key[i];
    }
    return out;
}

QByteArray write_settings(const SettingsValues& v, const QByteArray& newline)
{
    QByteArray out;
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
    if (v.given_names) {
        out += "[GivenNames]" + newline;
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

SettingsValues read_settings(const QByteArray& bytes)
{
    const IniDocument doc = IniDocument::parse(bytes);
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
    v.match_window_from_video = doc.value(MATCH_WINDOW, USE_VIDEO_SETTINGS).value_or(QString()).trimmed() == QLatin1String("1");
    return v;
}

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

} // namespace taviro

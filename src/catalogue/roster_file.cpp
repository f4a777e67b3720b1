#include "roster_file.h"

#include "common/text_codec.h"

#include <QRegularExpression>
#include <QStringView>

namespace taviro {

namespace {

constexpr char BOM[] = "\xEF\xBB\xBF";

struct Section {
    qsizetype header_start = 0; // the "[" of the header
    qsizetype body_start = 0;   // just after the "]"
    qsizetype body_end = 0;     // before the line break ahead of the next "[" line, or the end
};

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

// The first line break at or after `pos`, or the end of the text.
qsizetype line_end(const QString& t, qsizetype pos)
{
    const qsizetype n = t.size();
    while (pos < n && t[pos] != u'\n' && t[pos] != u'\r')
        ++pos;
    return pos;
}

// Where the line after the break at `pos` begins.
qsizetype after_break(const QString& t, qsizetype pos)
{
    if (pos + 1 < t.size() && t[pos] == u'\r' && t[pos + 1] == u'\n')
        return pos + 2;
    return pos + 1;
}

// Every section of that name, in order and without overlap: a header that
// stands inside an earlier body of the same name belongs to that body.
std::vector<Section> find_sections(const QString& t, const QString& name)
{
    const QString header = QLatin1Char('[') + name + QLatin1Char(']');
    const qsizetype n = t.size();
    std::vector<Section> out;
    qsizetype ls = 0;
    while (ls <= n) {
        qsizetype p = ls;
        while (p < n && is_blank(t[p]))
            ++p;
        if (QStringView(t).mid(p).startsWith(header, Qt::CaseInsensitive)) {
            Section s{p, p + header.size(), n};
            for (qsizetype e = line_end(t, s.body_start); e < n;) {
                const qsizetype next = after_break(t, e);
                if (next < n && t[next] == u'[') {
                    s.body_end = e;
                    break;
                }
                e = line_end(t, next);
            }
            out.push_back(s);
            if (s.body_end == n)
                break;
            ls = after_break(t, s.body_end);
            continue;
        }
        const qsizetype e = line_end(t, ls);
        if (e >= n)
            break;
        ls = after_break(t, e);
    }
    return out;
}

// A line beginning with "[" in its first column would end the section on the
// next reading; one leading blank keeps it an entry (reading trims it away).
QString entry_line(QString line)
{
    if (line.startsWith(u'['))
        line.prepend(u' ');
    return line;
}

QStringList body_lines(const QString& t, const Section& s)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return t.mid(s.body_start, s.body_end - s.body_start).split(breaks);
}

} // namespace

RosterText decode_roster(const QByteArray& bytes)
{
    RosterText r;
    r.bom = bytes.startsWith(BOM);
    const QByteArray body = r.bom ? bytes.mid(3) : bytes;
    r.cp1252 = !is_valid_utf8(body);
    r.text = r.cp1252 ? decode_cp1252(body) : QString::fromUtf8(body);
    // fromUtf8 drops a byte-order mark at the start of what it decodes: a
    // second mark right after the first is text and must be written back.
    if (!r.cp1252 && body.startsWith(BOM))
        r.text.prepend(QChar(0xFEFF));
    return r;
}

QByteArray encode_roster(const RosterText& roster)
{
    QByteArray out = roster.bom ? QByteArray(BOM) : QByteArray();
    out += roster.cp1252 ? encode_cp1252(roster.text) : roster.text.toUtf8();
    return out;
}

RosterEntries parse_roster(const QString& text)
{
    RosterEntries out;
    const auto chars = find_sections(text, QStringLiteral("Characters"));
    if (!chars.empty()) {
        for (const QString& raw : body_lines(text, chars.front())) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            const QStringList fields = line.split(u',');
            RosterCharacter c;
            c.path = fields[0].trimmed();
            c.stage = fields.size() >= 2 ? fields[1].trimmed() : QStringLiteral("random");
            out.characters.push_back(std::move(c));
        }
    }
    const auto stages = find_sections(text, QStringLiteral("ExtraStages"));
    if (!stages.empty()) {
        for (const QString& raw : body_lines(text, stages.front())) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            out.stages << line.section(u',', 0, 0).trimmed();
        }
    }
    return out;
}

QStringList character_lines(const std::vector<QStringList>& rows)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const QStringList& row : rows) {
        QString line = row.value(3);
        if (const QString stage = row.value(1); !stage.isEmpty())
            line += QStringLiteral(", ") + stage;
        if (const QString order = row.value(2); !order.isEmpty())
            line += QStringLiteral(", order=") + order;
        out << entry_line(line);
    }
    return out;
}

QStringList stage_lines(const std::vector<QStringList>& rows)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const QStringList& row : rows)
        out << entry_line(row.value(1));
    return out;
}

QString replace_roster_section(const QString& text, const QString& name, const QStringList& lines,
                               const QString& newline)
{
    const auto sections = find_sections(text, name);
    if (sections.empty())
        return text;
    const QString replacement = QLatin1Char('[') + name + QLatin1Char(']') + newline + lines.join(newline) + newline;
    QString out;
    out.reserve(text.size() + replacement.size() * static_cast<qsizetype>(sections.size()));
    qsizetype kept_from = 0;
    for (const Section& s : sections) {
        out += QStringView(text).mid(kept_from, s.header_start - kept_from);
        out += replacement;
        kept_from = s.body_end;
    }
    out += QStringView(text).mid(kept_from);
    return out;
}

QString first_line_ending(const QString& text, const QString& fallback)
{
    const qsizetype e = line_end(text, 0);
    if (e >= text.size())
        return fallback;
    return after_break(text, e) == e + 2 ? QStringLiteral("\r\n") : QString(text[e]);
}

} // namespace taviro

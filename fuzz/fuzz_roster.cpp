// The roster file: read, rewrite both sections as Save does, read again.
// The rewrite is compared with a line-by-line model of the sections, so every
// byte outside the replaced section bodies must be unchanged, and reading the
// written file must give back the rows that were written.
#include "catalogue/roster_file.h"
#include "common/text_codec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace taviro;

namespace {

struct Line {
    QString text;  // without its line break
    QString brk;   // "\r\n", "\r", "\n" or empty at the end
};

std::vector<Line> split_lines(const QString& t)
{
    std::vector<Line> out;
    qsizetype start = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i] != u'\n' && t[i] != u'\r')
            continue;
        const qsizetype len = (t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? 2 : 1;
        out.push_back({t.mid(start, i - start), t.mid(i, len)});
        i += len - 1;
        start = i + 1;
    }
    out.push_back({t.mid(start), QString()});
    return out;
}

// The header's position in the line (after blanks), or -1.
qsizetype header_at(const QString& line, const QString& header)
{
    qsizetype p = 0;
    while (p < line.size() && (line[p] == u' ' || line[p] == u'\t'))
        ++p;
    return QStringView(line).mid(p).startsWith(header, Qt::CaseInsensitive) ? p : -1;
}

// The model: a section runs from its header to the line break before the
// next line that begins with "[" in its first column, or to the end.
QString model_replace(const QString& text, const QString& name, const QStringList& lines, const QString& nl)
{
    const QString header = QLatin1Char('[') + name + QLatin1Char(']');
    const std::vector<Line> all = split_lines(text);
    QString out;
    size_t i = 0;
    while (i < all.size()) {
        const qsizetype at = header_at(all[i].text, header);
        if (at < 0) {
            out += all[i].text + all[i].brk;
            ++i;
            continue;
        }
        out += all[i].text.left(at) + header + nl + lines.join(nl) + nl;
        size_t last = i;
        while (last + 1 < all.size() && !all[last + 1].text.startsWith(u'['))
            ++last;
        // The break before the next header stays; at the end nothing stays.
        if (last + 1 < all.size())
            out += all[last].brk;
        i = last + 1;
    }
    return out;
}

QString pick(FuzzedDataProvider& fdp)
{
    QString s = QString::fromUtf8(fdp.ConsumeRandomLengthString(12));
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(','));
    return s.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const QByteArray other_bytes = QByteArray::fromStdString(fdp.ConsumeRandomLengthString(512));
    const bool mixed_orders = fdp.ConsumeBool();
    const std::string rest = fdp.ConsumeRemainingBytesAsString();
    const QByteArray bytes = QByteArray::fromStdString(rest);

    RosterText roster = decode_roster(bytes);
    if (encode_roster(roster) != bytes)
        std::abort();
    // The rows written: those of this file, then those another file gives
    // (through the same code page, as the tables would hold them).
    const RosterEntries read = parse_roster(roster.text);
    RosterText other = decode_roster(other_bytes);
    if (roster.cp1252)
        other.text = decode_cp1252(encode_cp1252(other.text));
    const RosterEntries extra = parse_roster(other.text);
    FuzzedDataProvider orders(reinterpret_cast<const uint8_t*>(other_bytes.constData()), size_t(other_bytes.size()));
    std::vector<QStringList> chars;
    std::vector<QStringList> stages;
    for (const auto* entries : {&read, &extra}) {
        for (const RosterCharacter& c : entries->characters) {
            QString order = mixed_orders ? pick(orders) : QString();
            if (order.isEmpty())
                order = QStringLiteral("1");
            if (roster.cp1252)
                order = decode_cp1252(encode_cp1252(order));
            chars.push_back({QStringLiteral("Name"), c.stage, order, c.path});
        }
        for (const QString& s : entries->stages)
            stages.push_back({QStringLiteral("Name"), s});
    }

    const QString nl = first_line_ending(roster.text, QStringLiteral("\n"));
    const QStringList char_text = character_lines(chars);
    const QStringList stage_text = stage_lines(stages);
    RosterText saved = roster;
    saved.text = replace_roster_section(saved.text, QStringLiteral("Characters"), char_text, nl);
    saved.text = replace_roster_section(saved.text, QStringLiteral("ExtraStages"), stage_text, nl);
    const QString expected = model_replace(model_replace(roster.text, QStringLiteral("Characters"), char_text, nl),
                                           QStringLiteral("ExtraStages"), stage_text, nl);
    if (saved.text != expected)
        std::abort();
    const QByteArray written = encode_roster(saved);
    RosterText reread_text = decode_roster(written);
    if (reread_text.cp1252 != saved.cp1252) {
        // A Windows-1252 file whose other bytes happen to form valid UTF-8 is
        // read as UTF-8 once the rewrite dropped the bytes that were not:
        // the bytes are the same, so compare in the code page it was written in.
        if (!saved.cp1252)
            std::abort();
        reread_text.text = decode_cp1252(saved.bom ? written.mid(3) : written);
    }
    if (reread_text.text != saved.text)
        std::abort();

    // Reading back: a section that was there holds exactly the rows written.
    // A written line that is itself a header of one of the two sections (an
    // indented "[ExtraStages]" read as an entry) has no unambiguous reading.
    const auto is_header = [](const QString& l) {
        return header_at(l, QStringLiteral("[Characters]")) >= 0 || header_at(l, QStringLiteral("[ExtraStages]")) >= 0;
    };
    if (std::any_of(char_text.begin(), char_text.end(), is_header)
        || std::any_of(stage_text.begin(), stage_text.end(), is_header))
        return 0;
    const std::vector<Line> original = split_lines(roster.text);
    // A header indented inside the body of the other section starts a
    // section that the other one's rewrite replaces: the two overlap and no
    // reading gives both lists back.
    enum class In { None, Chars, Stages } in = In::None;
    for (const Line& l : original) {
        if (l.text.startsWith(u'['))
            in = In::None;
        if (header_at(l.text, QStringLiteral("[Characters]")) >= 0) {
            if (in == In::Stages)
                return 0;
            in = In::Chars;
        } else if (header_at(l.text, QStringLiteral("[ExtraStages]")) >= 0) {
            if (in == In::Chars)
                return 0;
            in = In::Stages;
        }
    }
    const auto holds = [&original](const char* header) {
        return std::any_of(original.begin(), original.end(),
                           [header](const Line& l) { return header_at(l.text, QLatin1String(header)) >= 0; });
    };
    const RosterEntries back = parse_roster(reread_text.text);
    if (holds("[Characters]")) {
        if (back.characters.size() != chars.size())
            std::abort();
        for (size_t i = 0; i < chars.size(); ++i) {
            const QStringList& row = chars[i];
            // An empty Stage cell writes no stage field: the order parameter
            // then stands in the stage position.
            const QString stage = !row[1].isEmpty() ? row[1] : QStringLiteral("order=") + row[2];
            if (back.characters[i].path != row[3] || back.characters[i].stage != stage)
                std::abort();
        }
    } else if (!back.characters.empty()) {
        std::abort();
    }
    if (holds("[ExtraStages]")) {
        // A stage row without a path writes an empty line, which is no entry.
        QStringList want;
        for (const QStringList& row : stages)
            if (!row[1].isEmpty())
                want << row[1];
        if (back.stages != want) {
            fprintf(stderr, "stages written: [%s]\nstages read back: [%s]\n", qPrintable(want.join(QStringLiteral("|"))),
                    qPrintable(back.stages.join(QStringLiteral("|"))));
            std::abort();
        }
    } else if (!back.stages.isEmpty()) {
        std::abort();
    }
    return 0;
}

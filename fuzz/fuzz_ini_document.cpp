// The INI document: parse, then set a series of keys (existing ones, new ones,
// in existing and new sections), checking after each step that
// - a line that does not hold the key keeps its bytes and its place, and a
//   line that holds it keeps everything up to its value;
// - new lines are only the key's line and, for a new section, its header
//   and the empty line after it;
// - the key reads back with the value set;
// and at the end that every key set reads back with its last value and every
// other key keeps its value.
#include "common/ini_document.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdlib>
#include <map>
#include <vector>

using taviro::IniDocument;

namespace {

struct Line {
    QByteArray text;
    QByteArray ending;
};

std::vector<Line> split_lines(const QByteArray& b)
{
    std::vector<Line> out;
    const qsizetype n = b.size();
    for (qsizetype start = 0; start < n;) {
        qsizetype i = start;
        while (i < n && b[i] != '\n' && b[i] != '\r')
            ++i;
        const qsizetype len = i == n ? 0 : (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ? 2 : 1;
        out.push_back({b.mid(start, i - start), b.mid(i, len)});
        start = i + len;
    }
    return out;
}

// Text that stands as a key, a value or a section name as it is given.
QString clean(FuzzedDataProvider& fdp, bool name)
{
    QString s = QString::fromUtf8(fdp.ConsumeRandomLengthString(12));
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0xFEFF));
    if (name) {
        s.remove(QLatin1Char('=')).remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char(';')).remove(QLatin1Char('#'));
        s = s.trimmed();
        if (s.isEmpty())
            s = QStringLiteral("k");
    }
    return s.trimmed();
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The line holds `key` and now reads "<what stood up to the old value><value>
// <the blanks that followed the old value>". What stands up to the value is
// everything through the first "=" and the blanks after it; when the old value
// was empty those blanks are all the line has after "=", so none of them
// counts as following the value.
bool same_up_to_value(const QByteArray& before, const QByteArray& after, const QString& key, const QString& value,
                      bool first_line)
{
    const qsizetype eq = before.indexOf('=');
    if (eq < 0)
        return false;
    qsizetype start = eq + 1;
    while (start < before.size() && blank(before[start]))
        ++start;
    qsizetype end = before.size();
    while (end > start && blank(before[end - 1]))
        --end;
    if (after != before.left(start) + value.toUtf8() + before.mid(end))
        return false;
    // The line, read on its own, holds the key (as the document reads it: a
    // byte-order mark is one only on the first line, elsewhere it is part of
    // the key).
    return bool(IniDocument::parse(first_line ? before : "\n" + before).value(QString(), key));
}

bool one_step_is_clean(const QByteArray& before, const QByteArray& after, const QString& section, const QString& key,
                       const QString& value)
{
    const std::vector<Line> p = split_lines(before);
    const std::vector<Line> n = split_lines(after);
    if (n.size() == p.size()) {
        for (size_t i = 0; i < p.size(); ++i) {
            if (n[i].ending != p[i].ending)
                return false;
            if (n[i].text != p[i].text && !same_up_to_value(p[i].text, n[i].text, key, value, i == 0))
                return false;
        }
        return true;
    }
    // Added: the key's line, and a new section's header and empty line.
    const QByteArray entry = (key + QStringLiteral(" = ") + value).toUtf8();
    const QByteArray header = (QStringLiteral("[") + section + QStringLiteral("]")).toUtf8();
    size_t o = 0;
    int entries = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (o < n.size() && n[o].text != p[i].text) {
            if (n[o].text == entry)
                ++entries;
            else if (n[o].text != header && !n[o].text.isEmpty())
                return false;
            ++o;
        }
        if (o >= n.size())
            return false;
        // Only the line that ended the file without a break may gain one.
        if (n[o].ending != p[i].ending && !(i + 1 == p.size() && p[i].ending.isEmpty()))
            return false;
        ++o;
    }
    for (; o < n.size(); ++o) {
        if (n[o].text == entry)
            ++entries;
        else if (n[o].text != header && !n[o].text.isEmpty())
            return false;
    }
    return entries == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    struct Set {
        int section; // index into the sections, or -1 for a new one
        int key;     // index into its keys, or -1 for a new one
        QString new_section, new_key, value;
    };
    std::vector<Set> plan(fdp.ConsumeIntegralInRange(1, 5));
    for (Set& s : plan) {
        s.section = fdp.ConsumeIntegralInRange(-1, 7);
        s.key = fdp.ConsumeIntegralInRange(-1, 7);
        s.new_section = clean(fdp, true);
        s.new_key = clean(fdp, true);
        s.value = clean(fdp, false);
    }
    const QByteArray bytes = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());
    IniDocument doc = IniDocument::parse(bytes);
    if (doc.to_bytes() != bytes)
        std::abort();
    std::map<std::pair<QString, QString>, QString> before;
    for (const QString& s : doc.sections())
        for (const auto& [key, value] : doc.entries(s))
            before[{s, key}] = value;

    std::map<std::pair<QString, QString>, QString> set;
    for (const Set& s : plan) {
        const QStringList sections = doc.sections();
        const QString section = s.section >= 0 && !sections.isEmpty() ? sections[s.section % sections.size()] : s.new_section;
        const auto entries = doc.entries(section);
        const QString key = s.key >= 0 && !entries.empty() ? entries[size_t(s.key) % entries.size()].first : s.new_key;
        const QByteArray was = doc.to_bytes();
        doc.set(section, key, s.value);
        if (!one_step_is_clean(was, doc.to_bytes(), section, key, s.value))
            std::abort();
        if (doc.value(section, key) != s.value)
            std::abort();
        set[{section, key}] = s.value;
    }

    const IniDocument again = IniDocument::parse(doc.to_bytes());
    for (const auto& [where, value] : set)
        if (again.value(where.first, where.second) != value)
            std::abort();
    for (const auto& [where, value] : before)
        if (!set.count(where) && again.value(where.first, where.second) != value)
            std::abort();
    return 0;
}

// The roster document: reading and writing back without an edit gives the
// same bytes; after deleting, editing and adding entries, every line that no
// operation touched is written byte for byte, in its old order, and reading
// the result gives back the entries that should be there.
#include "catalogue/roster_document.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

using namespace taviro;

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

QString pick(FuzzedDataProvider& fdp)
{
    QString s = QString::fromUtf8(fdp.ConsumeRandomLengthString(10));
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(',')).remove(QLatin1Char(';'));
    return s.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const int ops = fdp.ConsumeIntegralInRange(0, 6);
    std::vector<std::tuple<int, int, QString, QString>> plan; // kind, index, text, text
    for (int i = 0; i < ops; ++i) {
        const int kind = fdp.ConsumeIntegralInRange(0, 2);
        const int index = fdp.ConsumeIntegralInRange(0, 64);
        plan.emplace_back(kind, index, pick(fdp), pick(fdp));
    }
    const QByteArray bytes = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

    RosterDocument doc;
    doc.load(bytes);
    if (doc.to_bytes() != bytes || doc.modified())
        std::abort();
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const std::vector<Line> original = split_lines(body);
    if (doc.line_count() != original.size())
        std::abort();

    // Original line numbers of the entries as they stand after each step; an
    // added entry (always the section's last) has none.
    const size_t no_line = SIZE_MAX;
    std::vector<size_t> chars(size_t(doc.count(RosterSection::Characters)));
    for (size_t i = 0; i < chars.size(); ++i)
        chars[i] = doc.line_of(RosterSection::Characters, int(i));
    std::set<size_t> removed, edited;
    int added = 0;
    for (const auto& [kind, index, a, b] : plan) {
        const int count = doc.count(RosterSection::Characters);
        if (kind == 0 && count > 0) {
            const int e = index % count;
            removed.insert(chars[size_t(e)]);
            chars.erase(chars.begin() + e);
            doc.remove(RosterSection::Characters, {e});
        } else if (kind == 1 && count > 0) {
            const int e = index % count;
            const QString path = doc.path(RosterSection::Characters, e);
            // A stage holding "=" would read as a parameter.
            const QString stage = a.isEmpty() || a.contains(u'=') ? doc.stage(e) : a;
            doc.set_character(e, stage, b);
            if (doc.path(RosterSection::Characters, e) != path || doc.stage(e) != stage)
                std::abort();
            const QString order = doc.order(e);
            if (b.isEmpty() ? (order != QStringLiteral("1") && !order.isEmpty()) : order != b)
                std::abort();
            edited.insert(chars[size_t(e)]);
        } else if (kind == 2 && !a.isEmpty()) {
            doc.append(RosterSection::Characters, a, QStringLiteral("random"), QStringLiteral("1"));
            chars.push_back(no_line);
            ++added;
        }
    }

    const QByteArray written = doc.to_bytes();
    if (!written.startsWith("\xEF\xBB\xBF") && doc.has_bom())
        std::abort();
    const std::vector<Line> out = split_lines(doc.has_bom() ? written.mid(3) : written);
    // Untouched lines keep their bytes and order; only the line that ended the
    // file may have gained a line break when something was added after it.
    size_t o = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        if (removed.count(i))
            continue;
        while (o < out.size() && out[o].text != original[i].text && !edited.count(i))
            ++o; // added lines (a new section header, entries)
        if (o >= out.size())
            std::abort();
        if (!edited.count(i) && out[o].text != original[i].text)
            std::abort();
        // An empty line that came to stand after a bare CR ends in CR too.
        const bool kept_apart = original[i].text.isEmpty() && o > 0 && out[o - 1].ending == "\r" && out[o].ending == "\r";
        if (out[o].ending != original[i].ending && !(original[i].ending.isEmpty() && added > 0) && !kept_apart)
            std::abort();
        ++o;
    }

    // Save refuses text the code page cannot hold.
    if (!doc.unencodable_lines().isEmpty())
        return 0;
    RosterDocument back;
    back.load(written, doc.code_page());
    if (back.count(RosterSection::Characters) != doc.count(RosterSection::Characters))
        std::abort();
    for (int e = 0; e < back.count(RosterSection::Characters); ++e)
        if (back.path(RosterSection::Characters, e) != doc.path(RosterSection::Characters, e)
            || back.order(e) != doc.order(e) || back.stage(e) != doc.stage(e))
            std::abort();
    if (back.count(RosterSection::Stages) != doc.count(RosterSection::Stages))
        std::abort();
    return 0;
}

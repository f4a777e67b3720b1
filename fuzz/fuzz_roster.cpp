// The roster document: reading and writing back without an edit gives the
// same bytes. After a plan of deletes, edits of Stage and Order, additions,
// reorderings (Characters and Stages) and code page switches:
// - every line no step touched is written byte for byte (and, without a
//   reordering, in its old order);
// - an edited line keeps every byte outside the fields it edits: its path,
//   its other parameters and its comment;
// - a code page is taken only when every line reads back the same in it;
// - reading the result gives back the entries that should be there.
#include "catalogue/roster_document.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

using namespace taviro;

namespace {

constexpr auto CHARS = RosterSection::Characters;
constexpr auto STAGES = RosterSection::Stages;

// A line of a byte buffer that outlives it (no copies: every run splits the
// input and the output).
struct Line {
    std::string_view text;
    std::string_view ending;
};

std::vector<Line> split_lines(QByteArrayView bytes)
{
    const std::string_view b(bytes.data(), size_t(bytes.size()));
    std::vector<Line> out;
    const size_t n = b.size();
    for (size_t start = 0; start < n;) {
        size_t i = std::min(b.find_first_of("\r\n", start), n);
        const size_t len = i == n ? 0 : (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ? 2 : 1;
        out.push_back({b.substr(start, i - start), b.substr(i, len)});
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

const char* const CODE_PAGES[] = {"", "UTF-8", "windows-1252", "windows-1250", "windows-1251",
                                  "GBK", "Big5", "Shift_JIS", "EUC-KR"};

enum Kind { Remove, Edit, Append, CodePage, Reorder, RemoveStage, AppendStage, ReorderStages, KINDS };

struct Step {
    int kind;
    int index;
    QString a;
    QString b;
    std::vector<int> shuffle; // for reorderings: swap partners
};

// The bytes an edit may not change: the path field (with what stands before
// it), every parameter other than the order, and the comment.
struct Kept {
    QByteArray head;
    std::vector<QByteArray> parameters;
    QByteArray comment;
};

Kept kept_parts(std::string_view text)
{
    const QByteArray line(text.data(), qsizetype(text.size()));
    RosterLine l;
    l.bytes = line;
    const std::vector<FieldSpan> f = l.fields();
    Kept k;
    k.head = line.left(f.front().end);
    for (size_t i = 1; i < f.size(); ++i)
        if (l.is_parameter(f[i]) && l.parameter_value_at(f[i], "order") < 0)
            k.parameters.push_back(line.mid(f[i].begin, f[i].end - f[i].begin));
    const qsizetype semi = line.indexOf(';');
    if (semi >= 0)
        k.comment = line.mid(semi);
    return k;
}

// Entries of one section mapped to the line they had in the file as read
// (NO_LINE for added ones).
constexpr size_t NO_LINE = SIZE_MAX;

std::vector<size_t> lines_of(const RosterDocument& doc, RosterSection s)
{
    std::vector<size_t> out(size_t(doc.count(s)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = doc.line_of(s, int(i));
    return out;
}

std::vector<int> permutation(const std::vector<int>& swaps, int n)
{
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    for (size_t k = 0; k + 1 < swaps.size() && n > 0; k += 2)
        std::swap(order[size_t(swaps[k] % n)], order[size_t(swaps[k + 1] % n)]);
    return order;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const int ops = fdp.ConsumeIntegralInRange(0, 8);
    std::vector<Step> plan;
    for (int i = 0; i < ops; ++i) {
        Step s;
        s.kind = fdp.ConsumeIntegralInRange(0, KINDS - 1);
        s.index = fdp.ConsumeIntegralInRange(0, 64);
        if (s.kind == Reorder || s.kind == ReorderStages) {
            const int swaps = fdp.ConsumeIntegralInRange(1, 4);
            for (int k = 0; k < 2 * swaps; ++k)
                s.shuffle.push_back(fdp.ConsumeIntegralInRange(0, 64));
        } else if (s.kind != CodePage && s.kind != Remove && s.kind != RemoveStage) {
            s.a = pick(fdp);
            s.b = pick(fdp);
        }
        plan.push_back(std::move(s));
    }
    const QString first_code_page = QString::fromLatin1(CODE_PAGES[fdp.ConsumeIntegralInRange<size_t>(0, std::size(CODE_PAGES) - 1)]);
    const QByteArray bytes = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

    RosterDocument doc;
    doc.load(bytes, first_code_page);
    if (doc.to_bytes() != bytes || doc.modified())
        std::abort();
    if (doc.is_utf16())
        return 0; // worked on as UTF-8: its lines are no byte ranges of the file
    qsizetype skip = 0;
    while (bytes.mid(skip, 3) == "\xEF\xBB\xBF")
        skip += 3;
    const std::vector<Line> original = split_lines(QByteArrayView(bytes).sliced(skip));
    if (doc.line_count() != original.size())
        std::abort();

    std::vector<size_t> chars = lines_of(doc, CHARS);
    std::vector<size_t> stages = lines_of(doc, STAGES);
    std::set<size_t> removed, edited;
    int added = 0;
    bool reordered = false;
    for (const Step& step : plan) {
        const int count = doc.count(CHARS);
        switch (step.kind) {
        case Remove:
        case RemoveStage: {
            const bool c = step.kind == Remove;
            auto& list = c ? chars : stages;
            if (list.empty())
                break;
            const int e = step.index % int(list.size());
            if (list[size_t(e)] != NO_LINE)
                removed.insert(list[size_t(e)]);
            list.erase(list.begin() + e);
            doc.remove(c ? CHARS : STAGES, {e});
            break;
        }
        case Edit: {
            if (count == 0)
                break;
            const int e = step.index % count;
            const QString path = doc.path(CHARS, e);
            const QString old_stage = doc.stage(e);
            const QString old_order = doc.order(e);
            // A stage holding "=" would read as a parameter.
            const QString stage = step.a.isEmpty() || step.a.contains(u'=') ? old_stage : step.a;
            QString reason;
            const bool taken = doc.set_character(e, stage, step.b, &reason);
            if (taken != reason.isEmpty())
                std::abort();
            if (!taken) {
                // Refused: only for text the code page cannot hold, and nothing changed.
                if (doc.stage(e) != old_stage || doc.order(e) != old_order || doc.character_edit_refusal(stage, step.b).isEmpty())
                    std::abort();
                break;
            }
            if (doc.path(CHARS, e) != path || doc.stage(e) != stage)
                std::abort();
            const QString order = doc.order(e);
            if (step.b.isEmpty() ? (order != QStringLiteral("1") && !order.isEmpty()) : order != step.b)
                std::abort();
            if (chars[size_t(e)] != NO_LINE)
                edited.insert(chars[size_t(e)]);
            break;
        }
        case Append:
        case AppendStage:
            if (step.a.isEmpty())
                break;
            if (step.kind == Append) {
                doc.append(CHARS, step.a, QStringLiteral("random"), QStringLiteral("1"));
                chars.push_back(NO_LINE);
            } else {
                doc.append(STAGES, step.a);
                stages.push_back(NO_LINE);
            }
            ++added;
            break;
        case CodePage: {
            const QString cp = QString::fromLatin1(CODE_PAGES[size_t(step.index) % std::size(CODE_PAGES)]);
            const QString before = doc.code_page();
            const bool fits = doc.code_page_refusal(cp).isEmpty();
            if (doc.set_code_page(cp) != fits)
                std::abort();
            if (doc.code_page() != (fits ? (cp.isEmpty() ? doc.detected_code_page() : cp) : before))
                std::abort();
            break;
        }
        case Reorder:
        case ReorderStages: {
            const bool c = step.kind == Reorder;
            auto& list = c ? chars : stages;
            const std::vector<int> order = permutation(step.shuffle, int(list.size()));
            if (std::is_sorted(order.begin(), order.end()))
                break;
            std::vector<size_t> moved(list.size());
            for (size_t k = 0; k < order.size(); ++k)
                moved[k] = list[size_t(order[k])];
            list = std::move(moved);
            doc.reorder(c ? CHARS : STAGES, order);
            reordered = true;
            break;
        }
        }
    }

    const QByteArray written = doc.to_bytes();
    if (!written.startsWith(bytes.left(skip)))
        std::abort();
    const std::vector<Line> out = split_lines(QByteArrayView(written).sliced(skip));
    if (out.size() != doc.line_count())
        std::abort();

    // Each entry's line: untouched ones as read, edited ones outside their fields.
    for (const auto& [section, list] : {std::pair{CHARS, &chars}, std::pair{STAGES, &stages}}) {
        if (int(list->size()) != doc.count(section))
            std::abort();
        for (size_t e = 0; e < list->size(); ++e) {
            const size_t from = (*list)[e];
            if (from == NO_LINE)
                continue;
            const std::string_view now = out[doc.line_of(section, int(e))].text;
            const std::string_view then = original[from].text;
            if (!edited.count(from)) {
                if (now != then)
                    std::abort();
                continue;
            }
            const Kept a = kept_parts(then);
            const Kept b = kept_parts(now);
            if (a.head != b.head || a.comment != b.comment || a.parameters != b.parameters)
                std::abort();
        }
    }

    // Every line no step touched is still there with its bytes; without a
    // reordering, in its old order with its old line ending (only the line
    // that ended the file may have gained a break when something was added
    // after it).
    std::map<std::string_view, int> available;
    for (const Line& l : out)
        ++available[l.text];
    for (size_t i = 0; i < original.size(); ++i)
        if (!removed.count(i) && !edited.count(i) && --available[original[i].text] < 0)
            std::abort();
    if (!reordered) {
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
            const bool kept_apart =
                original[i].text.empty() && o > 0 && out[o - 1].ending == "\r" && out[o].ending == "\r";
            if (out[o].ending != original[i].ending && !(original[i].ending.empty() && added > 0) && !kept_apart)
                std::abort();
            ++o;
        }
    }

    // Save refuses text the code page cannot hold.
    if (!doc.unencodable_lines().isEmpty())
        return 0;
    RosterDocument back;
    back.load(written, doc.code_page(), doc.detected_code_page());
    // Bytes that begin like a UTF-16 mark and, after the edits, happen to
    // read as UTF-16 are read as such: no entries to compare.
    if (back.is_utf16())
        return 0;
    for (const RosterSection s : {CHARS, STAGES}) {
        if (back.count(s) != doc.count(s))
            std::abort();
        for (int e = 0; e < back.count(s); ++e)
            if (back.path(s, e) != doc.path(s, e))
                std::abort();
    }
    for (int e = 0; e < back.count(CHARS); ++e)
        if (back.order(e) != doc.order(e) || back.stage(e) != doc.stage(e))
            std::abort();
    return 0;
}

// The roster document's edits: removing, reordering, changing and adding
// entries, each kept to the lines it touches.
#include "roster_document.h"

#include "catalogue/roster_reorder.h"
#include "i18n/translations.h"

#include <algorithm>

namespace taviro {

void RosterDocument::touch()
{
    const bool was = modified_;
    modified_ = true;
    if (!was)
        emit modified_changed(true);
    emit changed();
}

void RosterDocument::remove(RosterSection section, std::vector<int> entries)
{
    const auto& list = entries_[int(section)];
    std::vector<size_t> lines;
    for (int e : entries)
        if (e >= 0 && size_t(e) < list.size())
            lines.push_back(list[size_t(e)]);
    if (lines.empty())
        return;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::vector<Line> kept;
    kept.reserve(lines_.size() - lines.size());
    size_t k = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (k < lines.size() && lines[k] == i) {
            ++k;
            continue;
        }
        kept.push_back(std::move(lines_[i]));
    }
    lines_ = std::move(kept);
    keep_breaks_apart();
    index();
    touch();
}

void RosterDocument::reorder(RosterSection section, const std::vector<int>& order)
{
    const std::vector<size_t>& list = entries_[int(section)];
    const size_t n = list.size();
    if (!is_permutation_of(order, int(n)) || is_identity(order))
        return;
    const auto is_comment = [](const Line& line) {
        const qsizetype p = first_non_blank(line.bytes);
        return p < line.bytes.size() && line.bytes[p] == ';';
    };
    // Each entry with the comment lines directly above it (not above the
    // previous entry or the header).
    struct Unit {
        size_t first;
        size_t last;
    };
    std::vector<Unit> units(n);
    size_t lower = size_t(header_[int(section)] + 1);
    for (size_t i = 0; i < n; ++i) {
        size_t first = list[i];
        while (first > lower && is_comment(lines_[first - 1]))
            --first;
        units[i] = {first, list[i]};
        lower = list[i] + 1;
    }
    const bool ends_without_break = !lines_.empty() && lines_.back().ending.isEmpty();
    std::vector<Line> out;
    out.reserve(lines_.size());
    size_t k = 0;
    for (size_t i = 0; i < lines_.size();) {
        if (k < n && i == units[k].first) {
            const Unit& moved = units[size_t(order[k])];
            for (size_t j = moved.first; j <= moved.last; ++j)
                out.push_back(lines_[j]);
            i = units[k].last + 1;
            ++k;
        } else {
            out.push_back(lines_[i++]);
        }
    }
    // The file's last line may have had no line break: a line moved away
    // from the end gets one, and the new last line ends as the file did.
    for (size_t j = 0; j + 1 < out.size(); ++j)
        if (out[j].ending.isEmpty())
            out[j].ending = newline_;
    if (!out.empty())
        out.back().ending = ends_without_break ? LineBreak() : out.back().ending.isEmpty() ? LineBreak(newline_) : out.back().ending;
    lines_ = std::move(out);
    keep_breaks_apart();
    index();
    touch();
}

QString RosterDocument::character_edit_refusal(const QString& stage, const QString& order) const
{
    for (const auto& [field, value] : {std::pair{RosterField::Stage, stage}, std::pair{RosterField::Order, order}})
        if (QString why = roster_field_refusal(field, value); !why.isEmpty())
            return why;
    const QString cp = line_code_page();
    for (const QString& value : {stage, order})
        if (!encode_exactly(value, cp))
            return t(QStringLiteral("roster_field_unencodable"), {{QStringLiteral("code_page"), code_page_}, {QStringLiteral("text"), value}});
    return {};
}

bool RosterDocument::set_character(int entry, const QString& new_stage, const QString& new_order, QString* reason)
{
    // A line break would split the entry in two.
    const auto one_line = [](QString t) {
        return t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
    };
    const QString stage = one_line(new_stage);
    const QString order = one_line(new_order);
    const auto& list = entries_[0];
    if (entry < 0 || size_t(entry) >= list.size())
        return false;
    const bool stage_changes = stage != this->stage(entry);
    const bool order_changes = order != this->order(entry);
    if (!stage_changes && !order_changes)
        return true;
    if (const QString why = character_edit_refusal(stage_changes ? stage : QString(), order_changes ? order : QString());
        !why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    Line& line = lines_[list[size_t(entry)]];
    const QByteArray before = line.bytes;
    if (order_changes) {
        const std::vector<FieldSpan> f = line.fields();
        bool done = false;
        if (order.isEmpty()) {
            // Every order parameter goes (from the last, so the spans before
            // it stay right): a later one would otherwise become the order.
            for (size_t k = f.size(); k-- > 2;)
                if (line.parameter_value_at(f[k], "order") >= 0)
                    line.splice(f[k].comma, f[k].end - f[k].comma, {}, {});
            // One in the stage's place leaves "random" there when removing it
            // would move the next field into that place.
            const std::vector<FieldSpan> g = line.fields();
            if (g.size() >= 2 && line.parameter_value_at(g[1], "order") >= 0) {
                if (g.size() > 2 && g[2].begin != g[2].end && !line.is_parameter(g[2]))
                    line.splice(g[1].begin, g[1].end - g[1].begin, "random", {});
                else
                    line.splice(g[1].comma, g[1].end - g[1].comma, {}, {});
            }
            done = true;
        }
        for (size_t k = 1; k < f.size() && !done; ++k) {
            const qsizetype v = line.parameter_value_at(f[k], "order");
            if (v < 0)
                continue;
            line.splice(v, f[k].end - v, {}, order);
            done = true;
        }
        if (!done && !order.isEmpty()) {
            const QByteArray stage_field = f.size() == 1 ? QByteArray(", random") : QByteArray();
            line.splice(f.back().end, 0, stage_field + ", order=", order);
        }
    }
    if (stage_changes) {
        const std::vector<FieldSpan> f = line.fields();
        if (f.size() >= 2 && !line.is_parameter(f[1])) {
            const FieldSpan& s = f[1];
            const bool tight = s.begin == s.end && s.begin > 0 && line.bytes[s.begin - 1] == ',';
            line.splice(s.begin, s.end - s.begin, tight && !stage.isEmpty() ? QByteArray(" ") : QByteArray(), stage);
        } else if (!stage.isEmpty()) {
            line.splice(f.front().end, 0, ", ", stage);
        }
    }
    if (line.bytes == before && !line.edited())
        return true;
    touch();
    return true;
}

void RosterDocument::insert_lines(size_t at, std::vector<Line> lines)
{
    if (lines.empty())
        return;
    // The line before gets a line break if it ended the file without one;
    // the new last line then ends without one, as the file did.
    if (at > 0 && lines_[at - 1].ending.isEmpty()) {
        lines_[at - 1].ending = newline_;
        if (at == lines_.size())
            lines.back().ending.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    keep_breaks_apart();
}

void RosterDocument::keep_breaks_apart()
{
    // A file never holds an empty line ending in LF right after a bare CR
    // (the two read as one CRLF). When removing, moving or adding lines puts
    // them side by side, the empty line ends as its neighbour does, so that
    // it is still there when the file is read again; it gets its own ending
    // back once it no longer stands there.
    for (size_t j = 0; j < lines_.size(); ++j) {
        Line& l = lines_[j];
        const bool after_cr = j > 0 && lines_[j - 1].ending == "\r";
        if (!l.own_ending.isEmpty() && !after_cr) {
            l.ending = l.own_ending;
            l.own_ending.clear();
        } else if (after_cr && l.bytes.isEmpty() && l.ending.startsWith('\n')) {
            l.own_ending = l.ending;
            l.ending = "\r";
        }
    }
}

void RosterDocument::ensure_section(RosterSection section)
{
    if (header_[int(section)] >= 0)
        return;
    // A missing section goes to the end of the file, after an empty line.
    const auto make = [this](const QString& t) { return Line::made(t, newline_); };
    std::vector<Line> added;
    if (!lines_.empty() && !lines_.back().text(line_code_page()).trimmed().isEmpty())
        added.push_back(make(QString()));
    added.push_back(make(section == RosterSection::Characters ? QStringLiteral("[Characters]") : QStringLiteral("[ExtraStages]")));
    insert_lines(lines_.size(), std::move(added));
    lines_.back().ending = newline_;
    index();
    touch();
}

void RosterDocument::append(RosterSection section, const QString& path, const QString& stage, const QString& order)
{
    append(section, std::vector<NewEntry>{{path, stage, order}});
}

void RosterDocument::append(RosterSection section, const std::vector<NewEntry>& entries)
{
    if (entries.empty())
        return;
    const auto make = [this](const QString& t) { return Line::made(t, newline_); };
    ensure_section(section);
    const int s = int(section);
    std::vector<Line> added;
    added.reserve(entries.size());
    for (const NewEntry& e : entries) {
        QString text = e.path;
        if (section == RosterSection::Characters && (!e.stage.isEmpty() || !e.order.isEmpty()))
            text += QStringLiteral(", ") + (e.stage.isEmpty() ? QStringLiteral("random") : e.stage);
        if (section == RosterSection::Characters && !e.order.isEmpty())
            text += QStringLiteral(", order=") + e.order;
        // A line break would split the entry in two.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A line that reads as a header, a comment or nothing would not be an
        // entry; the engine reads "./x" as "x".
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'[') || trimmed.startsWith(u';'))
            text.prepend(QStringLiteral("./"));
        added.push_back(make(text));
    }
    const size_t at = !entries_[s].empty() ? entries_[s].back() + 1 : size_t(header_[s]) + 1;
    insert_lines(at, std::move(added));
    index();
    touch();
}

void RosterDocument::replace_lines(size_t at, size_t count, std::vector<RosterLine> lines)
{
    at = std::min(at, lines_.size());
    count = std::min(count, lines_.size() - at);
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(at);
    lines_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    index();
    emit changed();
}

void RosterDocument::set_modified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modified_changed(modified_);
}

} // namespace taviro

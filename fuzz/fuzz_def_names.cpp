// Definition-file names: the bounded Info-block reader against a plain
// whole-file reading, and the two text helpers on every line of the input.
// Names and helper results never hold a line break and are trimmed;
// _norm_rel and _strip_inline_comment give the same text when applied twice.
#include "catalogue/def_names.h"
#include "common/text_codec.h"
#include "common/text_encoding.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>

using namespace taviro;

namespace {

const QRegularExpression& line_breaks()
{
    static const QRegularExpression re(QStringLiteral("\r\n|\r|\n"));
    return re;
}

bool has_break(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// The Info block of the whole text, selected in one piece.
QStringList info_block(const QString& text)
{
    const QStringList lines = text.split(line_breaks());
    QStringList block;
    bool found = false;
    for (const QString& line : lines) {
        if (!found) {
            const qsizetype at = line.indexOf(QLatin1String("[info]"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                found = true;
                block << line.mid(at + 6);
            }
            continue;
        }
        const QString lead = line.trimmed();
        if (lead.startsWith(QLatin1Char('[')))
            break;
        block << line;
    }
    if (found)
        return block;
    return text.left(4000).split(line_breaks());
}

void check_line_helpers(const QString& line)
{
    const QString norm = _norm_rel(line);
    if (has_break(norm) || _norm_rel(norm) != norm || norm != norm.trimmed())
        std::abort();
    const QString stripped = _strip_inline_comment(line);
    if (has_break(stripped) || stripped != stripped.trimmed() || _strip_inline_comment(stripped) != stripped
        || !line.trimmed().startsWith(stripped))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fighter.def"));
    if (size == 0)
        return 0;
    // The first byte chooses how far the file is pushed by a leading comment
    // line, so that the input straddles the reader's 64 KiB chunks.
    const int shift = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (shift >= 128 && bytes.contains("[")) {
        QByteArray pad(64 * 1024 - (shift - 128) * 4, 'x');
        pad[0] = ';';
        pad[pad.size() - 1] = '\n';
        bytes = pad + bytes;
    }
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    const QString fallback = QStringLiteral("Fallback");
    const QString name = parse_def_display_name(path, fallback);
    if (name.isEmpty() || has_break(name) || name != name.trimmed())
        std::abort();
    const QString text = decode_text_file(bytes, {});
    if (name != display_name_from_info_lines(info_block(text), fallback, QStringLiteral("fighter")))
        std::abort();

    int checked = 0;
    for (const QString& line : text.split(line_breaks())) {
        if (++checked > 64)
            break;
        check_line_helpers(line);
    }
    return 0;
}

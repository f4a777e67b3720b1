// Stage music: the value a stage definition names. The result is one line,
// trimmed, with forward slashes, whatever the line endings; reading the same
// bytes from a file gives the same result as reading the text.
#include "common/text_codec.h"
#include "versus/music_selector.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using namespace taviro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("stage.def"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = decode_utf8_lossy(bytes);
    const QString music = stage_music_from_text(text);
    if (music.contains(u'\n') || music.contains(u'\r') || music.contains(u'\\') || music != music.trimmed())
        std::abort();
    // The line ending does not matter.
    if (stage_music_from_text(normalize_newlines(text, QStringLiteral("\r\n"))) != music
        || stage_music_from_text(normalize_newlines(text, QStringLiteral("\r"))) != music)
        std::abort();
    // A value found is a value the text holds (with its backslashes turned).
    if (!music.isEmpty() && !QString(text).replace(u'\\', u'/').contains(music))
        std::abort();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    const QString from_file = stage_music_from_file(path);
    if (from_file != (bytes.contains('\0') ? QString() : music))
        std::abort();
    return 0;
}

#include "archive/archive_stream.h"

#include "common/text_codec.h"
#include "i18n/translations.h"

#include <QFileInfo>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>

namespace taviro {

namespace {

archive* new_reader()
{
    archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_gnutar(a);
#ifdef Q_OS_WIN
    // A zip name without the Unicode mark is widened byte by byte (Latin-1
    // maps every byte to the character of that number), so name() gets the
    // stored bytes back whatever the system's code page: the program reads
    // them with the code pages the roster uses.
    archive_read_set_format_option(a, "zip", "hdrcharset", "ISO-8859-1");
#endif
    return a;
}

constexpr size_t BLOCK = 64 * 1024;

} // namespace

ArchiveStream::ArchiveStream(const QString& path)
    : archive_(new_reader())
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        open_error_ = t(QStringLiteral("archive_unreadable"), {{QStringLiteral("reason"), t(QStringLiteral("archive_not_a_file"))}});
        return;
    }
    size_ = info.size();
#ifdef Q_OS_WIN
    open_with(archive_read_open_filename_w(archive_, reinterpret_cast<const wchar_t*>(path.utf16()), BLOCK));
#else
    open_with(archive_read_open_filename(archive_, QFile::encodeName(path).constData(), BLOCK));
#endif
}

ArchiveStream::ArchiveStream(const QByteArray& bytes)
    : archive_(new_reader())
    , size_(bytes.size())
{
    open_with(archive_read_open_memory(archive_, bytes.constData(), size_t(bytes.size())));
}

ArchiveStream::~ArchiveStream()
{
    archive_read_free(archive_);
}

void ArchiveStream::open_with(int result)
{
    if (result != ARCHIVE_OK)
        open_error_ = failure();
}

ArchiveStream::Next ArchiveStream::next()
{
    if (!open_error_.isEmpty())
        return Next::Failed;
    const int r = archive_read_next_header(archive_, &entry_);
    if (r == ARCHIVE_EOF)
        return Next::End;
    // A warning (a name that does not convert) still gives the entry.
    return (r == ARCHIVE_OK || r == ARCHIVE_WARN) ? Next::Entry : Next::Failed;
}

long long ArchiveStream::read(char* buffer, size_t size)
{
    return archive_read_data(archive_, buffer, size);
}

qint64 ArchiveStream::consumed() const
{
    return archive_filter_bytes(archive_, -1);
}

QString ArchiveStream::failure() const
{
    const char* text = archive_error_string(archive_);
    QString detail = text ? QString::fromUtf8(text) : QString();
    if (detail.contains(QLatin1String("passphrase"), Qt::CaseInsensitive)
        || detail.contains(QLatin1String("encrypt"), Qt::CaseInsensitive)
        || (entry_ && archive_entry_is_encrypted(entry_)))
        return t(QStringLiteral("archive_password"));
    if (detail.isEmpty())
        detail = t(QStringLiteral("archive_damaged_reason"));
    return t(QStringLiteral("archive_unreadable"), {{QStringLiteral("reason"), detail}});
}

#ifdef Q_OS_WIN
QByteArray ArchiveStream::name(bool* unicode) const
{
    // On Windows libarchive keeps a name as Unicode and makes its byte forms
    // through the "C" locale, which holds no character beyond ASCII (no
    // UTF-8 form either, as that is made from the byte form): the Unicode
    // form is the one to read.
    *unicode = true;
    const wchar_t* wide = entry_ ? archive_entry_pathname_w(entry_) : nullptr;
    if (!wide)
        return {};
    const QString text = QString::fromWCharArray(wide);
    // 7z and rar 5 store Unicode; a zip name without the mark arrives as its
    // bytes, one character each (see new_reader).
    const bool zip = (archive_format(archive_) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP;
    if (!zip || std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; }))
        return text.toUtf8();
    const QByteArray bytes = text.toLatin1();
    // Bytes that are UTF-8 are the name itself (many tools store UTF-8
    // without the mark); others are a legacy code page's.
    *unicode = is_valid_utf8(bytes);
    return bytes;
}
#else
QByteArray ArchiveStream::name(bool* unicode) const
{
    // libarchive holds a name either as the stored bytes (a zip or tar name
    // with no Unicode mark) or as Unicode (7z, rar 5, marked zip names), and
    // renders one form from the other through the locale.
    const char* raw_text = entry_ ? archive_entry_pathname(entry_) : nullptr;
    const char* utf8_text = entry_ ? archive_entry_pathname_utf8(entry_) : nullptr;
    const QByteArray raw = raw_text ? QByteArray(raw_text) : QByteArray();
    const QByteArray utf8 = utf8_text ? QByteArray(utf8_text) : QByteArray();
    *unicode = true;
    if (raw.isEmpty())
        return utf8;
    if (!is_valid_utf8(raw)) {
        // Stored bytes of a legacy code page.
        *unicode = false;
        return raw;
    }
    // Valid UTF-8 bytes: the name itself, unless they are only what the
    // locale could render of a Unicode name.
    if (utf8.isEmpty() || utf8 == raw || utf8 == QString::fromLatin1(raw).toUtf8())
        return raw;
    return utf8;
}
#endif

} // namespace taviro

#pragma once
// Archives made by the tests with libarchive's writer: zip, 7z and tar, with
// files, folders, links and special entries, names given as raw bytes.

#include <QByteArray>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <string>
#include <vector>

namespace taviro_test {

struct MadeEntry {
    enum Type { File, Folder, Symlink, Hardlink, Fifo } type = File;
    QByteArray name;
    QByteArray data;   // a file's content
    QByteArray target; // a link's target
    // A file of this many zero bytes written in blocks (data is ignored).
    qint64 zeros = 0;
};

inline MadeEntry file(const QByteArray& name, const QByteArray& data) { return {MadeEntry::File, name, data, {}, 0}; }
inline MadeEntry folder(const QByteArray& name) { return {MadeEntry::Folder, name, {}, {}, 0}; }

// "zip", "7zip", "tar" (pax), "tar.gz". `options`: libarchive writer options.
inline QByteArray make_archive(const QString& format, const std::vector<MadeEntry>& entries, const char* options = nullptr)
{
    QByteArray out;
    archive* a = archive_write_new();
    if (format == QLatin1String("zip"))
        archive_write_set_format_zip(a);
    else if (format == QLatin1String("7zip"))
        archive_write_set_format_7zip(a);
    else
        archive_write_set_format_pax_restricted(a);
    if (format == QLatin1String("tar.gz"))
        archive_write_add_filter_gzip(a);
    if (options)
        archive_write_set_options(a, options);
    archive_write_open(
        a, &out, nullptr,
        [](archive*, void* data, const void* buffer, size_t size) -> la_ssize_t {
            static_cast<QByteArray*>(data)->append(static_cast<const char*>(buffer), qsizetype(size));
            return la_ssize_t(size);
        },
        nullptr);
    for (const MadeEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        // A 7z stores names as Unicode, which the writer makes from the wide
        // form exactly on every system; the other formats get the bytes given.
        if (format == QLatin1String("7zip"))
            archive_entry_copy_pathname_w(entry, QString::fromUtf8(e.name).toStdWString().c_str());
        else
            archive_entry_copy_pathname(entry, e.name.constData());
        archive_entry_set_perm(entry, e.type == MadeEntry::Folder ? 0755 : 0644);
        switch (e.type) {
        case MadeEntry::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, e.zeros > 0 ? e.zeros : e.data.size());
            break;
        case MadeEntry::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case MadeEntry::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_copy_symlink(entry, e.target.constData());
            break;
        case MadeEntry::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_copy_hardlink(entry, e.target.constData());
            break;
        case MadeEntry::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        archive_write_header(a, entry);
        if (e.type == MadeEntry::File) {
            if (e.zeros > 0) {
                const QByteArray block(1 << 20, '\0');
                for (qint64 left = e.zeros; left > 0; left -= block.size())
                    archive_write_data(a, block.constData(), size_t(std::min<qint64>(left, block.size())));
            } else {
                archive_write_data(a, e.data.constData(), size_t(e.data.size()));
            }
        }
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// A zip with every name marked as UTF-8, or with no name marked (as old
// tools wrote them): bit 11 of each entry's flags, in the central directory
// and in the entry's own header. The writer marks names by the locale.
inline QByteArray with_utf8_mark(QByteArray zip, bool marked)
{
    auto u16 = [&zip](qsizetype at) { return uint(uchar(zip[at])) | uint(uchar(zip[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return qsizetype(u16(at) | u16(at + 2) << 16); };
    auto mark = [&](qsizetype at) {
        const uint flags = marked ? u16(at) | 0x800u : u16(at) & ~0x800u;
        zip[at] = char(flags & 0xff);
        zip[at + 1] = char(flags >> 8);
    };
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    qsizetype at = u32(end + 16);
    for (uint i = 0, count = u16(end + 10); i < count; ++i) {
        mark(at + 8);
        mark(u32(at + 42) + 6);
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return zip;
}

// A character's definition file naming itself.
inline QByteArray char_def(const QByteArray& name)
{
    return "[Info]\nname = \"" + name + "\"\n\n[Files]\ncmd = x.cmd\ncns = x.cns\nsprite = x.sff\n";
}

// A stage's definition file naming its sprite and music files.
inline QByteArray stage_def(const QByteArray& name, const QByteArray& spr, const QByteArray& music = {})
{
    QByteArray text = "[Info]\nname = \"" + name + "\"\n\n[StageInfo]\nzoffset = 200\n\n[BGdef]\nspr = " + spr + "\n";
    if (!music.isEmpty())
        text += "\n[Music]\nbgmusic = " + music + "\n";
    return text;
}

} // namespace taviro_test

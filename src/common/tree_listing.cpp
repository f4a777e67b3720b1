#include "tree_listing.h"

#include "common/side_by_side.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace taviro {

namespace {

// Deeper than any real engine folder; a guard against a tree that loops
// through a mount.
constexpr int MAX_DEPTH = 64;

// Folders with more entries than this get a hash on their first lookup.
constexpr size_t LINEAR_LOOKUP = 16;

// A folder with at least this many folders to enter (the characters folder of
// a big collection) has them listed on every core. Listing is mostly the
// system's own work, which runs side by side on separate folders.
constexpr size_t SPLIT_AT = 64;

// The room a walk starts with: a collection of about 15,000 characters
// (six files each) fits in it.
constexpr size_t FOLDERS_RESERVED = size_t(1) << 15;
constexpr size_t ENTRIES_RESERVED = size_t(1) << 17;
constexpr qsizetype NAME_UNITS_RESERVED = qsizetype(1) << 20;


using Tables = TreeListing::Tables;

// Lists `count` children of one folder with `list_one(walker, k)` on `parts`
// threads, each over a contiguous run of them into tables of its own, then
// appends those to `out` in the children's order: the result is what one
// thread walking them in turn gives. `set_child(k, index)` learns where
// child k's folder ended up.
template <typename MakeWalker, typename ListOne, typename SetChild>
void list_side_by_side(Tables& out, size_t count, int parts, MakeWalker make_walker, ListOne list_one, SetChild set_child)
{
    std::vector<Tables> own(static_cast<size_t>(parts));
    std::vector<std::vector<int>> roots(static_cast<size_t>(parts));
    const auto run = [&](size_t part) {
        auto walker = make_walker(own[part]);
        for (size_t k = count * part / size_t(parts); k < count * (part + 1) / size_t(parts); ++k)
            roots[part].push_back(list_one(walker, k));
    };
    std::vector<std::thread> threads;
    for (size_t part = 1; part < size_t(parts); ++part) {
        try {
            threads.emplace_back(run, part);
        } catch (const std::system_error&) {
            run(part); // no thread to be had: this one lists it
        }
    }
    run(0);
    for (std::thread& t : threads)
        t.join();
    size_t k = 0;
    for (size_t part = 0; part < size_t(parts); ++part) {
        Tables& t = own[part];
        const int folder_offset = int(out.folders.size());
        const auto entry_offset = quint32(out.entries.size());
        const auto name_offset = quint32(out.names.size());
        for (TreeListing::Folder f : t.folders) {
            if (f.parent >= 0)
                f.parent += folder_offset;
            f.self += entry_offset;
            f.first += entry_offset;
            out.folders.push_back(f);
        }
        for (TreeListing::Entry e : t.entries) {
            if (e.folder >= 0)
                e.folder += folder_offset;
            e.name_at += name_offset;
            out.entries.push_back(e);
        }
        out.names += t.names;
        t = Tables(); // given back before the next part is copied
        for (const int root : roots[part])
            set_child(k++, folder_offset + root);
    }
}

void append_name(QString& names, TreeListing::Entry& entry, const char* name, size_t size)
{
    const qsizetype at = names.size();
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    if (ascii)
        names.append(QLatin1StringView(name, qsizetype(size)));
    else
        names.append(QFile::decodeName(QByteArray(name, qsizetype(size))));
    entry.name_at = quint32(at);
    entry.name_size = quint16(std::min<qsizetype>(names.size() - at, 0xffff));
}

// Where an entered child's folder sits, told to both sides.
void link_child(Tables& t, int parent, quint32 entry, int child)
{
    t.entries[entry].folder = child;
    t.folders[size_t(child)].parent = parent;
    t.folders[size_t(child)].self = entry;
}

class Walker {
public:
    // `threads` > 1: the first folder with many folders in it is listed on
    // that many threads; everything below it on one.
    Walker(Tables& out, int threads)
        : out_(out)
        , threads_(threads)
    {
    }

#ifdef Q_OS_UNIX
    // Each folder is opened relative to the one that holds it, so the system
    // does not walk the whole path again for every folder.
    int list(int parent_fd, const char* name, int depth)
    {
        const int index = int(out_.folders.size());
        const auto first = quint32(out_.entries.size());
        out_.folders.push_back({-1, 0, first, 0});
        const int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return index;
        std::string raw; // the names of the folders to enter, each ending in NUL
        std::vector<quint32> enter;
        read_entries(fd, [&](const char* n, unsigned char d_type) {
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                return;
            TreeListing::Entry entry;
            unsigned char type = d_type;
            struct stat st;
            if (type == DT_UNKNOWN && ::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            if (type == DT_LNK) {
                // A link is what it points to; a folder behind one is not entered.
                entry.link = true;
                type = ::fstatat(fd, n, &st, 0) != 0 ? DT_UNKNOWN : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            entry.type = type == DT_REG ? TreeListing::Type::File
                : type == DT_DIR        ? TreeListing::Type::Folder
                                        : TreeListing::Type::Other;
            entry.hidden = n[0] == '.';
            const size_t size = std::strlen(n);
            append_name(out_.names, entry, n, size);
            if (entry.type == TreeListing::Type::Folder && !entry.hidden && !entry.link && depth < MAX_DEPTH) {
                enter.push_back(quint32(out_.entries.size()));
                raw.append(n, size + 1);
            }
            out_.entries.push_back(entry);
        });
        out_.folders[size_t(index)].count = quint32(out_.entries.size()) - first;
        // Folders are entered after their own listing is complete; the order
        // of a depth-first search is kept by the entry order.
        if (threads_ > 1 && enter.size() >= SPLIT_AT) {
            const int parts = std::exchange(threads_, 1);
            std::vector<const char*> names;
            names.reserve(enter.size());
            for (const char* child = raw.c_str(); names.size() < enter.size(); child += std::strlen(child) + 1)
                names.push_back(child);
            list_side_by_side(
                out_, enter.size(), parts, [](Tables& own) { return Walker(own, 1); },
                [&](Walker& w, size_t k) { return w.list(fd, names[k], depth + 1); },
                [&](size_t k, int at) { link_child(out_, index, enter[k], at); });
            ::close(fd);
            return index;
        }
        const char* child = raw.c_str();
        for (const quint32 k : enter) {
            link_child(out_, index, k, list(fd, child, depth + 1));
            child += std::strlen(child) + 1;
        }
        ::close(fd);
        return index;
    }
#else
    int list(const QString& path, int depth)
    {
        const int index = int(out_.folders.size());
        const auto first = quint32(out_.entries.size());
        out_.folders.push_back({-1, 0, first, 0});
        std::vector<quint32> enter;
        QStringList paths; // of the folders to enter
        // The system's find calls bring each entry's attributes along, so
        // the file information below asks nothing more of the disk.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            TreeListing::Entry entry;
            entry.type = info.isDir() ? TreeListing::Type::Folder
                : info.isFile()       ? TreeListing::Type::File
                                      : TreeListing::Type::Other;
            entry.hidden = info.isHidden();
            entry.link = info.isSymLink();
            const QString name = info.fileName();
            entry.name_at = quint32(out_.names.size());
            entry.name_size = quint16(std::min<qsizetype>(name.size(), 0xffff));
            out_.names += name;
            if (entry.type == TreeListing::Type::Folder && !entry.hidden && !entry.link && depth < MAX_DEPTH) {
                enter.push_back(quint32(out_.entries.size()));
                paths << path + QLatin1Char('/') + name;
            }
            out_.entries.push_back(entry);
        }
        out_.folders[size_t(index)].count = quint32(out_.entries.size()) - first;
        if (threads_ > 1 && enter.size() >= SPLIT_AT) {
            const int parts = std::exchange(threads_, 1);
            list_side_by_side(
                out_, enter.size(), parts, [](Tables& own) { return Walker(own, 1); },
                [&](Walker& w, size_t k) { return w.list(paths[qsizetype(k)], depth + 1); },
                [&](size_t k, int at) { link_child(out_, index, enter[k], at); });
            return index;
        }
        for (size_t k = 0; k < enter.size(); ++k)
            link_child(out_, index, enter[k], list(paths[qsizetype(k)], depth + 1));
        return index;
    }
#endif

private:
#ifdef Q_OS_UNIX
    // Calls `visit(name, type)` for each entry of the open folder `fd`,
    // leaving `fd` open.
    template <typename Visit>
    void read_entries(int fd, Visit visit)
    {
#ifdef __linux__
        // The system call itself: a directory stream would ask the system
        // twice more about the folder before reading it.
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer_.data(), buffer_.size() * sizeof(buffer_[0]));
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct dirent64*>(reinterpret_cast<const char*>(buffer_.data()) + at);
                visit(e->d_name, e->d_type);
                at += e->d_reclen;
            }
        }
#else
        const int own = ::dup(fd);
        DIR* d = own < 0 ? nullptr : ::fdopendir(own);
        if (!d) {
            if (own >= 0)
                ::close(own);
            return;
        }
        while (const dirent* e = ::readdir(d))
            visit(e->d_name, e->d_type);
        ::closedir(d);
#endif
    }

    std::vector<std::uint64_t> buffer_ = std::vector<std::uint64_t>(4096); // 32 KiB, aligned for the entries
#endif
    Tables& out_;
    int threads_;
};

struct NameMatcher {
    NameMatcher(const QStringList& patterns, Qt::CaseSensitivity cs)
        : cs_(cs)
    {
        for (const QString& p : patterns) {
            if (!p.contains(u'*') && !p.contains(u'?') && !p.contains(u'['))
                exact_ << p;
            else if (p.startsWith(u'*') && p.count(u'*') == 1 && !p.contains(u'?') && !p.contains(u'['))
                suffixes_ << p.mid(1);
            else
                regexes_.push_back(QRegularExpression(
                    QRegularExpression::wildcardToRegularExpression(p),
                    cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption));
        }
    }

    bool matches(QStringView name) const
    {
        for (const QString& e : exact_)
            if (name.compare(e, cs_) == 0)
                return true;
        for (const QString& s : suffixes_)
            if (name.endsWith(s, cs_))
                return true;
        for (const QRegularExpression& re : regexes_)
            if (re.match(name).hasMatch())
                return true;
        return false;
    }

private:
    Qt::CaseSensitivity cs_;
    QStringList exact_;
    QStringList suffixes_;
    std::vector<QRegularExpression> regexes_;
};

} // namespace

int TreeListing::threads_per_core()
{
    return int(threads_for_cores());
}

TreeListing TreeListing::walk(const QString& root, int threads)
{
    if (threads <= 0)
        threads = threads_per_core();
    TreeListing t;
    t.root_ = QDir::cleanPath(root);
    if (t.root_.isEmpty() || !QFileInfo(t.root_).isDir())
        return t;
    Tables tables;
    // Room for the listing of a big collection from the start. Grown by
    // doubling, the tables of tens of thousands of entries were copied at
    // every step, beside the window being built; room never written to
    // takes no memory.
    tables.folders.reserve(FOLDERS_RESERVED);
    tables.entries.reserve(ENTRIES_RESERVED);
    tables.names.reserve(NAME_UNITS_RESERVED);
#ifdef Q_OS_UNIX
    Walker(tables, threads).list(AT_FDCWD, QFile::encodeName(t.root_).constData(), 0);
#else
    Walker(tables, threads).list(t.root_, 0);
#endif
    // The tables grew by doubling: what stays is kept at its size.
    t.folders_ = std::vector<Folder>(tables.folders.begin(), tables.folders.end());
    t.lookups_->of_folder = std::make_unique<std::atomic<Lookup*>[]>(t.folders_.size());
    tables.folders = {};
    t.entries_ = std::vector<Entry>(tables.entries.begin(), tables.entries.end());
    tables.entries = {};
    tables.names.squeeze();
    t.names_ = std::move(tables.names);
    return t;
}

QString TreeListing::path(const Folder& folder) const
{
    return joined(folder, nullptr);
}

QString TreeListing::path_of(const Folder& folder, const Entry& e) const
{
    return joined(folder, &e);
}

QString TreeListing::joined(const Folder& folder, const Entry* last) const
{
    // The names from the root down, gathered upwards.
    const Entry* chain[MAX_DEPTH + 2];
    int depth = 0;
    qsizetype size = root_.size();
    if (last) {
        chain[depth++] = last;
        size += 1 + last->name_size;
    }
    for (const Folder* f = &folder; f->parent >= 0 && depth < int(std::size(chain)); f = &folders_[size_t(f->parent)]) {
        chain[depth++] = &entries_[f->self];
        size += 1 + entries_[f->self].name_size;
    }
    QString p;
    p.reserve(size);
    p += root_;
    while (depth > 0) {
        p += QLatin1Char('/');
        p += name(*chain[--depth]);
    }
    return p;
}

const TreeListing::Folder* TreeListing::folder(const QString& path) const
{
    if (folders_.empty() || !path.startsWith(root_))
        return nullptr;
    if (path.size() == root_.size())
        return &folders_.front();
    if (path[root_.size()] != u'/')
        return nullptr;
    const Folder* f = &folders_.front();
    for (const QStringView part : QStringView(path).mid(root_.size() + 1).split(u'/')) {
        const Entry* e = exact_entry(*f, part);
        if (!e || e->folder < 0)
            return nullptr;
        f = &folders_[size_t(e->folder)];
    }
    return f;
}

const TreeListing::Lookup& TreeListing::lookup_of(const Folder& folder, bool with_lower) const
{
    std::atomic<Lookup*>& slot = lookups_->of_folder[size_t(&folder - folders_.data())];
    if (const Lookup* made = slot.load(std::memory_order_acquire);
        made && (!with_lower || made->lower_made.load(std::memory_order_acquire)))
        return *made;
    const std::lock_guard<std::mutex> lock(lookups_->building);
    Lookup* made = slot.load(std::memory_order_relaxed);
    const Entry* entries = entries_of(folder);
    if (!made) {
        auto fresh = std::make_unique<Lookup>();
        fresh->exact.reserve(qsizetype(folder.count));
        for (quint32 k = 0; k < folder.count; ++k)
            fresh->exact.insert(name(entries[k]), int(k));
        made = fresh.get();
        lookups_->made.push_back(std::move(fresh));
        slot.store(made, std::memory_order_release);
    }
    // Letter case differs: the lower-cased table is built on the first miss.
    if (with_lower && !made->lower_made.load(std::memory_order_relaxed)) {
        made->lower.reserve(qsizetype(folder.count));
        for (quint32 k = 0; k < folder.count; ++k) {
            const QString lower = name(entries[k]).toString().toLower();
            if (!made->lower.contains(lower))
                made->lower.insert(lower, int(k));
        }
        made->lower_made.store(true, std::memory_order_release);
    }
    return *made;
}

const TreeListing::Entry* TreeListing::exact_entry(const Folder& folder, QStringView name) const
{
    const Entry* entries = entries_of(folder);
    if (folder.count <= LINEAR_LOOKUP) {
        for (quint32 k = 0; k < folder.count; ++k)
            if (this->name(entries[k]) == name)
                return &entries[k];
        return nullptr;
    }
    const Lookup& lookup = lookup_of(folder, false);
    const auto found = lookup.exact.constFind(name);
    return found == lookup.exact.constEnd() ? nullptr : &entries[*found];
}

const TreeListing::Entry* TreeListing::entry(const Folder& folder, QStringView name) const
{
    if (const Entry* exact = exact_entry(folder, name))
        return exact;
    const Entry* entries = entries_of(folder);
    if (folder.count <= LINEAR_LOOKUP) {
        for (quint32 k = 0; k < folder.count; ++k)
            if (this->name(entries[k]).compare(name, Qt::CaseInsensitive) == 0)
                return &entries[k];
        return nullptr;
    }
    const Lookup& lookup = lookup_of(folder, true);
    const auto found = lookup.lower.constFind(name.toString().toLower());
    return found == lookup.lower.constEnd() ? nullptr : &entries[*found];
}

std::vector<QString> TreeListing::find_files(const QStringList& patterns, Qt::CaseSensitivity cs) const
{
    if (folders_.empty())
        return {};
    return find_files(folders_.front(), patterns, cs);
}

std::vector<QString> TreeListing::find_files(const Folder& from, const QStringList& patterns, Qt::CaseSensitivity cs) const
{
    std::vector<QString> out;
    const NameMatcher match(patterns, cs);
    const auto collect = [&](const auto& self, const Folder& folder) -> void {
        const Entry* entries = entries_of(folder);
        for (quint32 k = 0; k < folder.count; ++k) {
            const Entry& e = entries[k];
            if (e.folder >= 0)
                self(self, folders_[size_t(e.folder)]);
            else if (e.type == Type::File && !e.hidden && match.matches(name(e)))
                out.push_back(path_of(folder, e));
        }
    };
    collect(collect, from);
    return out;
}

size_t TreeListing::memory_size() const
{
    return folders_.capacity() * sizeof(Folder) + entries_.capacity() * sizeof(Entry)
        + size_t(names_.capacity()) * sizeof(QChar);
}

} // namespace taviro

#include "tree_listing.h"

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


// Lists the folders `count` children of one folder with `list_one(walker, k)`
// on `parts` threads, each over a contiguous run of them into folders of its
// own, then appends those to `folders` in the children's order: the result
// is what one thread walking them in turn gives. `set_child(k, index)` learns
// where child k's folder ended up.
template <typename MakeWalker, typename ListOne, typename SetChild>
void list_side_by_side(std::vector<TreeListing::Folder>& folders, size_t count, int parts, MakeWalker make_walker,
                       ListOne list_one, SetChild set_child)
{
    std::vector<std::vector<TreeListing::Folder>> own(static_cast<size_t>(parts));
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
        const int offset = int(folders.size());
        for (TreeListing::Folder& f : own[part]) {
            for (TreeListing::Entry& e : f.entries)
                if (e.folder >= 0)
                    e.folder += offset;
            folders.push_back(std::move(f));
        }
        for (const int root : roots[part])
            set_child(k++, offset + root);
    }
}

void append_name(TreeListing::Folder& folder, TreeListing::Entry& entry, const char* name, size_t size)
{
    entry.name_at = folder.names.size();
    bool ascii = true;
    for (size_t i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    if (ascii)
        folder.names.append(QLatin1StringView(name, qsizetype(size)));
    else
        folder.names.append(QFile::decodeName(QByteArray(name, qsizetype(size))));
    entry.name_size = folder.names.size() - entry.name_at;
}

class Walker {
public:
    // `threads` > 1: the first folder with many folders in it is listed on
    // that many threads; everything below it on one.
    Walker(std::vector<TreeListing::Folder>& folders, int threads)
        : folders_(folders)
        , threads_(threads)
    {
    }

#ifdef Q_OS_UNIX
    // Each folder is opened relative to the one that holds it, so the system
    // does not walk the whole path again for every folder.
    int list(int parent_fd, const char* name, const QString& path, int depth)
    {
        const int index = int(folders_.size());
        folders_.push_back({path, {}, {}});
        const int fd = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return index;
        std::string raw; // the names of the folders to enter, each ending in NUL
        std::vector<size_t> enter;
        {
            TreeListing::Folder& folder = folders_[size_t(index)];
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
                append_name(folder, entry, n, size);
                if (entry.type == TreeListing::Type::Folder && !entry.hidden && !entry.link && depth < MAX_DEPTH) {
                    enter.push_back(folder.entries.size());
                    raw.append(n, size + 1);
                }
                folder.entries.push_back(entry);
            });
        }
        // Folders are entered after their own listing is complete; the order
        // of a depth-first search is kept by the entry order.
        if (threads_ > 1 && enter.size() >= SPLIT_AT) {
            const int parts = std::exchange(threads_, 1);
            std::vector<const char*> names;
            std::vector<QString> paths;
            names.reserve(enter.size());
            paths.reserve(enter.size());
            const TreeListing::Folder& folder = folders_[size_t(index)];
            for (const char* child = raw.c_str(); names.size() < enter.size(); child += std::strlen(child) + 1) {
                names.push_back(child);
                paths.push_back(folder.path_of(folder.entries[enter[names.size() - 1]]));
            }
            list_side_by_side(
                folders_, enter.size(), parts, [](std::vector<TreeListing::Folder>& own) { return Walker(own, 1); },
                [&](Walker& w, size_t k) { return w.list(fd, names[k], paths[k], depth + 1); },
                [&](size_t k, int at) { folders_[size_t(index)].entries[enter[k]].folder = at; });
            ::close(fd);
            return index;
        }
        const char* child = raw.c_str();
        for (const size_t k : enter) {
            const TreeListing::Folder& folder = folders_[size_t(index)];
            const QString child_path = folder.path_of(folder.entries[k]);
            const int at = list(fd, child, child_path, depth + 1);
            folders_[size_t(index)].entries[k].folder = at;
            child += std::strlen(child) + 1;
        }
        ::close(fd);
        return index;
    }
#else
    int list(const QString& path, int depth)
    {
        const int index = int(folders_.size());
        folders_.push_back({path, {}, {}});
        std::vector<size_t> enter;
        {
            TreeListing::Folder& folder = folders_[size_t(index)];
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
                entry.name_at = folder.names.size();
                folder.names += info.fileName();
                entry.name_size = folder.names.size() - entry.name_at;
                if (entry.type == TreeListing::Type::Folder && !entry.hidden && !entry.link && depth < MAX_DEPTH)
                    enter.push_back(folder.entries.size());
                folder.entries.push_back(entry);
            }
        }
        if (threads_ > 1 && enter.size() >= SPLIT_AT) {
            const int parts = std::exchange(threads_, 1);
            std::vector<QString> paths;
            paths.reserve(enter.size());
            for (const size_t k : enter)
                paths.push_back(folders_[size_t(index)].path_of(folders_[size_t(index)].entries[k]));
            list_side_by_side(
                folders_, enter.size(), parts, [](std::vector<TreeListing::Folder>& own) { return Walker(own, 1); },
                [&](Walker& w, size_t k) { return w.list(paths[k], depth + 1); },
                [&](size_t k, int at) { folders_[size_t(index)].entries[enter[k]].folder = at; });
            return index;
        }
        for (const size_t k : enter) {
            const TreeListing::Folder& folder = folders_[size_t(index)];
            const QString child_path = folder.path_of(folder.entries[k]);
            const int at = list(child_path, depth + 1);
            folders_[size_t(index)].entries[k].folder = at;
        }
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
    std::vector<TreeListing::Folder>& folders_;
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

void collect(const std::vector<TreeListing::Folder>& folders, const TreeListing::Folder& folder, const NameMatcher& match,
             std::vector<QString>& out)
{
    for (const TreeListing::Entry& e : folder.entries) {
        if (e.folder >= 0)
            collect(folders, folders[size_t(e.folder)], match, out);
        else if (e.type == TreeListing::Type::File && !e.hidden && match.matches(folder.name(e)))
            out.push_back(folder.path_of(e));
    }
}

} // namespace

int TreeListing::threads_per_core()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

TreeListing TreeListing::walk(const QString& root, int threads)
{
    if (threads <= 0)
        threads = threads_per_core();
    TreeListing t;
    t.root_ = QDir::cleanPath(root);
    if (t.root_.isEmpty() || !QFileInfo(t.root_).isDir())
        return t;
#ifdef Q_OS_UNIX
    Walker(t.folders_, threads).list(AT_FDCWD, QFile::encodeName(t.root_).constData(), t.root_, 0);
#else
    Walker(t.folders_, threads).list(t.root_, 0);
#endif
    t.by_path_.reserve(qsizetype(t.folders_.size()));
    for (size_t i = 0; i < t.folders_.size(); ++i)
        t.by_path_.insert(t.folders_[i].path, int(i));
    return t;
}

const TreeListing::Folder* TreeListing::folder(const QString& path) const
{
    const auto it = by_path_.constFind(path);
    return it == by_path_.constEnd() ? nullptr : &folders_[size_t(*it)];
}

const TreeListing::Entry* TreeListing::entry(const Folder& folder, QStringView name) const
{
    const std::vector<Entry>& entries = folder.entries;
    if (entries.size() <= LINEAR_LOOKUP) {
        for (const Entry& e : entries)
            if (folder.name(e) == name)
                return &e;
        for (const Entry& e : entries)
            if (folder.name(e).compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
    const size_t at = size_t(&folder - folders_.data());
    if (lookups_.size() < folders_.size())
        lookups_.resize(folders_.size());
    std::unique_ptr<Lookup>& slot = lookups_[at];
    if (!slot) {
        slot = std::make_unique<Lookup>();
        slot->exact.reserve(qsizetype(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k)
            slot->exact.insert(folder.name(entries[k]), int(k));
    }
    if (const auto found = slot->exact.constFind(name); found != slot->exact.constEnd())
        return &entries[size_t(*found)];
    // Letter case differs: the lower-cased table is built on the first miss.
    if (slot->lower.isEmpty()) {
        slot->lower.reserve(qsizetype(entries.size()));
        for (size_t k = 0; k < entries.size(); ++k) {
            const QString lower = folder.name(entries[k]).toString().toLower();
            if (!slot->lower.contains(lower))
                slot->lower.insert(lower, int(k));
        }
    }
    const auto found = slot->lower.constFind(name.toString().toLower());
    return found == slot->lower.constEnd() ? nullptr : &entries[size_t(*found)];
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
    collect(folders_, from, NameMatcher(patterns, cs), out);
    return out;
}

} // namespace taviro

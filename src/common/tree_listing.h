#pragma once
// One listing of a whole folder tree, taken with the system's own directory
// calls (the type of an entry comes with the listing, so nothing is asked
// about each file). Load All lists the engine folder once and answers every
// question about it from memory: which definition file an entry names, where
// the screenpacks are.
//
// Folders are walked the way a recursive search walks them: hidden folders
// and links to folders are not entered. Their entries are still listed in
// the folder that holds them.
//
// The listing of a big collection holds tens of thousands of names, so it is
// kept compact: every name lives in one string pool, a folder's entries are
// one run of a shared table, and a folder's path is made from its names when
// asked for.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace taviro {

class TreeListing {
public:
    enum class Type : unsigned char { File, Folder, Other };
    struct Entry {
        quint32 name_at = 0; // the name, within the listing's pool
        int folder = -1;     // the entered folder's index, for a folder that was entered
        quint16 name_size = 0;
        Type type = Type::Other;
        bool hidden : 1 = false;
        bool link : 1 = false; // a link to what `type` says
    };
    struct Folder {
        int parent = -1;   // the folder holding it; -1 for the root
        quint32 self = 0;  // its own entry in the parent
        quint32 first = 0; // its entries: a run of the listing's entry table,
        quint32 count = 0; // in the order the system listed them
    };

    // Lists `root` and every folder below it that a recursive search enters,
    // on up to `threads` threads (0: one per core).
    static TreeListing walk(const QString& root, int threads = 0);
    // One per core, at most four.
    static int threads_per_core();

    const QString& root() const { return root_; }
    // The root's own listing; null when the root could not be listed.
    const Folder* root_folder() const { return folders_.empty() ? nullptr : &folders_.front(); }
    // The listed folder at that absolute path (names as on disk, "/"-separated
    // below the root), or null when it was not entered.
    const Folder* folder(const QString& path) const;
    // The folder an entry entered (its `folder` index).
    const Folder& folder_at(int index) const { return folders_[size_t(index)]; }
    // The entry of `folder` named `name`: the exact name first, else the
    // first entry whose name differs only in letter case; null when none.
    const Entry* entry(const Folder& folder, QStringView name) const;

    QStringView name(const Entry& e) const { return QStringView(names_).mid(e.name_at, e.name_size); }
    // The absolute path of a folder, and of one of its entries.
    QString path(const Folder& folder) const;
    QString path_of(const Folder& folder, const Entry& e) const;

    // Every file below the root whose name matches one of the wildcard
    // patterns, in the order of a depth-first search that enters each folder
    // as it meets it; hidden files are left out, as a search leaves them out.
    std::vector<QString> find_files(const QStringList& patterns, Qt::CaseSensitivity cs) const;
    // The same below one listed folder.
    std::vector<QString> find_files(const Folder& from, const QStringList& patterns, Qt::CaseSensitivity cs) const;

    size_t folder_count() const { return folders_.size(); }
    size_t entry_count() const { return entries_.size(); }
    // The bytes the listing holds (its tables and its name pool).
    size_t memory_size() const;

    // The parts a walk fills in (one per thread, joined at the end).
    struct Tables {
        std::vector<Folder> folders;
        std::vector<Entry> entries;
        QString names;
    };

private:
    const Entry* entries_of(const Folder& f) const { return entries_.data() + f.first; }
    // The folder's path, with `last`'s name after it when given.
    QString joined(const Folder& folder, const Entry* last) const;
    // The entry of `folder` named exactly `name`, or null.
    const Entry* exact_entry(const Folder& folder, QStringView name) const;
    // Lookup tables of a big folder, built on its first lookup: exact and
    // lower-cased name to the entry's position (the first one listed wins).
    // The lower-cased table is built on the first lookup that needs it.
    struct Lookup {
        QHash<QStringView, int> exact; // views into the name pool
        QHash<QString, int> lower;
        std::atomic<bool> lower_made{false};
    };
    // Several threads may look names up at once (the start-up reading
    // resolves entries on every core): the tables are built under a lock,
    // then published, and read without it.
    const Lookup& lookup_of(const Folder& folder, bool with_lower) const;
    struct Lookups {
        std::mutex building;
        std::vector<std::unique_ptr<Lookup>> made;
        // One per folder, set up with the listing; null until built.
        std::unique_ptr<std::atomic<Lookup*>[]> of_folder;
    };

    QString root_;
    std::vector<Folder> folders_;
    std::vector<Entry> entries_;
    QString names_;
    std::unique_ptr<Lookups> lookups_ = std::make_unique<Lookups>();
};

} // namespace taviro

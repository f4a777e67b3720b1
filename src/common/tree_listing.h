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

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace taviro {

class TreeListing {
public:
    enum class Type : unsigned char { File, Folder, Other };
    struct Entry {
        qsizetype name_at = 0; // the name, within its folder's `names`
        qsizetype name_size = 0;
        Type type = Type::Other;
        bool hidden = false;
        bool link = false; // a link to what `type` says
        int folder = -1;   // the entered folder's index, for a folder that was entered
    };
    struct Folder {
        QString path;  // absolute, "/"-separated, names as on disk
        QString names; // every entry's name, one after the other
        std::vector<Entry> entries; // in the order the system listed them
        QStringView name(const Entry& e) const { return QStringView(names).mid(e.name_at, e.name_size); }
        // The absolute path of one of its entries.
        QString path_of(const Entry& e) const
        {
            QString p;
            p.reserve(path.size() + 1 + e.name_size);
            p += path;
            p += QLatin1Char('/');
            p += name(e);
            return p;
        }
    };

    // Lists `root` and every folder below it that a recursive search enters,
    // on up to `threads` threads (0: one per core).
    static TreeListing walk(const QString& root, int threads = 0);
    // One per core, at most four.
    static int threads_per_core();

    const QString& root() const { return root_; }
    // The root's own listing; null when the root could not be listed.
    const Folder* root_folder() const { return folders_.empty() ? nullptr : &folders_.front(); }
    // The listed folder at that absolute path (names as on disk), or null
    // when it was not entered.
    const Folder* folder(const QString& path) const;
    // The folder an entry entered (its `folder` index).
    const Folder& folder_at(int index) const { return folders_[size_t(index)]; }
    // The entry of `folder` named `name`: the exact name first, else the
    // first entry whose name differs only in letter case; null when none.
    const Entry* entry(const Folder& folder, QStringView name) const;

    // Every file below the root whose name matches one of the wildcard
    // patterns, in the order of a depth-first search that enters each folder
    // as it meets it; hidden files are left out, as a search leaves them out.
    std::vector<QString> find_files(const QStringList& patterns, Qt::CaseSensitivity cs) const;
    // The same below one listed folder.
    std::vector<QString> find_files(const Folder& from, const QStringList& patterns, Qt::CaseSensitivity cs) const;

    size_t folder_count() const { return folders_.size(); }

private:
    // Lookup tables of a big folder, built on its first lookup: exact and
    // lower-cased name to the entry's position (the first one listed wins).
    struct Lookup {
        QHash<QStringView, int> exact; // views into the folder's names
        QHash<QString, int> lower;
    };

    QString root_;
    std::vector<Folder> folders_;
    QHash<QString, int> by_path_;
    mutable std::vector<std::unique_ptr<Lookup>> lookups_;
};

} // namespace taviro

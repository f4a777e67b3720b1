#include "test_support.h"

#include "common/tree_listing.h"

#include <QDir>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;

namespace {

// Every file below the root with each lookup answered for it: the path the
// listing gives, the folder found at the holding path, the entry by name.
QStringList describe(const TreeListing& tree)
{
    QStringList out;
    for (const QString& file : tree.find_files({"*"}, Qt::CaseSensitive)) {
        const qsizetype slash = file.lastIndexOf(u'/');
        const TreeListing::Folder* folder = tree.folder(file.left(slash));
        const TreeListing::Entry* entry = folder ? tree.entry(*folder, QStringView(file).mid(slash + 1)) : nullptr;
        out << file + (entry && tree.path_of(*folder, *entry) == file ? QString() : QStringLiteral("  (lookup failed)"));
    }
    return out;
}

} // namespace

class TreeListingTest : public QObject {
    Q_OBJECT
private slots:
    // A folder with many folders in it is listed on several threads and
    // joined: the listing must be the one a single thread takes.
    void split_walk_equals_one_thread()
    {
        TempDir root;
        for (int i = 0; i < 80; ++i) {
            const QString name = QStringLiteral("chars/c%1").arg(i);
            root.write(name + QStringLiteral("/c%1.def").arg(i), "x");
            if (i % 7 == 0)
                root.write(name + QStringLiteral("/deeper/more/é%1.snd").arg(i), "x");
        }
        root.write("data/select.def", "x");
        root.write("top.txt", "x");
        root.write("chars/.hidden/skipped.def", "x");
        const TreeListing one = TreeListing::walk(root.path(), 1);
        const TreeListing split = TreeListing::walk(root.path(), 4);
        const QStringList files = describe(one);
        QCOMPARE(files.size(), 80 + 12 + 2); // the defs, the deeper files, select.def, top.txt
        QVERIFY2(!files.join('\n').contains("lookup failed"), qPrintable(files.join('\n')));
        QCOMPARE(describe(split), files);
        QCOMPARE(split.folder_count(), one.folder_count());
        QCOMPARE(split.entry_count(), one.entry_count());
        // The hidden folder is listed in its parent, not entered.
        const TreeListing::Folder* chars = split.folder(QDir::cleanPath(root.path()) + "/chars");
        QVERIFY(chars);
        const TreeListing::Entry* hidden = split.entry(*chars, u".hidden");
        QVERIFY(hidden && hidden->hidden && hidden->folder < 0);
    }

    void lookups_by_path_and_name()
    {
        TempDir root;
        root.write("Chars/KFM/kfm.def", "x");
        root.write("Chars/KFM/readme.txt", "x");
        const QString base = QDir::cleanPath(root.path());
        const TreeListing tree = TreeListing::walk(root.path());
        QCOMPARE(tree.folder(base), tree.root_folder());
        const TreeListing::Folder* kfm = tree.folder(base + "/Chars/KFM");
        QVERIFY(kfm);
        QCOMPARE(tree.path(*kfm), base + "/Chars/KFM");
        // Paths are matched as on disk; names fall back to another letter case.
        QVERIFY(!tree.folder(base + "/chars/kfm"));
        QVERIFY(!tree.folder(base + "/Chars/KFM/"));
        QVERIFY(!tree.folder(base + "/Chars/KFM/kfm.def")); // a file is no folder
        QVERIFY(!tree.folder(base + "x/Chars"));
        const TreeListing::Entry* def = tree.entry(*kfm, u"KFM.DEF");
        QVERIFY(def);
        QCOMPARE(tree.path_of(*kfm, *def), base + "/Chars/KFM/kfm.def");
        QVERIFY(!tree.entry(*kfm, u"kfm.de"));
        QVERIFY(!TreeListing::walk(root.file("missing")).root_folder());
    }
};

TAVIRO_TEST(TreeListingTest)
#include "tree_listing_test.moc"

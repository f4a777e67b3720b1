/*
 * Checks reading, atomic writing and backing up of files against a real temporary folder. One test
 * forces a failure and looks for the translated sentence around the system's reason; the other
 * sets permission bits and expects them on both the backup and the rewritten file. The language is
 * shared by the whole process, so it is reset after every test.
 */
#include "test_support.h"

#include "catalogue/roster_backup.h"
#include "common/file_io.h"
#include "i18n/translations.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;
using Permissions = QFileDevice::Permissions;

// Lets QTest carry the type in a data column; addColumn and QFETCH need it registered as a
// metatype.
Q_DECLARE_METATYPE(QFileDevice::Permissions)

class FileIoTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this after each data row, even a failed one, so a row in Japanese or Russian does
    // not affect the next.
    void cleanup() { set_current_language(QStringLiteral("en")); }

    // A failed read or write tells it in the chosen language, with the
    // system's own reason after it in parentheses.
    void failures_are_told_in_the_chosen_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("write");
        for (const char* language : {"en", "ja", "ru"}) {
            QTest::newRow(qPrintable(QString("%1 read").arg(language))) << QString(language) << false;
            QTest::newRow(qPrintable(QString("%1 write").arg(language))) << QString(language) << true;
        }
    }
    void failures_are_told_in_the_chosen_language()
    {
        QFETCH(QString, language);
        QFETCH(bool, write);
        set_current_language(language);
        TempDir dir;
        // The parent folder does not exist, so the same path fails for reading and for writing.
        const QString missing = dir.path() + QStringLiteral("/no_such_folder/select.def");
        QString error;
        if (write)
            QVERIFY(!write_file_atomic(missing, "x", &error));
        else
            QVERIFY(!read_file(missing, -1, &error).has_value());
        const QString sentence = t(write ? QStringLiteral("reason_write_failed") : QStringLiteral("reason_read_failed"));
        // Cuts the translation at its placeholder: "A ({system})" gives "A (" and ")". The error
        // has to begin and end with these parts, whatever the system's wording between them.
        const QString before = sentence.section(QStringLiteral("{system}"), 0, 0);
        const QString after = sentence.section(QStringLiteral("{system}"), 1);
        QVERIFY2(error.startsWith(before) && error.endsWith(after), qPrintable(error));
        QVERIFY2(error.size() > before.size() + after.size(), qPrintable(error)); // the system's reason is there
    }

    // A rewrite and the roster's backup keep the file's permission bits: a
    // read-only roster stays read-only, a private one is not opened up.
    void rewrites_and_backups_keep_the_permission_bits_data()
    {
        QTest::addColumn<Permissions>("permissions");
        // Qt reports a file's owner bits again as User bits when the owner is the one running the
        // test, so both sets are needed for an exact comparison.
        const Permissions rw_owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        QTest::newRow("0640") << (rw_owner | QFile::ReadGroup);
        QTest::newRow("0600") << rw_owner;
        QTest::newRow("0664") << (rw_owner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
    }
    void rewrites_and_backups_keep_the_permission_bits()
    {
#ifndef Q_OS_UNIX
        QSKIP("permission bits are a POSIX matter");
#endif
        QFETCH(Permissions, permissions);
        TempDir dir;
        const QString roster = dir.write("data/select.def", "[Characters]\nkfm\n");
        QVERIFY(QFile::setPermissions(roster, permissions));
        // An older backup with other bits, read-only even.
        const QString old_backup = dir.write("data/select.def.bak", "old");
        // These bits match none of the data rows, so a backup that kept its old permissions would
        // fail, as would one that could not replace a read-only file.
        QVERIFY(QFile::setPermissions(old_backup, QFile::ReadOwner | QFile::ReadUser | QFile::ReadOther));

        const BackupResult backup = keep_backup(roster);
        QVERIFY2(backup.ok, qPrintable(backup.error));
        QCOMPARE(dir.read("data/select.def.bak"), QByteArray("[Characters]\nkfm\n"));
        QCOMPARE(QFileInfo(backup.backup).permissions(), permissions);

        QString error;
        QVERIFY2(write_file_atomic(roster, "[Characters]\nryo\n", &error), qPrintable(error));
        // Replacing a file with a newly made one can bring in default bits, hence the check after
        // the write as well as after the backup.
        QCOMPARE(QFileInfo(roster).permissions(), permissions);
        QCOMPARE(dir.read("data/select.def"), QByteArray("[Characters]\nryo\n"));
    }
};

TAVIRO_TEST(FileIoTest)
#include "file_io_test.moc"

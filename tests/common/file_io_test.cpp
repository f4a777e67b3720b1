#include "test_support.h"

#include "catalogue/roster_backup.h"
#include "common/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace taviro;
using taviro_test::TempDir;
using Permissions = QFileDevice::Permissions;

Q_DECLARE_METATYPE(QFileDevice::Permissions)

class FileIoTest : public QObject {
    Q_OBJECT
private slots:
    // A rewrite and the roster's backup keep the file's permission bits: a
    // read-only roster stays read-only, a private one is not opened up.
    void rewrites_and_backups_keep_the_permission_bits_data()
    {
        QTest::addColumn<Permissions>("permissions");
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
        QVERIFY(QFile::setPermissions(old_backup, QFile::ReadOwner | QFile::ReadUser | QFile::ReadOther));

        const BackupResult backup = keep_backup(roster);
        QVERIFY2(backup.ok, qPrintable(backup.error));
        QCOMPARE(dir.read("data/select.def.bak"), QByteArray("[Characters]\nkfm\n"));
        QCOMPARE(QFileInfo(backup.backup).permissions(), permissions);

        QString error;
        QVERIFY2(write_file_atomic(roster, "[Characters]\nryo\n", &error), qPrintable(error));
        QCOMPARE(QFileInfo(roster).permissions(), permissions);
        QCOMPARE(dir.read("data/select.def"), QByteArray("[Characters]\nryo\n"));
    }
};

TAVIRO_TEST(FileIoTest)
#include "file_io_test.moc"

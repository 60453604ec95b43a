// SPDX-License-Identifier: MIT
#include "core/KivoError.h"
#include "files/CopyNoReplace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <stdexcept>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif

namespace {

// The division makes each stretch of 256 bytes differ from the one before: byte 0 is 0 and byte
// 256 is 1, where i * 7 alone would give 0 for both. Chunks that are swapped or copied twice
// therefore show up in a comparison. The pattern repeats after 64256 bytes.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[int(i)] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The file is closed when the function returns, so the bytes are flushed before a copy reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed so that a partial copy under a dot name is noticed, and system entries
// so that a link to nowhere is. Folders are left out.
QStringList everythingIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The code a call fails with, 0 when it does not fail.
int codeOf(const std::function<void()> &call)
{
    // Only KivoError becomes a code; another exception leaves this function and fails the test.
    try {
        call();
    } catch (const KivoError &e) {
        return e.code();
    }
    return 0;
}

} // namespace

// Copying a file without ever replacing one, and without leaving a part of
// a file behind.
class tst_CopyNoReplace : public QObject
{
    Q_OBJECT

private slots:
    void copiesBytesTimeAndPermissions_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("small") << qint64(1000);
        // 3145745 bytes: the odd 17 at the end leave a short last piece after the whole mebibytes.
        QTest::newRow("several chunks") << qint64(3 * 1024 * 1024 + 17);
    }
    void copiesBytesTimeAndPermissions()
    {
        QFETCH(qint64, size);
        QTemporaryDir from;
        QTemporaryDir to;
        const QString source = from.filePath(QStringLiteral("写真.jpg"));
        const QByteArray bytes = pattern(size);
        writeFile(source, bytes);
        // A whole second far in the past, so a copy that merely got the current time cannot match
        // it, and file systems that store no fractions can hold it.
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1500000000);
        {
            // setFileTime needs an open file. The scope closes it before the permissions are
            // changed.
            QFile file(source);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(source, permissions));

        // -1 is no possible progress value, so it would show that the callback did not run.
        qint64 lastCopied = -1;
        qint64 lastTotal = -1;
        const QString target = to.filePath(QStringLiteral("写真.jpg"));
        CopyNoReplace(source, target, [&](qint64 copied, qint64 total) {
            lastCopied = copied;
            lastTotal = total;
        });
        QCOMPARE(bytesOf(target), bytes);
        QCOMPARE(QFileInfo(target).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
        // The mask drops the bits 0x0F00, which in Qt describe the current user's access and so
        // depend on who runs the test. Owner, group and other bits are compared.
        QCOMPARE(QFileInfo(target).permissions() & 0xF0FF, permissions & 0xF0FF);
        QCOMPARE(everythingIn(to.path()), QStringList{QStringLiteral("写真.jpg")});
        // For an empty file no progress report is required, so the numbers may still be -1.
        if (size > 0) {
            QCOMPARE(lastCopied, size);
            QCOMPARE(lastTotal, size);
        }
        // The source is untouched.
        QCOMPARE(bytesOf(source), bytes);
    }

    void refusesWithoutTouchingAnything_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("code");
        QTest::newRow("a file under the target name") << QStringLiteral("taken") << ErrCode::FileExists;
        // The link points to a name that does not exist. A check that follows links would call the
        // target free, yet the link itself must be neither replaced nor written through.
        QTest::newRow("a link under the target name") << QStringLiteral("link") << ErrCode::FileExists;
        QTest::newRow("the source itself") << QStringLiteral("self") << ErrCode::PermissionDenied;
        QTest::newRow("a missing source") << QStringLiteral("missing") << ErrCode::FileNotFound;
        QTest::newRow("a missing target folder") << QStringLiteral("no folder") << ErrCode::PathNotFound;
        QTest::newRow("an empty target") << QStringLiteral("empty") << ErrCode::PathFileAccess;
    }
    void refusesWithoutTouchingAnything()
    {
        QFETCH(QString, case_);
        QFETCH(int, code);
        QTemporaryDir from;
        QTemporaryDir to;
        // Starts from a copy that would succeed; each case below then spoils one thing, so the
        // code can be traced to that cause.
        QString source = from.filePath(QStringLiteral("a.bmp"));
        writeFile(source, pattern(500));
        QString target = to.filePath(QStringLiteral("a.bmp"));
        const QByteArray existing = pattern(77);
        if (case_ == QLatin1String("taken"))
            writeFile(target, existing);
        if (case_ == QLatin1String("link"))
            QVERIFY(QFile::link(to.filePath(QStringLiteral("nowhere")), target));
        if (case_ == QLatin1String("self"))
            target = source;
        if (case_ == QLatin1String("missing"))
            source = from.filePath(QStringLiteral("gone.bmp"));
        if (case_ == QLatin1String("no folder"))
            target = to.filePath(QStringLiteral("sub/a.bmp"));
        if (case_ == QLatin1String("empty"))
            target.clear();
        // Taken after the case is set up, so the file or link placed at the target belongs to the
        // expected listing.
        const QStringList before = everythingIn(to.path());

        QCOMPARE(codeOf([&] { CopyNoReplace(source, target); }), code);
        QCOMPARE(everythingIn(to.path()), before);
        // The listing compares names only, so the content needs a check of its own.
        if (case_ == QLatin1String("taken"))
            QCOMPARE(bytesOf(target), existing);
        if (case_ == QLatin1String("self"))
            QCOMPARE(bytesOf(source), pattern(500));
    }

    void interruptedCopyLeavesNothing()
    {
        QTemporaryDir from;
        QTemporaryDir to;
        const QString source = from.filePath(QStringLiteral("big.bmp"));
        writeFile(source, pattern(3 * 1024 * 1024));
        const QString target = to.filePath(QStringLiteral("big.bmp"));
        bool stopped = false;
        try {
            // The callback throws once some bytes have been copied. The exception must reach the
            // caller with its own type, after the copy has cleared up what it had written.
            CopyNoReplace(source, target, [](qint64 copied, qint64) {
                if (copied > 0)
                    throw std::runtime_error("interrupted");
            });
        } catch (const std::runtime_error &) {
            stopped = true;
        }
        QVERIFY(stopped);
        // An empty listing rules out both the target and a partial file under another name.
        QCOMPARE(everythingIn(to.path()), QStringList());
    }

    // A file system with room for part of the file only: the copy fails
    // with a full disk half way and nothing stays behind.
    void fullFileSystemLeavesNothing()
    {
#ifdef Q_OS_WIN
        QSKIP("needs a small file system of its own");
#else
        QTemporaryDir from;
        // Declared before the unmount guard and so destroyed after it: the file system is detached
        // first, then the folder is removed.
        QTemporaryDir mountPoint;
        const QByteArray where = QFile::encodeName(mountPoint.path());
        // Mounting needs privileges that an ordinary user lacks, so a refusal skips the test and
        // does not fail it.
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs is not permitted here");
        // A failing check returns from the function early; the destructor unmounts on that path
        // too.
        struct Unmount
        {
            QByteArray path;
            ~Unmount() { ::umount(path.constData()); }
        } unmount{where};
        const QString source = from.filePath(QStringLiteral("big.bmp"));
        // The source is 256 KiB, four times the size of the mounted file system, and lies outside
        // it, so only the copy can run out of room.
        writeFile(source, pattern(256 * 1024));
        const QString target = mountPoint.filePath(QStringLiteral("big.bmp"));
        const int code = codeOf([&] { CopyNoReplace(source, target); });
        QVERIFY2(code != 0, "the copy did not fail");
        QCOMPARE(code, 61);
        // The small file system is still mounted here, so the listing shows what the copy left on
        // it and not the folder underneath.
        QCOMPARE(everythingIn(mountPoint.path()), QStringList());
#endif
    }
};

QTEST_GUILESS_MAIN(tst_CopyNoReplace)
#include "tst_CopyNoReplace.moc"

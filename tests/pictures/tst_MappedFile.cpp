// SPDX-License-Identifier: MIT
// A file another program cuts short while it is mapped: the pages it lost
// read as zeros and the map says so, instead of the bus error that would end
// the program; a BMP thumbnail read over such a map is refused. A bus error
// anywhere else still ends the program.
#include "pictures/BmpThumbnail.h"
#include "pictures/MappedFile.h"
#include "tests/pictures/PictureFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(1 + i % 251);
    return bytes;
}

bool CutTo(const QString &path, qint64 size)
{
    QFile other(path);
    return other.open(QIODevice::ReadWrite) && other.resize(size);
}

} // namespace

class tst_MappedFile : public QObject
{
    Q_OBJECT

private slots:
    // The test runner's own crash report would take the bus error that a map
    // not ours must end the program with; the maps hand it to what was there
    // before them, here the system's default.
    void initTestCase() { ::signal(SIGBUS, SIG_DFL); }

    void readsTheWholeFile()
    {
        QTemporaryDir dir;
        const QByteArray bytes = Pattern(3 * 4096 + 100);
        QFile file(PictureFixtures::Write(dir.path(), "whole.bin", bytes));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MappedFile map(file);
        QVERIFY(map.Data());
        QCOMPARE(map.Size(), bytes.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(map.Data()), map.Size()), bytes);
        QVERIFY(!map.CutShort());
    }

    void pagesCutOffReadAsZeros()
    {
        const long page = ::sysconf(_SC_PAGESIZE);
        QTemporaryDir dir;
        const QByteArray bytes = Pattern(int(4 * page));
        const QString path = PictureFixtures::Write(dir.path(), "cut.bin", bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MappedFile map(file);
        QVERIFY(map.Data());
        QVERIFY(CutTo(path, page));
        QCOMPARE(char(map.Data()[10]), bytes[10]);
        QCOMPARE(int(map.Data()[2 * page + 10]), 0);
        QCOMPARE(int(map.Data()[4 * page - 1]), 0);
        QVERIFY(map.CutShort());
    }

    void bmpCutShortWhileReadIsRefused()
    {
        QTemporaryDir dir;
        const QString path = PictureFixtures::Write(dir.path(), "cut.bmp", PictureFixtures::Bmp(QSize(800, 600)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const BmpThumbnail::Result result = BmpThumbnail::DecodeFile(file, [&path](const BmpThumbnail::Layout &) {
            // The other program cuts the file after its header was read.
            CutTo(path, 8192);
            return QSize(80, 60);
        });
        QCOMPARE(result.status, BmpThumbnail::Status::Refused);
        QVERIFY(result.image.isNull());
        QCOMPARE(result.why, QStringLiteral("the file changed while it was read"));
    }

    // A map that is not ours faults as it would without the handler.
    void otherBusErrorsStillEndTheProgram()
    {
        QTemporaryDir dir;
        const QString path = PictureFixtures::Write(dir.path(), "other.bin", Pattern(3 * 4096));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MappedFile ours(file);
        QVERIFY(ours.Data());
        const QByteArray name = QFile::encodeName(path);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const int fd = ::open(name.constData(), O_RDWR);
            void *mapped = ::mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, fd, 0);
            if (fd < 0 || mapped == MAP_FAILED || ::ftruncate(fd, 0) != 0)
                ::_exit(2);
            const volatile char *bytes = static_cast<const char *>(mapped);
            const char read = bytes[2 * 4096];
            ::_exit(read == 0 ? 3 : 4);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("status %1").arg(status)));
        QCOMPARE(WTERMSIG(status), SIGBUS);
    }
};

QTEST_MAIN(tst_MappedFile)
#include "tst_MappedFile.moc"

// SPDX-License-Identifier: MIT
#include "PictureFixtures.h"
#include "pictures/QtPictureLoader.h"
#include "pictures/ThumbnailCache.h"
#include "tests/support/ProgramFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTest>
#include <QUrl>

namespace F = PictureFixtures;

namespace {

// 400x300 fitted into this box is limited by the height: 47 * 400 / 300 gives 63 pixels of width,
// while the full 73 would need a height of 55. Tests that expect 63x47 rest on these numbers.
const QSize Box(73, 47);
const QSize PhotoSize(400, 300);

constexpr QFileDevice::Permissions GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther;

// Works out the entry name independently of ThumbnailCache: the MD5 sum, in lower-case hex, of the
// percent-encoded file URI. The hash covers the exact bytes, so a different escaping of the same
// path would give another name.
QString md5Name(const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

// Whole seconds only, the unit in which Thumb::MTime is written; any fraction the file system
// keeps is dropped.
qint64 mtimeOf(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch();
}

// A failing QVERIFY in here records the failure but returns only from this helper, so the calling
// test runs on. ReadWrite matters: opening with WriteOnly alone would empty the file.
void setMTime(const QString &path, qint64 seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime));
}

// Replaces the file's bytes by undecodable ones of the same length and keeps
// its modification time, so only the cache can still answer for it.
void spoil(const QString &path)
{
    // Time and size are read before the write below, which changes the first and needs the second.
    const qint64 mtime = mtimeOf(path);
    const qint64 size = QFileInfo(path).size();
    F::Write(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), QByteArray(size, 'x'));
    setMTime(path, mtime);
}

// True if group and others have no rights at all and the owner has at least those asked for.
// Further owner rights are not refused, so a caller that minds them must test them itself. A path
// that does not exist has no owner rights and gives false.
bool ownerOnly(const QString &path, QFileDevice::Permissions owner)
{
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    return (permissions & GroupOrOther) == 0 && (permissions & owner) == owner;
}

// Hidden files are listed too, so a leftover with a dot name would show up in the comparisons. A
// folder that does not exist gives an empty list.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// The shared thumbnail cache: entries as the freedesktop standard writes
// them, read back in place of decoding while the file is unchanged.
class tst_ThumbnailCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstLoadWritesEntry();
    void uriIsPercentEncoded();
    void secondLoadReadsEntry();
    void prefetchReadsEntry();
    void changedFileIsDecodedAgain();
    void failureIsStoredAndNotRetried();
    void metafileIsCached();
    void smallPictureKeepsItsSize();
    void damagedEntryCountsAsAbsent();
    void entryWithoutOurSizesIsDecoded();
    void largerBoxBypassesCache();
    void withoutCacheNothingIsWritten();

private:
    QString photo(const QString &name = QStringLiteral("photo.jpg"));
    QString normal() const { return m_cache.Root() + QStringLiteral("/normal"); }
    // The adjacent literals are joined by the compiler, so KIVO_VERSION has to be defined as a
    // quoted string. Failures are thereby filed by program version.
    QString failed() const { return m_cache.Root() + QStringLiteral("/fail/kivo-" KIVO_VERSION); }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_pictures;
    ThumbnailCache m_cache;
};

void tst_ThumbnailCache::init()
{
    m_home = std::make_unique<TestHome>();
    m_pictures = std::make_unique<QTemporaryDir>();
    // Asked for only after the TestHome exists, and again before every test, since the root is
    // expected below the XDG_CACHE_HOME in force at that moment. Each test thus starts with its
    // own folders.
    m_cache = ThumbnailCache::ForUser();
}

void tst_ThumbnailCache::cleanup()
{
    m_pictures.reset();
    m_home.reset();
}

QString tst_ThumbnailCache::photo(const QString &name)
{
    return F::Write(m_pictures->path(), name, F::Jpeg(PhotoSize));
}

void tst_ThumbnailCache::firstLoadWritesEntry()
{
    // Checked before anything is loaded: the entries must land in the cache folder set for this
    // run.
    QVERIFY(m_cache.Root().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))));
    const QString path = photo();
    QtPictureLoader loader(m_cache);
    const std::optional<Picture> picture = loader.LoadThumbnail(path, Box);
    QVERIFY(picture);
    // The caller gets the picture fitted to its box, while the entry examined below is stored at a
    // size of its own.
    QCOMPARE(picture->image.size(), QSize(63, 47));
    QCOMPARE(picture->pixelSize, PhotoSize);

    const QString entry = normal() + QLatin1Char('/') + md5Name(path);
    QCOMPARE(m_cache.ThumbnailPath(path), entry);
    QCOMPARE(entriesIn(normal()), QStringList{md5Name(path)});
    const QImage png(entry, "png");
    // Entries fill a square of 128 pixels, not the box asked for: 400x300 becomes 128 wide and 300
    // * 128 / 400 = 96 high. One entry can so serve different small boxes.
    QCOMPARE(png.size(), QSize(128, 96));
    QVERIFY(png.hasAlphaChannel());
    QCOMPARE(png.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QCOMPARE(png.text(QStringLiteral("Thumb::MTime")), QString::number(mtimeOf(path)));
    QCOMPARE(png.text(QStringLiteral("Thumb::Size")), QString::number(QFileInfo(path).size()));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("400"));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("300"));
    // The size in hundredths of a millimetre: at 96 dots per inch, 400 * 2540 / 96 = 10583 and 300
    // * 2540 / 96 = 7937.5, rounded to 7938. It is kept in the entry because the scaled pixels no
    // longer tell it.
    QCOMPARE(png.text(QStringLiteral("X-KIVO::Himetric")), QStringLiteral("10583x7938"));
    QVERIFY(ownerOnly(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // ownerOnly() accepts extra owner rights, so the execute bit is ruled out here. The folders
    // below do need it, as a folder cannot be entered without it.
    QVERIFY(!(QFileInfo(entry).permissions() & QFileDevice::ExeOwner));
    const auto folder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QVERIFY(ownerOnly(m_cache.Root(), folder));
    QVERIFY(ownerOnly(normal(), folder));
}

void tst_ThumbnailCache::uriIsPercentEncoded()
{
    // Each odd character tests one escape: the space becomes %20, é its two UTF-8 bytes %C3%A9,
    // and # becomes %23, since a bare # would start a URL fragment and cut the name short.
    const QString path = photo(QStringLiteral("a b é#.jpg"));
    QtPictureLoader loader(m_cache);
    QVERIFY(loader.LoadThumbnail(path, Box));
    const QImage png(m_cache.ThumbnailPath(path), "png");
    QVERIFY(!png.isNull());
    const QString uri = png.text(QStringLiteral("Thumb::URI"));
    QVERIFY2(uri.startsWith(QStringLiteral("file:///")), qPrintable(uri));
    QVERIFY2(uri.endsWith(QStringLiteral("/a%20b%20%C3%A9%23.jpg")), qPrintable(uri));
    QCOMPARE(entriesIn(normal()), QStringList{md5Name(path)});
}

void tst_ThumbnailCache::secondLoadReadsEntry()
{
    const QString path = photo();
    // Every load here uses a new loader, so nothing held in memory by an earlier one can answer;
    // what carries over is on disk.
    std::optional<Picture> first = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(first);
    spoil(path);
    // The counter-check: without a cache the spoiled file cannot be decoded, so a success below
    // can come only from the entry.
    QVERIFY(!QtPictureLoader().LoadThumbnail(path, Box));

    QString why;
    const std::optional<Picture> second = QtPictureLoader(m_cache).LoadThumbnail(path, Box, &why);
    QVERIFY2(second, qPrintable(why));
    QCOMPARE(second->format, QStringLiteral("JPEG"));
    QCOMPARE(second->pixelSize, PhotoSize);
    QCOMPARE(second->sizeHimetric, first->sizeHimetric);
    QCOMPARE(second->image.size(), first->image.size());
    // One point near each of two opposite corners of the 63x47 picture, red at the top left and
    // blue at the bottom right. The bounds are loose because JPEG coding and scaling shift the
    // colours a little.
    QCOMPARE(QColor(second->image.pixel(5, 5)).red() > 200, true);
    QCOMPARE(QColor(second->image.pixel(58, 42)).blue() > 200, true);
}

void tst_ThumbnailCache::prefetchReadsEntry()
{
    const QString path = photo();
    {
        // This loader is destroyed at the end of the block, before the file is spoiled, so its
        // prefetched results cannot reach the second half.
        QtPictureLoader loader(m_cache);
        loader.PrefetchThumbnails({path}, Box);
        QVERIFY(loader.LoadThumbnail(path, Box));
    }
    QVERIFY(QFileInfo::exists(m_cache.ThumbnailPath(path)));
    spoil(path);
    QtPictureLoader loader(m_cache);
    loader.PrefetchThumbnails({path}, Box);
    // Whether the entry is read ahead or only now, the file's own bytes are undecodable, so a
    // picture proves that the cache was used.
    const std::optional<Picture> cached = loader.LoadThumbnail(path, Box);
    QVERIFY(cached);
    QCOMPARE(cached->pixelSize, PhotoSize);
}

void tst_ThumbnailCache::changedFileIsDecodedAgain()
{
    const QString path = photo();
    QVERIFY(QtPictureLoader(m_cache).LoadThumbnail(path, Box));
    // Set ten seconds ahead because entries record whole seconds: a rewrite within the same second
    // could leave the time unchanged.
    const qint64 later = mtimeOf(path) + 10;
    F::Write(m_pictures->path(), QStringLiteral("photo.jpg"), F::Jpeg(QSize(200, 100)));
    setMTime(path, later);

    const std::optional<Picture> changed = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(changed);
    QCOMPARE(changed->pixelSize, QSize(200, 100));
    const QImage png(m_cache.ThumbnailPath(path), "png");
    // The name depends on the path alone, so the new entry takes the place of the old one: 200x100
    // scaled to 128 wide is 64 high.
    QCOMPARE(png.size(), QSize(128, 64));
    QCOMPARE(png.text(QStringLiteral("Thumb::MTime")), QString::number(later));
    QCOMPARE(png.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("200"));
}

void tst_ThumbnailCache::failureIsStoredAndNotRetried()
{
    const QByteArray jpeg = F::Jpeg(PhotoSize);
    // As long as the valid JPEG, so that the good bytes can later be put in its place without a
    // change of size.
    const QString path = F::Write(m_pictures->path(), QStringLiteral("broken.jpg"), QByteArray(jpeg.size(), 'x'));
    const qint64 mtime = mtimeOf(path);
    QString why;
    QVERIFY(!QtPictureLoader(m_cache).LoadThumbnail(path, Box, &why));
    QVERIFY(!why.isEmpty());

    const QString entry = failed() + QLatin1Char('/') + md5Name(path);
    QCOMPARE(m_cache.FailurePath(path), entry);
    const QImage png(entry, "png");
    QVERIFY(!png.isNull());
    QCOMPARE(png.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QCOMPARE(png.text(QStringLiteral("Thumb::MTime")), QString::number(mtime));
    QVERIFY(ownerOnly(entry, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // A failure is filed only in the folder for failures; no thumbnail entry may appear beside it.
    QVERIFY(entriesIn(normal()).isEmpty());

    // The same bytes count and time: the stored failure answers, the file is
    // not decoded again.
    F::Write(m_pictures->path(), QStringLiteral("broken.jpg"), jpeg);
    setMTime(path, mtime);
    QString again;
    QVERIFY(!QtPictureLoader(m_cache).LoadThumbnail(path, Box, &again));
    // The file now holds a valid JPEG, so a failure with the same reason can come only from the
    // stored one.
    QCOMPARE(again, why);

    // A new modification time makes the stored failure outdated, and the repaired file is decoded
    // at last.
    setMTime(path, mtime + 10);
    const std::optional<Picture> repaired = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(repaired);
    QCOMPARE(repaired->pixelSize, PhotoSize);
}

void tst_ThumbnailCache::metafileIsCached()
{
    const QSize himetric(5080, 2540);
    const QString path = F::Write(m_pictures->path(), QStringLiteral("drawing.wmf"), F::PlaceableWmf(himetric));
    const std::optional<Picture> first = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(first);
    QVERIFY(QFileInfo::exists(m_cache.ThumbnailPath(path)));
    spoil(path);

    const std::optional<Picture> cached = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(cached);
    QCOMPARE(cached->format, QStringLiteral("WMF"));
    // A metafile has no pixels of its own, so its sizes are compared with those of the first load
    // instead of fixed numbers.
    QCOMPARE(cached->sizeHimetric, first->sizeHimetric);
    QCOMPARE(cached->pixelSize, first->pixelSize);
    QCOMPARE(cached->image.size(), first->image.size());
}

void tst_ThumbnailCache::smallPictureKeepsItsSize()
{
    // Smaller than both the box and the 128 pixel square: neither the returned picture nor the
    // entry may be scaled up.
    const QString path = F::Write(m_pictures->path(), QStringLiteral("small.bmp"), F::Bmp(QSize(40, 30)));
    const std::optional<Picture> picture = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), QSize(40, 30));
    QCOMPARE(QImage(m_cache.ThumbnailPath(path), "png").size(), QSize(40, 30));
}

void tst_ThumbnailCache::damagedEntryCountsAsAbsent()
{
    const QString path = photo();
    QVERIFY(QtPictureLoader(m_cache).LoadThumbnail(path, Box));
    const QString entry = m_cache.ThumbnailPath(path);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Four kinds of damage: a valid start that breaks off, a PNG signature followed by junk, an
    // empty file and bytes that are no PNG at all.
    for (const QByteArray &damaged : {whole.left(whole.size() / 2), QByteArray("\x89PNG\r\n\x1a\n garbage"),
                                      QByteArray(), QByteArray(3000, '\xff')}) {
        F::Write(normal(), md5Name(path), damaged);
        const std::optional<Picture> picture = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
        QVERIFY(picture);
        QCOMPARE(picture->pixelSize, PhotoSize);
        // The picture file itself is intact, so each round decodes it again and must also replace
        // the damaged entry by a whole one.
        QCOMPARE(QImage(entry, "png").size(), QSize(128, 96));
    }
}

void tst_ThumbnailCache::entryWithoutOurSizesIsDecoded()
{
    const QString path = photo();
    // Nothing has been loaded yet, so the folder is missing, and QImage::save() does not create
    // it.
    QDir().mkpath(normal());
    // Black, where the photo is red near its corner: the pixel test below shows at once if this
    // entry was used. Its URI and time are right, so the absent width and height are the only
    // ground for passing it over.
    QImage foreign(128, 96, QImage::Format_ARGB32);
    foreign.fill(Qt::black);
    foreign.setText(QStringLiteral("Thumb::URI"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    foreign.setText(QStringLiteral("Thumb::MTime"), QString::number(mtimeOf(path)));
    QVERIFY(foreign.save(m_cache.ThumbnailPath(path), "png"));

    const std::optional<Picture> picture = QtPictureLoader(m_cache).LoadThumbnail(path, Box);
    QVERIFY(picture);
    QCOMPARE(picture->pixelSize, PhotoSize);
    QVERIFY(QColor(picture->image.pixel(5, 5)).red() > 200);
    QCOMPARE(QImage(m_cache.ThumbnailPath(path), "png").text(QStringLiteral("Thumb::Image::Width")),
             QStringLiteral("400"));
}

void tst_ThumbnailCache::largerBoxBypassesCache()
{
    const QString path = photo();
    // A 200 pixel box asks for more than a 128 pixel entry holds. The photo is decoded directly to
    // 200x150, and no entry is left behind.
    const std::optional<Picture> picture = QtPictureLoader(m_cache).LoadThumbnail(path, QSize(200, 200));
    QVERIFY(picture);
    QCOMPARE(picture->image.size(), QSize(200, 150));
    QVERIFY(!QFileInfo::exists(m_cache.ThumbnailPath(path)));
}

void tst_ThumbnailCache::withoutCacheNothingIsWritten()
{
    const QString path = photo();
    QVERIFY(QtPictureLoader().LoadThumbnail(path, Box));
    // Even the root folder must not appear. This holds only because init() gives each test a fresh
    // home.
    QVERIFY(!QFileInfo::exists(m_cache.Root()));
}

QTEST_GUILESS_MAIN(tst_ThumbnailCache)
#include "tst_ThumbnailCache.moc"

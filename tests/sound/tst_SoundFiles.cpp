// SPDX-License-Identifier: MIT
#include "sound/Sound.h"
#include "sound/WavDecoder.h"
#include "system/DataDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

namespace {

// Tests two things: which file ResolveSoundFile picks for a name, and whether the nine effect
// files in the built data folder keep to their format. The lookup tests place small stub files in
// temporary folders and switch the current folder for their duration. The effect tests read the
// real files, first with libsndfile for the container format and then with WavDecoder for the
// samples.
bool Touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("RIFF") == 4;
}

// Restores the current folder when a test ends.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString &path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    // Runs on the early return of a failed check too, so one failing test does not move the
    // current folder for the next.
    ~CurrentFolder() { QDir::setCurrent(m_saved); }
    // A copy would switch the folder back a second time, at a moment nobody expects.
    CurrentFolder(const CurrentFolder &) = delete;
    CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
    QString m_saved;
};

QString EffectName(int n)
{
    return QStringLiteral("EFFECT%1.WAV").arg(n);
}

} // namespace

class tst_SoundFiles : public QObject
{
    Q_OBJECT

private slots:
    void resolvesDataFolderFirst_data();
    void resolvesDataFolderFirst();
    void findsEffectsByBareNameFromAnyFolder();
    void effectFilesAreShortWavs_data();
    void effectFilesAreShortWavs();
    void effectsDifferFromEachOther();
};

void tst_SoundFiles::resolvesDataFolderFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inData");
    QTest::addColumn<bool>("inCurrent");
    QTest::addColumn<QString>("expected"); // "data", "current", "as given" or empty

    // With a file in both places the data folder wins.
    QTest::newRow("in both") << "S.WAV" << true << true << "data";
    QTest::newRow("in the data folder only") << "S.WAV" << true << false << "data";
    QTest::newRow("in the current folder only") << "S.WAV" << false << true << "current";
    QTest::newRow("nowhere") << "S.WAV" << false << false << "";
    // S.WAV lies in both folders here, so the empty result is due to the name alone.
    QTest::newRow("empty name") << "" << true << true << "";
    // A name with a folder part is taken relative to the current folder and comes back unchanged.
    // The data folder never holds a "sub" folder in this test.
    QTest::newRow("with a folder, present") << "sub/S.WAV" << true << true << "as given";
    QTest::newRow("with a folder, missing") << "sub/T.WAV" << true << true << "";
}

void tst_SoundFiles::resolvesDataFolderFirst()
{
    QFETCH(QString, name);
    QFETCH(bool, inData);
    QFETCH(bool, inCurrent);
    QFETCH(QString, expected);
    QTemporaryDir data;
    QTemporaryDir current;
    QVERIFY(QDir(current.path()).mkdir(QStringLiteral("sub")));
    // Made for every row, because the rows with a folder part differ only in the name they ask
    // for.
    QVERIFY(Touch(current.filePath(QStringLiteral("sub/S.WAV"))));
    if (inData)
        QVERIFY(Touch(data.filePath(QStringLiteral("S.WAV"))));
    if (inCurrent)
        QVERIFY(Touch(current.filePath(QStringLiteral("S.WAV"))));
    // Declared after both temporary folders and so destroyed before them: the process has left the
    // folder by the time it is removed.
    const CurrentFolder cd(current.path());

    const QString found = ResolveSoundFile(name, data.path());
    // Canonical paths are compared, so a relative result or a link in the temporary path does not
    // matter.
    if (expected == "data")
        QCOMPARE(QFileInfo(found).canonicalFilePath(), QFileInfo(data.filePath(name)).canonicalFilePath());
    else if (expected == "current")
        QCOMPARE(QFileInfo(found).canonicalFilePath(), QFileInfo(current.filePath(name)).canonicalFilePath());
    else if (expected == "as given")
        QCOMPARE(found, name);
    else
        QVERIFY2(found.isEmpty(), qPrintable(found));
}

void tst_SoundFiles::findsEffectsByBareNameFromAnyFolder()
{
    QTemporaryDir elsewhere;
    // The current folder is empty, so a hit cannot come from there and has to come from the data
    // folder.
    const CurrentFolder cd(elsewhere.path());
    const QString dataDir = ResolveDataDir();
    for (int n = 1; n <= 9; ++n) {
        const QString found = ResolveSoundFile(EffectName(n), dataDir);
        QVERIFY2(!found.isEmpty(), qPrintable(EffectName(n)));
        QCOMPARE(QFileInfo(found).fileName(), EffectName(n));
    }
}

void tst_SoundFiles::effectFilesAreShortWavs_data()
{
    QTest::addColumn<int>("number");
    for (int n = 1; n <= 9; ++n)
        QTest::newRow(qPrintable(EffectName(n))) << n;
}

void tst_SoundFiles::effectFilesAreShortWavs()
{
    QFETCH(int, number);
    const QString path = QDir(QStringLiteral(KIVO_BUILD_DATA_DIR)).filePath(EffectName(number));
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

    // libsndfile expects the format field to be zero when it opens a file for reading.
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    QVERIFY(file);
    sf_close(file);
    // An exact match, so another container or sample width fails even if the decoder could read
    // it.
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);

    const WavDecodeResult result = WavDecoder().Decode(path);
    QVERIFY(result.ok());
    QCOMPARE(result.sound.channels, 1);
    QVERIFY(result.sound.rate == 22050 || result.sound.rate == 44100);
    // At 22050 frames a second the range of 80 to 450 ms is 1764 to about 9922 frames.
    QVERIFY2(result.sound.duration() >= std::chrono::milliseconds(80),
             qPrintable(QString::number(result.sound.duration().count())));
    QVERIFY2(result.sound.duration() <= std::chrono::milliseconds(450),
             qPrintable(QString::number(result.sound.duration().count())));
    float peak = 0.0f;
    // Takes the absolute value so that a negative swing counts as much as a positive one.
    for (float s : result.sound.samples)
        peak = std::max(peak, std::fabs(s));
    // Loud enough to hear, yet short of full scale at 1.0. An empty list leaves the peak at 0 and
    // fails here, before front() and back() below would need a sample.
    QVERIFY2(peak > 0.3f && peak < 0.95f, qPrintable(QString::number(peak)));
    // Starting and ending at exactly zero avoids a click at either end.
    QCOMPARE(result.sound.samples.front(), 0.0f);
    QCOMPARE(result.sound.samples.back(), 0.0f);
}

void tst_SoundFiles::effectsDifferFromEachOther()
{
    std::vector<std::vector<float>> sounds;
    for (int n = 1; n <= 9; ++n)
        sounds.push_back(
            WavDecoder().Decode(QDir(QStringLiteral(KIVO_BUILD_DATA_DIR)).filePath(EffectName(n))).sound.samples);
    // Each pair is compared once, 36 for nine sounds. The message adds 1 because index 0 holds
    // EFFECT1.WAV.
    for (std::size_t a = 0; a < sounds.size(); ++a)
        for (std::size_t b = a + 1; b < sounds.size(); ++b)
            QVERIFY2(sounds[a] != sounds[b], qPrintable(QStringLiteral("%1 and %2").arg(a + 1).arg(b + 1)));
}

QTEST_GUILESS_MAIN(tst_SoundFiles)
#include "tst_SoundFiles.moc"

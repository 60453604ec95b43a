// SPDX-License-Identifier: MIT
#include "PulseTestServer.h"
#include "WavFixture.h"
#include "sound/PulseSound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <sndfile.h>

namespace {

// Times blocking calls to PulseSound in three settings: no server at all, a private server with a
// null sink, and that server frozen in mid-use. The time shows what the result alone cannot,
// namely whether a call waited for the end of the sound, refused at once or gave up at its
// deadline. initTestCase writes the sound files that the tests then play by bare name.
// PULSE_SERVER is state shared by the whole process, so each test sets it before it creates its
// player.
constexpr qint64 kToneMs = 500;
constexpr qint64 kStereoMs = 300;
// The wait ends by the sound's length plus the player's margin; allow a little for scheduling.
constexpr qint64 kLateMs = 2500;
// Far below the time a stuck connection would take, yet generous enough for a busy machine.
constexpr qint64 kAtOnceMs = 1000;

QString EffectPath(int n)
{
    return QDir(QStringLiteral(KIVO_BUILD_DATA_DIR)).filePath(QStringLiteral("EFFECT%1.WAV").arg(n));
}

// Plays and tells how long the call took.
struct Timed
{
    bool played;
    qint64 ms;
};

Timed PlayTimed(ISound &sound, const QString &name)
{
    QElapsedTimer clock;
    clock.start();
    // The result is kept before the clock is read, so the time covers the whole call.
    const bool played = sound.PlaySync(name);
    return {played, clock.elapsed()};
}

// Gives the failure messages both halves of the result, since either one can break a check.
QByteArray Describe(const Timed &t)
{
    return QByteArray(t.played ? "played" : "not played") + " after " + QByteArray::number(t.ms) + " ms";
}

} // namespace

class tst_PulseSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesAtOnceWithoutServer_data();
    void refusesAtOnceWithoutServer();
    void beepsWithoutServer();
    void playsToTheEndThroughNullSink();
    void givesUpOnASilentServer();

private:
    bool StartServer(PulseTestServer &server);

    QTemporaryDir m_dir;
};

void tst_PulseSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 22050 * 500 / 1000 gives 11025 frames, half a second.
    QVERIFY(WriteTone(m_dir.filePath(QStringLiteral("TONE.WAV")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                      22050 * kToneMs / 1000));
    // Differs from the first tone in rate, channels and sample width; 44100 * 300 / 1000 gives
    // 13230 frames.
    QVERIFY(WriteTone(m_dir.filePath(QStringLiteral("STEREO.WAV")), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 44100,
                      44100 * kStereoMs / 1000));
    // A proper header with no frames after it, to tell an empty sound from a broken file.
    QVERIFY(WriteTone(m_dir.filePath(QStringLiteral("EMPTY.WAV")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0));
    // A sound libsndfile can read under a misleading name, so a refusal has to come from the
    // content and not the ending.
    QVERIFY(WriteTone(m_dir.filePath(QStringLiteral("SOUND.AIFF.WAV")), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
                      22050));
    QFile text(m_dir.filePath(QStringLiteral("TEXT.WAV")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a sound\n");
    // Keeps the client's cookie in the temporary folder instead of the user's own.
    qputenv("PULSE_COOKIE", QFile::encodeName(m_dir.filePath(QStringLiteral("cookie"))));
}

void tst_PulseSound::refusesAtOnceWithoutServer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("server");

    // The folder exists but the socket does not; a later row covers a missing folder.
    const QString none = QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("no-such-socket"));
    QTest::newRow("effect, server socket missing") << EffectPath(7) << none;
    QTest::newRow("tone by bare name, server socket missing") << "TONE.WAV" << none;
    QTest::newRow("effect, server folder missing") << EffectPath(1) << "unix:/nonexistent/kivo/native";
    // This file and the AIFF one are tried again with a running server in
    // playsToTheEndThroughNullSink, where the missing server cannot be the cause of the refusal.
    QTest::newRow("missing file") << "NO-SUCH.WAV" << none;
    QTest::newRow("AIFF named .WAV") << "SOUND.AIFF.WAV" << none;
    QTest::newRow("text named .WAV") << "TEXT.WAV" << none;
    QTest::newRow("empty name") << "" << none;
}

void tst_PulseSound::refusesAtOnceWithoutServer()
{
    QFETCH(QString, name);
    QFETCH(QString, server);
    qputenv("PULSE_SERVER", server.toLocal8Bit());
    PulseSound sound(m_dir.path());

    const Timed first = PlayTimed(sound, name);
    QVERIFY2(!first.played && first.ms < kAtOnceMs, Describe(first));
    // Still refused, and still at once, when asked again.
    const Timed second = PlayTimed(sound, name);
    QVERIFY2(!second.played && second.ms < kAtOnceMs, Describe(second));
}

void tst_PulseSound::beepsWithoutServer()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/kivo/native");
    PulseSound sound(m_dir.path());
    QElapsedTimer clock;
    clock.start();
    // Beep returns nothing, so the test can only check that it comes back promptly.
    sound.Beep();
    QVERIFY2(clock.elapsed() < kAtOnceMs, QByteArray::number(clock.elapsed()));
}

// Warns and returns false instead of failing, so that a machine without PulseAudio skips the test.
// The skip itself stays in the callers because QSKIP only returns from the function it stands in.
bool tst_PulseSound::StartServer(PulseTestServer &server)
{
    QString why;
    if (!server.Start(&why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    if (!server.KeepSinkAwake(&why)) {
        qWarning("%s", qPrintable(why));
        return false;
    }
    qputenv("PULSE_SERVER", server.address().toLocal8Bit());
    return true;
}

void tst_PulseSound::playsToTheEndThroughNullSink()
{
    // Declared before the player, so the player is destroyed first, while its server still runs.
    PulseTestServer server;
    if (!StartServer(server))
        QSKIP("no PulseAudio server can run here (see the warning above)");
    PulseSound sound(m_dir.path());

    const Timed tone = PlayTimed(sound, QStringLiteral("TONE.WAV"));
    // The lower bound shows that the call blocked until the tone ended; with the margin, 500 to
    // 3000 ms pass.
    QVERIFY2(tone.played && tone.ms >= kToneMs && tone.ms <= kToneMs + kLateMs, Describe(tone));
    const Timed again = PlayTimed(sound, QStringLiteral("TONE.WAV"));
    QVERIFY2(again.played && again.ms >= kToneMs && again.ms <= kToneMs + kLateMs, Describe(again));
    // Another sample format: a stream of its own.
    const Timed stereo = PlayTimed(sound, QStringLiteral("STEREO.WAV"));
    QVERIFY2(stereo.played && stereo.ms >= kStereoMs && stereo.ms <= kStereoMs + kLateMs, Describe(stereo));
    const Timed effect = PlayTimed(sound, EffectPath(7));
    // The length of the effect is not fixed here, so only the result counts.
    QVERIFY2(effect.played, Describe(effect));
    const Timed empty = PlayTimed(sound, QStringLiteral("EMPTY.WAV"));
    // A sound without frames counts as played, though there is nothing to wait for.
    QVERIFY2(empty.played && empty.ms < kAtOnceMs, Describe(empty));

    const Timed missing = PlayTimed(sound, QStringLiteral("NO-SUCH.WAV"));
    QVERIFY2(!missing.played && missing.ms < kAtOnceMs, Describe(missing));
    const Timed aiff = PlayTimed(sound, QStringLiteral("SOUND.AIFF.WAV"));
    QVERIFY2(!aiff.played && aiff.ms < kAtOnceMs, Describe(aiff));

    // The beep is a tone of its own, played to its end.
    QElapsedTimer clock;
    clock.start();
    sound.Beep();
    QVERIFY2(clock.elapsed() >= 100, QByteArray::number(clock.elapsed()));
}

void tst_PulseSound::givesUpOnASilentServer()
{
    PulseTestServer server;
    if (!StartServer(server))
        QSKIP("no PulseAudio server can run here (see the warning above)");
    // Held by pointer so that the test can destroy it at a chosen moment and time that.
    auto sound = std::make_unique<PulseSound>(m_dir.path());
    // Plays once before the freeze, so the stall hits a player that is known to work.
    const Timed warm = PlayTimed(*sound, QStringLiteral("TONE.WAV"));
    QVERIFY2(warm.played, Describe(warm));

    server.Pause();
    const Timed stuck = PlayTimed(*sound, QStringLiteral("TONE.WAV"));
    // The player should give up after the tone's length plus its own margin. The check allows 50
    // ms less for timer rounding and at most 3000 ms in all.
    const qint64 deadline = kToneMs + PulseSound::kDeadlineMargin.count();
    QVERIFY2(!stuck.played && stuck.ms >= deadline - 50 && stuck.ms <= kToneMs + kLateMs, Describe(stuck));
    // The worker is still held by the silent server: refused at once.
    const Timed busy = PlayTimed(*sound, QStringLiteral("TONE.WAV"));
    QVERIFY2(!busy.played && busy.ms < 200, Describe(busy));

    // Once the server answers again, sounds play again.
    server.Resume();
    Timed recovered{false, 0};
    // The worker needs a moment to come free after the thaw. Up to 50 tries with 100 ms between
    // them give it about five seconds, more if the tries themselves take time.
    for (int attempt = 0; attempt < 50 && !recovered.played; ++attempt) {
        recovered = PlayTimed(*sound, QStringLiteral("TONE.WAV"));
        if (!recovered.played)
            QThread::msleep(100);
    }
    // The lower bound makes sure that the successful try really played the tone through.
    QVERIFY2(recovered.played && recovered.ms >= kToneMs, Describe(recovered));

    // Destroying the player while its worker is stuck does not wait for it.
    server.Pause();
    // Leaves the worker stuck once more, this time for the destructor. The server stays paused
    // until its own destructor thaws it.
    const Timed abandoned = PlayTimed(*sound, QStringLiteral("TONE.WAV"));
    QVERIFY2(!abandoned.played, Describe(abandoned));
    QElapsedTimer clock;
    clock.start();
    sound.reset();
    QVERIFY2(clock.elapsed() < kAtOnceMs, QByteArray::number(clock.elapsed()));
}

QTEST_MAIN(tst_PulseSound)
#include "tst_PulseSound.moc"

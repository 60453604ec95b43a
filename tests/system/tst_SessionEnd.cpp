// SPDX-License-Identifier: MIT
#include "system/SessionEnd.h"

#include <QGuiApplication>
#include <QTest>
#include <csignal>

namespace {

bool hasDefaultAction(int signal)
{
    struct sigaction current = {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

// The end of the session reaches the program once, on its own thread, and
// leaves the signals at their default afterwards.
class tst_SessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void signalEndsOnce_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM, then SIGHUP") << int(SIGTERM) << int(SIGHUP);
        QTest::newRow("SIGHUP, then SIGTERM") << int(SIGHUP) << int(SIGTERM);
        QTest::newRow("SIGTERM twice") << int(SIGTERM) << int(SIGTERM);
    }

    void signalEndsOnce()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        int ends = 0;
        SessionEnd watcher([&ends] { ++ends; });
        QVERIFY(!hasDefaultAction(SIGTERM));
        QVERIFY(!hasDefaultAction(SIGHUP));
        // Both arrive before the program's thread looks: one end.
        std::raise(first);
        std::raise(second);
        QCOMPARE(ends, 0);
        QTRY_COMPARE(ends, 1);
        QCoreApplication::processEvents();
        QCOMPARE(ends, 1);
        QVERIFY(hasDefaultAction(SIGTERM));
        QVERIFY(hasDefaultAction(SIGHUP));
    }

    void goneWatcherRestoresSignals()
    {
        {
            SessionEnd watcher([] {});
            QVERIFY(!hasDefaultAction(SIGTERM));
        }
        QVERIFY(hasDefaultAction(SIGTERM));
        QVERIFY(hasDefaultAction(SIGHUP));
    }
};

QTEST_MAIN(tst_SessionEnd)
#include "tst_SessionEnd.moc"

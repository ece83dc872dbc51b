// The watch on the launcher that started the program: it tells once, from
// the event loop, that the launcher's process has ended, and takes a
// process with the same id but another start time for an ended one.
#include "app/host_watch.h"

#include <QProcess>
#include <QTest>

#include <fstream>
#include <iterator>
#include <string>

using namespace scrivelle;

namespace {

// The start time of a running process, field 22 of its stat line.
unsigned long long StartTime(qint64 pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = stat.rfind(')') + 2;
    for (int field = 3; field < 22; ++field) at = stat.find(' ', at) + 1;
    return std::stoull(stat.substr(at));
}

struct Child {
    Child()
    {
        process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        process.waitForStarted();
        launcher = {static_cast<long>(process.processId()), StartTime(process.processId())};
    }
    ~Child()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    LauncherProcess launcher;
};

} // namespace

class HostWatchTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheProcessAsTheShellWritesIt();
    void tellsOnceWhenTheProcessEnds();
    void aProcessAlreadyGoneIsToldFromTheEventLoop();
    void anotherStartTimeIsAnotherProcess();
};

void HostWatchTest::readsTheProcessAsTheShellWritesIt()
{
    const auto p = ParseLauncherProcess("4242 987654321");
    QVERIFY(p);
    QCOMPARE(p->id, 4242L);
    QCOMPARE(p->start, 987654321ULL);
    for (const char* bad : {"", "4242", "4242 ", " 4242 5", "0 5", "-3 5", "42 5x", "x 5", "42  5"})
        QVERIFY2(!ParseLauncherProcess(bad), bad);
}

void HostWatchTest::tellsOnceWhenTheProcessEnds()
{
    Child child;
    int told = 0;
    HostWatch watch(child.launcher, [&] { ++told; });
    QTest::qWait(100);
    QCOMPARE(told, 0); // it runs
    child.process.kill();
    QTRY_COMPARE_WITH_TIMEOUT(told, 1, 2000);
    QTest::qWait(700); // and stays told, past a look of the fallback
    QCOMPARE(told, 1);
}

void HostWatchTest::aProcessAlreadyGoneIsToldFromTheEventLoop()
{
    LauncherProcess gone;
    {
        Child child;
        gone = child.launcher;
    }
    int told = 0;
    HostWatch watch(gone, [&] { ++told; });
    QCOMPARE(told, 0); // not from within the constructor
    QTRY_COMPARE_WITH_TIMEOUT(told, 1, 2000);
}

void HostWatchTest::anotherStartTimeIsAnotherProcess()
{
    Child child;
    LauncherProcess earlier = child.launcher;
    earlier.start -= 1;
    int told = 0;
    HostWatch watch(earlier, [&] { ++told; });
    QTRY_COMPARE_WITH_TIMEOUT(told, 1, 2000);
}

QTEST_MAIN(HostWatchTest)
#include "host_watch_test.moc"

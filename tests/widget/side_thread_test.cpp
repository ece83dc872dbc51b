// A start-up task's thread leaves the processor it is told of (its maker's),
// when the program may use another, and runs there when it may not.
#include "app/side_thread.h"

#include <QTest>

#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

using namespace scrivelle;

// Narrows the processors the test itself may use, starts a thread with StartAwayFrom, and looks
// from inside that thread at where it runs and what it is allowed. The mask is saved before each
// test and put back after it, so one test's narrowing does not reach the next. Off Linux it checks
// only that the task runs.
class SideThreadTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leavesItsMakersProcessor();
    void staysOnTheOnlyProcessorAllowed();

private:
#ifdef __linux__
    cpu_set_t kept_{};
    // The first `count` processors the test may use, or none when it may
    // use fewer.
    std::vector<int> processors(int count) const;
    static void allow(const std::vector<int>& cpus);
#endif
};

#ifdef __linux__
namespace {

// The -1 matches no processor, so a task that never ran cannot pass for one that did.
struct Seen {
    int cpu = -1;
    cpu_set_t allowed{};
};

Seen RunAwayFrom(int processor)
{
    Seen seen;
    // The task writes to a local by reference; join makes sure it has finished before the result
    // is read and returned. Process id 0 means the calling thread, here the new one.
    StartAwayFrom(processor, [&seen] {
        seen.cpu = ::sched_getcpu();
        ::sched_getaffinity(0, sizeof seen.allowed, &seen.allowed);
    }).join();
    return seen;
}

} // namespace

void SideThreadTest::init() { QVERIFY(::sched_getaffinity(0, sizeof kept_, &kept_) == 0); }

void SideThreadTest::cleanup() { ::sched_setaffinity(0, sizeof kept_, &kept_); }

std::vector<int> SideThreadTest::processors(int count) const
{
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && int(cpus.size()) < count; ++cpu)
        if (CPU_ISSET(cpu, &kept_)) cpus.push_back(cpu);
    // All or nothing: with processors 2 and 5 allowed, a count of 2 gives both and a count of 3
    // gives an empty list.
    if (int(cpus.size()) < count) cpus.clear();
    return cpus;
}

void SideThreadTest::allow(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    QVERIFY(::sched_setaffinity(0, sizeof set, &set) == 0);
}

void SideThreadTest::leavesItsMakersProcessor()
{
    const std::vector<int> two = processors(2);
    if (two.empty()) QSKIP("the test may use one processor only");
    allow(two);
    // Each of the two takes a turn as the maker's, so a thread that always landed on the same one
    // would fail a round.
    for (int maker : two) {
        const int other = maker == two[0] ? two[1] : two[0];
        const Seen seen = RunAwayFrom(maker);
        QCOMPARE(seen.cpu, other);
        QCOMPARE(CPU_COUNT(&seen.allowed), 1);
        QVERIFY(CPU_ISSET(other, &seen.allowed));
    }
    // One the thread may not use anyway changes nothing.
    const Seen seen = RunAwayFrom(CPU_SETSIZE + 1);
    // The number lies outside the set, so the thread keeps both processors it inherited from the
    // test.
    QCOMPARE(CPU_COUNT(&seen.allowed), 2);
}

void SideThreadTest::staysOnTheOnlyProcessorAllowed()
{
    const std::vector<int> one = processors(1);
    QVERIFY(!one.empty());
    // Leaving out the only processor would make an empty set, which the system refuses, so the
    // thread has to stay on it.
    allow(one);
    const Seen seen = RunAwayFrom(one[0]);
    QCOMPARE(seen.cpu, one[0]);
    QCOMPARE(CPU_COUNT(&seen.allowed), 1);
}

#else
void SideThreadTest::init() {}
void SideThreadTest::cleanup() {}
void SideThreadTest::leavesItsMakersProcessor() { QSKIP("processors are chosen on Linux only"); }
void SideThreadTest::staysOnTheOnlyProcessorAllowed()
{
    bool ran = false;
    StartAwayFrom(0, [&ran] { ran = true; }).join();
    QVERIFY(ran);
}
#endif

QTEST_GUILESS_MAIN(SideThreadTest)
#include "side_thread_test.moc"

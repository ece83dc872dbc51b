// A thread leaves the processor it is told of when it may use another, and
// stays where it may not; a thread started away from a processor has left it
// before its task runs.
#include "core/processors.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace scrivelle {
namespace {

#ifdef __linux__

// The processors the calling thread may use.
std::vector<int> Allowed()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// Each test sets the calling thread's processors; the ones it had come back
// at the end.
class ProcessorsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::sched_getaffinity(0, sizeof kept_, &kept_), 0); }
    void TearDown() override { ::sched_setaffinity(0, sizeof kept_, &kept_); }

    // The first `count` processors the test may use; none when fewer.
    std::vector<int> processors(int count) const
    {
        std::vector<int> cpus;
        for (int cpu = 0; cpu < CPU_SETSIZE && int(cpus.size()) < count; ++cpu)
            if (CPU_ISSET(cpu, &kept_)) cpus.push_back(cpu);
        if (int(cpus.size()) < count) cpus.clear();
        return cpus;
    }
    static void allow(const std::vector<int>& cpus)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
    }

private:
    cpu_set_t kept_{};
};

TEST_F(ProcessorsTest, TheThreadLeavesTheProcessorItIsToldOf)
{
    const std::vector<int> two = processors(2);
    if (two.empty()) GTEST_SKIP() << "the test may use one processor only";
    for (int left : two) {
        allow(two);
        const int other = left == two[0] ? two[1] : two[0];
        LeaveProcessor(left);
        EXPECT_EQ(Allowed(), std::vector<int>{other});
        EXPECT_EQ(CurrentProcessor(), other);
    }
}

TEST_F(ProcessorsTest, NothingChangesWhereTheThreadCannotLeave)
{
    const std::vector<int> one = processors(1);
    ASSERT_FALSE(one.empty());
    const std::vector<int> two = processors(2);
    struct Case {
        const char* what;
        std::vector<int> allowed;
        int left;
    };
    std::vector<Case> cases = {{"the only processor", one, one[0]}, {"none", one, -1}, {"past the numbers", one, CPU_SETSIZE}};
    if (!two.empty()) cases.push_back({"one the thread does not use", {two[0]}, two[1]});
    for (const Case& c : cases) {
        allow(c.allowed);
        LeaveProcessor(c.left);
        EXPECT_EQ(Allowed(), c.allowed) << c.what;
    }
}

// Where the task ran, and where it was allowed to run.
struct Seen {
    int cpu = -1;
    std::vector<int> allowed;
};

Seen RunAwayFrom(int processor)
{
    Seen seen;
    StartAwayFrom(processor, [&seen] {
        seen.cpu = CurrentProcessor();
        seen.allowed = Allowed();
    }).join();
    return seen;
}

TEST_F(ProcessorsTest, AThreadStartedAwayFromItsMakersProcessorRunsItsTaskElsewhere)
{
    const std::vector<int> two = processors(2);
    if (two.empty()) GTEST_SKIP() << "the test may use one processor only";
    allow(two);
    for (int maker : two) {
        const int other = maker == two[0] ? two[1] : two[0];
        const Seen seen = RunAwayFrom(maker);
        EXPECT_EQ(seen.cpu, other);
        EXPECT_EQ(seen.allowed, std::vector<int>{other});
    }
    // One the thread may not use anyway changes nothing.
    EXPECT_EQ(RunAwayFrom(CPU_SETSIZE + 1).allowed, two);
}

TEST_F(ProcessorsTest, AThreadStartedAwayFromTheOnlyProcessorAllowedRunsThere)
{
    const std::vector<int> one = processors(1);
    ASSERT_FALSE(one.empty());
    allow(one);
    const Seen seen = RunAwayFrom(one[0]);
    EXPECT_EQ(seen.cpu, one[0]);
    EXPECT_EQ(seen.allowed, one);
}

#endif

TEST(StartAwayFrom, RunsItsTask)
{
    bool ran = false;
    StartAwayFrom(0, [&ran] { ran = true; }).join();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace scrivelle

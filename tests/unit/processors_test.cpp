// A thread leaves the processor it is told of when it may use another, and
// stays where it may not.
#include "core/processors.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace scrivelle {
namespace {

#ifdef __linux__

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
    static std::vector<int> allowed()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
        std::vector<int> cpus;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
        return cpus;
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
        EXPECT_EQ(allowed(), std::vector<int>{other});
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
        EXPECT_EQ(allowed(), c.allowed) << c.what;
    }
}

#endif

} // namespace
} // namespace scrivelle

// Work shared out between threads: the jobs of one step run side by side on
// the machine's cores, and the step ends when all of them are done.
#pragma once

#include "core/processors.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace scrivelle {

// The number of threads the machine runs at once; at least 1.
inline unsigned Cores()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

// Runs job(i) for every i in 0 .. jobs - 1 on up to `threads` threads, the
// calling one among them (the others off its processor when they can be),
// each thread taking the next job not yet taken;
// returns when all have run. When a job throws, the jobs not yet started are
// skipped and the first exception is thrown here. Fewer threads than asked
// for (the system refuses more) only make it slower.
template <class Job> void SideBySide(std::size_t jobs, unsigned threads, Job&& job)
{
    threads = unsigned(std::min<std::size_t>(threads, jobs));
    if (threads <= 1) {
        for (std::size_t i = 0; i < jobs; ++i) job(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(threads);
    const auto work = [&](unsigned worker) {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < jobs;) job(i);
        } catch (...) {
            failures[worker] = std::current_exception();
            next.store(jobs);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    const int maker = CurrentProcessor();
    for (unsigned w = 1; w < threads; ++w) {
        try {
            pool.push_back(StartAwayFrom(maker, [&work, w] { work(w); }));
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& f : failures) {
        if (f) std::rethrow_exception(f);
    }
}

} // namespace scrivelle

// When a slice of search work stops: a point on the steady clock, or never.
// The searches look at it between lines and, on a long line, between pieces
// of it, so that a slice ends soon after its time is up whatever the
// pattern and the lines.
#pragma once

#include <chrono>

namespace scrivelle::search {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    // A deadline that never passes.
    Deadline() = default;
    static Deadline At(Clock::time_point t)
    {
        Deadline d;
        d.at_ = t;
        return d;
    }
    static Deadline In(std::chrono::microseconds from_now) { return At(Clock::now() + from_now); }
    // A deadline that has passed already: each search does the least it can
    // (one line, or one piece of a long one) and pauses.
    static Deadline Passed() { return At(Clock::time_point::min()); }

    bool never() const { return at_ == Clock::time_point::max(); }
    bool passed() const { return !never() && (at_ == Clock::time_point::min() || Clock::now() >= at_); }

private:
    Clock::time_point at_ = Clock::time_point::max();
};

} // namespace scrivelle::search

// What "Exit" compares the text with: the digest of the text as the start-up
// load left it. It is worked out on a thread of its own, so the first window
// does not wait for a walk over the whole script; Exit waits for it the first
// time it asks.
//
// The thread reads the loaded file's bytes, the line buffer's file block,
// which no edit changes and which the thread holds on to: edits, a later
// load or the buffer's end meanwhile neither disturb it nor change what it
// finds.
#pragma once

#include "core/line_buffer.h"

#include <cstdint>
#include <functional>
#include <future>

namespace scrivelle {

class LoadedDigest {
public:
    // `beforeWork` runs on the thread before the work, for tests that hold
    // the work back.
    explicit LoadedDigest(std::function<void()> beforeWork = {});
    // Waits for the thread.
    ~LoadedDigest();
    LoadedDigest(const LoadedDigest&) = delete;
    LoadedDigest& operator=(const LoadedDigest&) = delete;

    // Starts on the text that a load has just put into `lines`.
    void start(const LineBuffer& lines);
    // TextDigest of that text (of the empty text before any start).
    std::uint64_t get();

private:
    std::function<void()> beforeWork_;
    std::future<std::uint64_t> pending_;
    std::uint64_t digest_ = 0;
};

} // namespace scrivelle

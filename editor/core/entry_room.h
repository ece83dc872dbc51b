// The room a load of the line buffer sets aside for the line entries of all
// its chunks, one stretch a chunk, and whether each stretch is written yet.
//
// A load leaves the stretches unwritten (it takes only address space, no
// memory page is touched), and each is written the first time anything looks
// into its chunk. Looking is a read of the buffer, and reads may run on
// several threads at once: the first reader that needs a stretch writes it,
// any other that needs it meanwhile waits until it is written, and from then
// on every reader reads it as it is. Writing a stretch changes nothing that a
// reader can see but the time its first read takes, so a reader may do it.
#pragma once

#include "entry_list.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace scrivelle {

class EntryRoom {
    using Entry = EntryList::Entry;

public:
    EntryRoom() = default;
    // Room for `entries` entries in stretches of `perStretch`, the last one
    // taking what is left; none written.
    EntryRoom(std::size_t entries, std::size_t perStretch)
        : entries_(new Entry[entries]), perStretch_(perStretch), stretches_((entries + perStretch - 1) / perStretch),
          entryCount_(entries)
    {
        written_.reset(new std::atomic<std::uint8_t>[stretches_]());
    }

    std::size_t stretches() const { return stretches_; }
    std::size_t memoryUsed() const
    {
        return entryCount_ * sizeof(Entry) + stretches_ * sizeof(written_[0]);
    }
    Entry* stretch(std::size_t k) { return entries_.get() + k * perStretch_; }
    const Entry* stretch(std::size_t k) const { return entries_.get() + k * perStretch_; }

    bool written(std::size_t k) const { return written_[k].load(std::memory_order_acquire) == kWritten; }

    // Makes sure that stretch k is written: the first caller runs
    // fill(Entry* stretch), which must not throw; a caller that comes while
    // another fills it waits until it is filled, which takes microseconds,
    // giving its processor away meanwhile. Safe on any number of threads at
    // once.
    template <class Fill> void write(std::size_t k, Fill&& fill) const
    {
        std::atomic<std::uint8_t>& state = written_[k];
        std::uint8_t seen = state.load(std::memory_order_acquire);
        if (seen == kWritten) return;
        if (seen == kWaiting && state.compare_exchange_strong(seen, kFilling, std::memory_order_acquire)) {
            fill(entries_.get() + k * perStretch_);
            state.store(kWritten, std::memory_order_release);
            return;
        }
        // Not std::atomic::wait: in the Windows build (mingw-w64's GCC 12),
        // whose library has no futex to wait on, a waiter was seen to sleep
        // on after the stretch was written.
        while (state.load(std::memory_order_acquire) != kWritten) std::this_thread::yield();
    }

private:
    static constexpr std::uint8_t kWaiting = 0, kFilling = 1, kWritten = 2;

    std::unique_ptr<Entry[]> entries_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> written_; // one a stretch
    std::size_t perStretch_ = 1;
    std::size_t stretches_ = 0;
    std::size_t entryCount_ = 0;
};

} // namespace scrivelle

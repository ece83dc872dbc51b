// The line entries of one chunk of the line buffer: a growable array of
// 64-bit entries that either owns its storage or lives in a stretch of room
// that someone else owns (the room a load sets aside for all its chunks), so
// that filling it later takes no memory and cannot fail. A list in borrowed
// room that must grow past it moves to storage of its own, as a vector would
// on growing.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace scrivelle {

class EntryList {
public:
    using Entry = std::uint64_t;

    EntryList() = default;
    // An empty list in `room`, which holds `capacity` entries and outlives it.
    EntryList(Entry* room, std::size_t capacity) noexcept : data_(room), capacity_(capacity) {}
    // A list of the first `size` entries of such room, which whoever owns it
    // writes before anyone reads them.
    EntryList(Entry* room, std::size_t capacity, std::size_t size) noexcept
        : data_(room), size_(size), capacity_(capacity)
    {
        assert(size <= capacity);
    }
    EntryList(EntryList&& o) noexcept { take(o); }
    EntryList& operator=(EntryList&& o) noexcept
    {
        if (this != &o) {
            own_.reset();
            take(o);
        }
        return *this;
    }
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    // Whether the entries live in storage of the list's own.
    bool owning() const { return own_ != nullptr; }
    Entry* data() { return data_; }
    const Entry* data() const { return data_; }
    Entry* begin() { return data_; }
    Entry* end() { return data_ + size_; }
    const Entry* begin() const { return data_; }
    const Entry* end() const { return data_ + size_; }
    Entry& operator[](std::size_t i)
    {
        assert(i < size_);
        return data_[i];
    }
    Entry operator[](std::size_t i) const
    {
        assert(i < size_);
        return data_[i];
    }

    void reserve(std::size_t n)
    {
        if (n > capacity_) moveTo(n);
    }
    void push_back(Entry e)
    {
        if (size_ == capacity_) moveTo(std::max<std::size_t>(8, capacity_ * 2));
        data_[size_++] = e;
    }
    // Inserts [first, last) before position `at`; the range must not lie in
    // this list.
    void insert(std::size_t at, const Entry* first, const Entry* last)
    {
        assert(at <= size_);
        const std::size_t n = std::size_t(last - first);
        if (size_ + n > capacity_) moveTo(std::max(size_ + n, capacity_ * 2));
        std::copy_backward(data_ + at, data_ + size_, data_ + size_ + n);
        std::copy(first, last, data_ + at);
        size_ += n;
    }
    void insert(std::size_t at, Entry e) { insert(at, &e, &e + 1); }
    // Removes positions [from, to).
    void erase(std::size_t from, std::size_t to)
    {
        assert(from <= to && to <= size_);
        std::copy(data_ + to, data_ + size_, data_ + from);
        size_ -= to - from;
    }
    // Keeps the first n entries (n <= size()).
    void truncate(std::size_t n)
    {
        assert(n <= size_);
        size_ = n;
    }
    // Frees what owned storage holds beyond the entries; borrowed room stays.
    void shrink_to_fit()
    {
        if (own_ && capacity_ > size_) moveTo(size_);
    }

private:
    void take(EntryList& o) noexcept
    {
        own_ = std::move(o.own_);
        data_ = o.data_;
        size_ = o.size_;
        capacity_ = o.capacity_;
        o.data_ = nullptr;
        o.size_ = o.capacity_ = 0;
    }
    // Moves the entries to storage of the list's own for `capacity` of them.
    void moveTo(std::size_t capacity)
    {
        std::unique_ptr<Entry[]> fresh(new Entry[std::max<std::size_t>(capacity, 1)]);
        std::copy(data_, data_ + size_, fresh.get());
        own_ = std::move(fresh);
        data_ = own_.get();
        capacity_ = std::max<std::size_t>(capacity, 1);
    }

    std::unique_ptr<Entry[]> own_;
    Entry* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace scrivelle

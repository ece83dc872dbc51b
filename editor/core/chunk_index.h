// Running totals over the line buffer's chunks: how many lines and how many
// characters (each line counted as its length + 2) lie before a chunk, and
// which chunk holds a given line or character, each in O(log chunks).
//
// A Fenwick tree: node i (from 1) holds the totals of chunks
// (i - lowbit(i), i]. A change inside one chunk updates O(log chunks) nodes;
// adding or removing chunks calls for a rebuild, which takes O(chunks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scrivelle {

class ChunkIndex {
public:
    struct Totals {
        std::int64_t lines = 0;
        std::int64_t chars = 0;
    };
    // A chunk found by a search, with the totals of the chunks before it.
    struct Found {
        std::size_t chunk;
        Totals before;
    };

    std::size_t size() const { return tree_.empty() ? 0 : tree_.size() - 1; }

    // Starts over with these chunk totals, in chunk order; `totals(c)` gives
    // those of chunk c.
    template <class PerChunk> void rebuild(std::size_t chunks, PerChunk&& totals)
    {
        tree_.assign(chunks + 1, Totals{});
        for (std::size_t i = 1; i <= chunks; ++i) {
            const Totals t = totals(i - 1);
            tree_[i].lines += t.lines;
            tree_[i].chars += t.chars;
            const std::size_t up = i + lowbit(i);
            if (up <= chunks) {
                tree_[up].lines += tree_[i].lines;
                tree_[up].chars += tree_[i].chars;
            }
        }
        top_ = 1;
        while (top_ * 2 <= chunks) top_ *= 2;
    }

    // Chunk c gained (or, negative, lost) lines and characters.
    void add(std::size_t c, std::int64_t lines, std::int64_t chars)
    {
        for (std::size_t i = c + 1; i < tree_.size(); i += lowbit(i)) {
            tree_[i].lines += lines;
            tree_[i].chars += chars;
        }
    }

    // The totals of chunks 0 .. c - 1.
    Totals before(std::size_t c) const
    {
        Totals t;
        for (std::size_t i = c; i > 0; i -= lowbit(i)) {
            t.lines += tree_[i].lines;
            t.chars += tree_[i].chars;
        }
        return t;
    }

    // The chunk that holds 0-based line `line` (0 <= line < all lines).
    Found findLine(std::int64_t line) const { return find(line, &Totals::lines); }
    // The chunk that holds character `index` (0 <= index < all characters);
    // past the end the search gives size().
    Found findChar(std::int64_t index) const { return find(index, &Totals::chars); }

    std::size_t memoryUsed() const { return tree_.capacity() * sizeof(Totals); }

private:
    static std::size_t lowbit(std::size_t i) { return i & (~i + 1); }

    // The first chunk whose running total passes `target`.
    Found find(std::int64_t target, std::int64_t Totals::*field) const
    {
        std::size_t at = 0;
        Totals sum;
        for (std::size_t step = size() == 0 ? 0 : top_; step > 0; step /= 2) {
            const std::size_t next = at + step;
            if (next < tree_.size() && sum.*field + tree_[next].*field <= target) {
                at = next;
                sum.lines += tree_[next].lines;
                sum.chars += tree_[next].chars;
            }
        }
        return {at, sum};
    }

    std::vector<Totals> tree_;
    std::size_t top_ = 0; // the highest power of two <= size()
};

} // namespace scrivelle

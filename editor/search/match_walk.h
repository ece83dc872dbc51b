// Every match of a search range, one after the other in the order of the
// text, as Replace All replaces them and the count counts them: a match
// never overlaps the one before it, an empty match moves the walk on by one
// place, and only matches inside the range count. The walk goes in slices
// (a deadline, a number of bytes) and ends early on a line too costly for
// the pattern.
#pragma once

#include "core/line_buffer.h"
#include "search/deadline.h"
#include "search/matcher.h"
#include "search/scan.h"
#include "search/search_range.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace scrivelle::search {

class MatchWalk {
public:
    MatchWalk(const LineBuffer& lines, const Matcher& m, SearchRange range)
        : m_(m), range_(range), line_(range.firstLine()), last_(range.lastLine(lines))
    {
        done_ = lines.empty() || !m.ok() || line_ > last_;
        from_ = done_ ? 0 : range_.low(line_);
        const std::int64_t total = lines.charsBefore(last_ + 1) - lines.charsBefore(std::min(line_, last_ + 1));
        total_ = static_cast<std::size_t>(std::max<std::int64_t>(1, total));
    }

    // Walks on for about `budget` bytes or until the deadline passes; calls
    // take(line, match, text of the line) for each match, which returns false
    // to end the walk there. True once the walk has ended.
    template <class Take>
    bool step(const LineBuffer& lines, const Deadline& deadline, std::size_t budget, Take&& take)
    {
        std::size_t spent = 0;
        int sinceLook = 0;
        while (!done_) {
            if (spent >= budget) return false;
            if (line_ > last_) {
                done_ = true;
                break;
            }
            const ScanResult r = ScanForward(lines, m_, line_, from_, last_, budget - spent, deadline);
            spent += r.bytes;
            bytes_ += r.bytes;
            if (r.kind == ScanResult::None) {
                done_ = true;
                break;
            }
            if (r.kind == ScanResult::TooCostly) {
                costly_ = r.line;
                done_ = true;
                break;
            }
            if (r.kind == ScanResult::Paused) {
                line_ = r.resume;
                from_ = std::max(r.resumeOffset, range_.low(line_));
                if (deadline.passed()) return false;
                continue;
            }
            const std::string_view t = lines.text(r.line);
            const Match f = r.match;
            line_ = r.line;
            if (range_.holds(lines, r.line, f)) {
                if (!take(r.line, f, t)) {
                    done_ = true;
                    break;
                }
                from_ = f.offset + std::max<std::size_t>(f.length, 1);
            } else if (f.offset < range_.low(r.line)) {
                from_ = range_.low(r.line); // (a scan from low finds none before it)
            } else if (f.offset >= range_.high(lines, r.line)) {
                from_ = t.size() + 1; // nothing more on this line
            } else {
                from_ = f.offset + 1;
            }
            if (from_ > t.size()) {
                line_ = r.line + 1;
                from_ = line_ <= last_ ? range_.low(line_) : 0;
            }
            if (++sinceLook >= 64) {
                sinceLook = 0;
                if (deadline.passed()) return false;
            }
        }
        return true;
    }

    bool done() const { return done_; }
    // The line on which the pattern proved too costly, when that ended the walk.
    const std::optional<LineNo>& costlyLine() const { return costly_; }
    // How far it has come, 0 to 1.
    double progress() const { return std::min(1.0, static_cast<double>(bytes_) / static_cast<double>(total_)); }

private:
    const Matcher& m_;
    SearchRange range_;
    LineNo line_;
    LineNo last_;
    std::size_t from_ = 0;
    bool done_ = false;
    std::optional<LineNo> costly_;
    std::size_t bytes_ = 0;
    std::size_t total_ = 1;
};

} // namespace scrivelle::search

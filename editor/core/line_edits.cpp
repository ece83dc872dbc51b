/*
 * Records edits as steps and replays them to carry an old line number to its present one. A step's
 * line numbers count in the text as the steps before it left it, so edits must be reported in the
 * order they happen, and only the newest step can grow.
 */
#include "line_edits.h"

namespace scrivelle {

void LineEdits::add(Kind kind, int first, int count)
{
    if (all_) return;
    if (!steps_.empty() && steps_.back().kind == kind) {
        Step& last = steps_.back();
        switch (kind) {
        case Kind::Changed:
            // Neighbouring lines, or one already counted.
            if (first >= last.first - 1 && first <= last.first + last.count) {
                if (first < last.first) {
                    last.first = first;
                    ++last.count;
                } else if (first == last.first + last.count) {
                    ++last.count;
                }
                return;
            }
            break;
        case Kind::Inserted:
            // Lines put in one below the other, or each above the last.
            if (first == last.first + last.count || first == last.first) {
                last.count += count;
                return;
            }
            break;
        case Kind::Erased:
            if (first == last.first) {
                last.count += count;
                return;
            }
            break;
        }
    }
    if (steps_.size() == kMostSteps) return replacedAll();
    steps_.push_back(Step{kind, first, count});
}

void LineEdits::changed(LineNo n) { add(Kind::Changed, n.v, 1); }

void LineEdits::inserted(LineNo n) { add(Kind::Inserted, n.v, 1); }

void LineEdits::erased(LineNo n, int howMany)
{
    if (howMany > 0) add(Kind::Erased, n.v, howMany);
}

void LineEdits::replacedAll()
{
    all_ = true;
    steps_.clear();
    steps_.shrink_to_fit();
}

std::optional<LineNo> LineEdits::follow(LineNo n) const
{
    if (all_) return std::nullopt;
    int line = n.v;
    for (const Step& s : steps_) {
        switch (s.kind) {
        case Kind::Changed:
            if (line >= s.first && line < s.first + s.count) return std::nullopt;
            break;
        case Kind::Inserted:
            // The line that stood at the insertion point is pushed down too, hence >= and not >.
            if (line >= s.first) line += s.count;
            break;
        case Kind::Erased:
            if (line >= s.first + s.count) line -= s.count;
            else if (line >= s.first) return std::nullopt;
            break;
        }
    }
    return LineNo(line);
}

} // namespace scrivelle

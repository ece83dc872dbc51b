// How the lines of the text moved and which of them changed, edit by edit,
// since the list was last taken: what a mark that stands on a line needs to
// follow its line at once (a syntax error's mark, until the next check
// says). Runs of neighbouring steps of one kind are kept as one step, and
// past kMostSteps the list gives up and says that no line is known to stay.
#pragma once

#include "coords.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace scrivelle {

class LineEdits {
public:
    static constexpr std::size_t kMostSteps = 256;

    // Line n's bytes changed.
    void changed(LineNo n);
    // A line was put in, so that it became line n.
    void inserted(LineNo n);
    // `howMany` lines from line n on went.
    void erased(LineNo n, int howMany);
    // The whole text was replaced: no line stays what it was.
    void replacedAll();

    bool empty() const { return steps_.empty() && !all_; }
    // Where the line that was line n before these edits stands now; none
    // when its bytes changed or it went.
    std::optional<LineNo> follow(LineNo n) const;

private:
    enum class Kind : std::uint8_t { Changed, Inserted, Erased };
    struct Step {
        Kind kind;
        int first;
        int count;
    };
    void add(Kind kind, int first, int count);

    std::vector<Step> steps_;
    bool all_ = false;
};

} // namespace scrivelle

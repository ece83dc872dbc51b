// Positions written as two numbers, for tests whose tables are positions:
// At(2, 5) is line 2, column 5. Pos itself takes only a LineNo and a ColNo,
// so the editor's own code never mixes a line up with a column.
#pragma once

#include "core/coords.h"

namespace scrivelle {

constexpr Pos At(int line, int col) { return Pos(LineNo(line), ColNo(col)); }

} // namespace scrivelle

// File dialog filters. The commands give a filter as "description|pattern"
// pairs, patterns separated by ";"; Qt's dialogs take "description (patterns)"
// entries separated by ";;", patterns separated by blanks.
#pragma once

#include <string>
#include <string_view>

namespace scrivelle {

// "Text files (*.txt)|*.txt" becomes "Text files (*.txt) (*.txt)": Qt reads
// the patterns from the last parentheses and, with its name filter details
// hidden, shows the description alone, so the dialog shows and selects
// exactly what the pair says. A description without a pattern selects every
// file.
std::string QtNameFilter(std::string_view filter);

} // namespace scrivelle

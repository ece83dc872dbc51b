// The editor's fixed knowledge of GML: the keywords that the highlighter
// shows in bold, the built-in functions with their parameter lists, and the
// constants and variables. The lists are compiled into the program from the
// .txt files beside this header, one entry a line, and never change at run
// time.
//
// Every entry is kept exactly as written: the order is the order of the
// file, doubled entries stay doubled, and a trailing blank is part of its
// entry (it is inserted with it).
#pragma once

#include <string_view>
#include <vector>

namespace scrivelle::vocabulary {

// The 20 keywords, in capitals, in their given order.
const std::vector<std::string_view>& Keywords();
// The 1022 built-in functions, each as name(parameters).
const std::vector<std::string_view>& Functions();
// The 436 constants and variables, bare names.
const std::vector<std::string_view>& Constants();

} // namespace scrivelle::vocabulary

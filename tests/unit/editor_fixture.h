// Helpers for tests that run editor commands: make a state from lines,
// read its lines back.
#pragma once

#include "core/commands.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace scrivelle::fixture {

inline EditorState Make(std::initializer_list<std::string_view> lines, Pos caret = At(1, 1))
{
    EditorState s;
    for (auto l : lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
    s.caret = s.anchor = caret;
    return s;
}

inline std::vector<std::string> Lines(const EditorState& s)
{
    std::vector<std::string> out;
    for (int i = 1; i <= s.lines().count(); ++i) out.emplace_back(s.lines().text(LineNo(i)));
    return out;
}

} // namespace scrivelle::fixture

// Helpers for tests that run editor commands: make a state from lines or
// from a file's bytes, read its lines back.
#pragma once

#include "core/commands.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle::fixture {

inline EditorState Make(std::initializer_list<std::string_view> lines, Pos caret = At(1, 1))
{
    EditorState s;
    for (auto l : lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
    s.caret = s.anchor = caret;
    return s;
}

// Gives the state the lines of `bytes` as a load does: views into one block.
inline void LoadBytes(EditorState& s, std::string_view bytes)
{
    auto block = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    LineBuffer lines;
    const LineBreakStyle style = lines.adoptFile(std::move(block), bytes.size());
    s.doc.load(std::move(lines), style);
}

inline EditorState Loaded(std::string_view bytes)
{
    EditorState s;
    LoadBytes(s, bytes);
    return s;
}

inline std::vector<std::string> Lines(const EditorState& s)
{
    std::vector<std::string> out;
    for (int i = 1; i <= s.lines().count(); ++i) out.emplace_back(s.lines().text(LineNo(i)));
    return out;
}

} // namespace scrivelle::fixture

// Shared set-up of the editor widget tests: an editor of a fixed size with
// some lines, on Qt's offscreen platform.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "core/commands.h"
#include "core/failure.h"
#include "widgets/script_editor.h"
#include "../unit/editor_fixture.h"
#include "../unit/raw_lines.h"
#include "pos_at.h"

#include <memory>
#include <string>
#include <vector>

namespace scrivelle {

// Positions in failure messages, found by QCOMPARE through the namespace.
inline char* toString(const Pos& p)
{
    return QTest::toString(QStringLiteral("(line %1, col %2)").arg(p.line.v).arg(p.col.v));
}

inline char* toString(const LineNo& n) { return QTest::toString(n.v); }
inline char* toString(const ColNo& c) { return QTest::toString(c.v); }
inline char* toString(const DisplayCol& c) { return QTest::toString(c.v); }

} // namespace scrivelle

namespace scrivelle::test {

// The lines of the editor, as text.
inline QStringList Lines(const EditorState& s)
{
    QStringList out;
    for (int n = 1; n <= s.lines().count(); ++n) out << QString::fromLatin1(s.lines().text(LineNo(n)));
    return out;
}

// Replaces the editor's text by `lines` without touching the histories.
inline void SetLines(ScriptEditor& editor, const std::vector<std::string>& lines)
{
    editor.Apply([&](EditorState& s) {
        RawLines::clear(s.doc);
        for (std::size_t i = 0; i < lines.size(); ++i) RawLines::insertLine(s.doc, LineNo(static_cast<int>(i) + 1), lines[i]);
        s.caret = s.anchor = At(1, 1);
    });
}

// Replaces the editor's text by the lines of `bytes`, as a load leaves them
// (views into one block), without touching the histories.
inline void LoadText(ScriptEditor& editor, std::string_view bytes, Pos caret = At(1, 1))
{
    editor.Apply([&](EditorState& s) {
        fixture::LoadBytes(s, bytes);
        s.caret = s.anchor = caret;
    });
}

// An editor shown at a fixed size.
inline std::unique_ptr<ScriptEditor> ShownEditor(int width = 400, int height = 300)
{
    auto editor = std::make_unique<ScriptEditor>();
    editor->resize(width, height);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(editor.get());
    return editor;
}

// The point in the viewport at the middle of the left half of a cell, which
// rounds to the cell's left boundary.
inline QPoint CellPoint(const ScriptEditor& editor, Pos p)
{
    const QPoint at = editor.CellTopLeft(p);
    return at + QPoint(editor.CharWidth() / 4, editor.LineHeight() / 2);
}

} // namespace scrivelle::test
#endif

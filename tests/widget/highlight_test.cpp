// The highlighter's look on screen: comments green and italic, keywords
// bold, the rest plain; a "/*" typed above turns the lines below green.
#include "editor_fixture.h"

#ifndef Q_MOC_RUN
#include "widgets/gml_styler.h"
#include "pos_at.h"
#endif

#include <QImage>

using namespace scrivelle;
using namespace scrivelle::test;

class HighlightTest : public QObject {
    Q_OBJECT
private slots:
    void commentsAreGreenAndKeywordsBold();
    void typingBlockCommentStartTurnsLinesBelowGreen();
};

namespace {

struct Ink {
    int dark = 0;  // pixels of dark ink
    int green = 0; // pixels clearly green
};

// Counts the ink in the text area of line `row` (0-based in the view).
Ink InkOf(ScriptEditor& editor, int row)
{
    const QImage img = editor.viewport()->grab().toImage();
    Ink ink;
    const int lh = editor.LineHeight();
    for (int y = row * lh; y < (row + 1) * lh; ++y)
        for (int x = editor.TextOrigin(); x < img.width() - 1; ++x) {
            const QColor c(img.pixel(x, y));
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++ink.green;
            else if (qGray(c.rgb()) < 128) ++ink.dark;
        }
    return ink;
}

std::unique_ptr<ScriptEditor> HighlightedEditor(GmlStyler*& styler)
{
    auto editor = ShownEditor(500, 200);
    styler = new GmlStyler(editor->StateForStyler(), editor.get());
    editor->SetLineStyler(styler);
    return editor;
}

} // namespace

void HighlightTest::commentsAreGreenAndKeywordsBold()
{
    GmlStyler* styler = nullptr;
    auto editor = HighlightedEditor(styler);
    SetLines(*editor, {"// note here", "var", "vaz", "x = 1; /* c */"});
    editor->Apply([](EditorState& s) { SetCaret(s, At(4, 30)); }); // the caret's ink out of the way
    QTest::qWait(20);

    const Ink comment = InkOf(*editor, 0);
    QVERIFY(comment.green > 20);
    QCOMPARE(comment.dark, 0);

    // "var" is a keyword: bold, so more ink than the same word drawn by an
    // editor without highlighting; "vaz" is an identifier, drawn plain.
    auto plain = ShownEditor(500, 200);
    SetLines(*plain, {"// note here", "var", "vaz", ""});
    plain->Apply([](EditorState& s) { SetCaret(s, At(4, 30)); });
    QTest::qWait(20);
    const Ink keyword = InkOf(*editor, 1);
    const Ink plainKeyword = InkOf(*plain, 1);
    QCOMPARE(keyword.green, 0);
    QVERIFY2(keyword.dark > plainKeyword.dark * 11 / 10,
             qPrintable(QStringLiteral("%1 vs %2").arg(keyword.dark).arg(plainKeyword.dark)));
    QCOMPARE(InkOf(*editor, 2).dark, InkOf(*plain, 2).dark);

    const Ink mixed = InkOf(*editor, 3);
    QVERIFY(mixed.green > 0 && mixed.dark > 0);
}

void HighlightTest::typingBlockCommentStartTurnsLinesBelowGreen()
{
    GmlStyler* styler = nullptr;
    auto editor = HighlightedEditor(styler);
    SetLines(*editor, {"", "a = 1;", "b = 2;", "*/ c"});
    QTest::qWait(20);
    QCOMPARE(InkOf(*editor, 2).green, 0);

    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    editor->TypeChar('/');
    editor->TypeChar('*');
    QTest::qWait(20);
    QVERIFY(InkOf(*editor, 1).green > 0);
    QCOMPARE(InkOf(*editor, 2).dark, 0);
    const Ink last = InkOf(*editor, 3);
    QVERIFY(last.green > 0 && last.dark > 0); // "*/" green, " c" plain

    editor->ExecuteCommand(Command::ecDeleteLastChar);
    QTest::qWait(20);
    QCOMPARE(InkOf(*editor, 2).green, 0);
    QVERIFY(InkOf(*editor, 2).dark > 0);
}

QTEST_MAIN(HighlightTest)
#include "highlight_test.moc"

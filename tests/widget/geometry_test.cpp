// What the editor draws where: the gutter's width and separator for the font
// in use, the line numbers, where text starts, tabs, placeholders, the
// selection and the right edge at column 80.
#include "editor_fixture.h"
#include "pos_at.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>

#include <cmath>

using namespace scrivelle;
using namespace scrivelle::test;

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void gutterFitsFourDigitsOfItsFont();
    void textStartsTwoPixelsRightOfTheGutter();
    void lineNumbersEndFourPixelsLeftOfTheEdge();
    void rightEdgeMovesWithTheView();
};

namespace {

QImage Shot(ScriptEditor& editor) { return editor.viewport()->grab().toImage(); }

bool IsInk(QRgb c) { return qGray(c) < 128; }

// The first and last x with dark pixels in the band of line `row`, between
// x0 and x1; -1 when there are none.
std::pair<int, int> InkSpan(const QImage& img, int row, int lineHeight, int x0, int x1)
{
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        for (int y = row * lineHeight; y < (row + 1) * lineHeight; ++y)
            if (IsInk(img.pixel(x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

void GeometryTest::gutterFitsFourDigitsOfItsFont()
{
    auto editor = ShownEditor();
    QCOMPARE(QFontInfo(editor->font()).family(), QStringLiteral("Liberation Mono")); // for "Courier New"
    QCOMPARE(QFontInfo(editor->font()).pixelSize(), 13);

    QFont gutterFont(QStringLiteral("Courier New"));
    gutterFont.setPixelSize(11);
    const int digit = QFontMetrics(gutterFont).horizontalAdvance(QLatin1Char('0'));
    const int w = editor->GutterWidth();
    QCOMPARE(w, 4 * digit + 4);
    QCOMPARE(editor->LineHeight(), QFontMetrics(editor->font()).height());

    SetLines(*editor, {"a"});
    const QImage img = Shot(*editor);
    const QColor button = editor->palette().color(QPalette::Button);
    const QColor base = editor->palette().color(QPalette::Base);
    const int y = editor->LineHeight() + 2; // line 2: no number there
    QCOMPARE(QColor(img.pixel(0, y)), button);
    QCOMPARE(QColor(img.pixel(w - 3, y)), button);
    QCOMPARE(QColor(img.pixel(w - 2, y)), base); // the separator, in the window colour
    QCOMPARE(QColor(img.pixel(w - 1, y)), button);
    QCOMPARE(QColor(img.pixel(w, y)), base);
}

void GeometryTest::textStartsTwoPixelsRightOfTheGutter()
{
    auto editor = ShownEditor(600, 200);
    const int origin = editor->TextOrigin();
    const int cw = editor->CharWidth();
    QCOMPARE(origin, editor->GutterWidth() + 2);

    SetLines(*editor, {"M", "\tM", "x\tM", "\x01", "MM"});
    editor->Apply([](EditorState& s) {
        s.anchor = At(5, 2);
        s.caret = At(5, 3);
    });
    const QImage img = Shot(*editor);
    const int lh = editor->LineHeight();

    const auto inCell = [&](int row, int cell, int scanFrom = 0) {
        const auto [first, last] = InkSpan(img, row, lh, origin + scanFrom * cw, img.width());
        return first >= origin + cell * cw && last < origin + (cell + 1) * cw;
    };
    QVERIFY(inCell(0, 0));
    QVERIFY(inCell(1, 8)); // a tab reaches the next multiple of 8 columns
    QVERIFY(inCell(2, 8, 1));
    QVERIFY(inCell(3, 0)); // a control character shows as a placeholder

    // The selected second M has the selection colours.
    const QColor highlight = editor->palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(QColor(img.pixel(origin + cw + 1, 4 * lh + 1)), highlight);
    QVERIFY(QColor(img.pixel(origin + 1, 4 * lh + 1)) != highlight);
}

void GeometryTest::lineNumbersEndFourPixelsLeftOfTheEdge()
{
    auto editor = ShownEditor(400, 300);
    SetLines(*editor, std::vector<std::string>(10100, "x"));
    const int w = editor->GutterWidth();
    const int lh = editor->LineHeight();

    const QImage first = Shot(*editor);
    const auto [oneFrom, oneTo] = InkSpan(first, 0, lh, 0, w);
    QVERIFY(oneTo <= w - 5 && oneTo >= w - 5 - 2);

    // Line 9999 at the top, 10000 below it: five digits in the same gutter.
    editor->verticalScrollBar()->setValue(9998);
    QCOMPARE(editor->State().topLine, LineNo(9999));
    QCOMPARE(editor->GutterWidth(), w);
    const QImage img = Shot(*editor);
    const auto [fourFrom, fourTo] = InkSpan(img, 0, lh, 0, w);
    const auto [fiveFrom, fiveTo] = InkSpan(img, 1, lh, 0, w);
    QVERIFY(fourTo <= w - 5 && fiveTo <= w - 5);
    QVERIFY(fiveFrom >= 0);

    // It is written in full in the gutter font, not squeezed to fit, its
    // leading digit past the gutter's left edge: its last three digits look
    // as those of line 1000 do.
    editor->verticalScrollBar()->setValue(999);
    const QImage thousand = Shot(*editor);
    QFont gutterFont(QStringLiteral("Courier New"));
    gutterFont.setPixelSize(11);
    const int from = int(std::ceil(w - 4 - 3 * QFontMetricsF(gutterFont).horizontalAdvance(QLatin1Char('0')))) + 1;
    QVERIFY(from > 0);
    QVERIFY(img.copy(from, lh, w - from, lh) == thousand.copy(from, 0, w - from, lh));
    QVERIFY(img.copy(from, 0, w - from, lh) != thousand.copy(from, 0, w - from, lh));
}

void GeometryTest::rightEdgeMovesWithTheView()
{
    auto editor = ShownEditor(800, 200);
    SetLines(*editor, {""});
    const int cw = editor->CharWidth();
    const QColor silver(0xC0, 0xC0, 0xC0);

    QCOMPARE(editor->RightEdgeX(), editor->TextOrigin() + 80 * cw);
    QImage img = Shot(*editor);
    QCOMPARE(QColor(img.pixel(editor->RightEdgeX(), 5)), silver);
    QVERIFY(QColor(img.pixel(editor->RightEdgeX() - 1, 5)) != silver);

    editor->horizontalScrollBar()->setValue(10);
    QCOMPARE(editor->State().leftColumn, DisplayCol(11));
    QCOMPARE(editor->RightEdgeX(), editor->TextOrigin() + 70 * cw);
    img = Shot(*editor);
    QCOMPARE(QColor(img.pixel(editor->RightEdgeX(), 5)), silver);
}

QTEST_MAIN(GeometryTest)
#include "geometry_test.moc"

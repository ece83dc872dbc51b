// The bracket beside the caret and its partner on screen: both on the soft
// background, in the same repaint as the key that put the caret there, also
// when the partner is on another line; a bracket without a partner in the
// error colour; none for brackets in strings and comments, and the
// selection's colours over them.
#include "editor_fixture.h"
#include "pos_at.h"

#ifndef Q_MOC_RUN
#include "widgets/gml_styler.h"
#include "widgets/hint_colours.h"
#endif

#include <QImage>
#include <QPaintEvent>

using namespace scrivelle;
using namespace scrivelle::test;

class BracketColoursTest : public QObject {
    Q_OBJECT
private slots:
    void coloursOfTheBracketsBesideTheCaret();
    void theKeyRepaintsOldAndNewPartners();
    void aPartnerTooFarToLookForHasNoColour();
};

namespace {

std::unique_ptr<ScriptEditor> Highlighted(const std::vector<std::string>& lines)
{
    auto editor = ShownEditor(500, 220);
    auto* styler = new GmlStyler(editor->StateForStyler(), editor.get());
    editor->SetLineStyler(styler);
    SetLines(*editor, lines);
    editor->setFocus();
    return editor;
}

// The colour of a cell, at its top right corner, where neither a glyph nor
// the caret is drawn.
QRgb CellColour(ScriptEditor& editor, const QImage& img, Pos p)
{
    return img.pixel(editor.CellTopLeft(p) + QPoint(editor.CharWidth() - 2, 1));
}

// Glyph pixels of the error colour (red) in a cell.
int RedInCell(ScriptEditor& editor, const QImage& img, Pos p)
{
    const QPoint at = editor.CellTopLeft(p);
    int red = 0;
    for (int y = at.y(); y < at.y() + editor.LineHeight(); ++y)
        for (int x = at.x(); x < at.x() + editor.CharWidth(); ++x) {
            const QColor c(img.pixel(x, y));
            red += c.red() > 180 && c.green() < 100 && c.blue() < 100;
        }
    return red;
}

// Collects the areas that the viewport repaints.
class Repaints : public QObject {
public:
    explicit Repaints(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion region;
};

} // namespace

void BracketColoursTest::coloursOfTheBracketsBesideTheCaret()
{
    const QRgb soft = BracketPartnerBackground().rgb(), error = BracketErrorBackground().rgb();
    const struct {
        const char* what;
        std::vector<std::string> lines;
        Pos caret;
        std::vector<std::pair<Pos, QRgb>> cells; // expected colours
    } kCases[] = {
        {"after an opener", {"f(a[1]) + (b)"}, At(1, 3), {{At(1, 2), soft}, {At(1, 7), soft}, {At(1, 4), 0}, {At(1, 11), 0}}},
        {"before an opener", {"f(a[1]) + (b)"}, At(1, 4), {{At(1, 4), soft}, {At(1, 6), soft}, {At(1, 2), 0}}},
        {"after a closer, over lines", {"if (a) {", "    x = '}';", "} // }"}, At(3, 2), {{At(3, 1), soft}, {At(1, 8), soft}, {At(2, 10), 0}}},
        {"the partner a word", {"{ x = 1 end"}, At(1, 2), {{At(1, 1), soft}, {At(1, 9), soft}, {At(1, 10), soft}, {At(1, 11), soft}, {At(1, 8), 0}}},
        {"no partner", {"x = (a + b", "y = 2"}, At(1, 6), {{At(1, 5), error}}},
        {"in a string", {"s = '(a)'"}, At(1, 7), {{At(1, 6), 0}, {At(1, 8), 0}}},
        {"in a comment", {"x = 1; // (a)"}, At(1, 12), {{At(1, 11), 0}, {At(1, 13), 0}}},
        {"nothing beside the caret", {"f(a + b)"}, At(1, 5), {{At(1, 2), 0}, {At(1, 8), 0}}},
    };
    for (const auto& c : kCases) {
        auto editor = Highlighted(c.lines);
        editor->Apply([&](EditorState& s) { s.caret = s.anchor = c.caret; });
        const QImage img = editor->viewport()->grab().toImage();
        const QRgb base = editor->palette().color(QPalette::Active, QPalette::Base).rgb();
        for (const auto& [cell, colour] : c.cells) {
            const QRgb expected = colour ? colour : base;
            QVERIFY2(CellColour(*editor, img, cell) == expected,
                     qPrintable(QStringLiteral("%1: cell %2:%3 is %4, not %5")
                                    .arg(QLatin1String(c.what))
                                    .arg(cell.line.v)
                                    .arg(cell.col.v)
                                    .arg(QColor(CellColour(*editor, img, cell)).name(), QColor(expected).name())));
        }
    }

    // A bracket without a partner draws its glyph in the error colour too.
    auto editor = Highlighted({"x = (a + b"});
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 6); });
    QImage img = editor->viewport()->grab().toImage();
    QVERIFY(RedInCell(*editor, img, At(1, 5)) > 3);
    QCOMPARE(RedInCell(*editor, img, At(1, 6)), 0);

    // Selected, a bracket takes the selection's colours.
    editor->Apply([](EditorState& s) {
        s.anchor = At(1, 1);
        s.caret = At(1, 6);
    });
    img = editor->viewport()->grab().toImage();
    QCOMPARE(CellColour(*editor, img, At(1, 5)), editor->palette().color(QPalette::Active, QPalette::Highlight).rgb());
}

void BracketColoursTest::theKeyRepaintsOldAndNewPartners()
{
    std::vector<std::string> lines = {"a = (1 +"};
    for (int i = 0; i < 8; ++i) lines.push_back("    2 +");
    lines.push_back("    3);");
    lines.push_back("b = [4];");
    auto editor = Highlighted(lines);
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 6); });
    QApplication::processEvents();
    QCOMPARE(editor->BracketsShown()->partner, At(10, 6));

    // Right: the caret leaves the "(": its partner's line, far from the
    // caret's, is repainted without its colour in the same repaint.
    Repaints repaints(editor->viewport());
    const int lh = editor->LineHeight();
    const QRect partnerRow(editor->TextOrigin(), 9 * lh, 10, lh);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QVERIFY(!editor->BracketsShown());
    QApplication::processEvents();
    QVERIFY(repaints.region.contains(partnerRow));
    QCOMPARE(QColor(CellColour(*editor, editor->viewport()->grab().toImage(), At(10, 6))),
             editor->palette().color(QPalette::Active, QPalette::Base));

    // Left brings the colours back, on both lines.
    repaints.region = QRegion();
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QApplication::processEvents();
    QVERIFY(repaints.region.contains(partnerRow));
    QCOMPARE(QColor(CellColour(*editor, editor->viewport()->grab().toImage(), At(10, 6))), BracketPartnerBackground());

    // Typing a partner for a lone bracket turns it from red to soft.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(11, 8); });
    QTest::keyClick(editor.get(), Qt::Key_Backspace); // "b = [4;"
    QVERIFY(!editor->BracketsShown());
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QVERIFY(editor->BracketsShown());
    QCOMPARE(editor->BracketsShown()->found, gml::BracketPartner::Found::None);
    QCOMPARE(QColor(CellColour(*editor, editor->viewport()->grab().toImage(), At(11, 5))), BracketErrorBackground());
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QTest::keyClicks(editor.get(), "]");
    QCOMPARE(QString::fromLatin1(editor->State().lines().text(LineNo(11))), QStringLiteral("b = [4];"));
    QVERIFY(editor->BracketsShown());
    QCOMPARE(editor->BracketsShown()->found, gml::BracketPartner::Found::Partner);
    QCOMPARE(editor->BracketsShown()->partner, At(11, 5));

    // Delete takes the partner away; the caret stays.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(11, 6); });
    QCOMPARE(editor->BracketsShown()->partner, At(11, 7));
    QTest::keyClick(editor.get(), Qt::Key_Delete); // "b = [];"
    QCOMPARE(editor->BracketsShown()->partner, At(11, 6));
    QTest::keyClick(editor.get(), Qt::Key_Delete); // "b = [;"
    QCOMPARE(editor->BracketsShown()->found, gml::BracketPartner::Found::None);
}

void BracketColoursTest::aPartnerTooFarToLookForHasNoColour()
{
    std::vector<std::string> lines(gml::kBracketSearchLines + 2, "x = 1;");
    lines.front() = "{";
    lines.back() = "}";
    auto editor = Highlighted(lines);
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 2); });
    QVERIFY(!editor->BracketsShown());
    const QImage img = editor->viewport()->grab().toImage();
    QCOMPARE(QColor(CellColour(*editor, img, At(1, 1))), editor->palette().color(QPalette::Active, QPalette::Base));
    // One line nearer, it is found.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(2, 1); });
    QTest::keyClicks(editor.get(), "{");
    QCOMPARE(editor->BracketsShown()->found, gml::BracketPartner::Found::Partner);
}

QTEST_MAIN(BracketColoursTest)
#include "bracket_colours_test.moc"

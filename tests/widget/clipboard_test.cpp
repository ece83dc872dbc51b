// The clipboard: bytes to text and back through Windows-1252, copies that
// paste back in their selection mode, plain text from other programs, and
// the malformed private block.
#include "editor_fixture.h"

#include "widgets/qt_clipboard.h"
#include "pos_at.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace scrivelle;
using namespace scrivelle::test;

// Checks the clipboard at two levels: the byte conversion and the private block directly, then
// whole pastes through an editor. The system clipboard is shared by the slots, so each slot that
// reads it fills it first and none depends on their order.
class ClipboardTest : public QObject {
    Q_OBJECT
private slots:
    void everyByteSurvivesTheRoundTrip();
    void charactersWithoutAByteBecomeQuestionMarks();
    void copiesPasteBackInTheirMode();
    void plainTextPastesInTheEditorsMode();
    void malformedBlockFailsAndChangesNothing();
};

void ClipboardTest::everyByteSurvivesTheRoundTrip()
{
    std::string all;
    // Starts at 0, so an embedded NUL must survive as well.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString text = BytesToText(all);
    // One UTF-16 unit per byte is what lets the lines below index the text by byte value.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text[0x80], QChar(0x20AC)); // the euro sign
    QCOMPARE(text[0x9F], QChar(0x0178));
    QCOMPARE(text[0x81], QChar(0x0081)); // unassigned: its own control character
    QCOMPARE(text[0xE9], QChar(0x00E9));
    QCOMPARE(TextToBytes(text), all);
}

void ClipboardTest::charactersWithoutAByteBecomeQuestionMarks()
{
    const QString text = QStringLiteral("a\u0416b\u20ACc") + QString::fromUcs4(U"\U0001F600");
    // The emoji is two UTF-16 units but must give a single "?". The literal is split because
    // "\x80c" would read the c as a hex digit.
    QCOMPARE(QByteArray::fromStdString(TextToBytes(text)), QByteArray("a?b\x80" "c?"));
}

void ClipboardTest::copiesPasteBackInTheirMode()
{
    struct Case {
        SelectionMode mode;
        char byte;
    };
    const Case cases[] = {{SelectionMode::Normal, 0}, {SelectionMode::Line, 1}, {SelectionMode::Column, 2}};
    for (const Case& c : cases) {
        QtClipboard clipboard;
        clipboard.put({"ab\r\ncd\x80", c.mode, true});

        // Plain text for other programs, with this platform's line breaks.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("ab\ncd\u20AC"));
        // The block is a mode byte, the text with its CR LF and Windows-1252 bytes untouched, then
        // a NUL: 1 + 7 + 1 = 9 bytes. The length is explicit because the literal starts with a
        // NUL.
        QCOMPARE(data->data(kBlockMimeType), QByteArray("\0ab\r\ncd\x80\0", 9).replace(0, 1, QByteArray(1, c.byte)));

        const auto back = clipboard.get();
        QVERIFY(back.has_value());
        QVERIFY(back->hasMode);
        QCOMPARE(back->mode, c.mode);
        // CR LF here, not the plain text's LF, shows that the text came from the block; its
        // closing NUL is not part of it.
        QCOMPARE(QByteArray::fromStdString(back->text), QByteArray("ab\r\ncd\x80"));
    }

    // Through the editor: a column copy pastes back as a column.
    auto editor = ShownEditor();
    SetLines(*editor, {"abcd", "efgh", "ijkl"});
    const EditorState& s = editor->State();
    editor->Apply([](EditorState& s) {
        s.selectionMode = SelectionMode::Column;
        s.anchor = At(1, 2);
        s.caret = At(2, 4);
    });
    editor->CopySelection();
    editor->Apply([](EditorState& s) { SetCaret(s, At(3, 1)); });
    editor->PasteClipboard();
    // The column copy holds "bc" and "fg". "bc" goes in before "ijkl", and "fg" needs a line that
    // did not exist yet.
    QCOMPARE(Lines(s), QStringList({"abcd", "efgh", "bcijkl", "fg"}));
}

void ClipboardTest::plainTextPastesInTheEditorsMode()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("x\u00E9\ny\u0416"));
    auto editor = ShownEditor();
    SetLines(*editor, {"ab"});
    editor->Apply([](EditorState& s) { SetCaret(s, At(1, 2)); });
    editor->PasteClipboard();
    QCOMPARE(QByteArray::fromStdString(std::string(editor->State().lines().text(LineNo(1)))), QByteArray("ax\xE9"));
    QCOMPARE(Lines(editor->State()).at(1), QStringLiteral("y?b"));
}

void ClipboardTest::malformedBlockFailsAndChangesNothing()
{
    // Explicit lengths keep the NULs, so each block has just the defect noted beside it.
    const QByteArray blocks[] = {
        QByteArray(),                      // no mode byte
        QByteArray("\x03text\0", 6),       // unknown mode
        QByteArray("\x00text", 5),         // no NUL
    };
    for (const QByteArray& block : blocks) {
        // The clipboard takes ownership, hence a new object for each block.
        auto* data = new QMimeData;
        // Valid plain text lies beside the bad block, so falling back to it would insert "plain"
        // and be noticed.
        data->setText(QStringLiteral("plain"));
        data->setData(kBlockMimeType, block);
        QGuiApplication::clipboard()->setMimeData(data);

        auto editor = ShownEditor();
        SetLines(*editor, {"ab"});
        bool failed = false;
        try {
            editor->PasteClipboard();
        } catch (const Failure& f) {
            failed = true;
            QCOMPARE(QString(f.what()), QStringLiteral("Clipboard paste operation failed."));
        }
        // Without the flag, a paste that quietly did nothing would pass.
        QVERIFY(failed);
        QCOMPARE(Lines(editor->State()), QStringList({"ab"}));
        QVERIFY(editor->State().doc.undoList().empty());
    }
}

QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"

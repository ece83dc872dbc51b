// The failure box before any window exists (a load that failed at the
// start): it carries the program icon, and a path's bytes read as the
// program's texts are read, UTF-8 where they are UTF-8 and the code page
// elsewhere, so that no byte shows as a replacement character.
#include "app/box_text.h"
#include "app/failure_box.h"
#include "resources/pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace scrivelle;

class FailureBoxTest : public QObject {
    Q_OBJECT
private slots:
    void bytesReadAsUtf8OrTheCodePage();
    void theBoxBeforeAnyWindowHasTheIconAndTheCodePagesCharacters();
};

void FailureBoxTest::bytesReadAsUtf8OrTheCodePage()
{
    const std::pair<std::string_view, const char16_t*> cases[] = {
        {"plain ASCII", u"plain ASCII"},
        {"caf\xe9", u"café"},             // a byte of the code page
        {"caf\xc3\xa9", u"café"},         // UTF-8
        {"\xc3\xa9 and \xe9", u"é and é"}, // both in one text
        {"\x80\x9f", u"€Ÿ"},              // stray continuation bytes
        {"\xc0\xaf", u"À¯"},              // an overlong form
        {"\xed\xa0\x80", u"í\u00a0€"},     // a surrogate
        {"\xe2\x82", u"â‚"},              // cut short at the end
        {"\xe2\x82\xac", u"€"},
        {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
        {"\xf4\x90\x80\x80", u"ô\u0090€€"}, // past U+10FFFF
    };
    for (const auto& [bytes, shown] : cases)
        QCOMPARE(BoxText(bytes), QString::fromUtf16(shown));
}

void FailureBoxTest::theBoxBeforeAnyWindowHasTheIconAndTheCodePagesCharacters()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QString text;
    QImage icon;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        text = box->text();
        icon = box->windowIcon().pixmap(32, 32).toImage();
        box->button(QMessageBox::Ok)->click();
    });
    ShowFailureBox("Cannot open file \"/gm/caf\xe9.gml\". No such file or directory");
    QCOMPARE(text, QStringLiteral("Cannot open file \"/gm/café.gml\". No such file or directory."));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon, ProgramIcon().pixmap(32, 32).toImage());
}

QTEST_MAIN(FailureBoxTest)
#include "failure_box_test.moc"

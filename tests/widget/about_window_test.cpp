// The about window: where it appears, which clicks hide it, and the
// pictures it and the menus show.
// moc cannot parse the C++20 standard headers.
#ifndef Q_MOC_RUN
#include "commands/command_menus.h"
#endif
#include "resources/pictures.h"
#include "windows/unit2.h"

#include <QDir>
#include <QSet>
#include <QTest>

using namespace scrivelle;

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstPlace();
    void centredAtFirstShowingThenKept();
    void onlyALeftClickHides();
    void picture();
    void glyphs();
    void bottomLeftColourIsTransparent();
    void compiledPicturesAreTheFiles();

private:
    // A main window whose outer frame is at `frame`.
    static void placeFrame(QWidget& w, const QRect& frame);
};

void AboutWindowTest::placeFrame(QWidget& w, const QRect& frame)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect f = w.frameGeometry(), g = w.geometry();
    w.setGeometry(frame.adjusted(g.left() - f.left(), g.top() - f.top(), g.right() - f.right(),
                                 g.bottom() - f.bottom()));
    QTRY_COMPARE(w.frameGeometry(), frame);
}

void AboutWindowTest::firstPlace()
{
    struct Case {
        QRect mainFrame;
        QPoint place;
    };
    const Case cases[] = {
        {{100, 50, 696, 480}, {317, 151}},
        {{0, 0, 697, 481}, {217, 101}},  // halves rounded down
        {{50, 60, 261, 277}, {50, 60}},  // -1 / 2 rounds toward zero, to 0
        {{50, 60, 259, 275}, {49, 59}},  // -3 / 2 gives -1
        {{10, 5, 200, 100}, {0, 0}},     // negative results become 0
        {{-8, -8, 1936, 1096}, {829, 401}},
    };
    for (const Case& c : cases) QCOMPARE(Form2::FirstPlace(c.mainFrame), c.place);
}

void AboutWindowTest::centredAtFirstShowingThenKept()
{
    QWidget main;
    placeFrame(main, QRect(100, 50, 696, 480));
    Form2 about;
    QVERIFY(!about.isVisible());

    about.showOver(main);
    QVERIFY(about.isVisible());
    QVERIFY(!about.isModal());
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about.frameGeometry(), QRect(317, 151, 262, 278));
    QCOMPARE(about.geometry(), about.frameGeometry());

    // Hidden, the main window moved, shown again: it comes back where it was.
    about.hide();
    placeFrame(main, QRect(300, 200, 696, 480));
    about.showOver(main);
    QVERIFY(about.isVisible());
    QCOMPARE(about.pos(), QPoint(317, 151));

    // "About" while it shows only brings it forward.
    about.showOver(main);
    QCOMPARE(about.pos(), QPoint(317, 151));
}

void AboutWindowTest::onlyALeftClickHides()
{
    QWidget main;
    main.setGeometry(100, 50, 696, 480);
    Form2 about;
    about.showOver(main);
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QWidget* picture = about.Image1;
    const QPoint inside(131, 139);

    QTest::mouseClick(picture, Qt::RightButton, {}, inside);
    QTest::mouseClick(picture, Qt::MiddleButton, {}, inside);
    QVERIFY(about.isVisible());

    // Pressed over the picture, released outside it: no click.
    QTest::mousePress(picture, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(300, 139));
    QVERIFY(about.isVisible());

    QTest::mouseClick(picture, Qt::LeftButton, {}, inside);
    QVERIFY(!about.isVisible());

    // Shown again after hiding.
    about.showOver(main);
    QVERIFY(about.isVisible());
}

void AboutWindowTest::picture()
{
    Form2 about;
    QCOMPARE(about.size(), QSize(262, 278));
    QCOMPARE(about.Image1->geometry(), QRect(0, 0, 262, 278));
    // Made after the program's first frame, and at the first showing at
    // the latest.
    QVERIFY(about.Image1->pixmap().isNull());
    QWidget main;
    about.showOver(main);
    about.hide();
    // Drawn at its own size from the top-left corner; its last column falls
    // outside the window.
    QCOMPARE(about.Image1->pixmap().size(), QSize(263, 277));
    QCOMPARE(about.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(!ProgramIcon().isNull());
    QCOMPARE(ProgramIcon().availableSizes().value(0), QSize(32, 32));
    // The program icon is a 32 by 32 picture in 16 colours.
    const QImage icon = CompiledPicture("program");
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
}

void AboutWindowTest::glyphs()
{
    std::vector<std::string_view> names;
    for (const Menu& m : CommandMenus())
        for (const MenuItem& item : m.items)
            if (!item.icon.empty()) names.push_back(item.icon);
    for (const CommandButton& b : CommandButtons()) names.push_back(b.icon);
    names.push_back("check"); // the OK button of the "Applies to" bar

    for (std::string_view name : names) {
        const QString label = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const QImage image = Glyph(name).toImage();
        QVERIFY2(!image.isNull(), qPrintable(label));
        QVERIFY2(image.width() >= 9 && image.width() <= 17 && image.height() >= 9 && image.height() <= 17,
                 qPrintable(label));
        QVERIFY2(qAlpha(image.pixel(0, image.height() - 1)) == 0, qPrintable(label));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
        QVERIFY2(opaque >= image.width() * image.height() / 5, qPrintable(label));
    }
    QVERIFY(Glyph("no_such_glyph").isNull());
}

void AboutWindowTest::bottomLeftColourIsTransparent()
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    image.setPixel(1, 0, qRgb(255, 0, 255));
    image.setPixel(0, 1, qRgb(255, 0, 255)); // bottom left
    image.setPixel(2, 1, qRgb(254, 0, 255)); // close is not the same

    const QImage out = WithBottomLeftTransparent(image);
    const int alpha[2][3] = {{255, 0, 255}, {0, 255, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) QCOMPARE(qAlpha(out.pixel(x, y)), alpha[y][x]);
    QCOMPARE(QColor(out.pixel(2, 1)), QColor(254, 0, 255));
}

// The pixels compiled in are those of the PNGs kept in resources/, every one
// of them, pixel for pixel.
void AboutWindowTest::compiledPicturesAreTheFiles()
{
    const QDir folder(QStringLiteral(SCRIVELLE_SOURCE_DIR "/resources"));
    QStringList names = {QStringLiteral("about"), QStringLiteral("program")};
    for (const QString& png : QDir(folder.filePath(QStringLiteral("icons"))).entryList({QStringLiteral("*.png")}))
        names << QStringLiteral("icons/") + png.chopped(4);
    QCOMPARE(names.size(), 2 + 14);
    for (const QString& name : names) {
        const QImage file = QImage(folder.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_ARGB32);
        const QImage compiled = CompiledPicture(name.toStdString());
        QVERIFY2(!file.isNull(), qPrintable(name));
        QCOMPARE(compiled.size(), file.size());
        QVERIFY2(compiled == file, qPrintable(name));
    }
    QVERIFY(CompiledPicture("icons").isNull());
    QVERIFY(CompiledPicture("about.png").isNull());
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"

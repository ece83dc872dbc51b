// A small Qt Widgets window built against the Qt for Windows in the cache:
// some widgets, text outside ASCII, and a regular expression through Qt's
// own PCRE2. Once the window has been drawn it writes REPORTS/shown (the
// platform plugin, the style, what the regular expression found); it ends
// with status 0 when REPORTS/quit appears.
//
// Usage: hello_widgets.exe REPORTS_FOLDER
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Draws a window of ordinary widgets and tells whoever started it, through files in a folder, what
// the platform, style and regular expression turned out to be. The paint handler does nothing but
// raise a flag, which a 100 ms timer set up in main polls from outside the painting. The first
// tick that finds the flag up writes the report, and a second flag keeps later ticks from writing
// it again. The same timer looks for the file that asks the program to end.
class Window : public QWidget {
public:
    bool drawn = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        drawn = true;
    }
};

// Without UseUnicodePropertiesOption \w would match ASCII letters only and the Cyrillic word would
// fail. With it the three captures come back joined by bars, here "Привет|6|4"; a failed match is
// reported as text and does not end the program.
QString RegexFinding() {
    const QRegularExpression re(QStringLiteral("^(\\w+)\\s+(\\d+)\\.(\\d+)$"),
                                QRegularExpression::UseUnicodePropertiesOption);
    const auto match = re.match(QStringLiteral("Привет 6.4"));
    if (!match.hasMatch()) return QStringLiteral("no match");
    return match.captured(1) + QLatin1Char('|') + match.captured(2) + QLatin1Char('|') + match.captured(3);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own name, so fewer than two means that no folder was
    // given.
    if (args.size() < 2) return 2;
    const QDir reports(args.at(1));

    Window window;
    window.setWindowTitle(QStringLiteral("Scrivelle Qt for Windows"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Qt %1, platform %2, style %3")
                                     .arg(QString::fromLatin1(qVersion()), QGuiApplication::platformName(),
                                          app.style()->name())));
    layout->addWidget(new QLabel(QStringLiteral("Regular expression: ") + RegexFinding()));
    auto* edit = new QLineEdit(QStringLiteral("Привет, Scrivelle: a = b + 1;"));
    layout->addWidget(edit);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("Game Maker 8"), QStringLiteral("Game Maker 7")});
    layout->addWidget(box);
    auto* check = new QCheckBox(QStringLiteral("Applies to"));
    check->setChecked(true);
    layout->addWidget(check);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.resize(420, 220);
    window.move(40, 40);
    window.show();

    bool reported = false;
    QTimer timer;
    // The lambda holds main's locals by reference, which holds good because app.exec() returns
    // before they go out of scope.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!reported && window.drawn) {
            reported = true;
            // Written under another name and renamed once closed, so that a program waiting for
            // "shown" never reads a half-written report.
            QFile out(reports.filePath(QStringLiteral("shown.new")));
            if (!out.open(QIODevice::WriteOnly)) QCoreApplication::exit(3);
            out.write(QStringLiteral("platform=%1\nstyle=%2\nregex=%3\nqt=%4\nfont=%5 (drawn with %6)\n")
                          .arg(QGuiApplication::platformName(), app.style()->name(), RegexFinding(),
                               QString::fromLatin1(qVersion()), QApplication::font().family(),
                               QFontInfo(QApplication::font()).family())
                          .toUtf8());
            out.close();
            QFile::rename(reports.filePath(QStringLiteral("shown.new")), reports.filePath(QStringLiteral("shown")));
        }
        // Looked for on every tick, drawn or not, so the program can also be ended when its window
        // was never painted.
        if (QFile::exists(reports.filePath(QStringLiteral("quit")))) QCoreApplication::quit();
    });
    timer.start(100);
    return app.exec();
}

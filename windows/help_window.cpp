/*
 * Builds the program's help as one HTML page and shows it in a window of its own. HelpText()
 * starts with an introduction and appends one section per Table() call, in reading order; the
 * constructor puts that page into a text browser once. After that showHelp() brings the same
 * window forward and the Close button hides it. The page is fixed text with no tie to the code
 * that handles the keys, so a changed shortcut, limit or message has to be changed here by hand as
 * well.
 */
#include "windows/help_window.h"

#include "resources/pictures.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace scrivelle {

namespace {

using Rows = std::initializer_list<std::pair<const char*, const char*>>;

// Turns one heading and its pairs into a two-column table, the first text of a pair in bold on the
// left. The initializer list does not own its pairs, which last only until the calling statement
// ends, so they are read here and not kept.
QString Table(const char* heading, Rows rows)
{
    // The heading goes in unescaped and is read as Latin-1, so it must hold no ampersand or angle
    // bracket that is meant literally. The row texts below are read as UTF-8 and escaped.
    QString html = QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"2\">").arg(QLatin1String(heading));
    // Both texts go in through one arg() call, which replaces the two markers in a single pass, so
    // a percent sign with a digit inside a key text is not taken for a marker. The "38%" of the
    // column width is left alone because no digit follows its percent sign.
    for (const auto& [keys, effect] : rows)
        html += QStringLiteral("<tr><td width=\"38%\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(keys).toHtmlEscaped(), QString::fromUtf8(effect).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace

QString HelpWindow::HelpText()
{
    // This part is raw HTML and does not pass through the escaping in Table(), so special
    // characters here must be written as entities.
    QString html = QStringLiteral(
        "<h2>Scrivelle</h2>"
        "<p>Scrivelle edits one GML script for Game Maker. The script is written back to its file when the "
        "window closes (also by \"Save and exit\"); \"Exit\" leaves without writing it back.</p>");
    // Where a row names two keys with different effects, the text gives the effects in the order
    // of the keys: "Ctrl+Home, Ctrl+End" goes with "start or end of the text".
    html += Table("Moving the caret (hold Shift to select)",
                  {
                      {"Left, Right", "one character left or right"},
                      {"Ctrl+Left, Ctrl+Right", "one word left or right"},
                      {"Up, Down", "one line up or down"},
                      {"Ctrl+Up, Ctrl+Down", "scroll the text one line; the caret stays visible"},
                      {"Page Up, Page Down", "one page up or down"},
                      {"Ctrl+Page Up, Ctrl+Page Down", "first or last visible line"},
                      {"Home", "start of the line"},
                      {"End", "after the line's last non-blank character; pressed again, the end of the line"},
                      {"Ctrl+Home, Ctrl+End", "start or end of the text"},
                  });
    // A comma on the left has two uses here: it parts keys that do the same, as in "Ctrl+C,
    // Ctrl+Insert", or keys that differ, as in the row of three where N, C and L stand for
    // characters, columns and lines in turn.
    html += Table("Editing",
                  {
                      {"Insert", "switch between insert and overwrite"},
                      {"Ctrl+C, Ctrl+Insert", "copy"},
                      {"Ctrl+X, Shift+Delete", "cut"},
                      {"Ctrl+V, Shift+Insert", "paste"},
                      {"Ctrl+Z, Alt+Backspace", "undo"},
                      {"Ctrl+Shift+Z, Shift+Alt+Backspace", "redo"},
                      {"Backspace", "delete the character before the caret"},
                      {"Ctrl+Backspace", "delete back to the start of the word"},
                      {"Delete", "delete the character at the caret"},
                      {"Ctrl+T", "delete to the end of the word"},
                      {"Ctrl+Y", "delete the line (it does not redo)"},
                      {"Ctrl+Shift+Y", "delete to the end of the line"},
                      {"Enter, Ctrl+M", "break the line, keeping the indentation"},
                      {"Ctrl+N", "break the line, leaving the caret where it is"},
                      {"Ctrl+A", "select the whole text"},
                      {"Ctrl+Shift+I, Ctrl+Shift+U", "indent or unindent the selected lines"},
                      {"Ctrl+Shift+N, Ctrl+Shift+C, Ctrl+Shift+L", "select characters, columns or whole lines"},
                      {"Ctrl+Shift+B", "go to the matching bracket"},
                      {"Ctrl+Shift+0 to 9", "set or clear a bookmark on the line"},
                      {"Ctrl+0 to 9", "go to a bookmark"},
                      {"Tab, Shift+Tab", "go to the next or previous control"},
                  });
    // These rows restate what FindWindow::open(), FindWindow::find() and GoToLineWindow do,
    // including that F3 opens the window while there is no search text yet.
    html += Table("Find and go to line",
                  {
                      {"Ctrl+H", "open the \"Find and Replace\" window with the selected text or the word at "
                                 "the caret"},
                      {"F3", "find the next match (with nothing searched for yet, open the window)"},
                      {"Shift+F3", "find the previous match"},
                      {"Ctrl+L", "open the \"Go to Line\" window: the caret goes to the start of the line"},
                  });
    // The left column also names situations and parts of the window, not just keys. The 16 texts
    // repeat FindWindow::kHistory, so the two must change together. Doubled backslashes in the
    // source show as one, so the reader sees \n, \r and \t.
    html += Table("In the \"Find and Replace\" window",
                  {
                      {"Typing in \"Find what:\"", "select the first match from where the search began, as you type"},
                      {"Enter in either box", "find the next match"},
                      {"Escape", "stop a long search; else close the window, giving back the caret and the view "
                                 "as they were before typing moved them"},
                      {"Status line", "how many matches the script holds (\"more than 10,000\" past that); every "
                                      "match in view has a soft background while the window is open"},
                      {"Alt+S (In selection)", "keep Find Next, Find Previous, the count and Replace All to the "
                                               "selection; ticked on opening when the selection spans more than one "
                                               "line"},
                      {"Alt+Down in either box", "the last 16 texts searched for or put in (kept until the program "
                                                 "ends)"},
                      {"Replace", "replace the match found (an empty one too, such as ^), then find the next"},
                      {"$1 to $9, ${name}, \\n, \\r, \\t", "in a replacement of a regular expression: the groups "
                                                              "of the match, a line break, a carriage return (a line "
                                                              "break too), a tab"},
                      {"A costly pattern", "a regular expression that backtracks without end on a line stops the "
                                           "search: \"the pattern was too costly on line N\""},
                      {"The match found, the line gone to", "shown with a few lines around it; the window moves "
                                                            "aside when it would cover it"},
                  });
    // Long texts are split into adjacent literals that the compiler joins with nothing between
    // them, so each piece needs its own space at the break. Some keys from the first table come
    // again here with the meaning they have while the list is open.
    html += Table("Completion",
                  {
                      {"Ctrl+F", "open the \"Build-in functions\" list (it also opens by itself half a second "
                                 "after a letter is typed)"},
                      {"Ctrl+G", "open the \"Constants and variables\" list (it also opens by itself half a "
                                 "second after one of . , ( = - + * \\)"},
                      {"Up, Down", "previous or next entry; with Ctrl, the first or last"},
                      {"Page Up, Page Down, Home, End", "move through the list"},
                      {"Tab, Enter, Space, double click", "put the entry in place of the word"},
                      {"( ) [ ] .", "put the entry in place of the text before the caret, then type the character"},
                      {"Backspace, Left", "take back the last character of the text matched"},
                      {"Right", "take the next character into the text matched"},
                      {"Escape", "close the list"},
                  });
    // The first two rows explain marks the reader sees in the editor; the last one is a key.
    html += Table("Syntax check",
                  {
                      {"Red mark in the gutter", "the line holds the first syntax error of its script (the script is "
                                                 "checked as Game Maker 8 reads it, a moment after each change; a "
                                                 "file of several scripts is parted by its #define lines)"},
                      {"Red wavy underline", "the token at fault, or the place after the last token where "
                                             "something is missing; rest the mouse on it or on the mark to read "
                                             "the message"},
                      {"F9", "go to the next error and show its message at the caret (\"No syntax errors\" when "
                             "there is none), for the text as it is: a check under way is finished first"},
                  });
    html += Table("The \"Applies to\" bar",
                  {
                      {"OK, or Enter in the bar", "wrap the whole script in with(self), with(other) or with(the "
                                                  "object named in the box)"},
                  });
    // "The table above" in the last row means the "Editing" section, so this section has to stay
    // below it.
    html += Table("Menus",
                  {
                      {"File, Edit, View, Help", "each button opens its menu; the underlined letter chooses an item"},
                      {"Ctrl+Z and the like in the Edit menu", "shown only: the keys act through the table above"},
                  });
    return html;
}

// Qt::Window makes this a separate top-level window even though it has a parent; without the flag
// it would be drawn inside the parent. The parent still owns it and deletes it with itself.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Scrivelle help"));
    setWindowIcon(ProgramIcon());
    resize(560, 520);

    Text = new QTextBrowser(this);
    Text->setObjectName(QStringLiteral("Text"));
    // A click on a link would not make the browser load another page, so the help text stays in
    // place.
    Text->setOpenLinks(false);
    // The page is built once, here; later calls of showHelp() reuse it.
    Text->setHtml(HelpText());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The standard Close button has the reject role, so its click arrives as rejected(). Hiding
    // keeps the window and its text for the next showHelp().
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(buttons);
}

// Works from either state: a hidden window appears, and for one already open but covered, show()
// changes nothing and the next two calls bring it forward.
void HelpWindow::showHelp()
{
    show();
    raise();
    // Comes after show(), since only a visible window can be made active; raise() alone changes
    // the stacking, not the keyboard focus.
    activateWindow();
}

} // namespace scrivelle

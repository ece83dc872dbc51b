// The soft background of every match in view while "Find and Replace" is
// open, so that a rename can be checked before Replace All. Drawn over the
// editor's viewport (the editor's own drawing stays as it is), from the
// matches of each shown line, found when the line is first drawn and kept
// until the text or the search changes. Finding them has a few milliseconds
// of each paint; lines it could not do then are done in the next.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#ifndef Q_MOC_RUN
#include "core/coords.h"
#include "search/matcher.h"
#include "search/search_range.h"

#include <memory>
#include <unordered_map>
#include <vector>
#endif

class QPainter;
class QRect;
class QWidget;

namespace scrivelle {

class ScriptEditor;

class MatchHighlight : public QObject {
    Q_OBJECT
public:
    explicit MatchHighlight(ScriptEditor* editor, QObject* parent = nullptr);
    ~MatchHighlight() override;

    // Shows the matches of `matcher` inside `range`; nothing for none.
    void setSearch(std::shared_ptr<const search::Matcher> matcher, search::SearchRange range);
    void clear() { setSearch(nullptr, search::SearchRange::Whole()); }
    bool showing() const { return matcher_ != nullptr; }

    // The matches drawn on line n at the last paint (none when it was not
    // drawn or holds none).
    std::vector<search::Match> shownOn(LineNo n) const;

    // The background's colour, drawn over the text: a pale yellow.
    static QColor Colour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Overlay;
    void paint(QWidget* overlay, const QRect& area);
    void textChanged();

    struct Found {
        std::vector<search::Match> matches;
        std::size_t upTo = 0; // the bytes looked at: matches that begin before it
        bool complete = true;
    };

    QPointer<ScriptEditor> editor_;
    Overlay* overlay_ = nullptr;
    std::shared_ptr<const search::Matcher> matcher_;
    search::SearchRange range_;
    std::unordered_map<int, Found> found_;
    bool costly_ = false; // the pattern proved too costly on a shown line: no more backgrounds
    QTimer more_;         // lines that the last paint had no time for
};

} // namespace scrivelle

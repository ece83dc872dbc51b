#include "document.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace scrivelle {

void InvariantBroken(const char* rule, const std::string& detail)
{
    std::fprintf(stderr, "editor state broken: %s\n", rule);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

Document& Document::operator=(Document&& other)
{
    if (this == &other) return *this;
    lines_ = std::move(other.lines_);
    style_ = other.style_;
    undo_ = std::move(other.undo_);
    redo_ = std::move(other.redo_);
    group_ = other.group_;
    groupDepth_ = other.groupDepth_;
    changedFrom_ = LineNo(1);
    return *this;
}

void Document::load(LineBuffer lines, LineBreakStyle style)
{
    if (!lines_.empty()) {
        undo_.clear();
        redo_.clear();
    }
    lines_ = std::move(lines);
    style_ = style;
    noteChanged(LineNo(1));
}

void Document::addUndo(UndoRecord&& r)
{
    if (r.kind != UndoKind::GroupBreak) redo_.clear();
    joinGroup(r);
    undo_.push(std::move(r));
}

namespace {

std::string RecordText(const char* list, std::size_t i, const UndoRecord& r)
{
    return std::string(list) + " record " + std::to_string(i) + " of kind " + std::to_string(int(r.kind)) +
           ", group " + std::to_string(r.group);
}

void CheckHistory(const char* name, const UndoList& list, int currentGroup)
{
    if (list.size() > kMaxUndo)
        InvariantBroken("a history holds at most 1024 records", std::string(name) + " holds " + std::to_string(list.size()));
    int lastGroup = kNoGroup;
    bool pasteOpen = false;
    bool pasteBegun = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const UndoRecord& r = list.at(i);
        if (r.kind == UndoKind::GroupBreak) {
            if (r.group != kNoGroup) InvariantBroken("a group break belongs to no group", RecordText(name, i, r));
            continue;
        }
        if (r.group < 1 || r.group > currentGroup)
            InvariantBroken("a record's group is one that was opened", RecordText(name, i, r));
        if (r.group < lastGroup)
            InvariantBroken("group numbers never go down along a history",
                            RecordText(name, i, r) + " after group " + std::to_string(lastGroup));
        lastGroup = r.group;
        // The oldest records may have been dropped, and with them the begin
        // of the oldest paste; every other end has its begin before it.
        if (r.kind == UndoKind::PasteBegin) {
            if (pasteOpen) InvariantBroken("a paste begins inside another", RecordText(name, i, r));
            pasteOpen = pasteBegun = true;
        } else if (r.kind == UndoKind::PasteEnd) {
            if (!pasteOpen && pasteBegun) InvariantBroken("a paste ends that never began", RecordText(name, i, r));
            pasteOpen = false;
        }
    }
    if (pasteOpen) InvariantBroken("a paste that began has ended", std::string(name) + " ends inside a paste");
}

} // namespace

void Document::checkInvariant() const
{
    if (std::string why; !lines_.checkInvariant(&why)) InvariantBroken("the line buffer keeps its books", why);
    CheckHistory("undo list", undo_, group_);
    CheckHistory("redo list", redo_, group_);
    if (groupDepth_ != 0)
        InvariantBroken("no undo group is open between commands", "depth " + std::to_string(groupDepth_));
    if (changedFrom_ && (changedFrom_->v < 1 || changedFrom_->v > lines_.count() + 1))
        InvariantBroken("the changed range starts within the text or just after it",
                        "line " + std::to_string(changedFrom_->v) + " of " + std::to_string(lines_.count()));
}

} // namespace scrivelle

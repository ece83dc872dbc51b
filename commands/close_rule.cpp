/*
 * Decides one step of a close from the facts gathered so far, and words the note for text left
 * unwritten. DecideClose keeps no state: after an answer or a failed write the caller sets
 * writeOverAgreed or writeFailed and calls it again. Its tests run in order, and the first that
 * applies decides.
 */
#include "commands/close_rule.h"

#include <cstdio>

namespace scrivelle {

namespace {

CloseStep End(int status, Unwritten why = Unwritten::None) { return {CloseAction::End, why, status}; }
CloseStep KeepAside(Unwritten why) { return {CloseAction::KeepAside, why, 1}; }
CloseStep Do(CloseAction action) { return {action, Unwritten::None, 0}; }

// A missing callback counts as text to lose; calling an empty std::function would throw.
bool Typed(const CloseFacts& f) { return !f.typed || f.typed(); }

} // namespace

CloseStep DecideClose(const CloseFacts& f)
{
    if (!f.scriptPath) {
        // Nothing to lose ends the program at once.
        if (!Typed(f)) return End(0);
        return f.attended ? Do(CloseAction::AskSave) : KeepAside(Unwritten::NoScriptPath);
    }
    // Tested before the disk state: after a failed write that state may still say Write, and the
    // rule would ask for the same write again without end.
    if (f.writeFailed) return f.attended ? Do(CloseAction::Refuse) : KeepAside(Unwritten::WriteFailed);
    // Nothing typed over a script the load could not read: there is nothing
    // to write, whatever another program did to the file since.
    if (f.loadUnread && !Typed(f)) return End(1, Unwritten::Unread);
    switch (f.disk) {
    case CloseCheck::Unread:
        return f.attended ? Do(CloseAction::Refuse) : KeepAside(Unwritten::Unread);
    case CloseCheck::Changed:
        // Tested before writeOverAgreed, so an unattended close keeps the text aside even when
        // that is set.
        if (!f.attended) return KeepAside(Unwritten::Changed);
        return f.writeOverAgreed ? Do(CloseAction::Write) : Do(CloseAction::AskWriteOver);
    case CloseCheck::Write:
        break;
    }
    return Do(CloseAction::Write);
}

std::string UnwrittenNote(Unwritten why, const std::string& scriptPath, const std::string& copy,
                          const std::string& failure)
{
    std::string note;
    switch (why) {
    case Unwritten::None:
        return {};
    case Unwritten::Unread:
        note = "The script \"" + scriptPath + "\" was not written: it could not be read when the program started.";
        break;
    case Unwritten::Changed:
        note = "The script \"" + scriptPath + "\" was not written: another program changed it since it was opened.";
        break;
    case Unwritten::WriteFailed:
        note = "The script \"" + scriptPath + "\" was not written: " + failure;
        if (note.empty() || note.back() != '.') note += '.';
        break;
    case Unwritten::NoScriptPath:
        note = "The text was not written: there is no script path.";
        break;
    }
    if (!copy.empty()) note += " The text is in \"" + copy + "\".";
    return note;
}

std::string LooseCopyName(const std::tm& t)
{
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 becomes 2024 and 2 becomes 03.
    std::snprintf(name, sizeof name, "untitled-%04d-%02d-%02d-%02d%02d%02d.gml", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

} // namespace scrivelle

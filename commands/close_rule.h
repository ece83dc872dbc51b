// What a close does with the text: whether it writes the script, asks,
// refuses, keeps the text in a copy or ends without writing, and with which
// exit status. The main window gathers the facts, does what the rule says
// (asking where it says ask, showing where it says refuse) and asks the
// rule again with what it learnt, until the rule ends the close.
//
// Where nobody can be asked (SIGTERM, SIGHUP, the session's end, the lost
// display) no question is put and no box waits: where the script may not or
// cannot get the text, the text goes to a copy, standard error names it and
// the program ends with status 1.
#pragma once

#include "core/script_on_disk.h"

#include <ctime>
#include <functional>
#include <string>

namespace scrivelle {

struct CloseFacts {
    // The program was started with a script path.
    bool scriptPath = true;
    // What is at the script path now (CheckBeforeWrite).
    CloseCheck disk = CloseCheck::Write;
    // Something was at the script path that the start-up load could not
    // read.
    bool loadUnread = false;
    // The text holds something a close without writing would lose: without
    // a script path any text, with one a change since the load. Asked only
    // where the answer matters, since it may walk the whole text.
    std::function<bool()> typed;
    // Someone can be asked, and can see a box.
    bool attended = true;
    // The user agreed to write over a script another program changed.
    bool writeOverAgreed = false;
    // The write of the script was tried and failed.
    bool writeFailed = false;
};

enum class CloseAction {
    End, // the program ends with `status`, writing nothing (more)
    Write, // write the text to the script: status 0, or the rule again with writeFailed
    AskWriteOver, // ask whether to write over the changed script: yes, the rule again; no, Stay
    AskSave, // no script path: ask whether to save the text elsewhere before closing
    Refuse, // the failure box (the write's failure, or UnreadFailure), and Stay
    KeepAside, // the text to a copy, standard error names it, status 1
};

// Why the script does not get the text, for standard error.
enum class Unwritten {
    None,
    Unread, // it could not be read at the start
    Changed, // another program changed it since
    WriteFailed, // its write failed
    NoScriptPath, // there is none
};

struct CloseStep {
    CloseAction action = CloseAction::End;
    Unwritten why = Unwritten::None;
    int status = 0; // End and KeepAside: the exit status
    friend bool operator==(const CloseStep&, const CloseStep&) = default;
};

CloseStep DecideClose(const CloseFacts& facts);

// What standard error says of a close that leaves the script (or, without
// a script path, the text) unwritten: why, and where the text is (`copy`,
// empty when nothing was kept). `failure` is the failed write's message.
std::string UnwrittenNote(Unwritten why, const std::string& scriptPath, const std::string& copy,
                          const std::string& failure = {});

// The name after which the copy of a text without a script path is named:
// the local time the program started, "untitled-YYYY-MM-DD-HHMMSS.gml".
std::string LooseCopyName(const std::tm& started);

} // namespace scrivelle

// What the program remembers of its script between the load and the close:
// where it is, which file was there and in what state, and whether the load
// could read it. The close writes to that path alone, and only over the
// file the load left there: a file that another program changed, replaced,
// deleted or swapped for a link is not written over without asking, and one
// that the load could not read is never written over by a close.
#pragma once

#include "file_access.h"
#include "line_buffer.h"

#include <string>

namespace scrivelle {

struct ScriptOnDisk {
    // The file the script path named at the start, links resolved by the
    // system; the full path of the script path when nothing was there.
    std::string path;
    // What was there as the load found it, or as this program's last write
    // onto it left it.
    FileIdentity identity;
    // Something was there that the load could not read, for this reason.
    bool unread = false;
    std::string unreadReason;
};

// Before the load: where the script is and what is there.
ScriptOnDisk ResolveScript(const std::string& scriptPath);

// After the load. A load that succeeded confirms what it read; a file that
// changed while it was read counts as changed by another program. A load
// that failed marks a script that is there as unread, with the reason the
// failure gave ("Cannot open file "...". REASON"); a missing one (or a link
// to nothing the load could reach) stays missing, and the close may put a
// file there.
void NoteLoaded(ScriptOnDisk& script);
void NoteLoadFailed(ScriptOnDisk& script, const std::string& failure);

enum class CloseCheck {
    Write, // the file is the one loaded (or still missing)
    Unread, // the file the load could not read is still there
    Changed, // another program changed the file since
};
CloseCheck CheckBeforeWrite(const ScriptOnDisk& script);

// The message of a close that may not write over an unread script.
std::string UnreadFailure(const ScriptOnDisk& script);

// Writes the lines to the script's path, remembering what this write left
// there, also when it fails part way.
void WriteScript(ScriptOnDisk& script, const LineBuffer& lines, LineBreakStyle style);

// After this program wrote to `path` (Save to file, Export): when that was
// the script, what it remembers follows.
void NoteWriteTo(ScriptOnDisk& script, const std::string& path);

} // namespace scrivelle

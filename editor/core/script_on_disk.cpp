#include "script_on_disk.h"

#include "script_file.h"

namespace scrivelle {

ScriptOnDisk ResolveScript(const std::string& scriptPath)
{
    ResolvedFile found = ResolveFile(scriptPath);
    ScriptOnDisk script;
    script.path = std::move(found.path);
    // Nothing to follow: what is at the path itself (a dangling link, say).
    script.identity = found.identity.present ? found.identity : IdentityAt(script.path);
    return script;
}

void NoteLoaded(ScriptOnDisk& script)
{
    if (IdentityAt(script.path) == script.identity) return;
    // Changed while it was read: what the editor holds may be neither state.
    script.identity.present = true;
    script.identity.device = script.identity.inode = 0;
}

void NoteLoadFailed(ScriptOnDisk& script, const std::string& failure)
{
    SystemError error = 0;
    script.identity = IdentityAt(script.path, &error);
    // Nothing there, or only a link that leads nowhere the load could go:
    // no text of the script's is lost when the close puts a file there.
    if (!script.identity.present || script.identity.link) return;
    script.unread = true;
    // The reason is what follows the quoted path.
    const std::size_t end = failure.rfind("\". ");
    script.unreadReason = end == std::string::npos ? failure : failure.substr(end + 3);
}

CloseCheck CheckBeforeWrite(const ScriptOnDisk& script)
{
    const FileIdentity now = IdentityAt(script.path);
    if (now == script.identity) return script.unread ? CloseCheck::Unread : CloseCheck::Write;
    // A file the load could not read is that file still when only its change
    // time moved (its mode was changed, say): the program has none of its
    // text to write over it with.
    FileIdentity sameButChange = now;
    sameButChange.changed = script.identity.changed;
    if (script.unread && sameButChange == script.identity) return CloseCheck::Unread;
    return CloseCheck::Changed;
}

std::string UnreadFailure(const ScriptOnDisk& script)
{
    return "Cannot create file \"" + script.path + "\". The script could not be read when the program started: " +
           script.unreadReason;
}

void WriteScript(ScriptOnDisk& script, const LineBuffer& lines, LineBreakStyle style)
{
    FileIdentity written;
    SaveOptions options;
    options.written = &written;
    try {
        WriteScriptFile(lines, style, script.path, options);
    } catch (...) {
        if (written.present) {
            script.identity = written;
            script.unread = false;
        }
        throw;
    }
    if (written.present) script.identity = written;
    else script.identity = IdentityAt(script.path);
    script.unread = false;
}

void NoteWriteTo(ScriptOnDisk& script, const std::string& path)
{
    const ResolvedFile wrote = ResolveFile(path);
    if (!wrote.identity.present) return;
    const FileIdentity now = IdentityAt(script.path);
    if (!now.present || now.device != wrote.identity.device || now.inode != wrote.identity.inode) return;
    script.identity = now;
    script.unread = false;
}

} // namespace scrivelle

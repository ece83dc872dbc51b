// The script as the host knows it. Started by the Windows launcher (Game
// Maker under Wine), the program is handed the script's Windows path too
// (C:\gm\x.gml), beside the launcher's process, in the environment
// (SCRIVELLE_LAUNCHER_SCRIPT): every message that names the script, or a
// file beside it, names it by that path, the one the user finds it by in
// Game Maker, not by the Linux path Wine maps it to.
#pragma once

#include <string>

namespace scrivelle {

// Takes the Windows path of the script at `scriptPath` (argument 1) out of
// the environment, so that nothing the program starts inherits it. Without
// it (the program was started otherwise) messages stay as they are.
void TakeHostScriptPath(const std::string& scriptPath);

// The script at `scriptPath` is `hostPath` to the host; an empty `hostPath`
// makes it nothing to the host again.
void SetHostScriptPath(const std::string& scriptPath, const std::string& hostPath);

// The message with every quoted path of the script (as given, made full, or
// with its links resolved) and of a file in the script's folder as the host
// names it.
std::string InHostTerms(const std::string& message);

} // namespace scrivelle

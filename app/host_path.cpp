/*
 * Rewrites the quoted paths in messages from the program's own form to the host's.
 * SetHostScriptPath fills gPaths with the spellings of the script's path, and InHostTerms looks up
 * each quoted text there through HostName, copying all else as it stands. The list has to be
 * filled before a message is converted; while it is empty, messages pass unchanged.
 */
#include "app/host_path.h"

#include "app/handed_over.h"
#include "core/file_access.h"

#include <utility>
#include <vector>

namespace scrivelle {

namespace {

constexpr const char* kVariable = "SCRIVELLE_LAUNCHER_SCRIPT";

// The Linux paths of the script, each with the host's path.
std::vector<std::pair<std::string, std::string>> gPaths;

// The folder part of a path, with its separator.
std::string FolderOf(const std::string& path, char separator)
{
    const std::size_t cut = path.rfind(separator);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The quoted path as the host names it, or nothing when it is not the
// script's nor beside it.
bool HostName(const std::string& quoted, std::string& shown)
{
    for (const auto& [here, host] : gPaths) {
        if (quoted == here) {
            shown = host;
            return true;
        }
        // Otherwise a file directly beside the script: with /home/u/x.gml known as C:\gm\x.gml,
        // /home/u/y.gml becomes C:\gm\y.gml, but /home/u/sub/y.gml has a further slash and does
        // not match. A bare x.gml has no folder, so it matches only as a whole.
        const std::string folder = FolderOf(here, '/');
        const std::string hostFolder = FolderOf(host, '\\');
        if (folder.empty() || hostFolder.empty() || quoted.size() <= folder.size() ||
            quoted.compare(0, folder.size(), folder) != 0 || quoted.find('/', folder.size()) != std::string::npos)
            continue;
        shown = hostFolder + quoted.substr(folder.size());
        return true;
    }
    return false;
}

} // namespace

void SetHostScriptPath(const std::string& scriptPath, const std::string& hostPath)
{
    gPaths.clear();
    if (scriptPath.empty() || hostPath.empty()) return;
    // A message may quote any of these forms; equal ones are kept once, and each maps to the same
    // host path.
    for (const std::string& here : {scriptPath, FullPath(scriptPath), ResolveFile(scriptPath).path}) {
        bool known = false;
        for (const auto& p : gPaths) known = known || p.first == here;
        if (!known && !here.empty()) gPaths.emplace_back(here, hostPath);
    }
}

void TakeHostScriptPath(const std::string& scriptPath)
{
    if (const std::optional<std::string> hostPath = platform::TakeEnvironmentVariable(kVariable))
        SetHostScriptPath(scriptPath, *hostPath);
}

std::string InHostTerms(const std::string& message)
{
    if (gPaths.empty()) return message;
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = message.find('"', at);
        // Quotes are taken in pairs; from a last one without a partner, the rest is copied
        // unchanged.
        const std::size_t close = open == std::string::npos ? open : message.find('"', open + 1);
        if (close == std::string::npos) break;
        out.append(message, at, open + 1 - at);
        const std::string quoted = message.substr(open + 1, close - open - 1);
        std::string shown;
        out += HostName(quoted, shown) ? shown : quoted;
        out += '"';
        at = close + 1;
    }
    out.append(message, at, std::string::npos);
    return out;
}

} // namespace scrivelle

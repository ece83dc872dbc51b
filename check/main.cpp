// scrivelle-check PATH...: checks GML scripts as Game Maker 8 reads them and
// prints each section's first error as FILE:LINE:COLUMN: error: MESSAGE, the
// form that editors and build tools read. "-" reads standard input; a folder
// stands for every .gml file under it (of any case, in the order of their
// paths), other files being passed over in silence. A symbolic link in the
// folder is followed only to a file inside the folder: a link that leads out
// of it, or to a folder (which might lead back up), is passed over.
//
// A file is checked from its bytes as they were read, split into lines as
// the check goes (script_lines.h), so that its memory beyond the file stays
// small whatever the length of its lines. Files, standard input and folders
// are read through the core's file access (file_access.h), so the program
// is the same on every system.
//
// Ends with 0 when every file is clean, 1 when one has an error, 2 when a
// file or a folder cannot be read (the reason on standard error; the other
// files are still checked).
#include "arguments.h"

#include "core/failure.h"
#include "core/file_access.h"
#include "core/script_file.h"
#include "language/script_lines.h"
#include "language/syntax_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace scrivelle;

std::unique_ptr<gml::BlockLines> Lines(FileBytes bytes, const std::string& path)
{
    if (bytes.size > static_cast<std::uint64_t>(kMostScriptChars)) FailOpen(path, kFileTooLarge);
    try {
        return std::make_unique<gml::BlockLines>(std::move(bytes.data), bytes.size);
    } catch (const std::length_error&) {
        FailOpen(path, kFileTooLarge);
    }
}

// The file's bytes, as the editor's load reads them (and fails).
std::unique_ptr<gml::BlockLines> ReadFile(const std::string& path)
{
    try {
        const ResolvedFile file = ResolveFile(path);
        if (file.identity.present && file.identity.size > std::uint64_t(kMostScriptChars)) FailOpen(path, kFileTooLarge);
        return Lines(ReadWholeFile(path), path);
    } catch (const std::bad_alloc&) {
        FailOpen(path, kOutOfMemory);
    }
}

std::unique_ptr<gml::BlockLines> ReadInput() { return Lines(ReadStandardInput(), "<stdin>"); }

// A name that ends in ".gml", in any case; a name that is nothing but the
// extension (".gml") has none.
bool IsGml(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(name[dot + 1]) == 'g' && lower(name[dot + 2]) == 'm' && lower(name[dot + 3]) == 'l';
}

std::string CannotOpenFolder(const std::string& folder, SystemError error)
{
    return "Cannot open folder \"" + FullPath(folder) + "\". " + SystemErrorText(error);
}

// The .gml files under `dir` (whose real place is `root`), unsorted; a
// folder that cannot be read is named in `failures`.
void FindScripts(const std::string& dir, const std::string& root, std::vector<std::string>& found,
                 std::vector<std::string>& failures)
{
    std::vector<FolderEntry> entries;
    SystemError error = 0;
    const bool read = ListFolder(dir, entries, error);
    for (const FolderEntry& e : entries) {
        const std::string p = PathInFolder(dir, e.name);
        switch (e.kind) {
        case FileKind::Link: {
            if (!IsGml(e.name)) break;
            const RealFile target = RealPath(p);
            if (target.kind == FileKind::File && IsWithinFolder(target.path, root)) found.push_back(p);
            break;
        }
        case FileKind::Folder: FindScripts(p, root, found, failures); break;
        case FileKind::File:
            if (IsGml(e.name)) found.push_back(p);
            break;
        default: break;
        }
    }
    if (!read) failures.push_back(CannotOpenFolder(dir, error));
}

// Prints the file's errors; 1 when it has one, else 0.
int Check(const gml::ScriptLines& lines, const std::string& name)
{
    int status = 0;
    for (const gml::SyntaxError& e : gml::CheckSyntax(lines)) {
        std::printf("%s:%d:%d: error: %s\n", name.c_str(), e.line.v, e.column.v, e.message.c_str());
        status = 1;
    }
    return status;
}

void Complain(const std::string& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "scrivelle-check: %s\n", why.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments = check::Arguments(argc, argv);
    if (arguments.empty()) {
        std::fprintf(stderr, "usage: scrivelle-check FILE|FOLDER... (\"-\" for standard input)\n");
        return 2;
    }
    int status = 0;
    const auto note = [&](int s) { status = std::max(status, s); };
    const auto checkOne = [&](const auto& read, const std::string& name) {
        try {
            note(Check(*read(), name));
        } catch (const std::exception& failure) {
            Complain(failure.what());
            note(2);
        }
    };
    const auto checkFile = [&](const std::string& path) { checkOne([&] { return ReadFile(path); }, path); };
    for (const std::string& path : arguments) {
        if (path == "-") {
            checkOne(ReadInput, "<stdin>");
            continue;
        }
        const RealFile real = RealPath(path);
        if (real.kind != FileKind::Folder) {
            checkFile(path);
            continue;
        }
        std::vector<std::string> found;
        std::vector<std::string> failures;
        FindScripts(path, real.path, found, failures);
        for (const std::string& why : failures) Complain(why);
        if (!failures.empty()) note(2);
        std::sort(found.begin(), found.end());
        for (const std::string& name : found) checkFile(name);
    }
    std::fflush(stdout);
    return status;
}

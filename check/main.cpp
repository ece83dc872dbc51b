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
// small whatever the length of its lines.
//
// Ends with 0 when every file is clean, 1 when one has an error, 2 when a
// file or a folder cannot be read (the reason on standard error; the other
// files are still checked).
#include "core/failure.h"
#include "core/file_access.h"
#include "core/script_file.h"
#include "language/script_lines.h"
#include "language/syntax_check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

using namespace scrivelle;
namespace fs = std::filesystem;

std::unique_ptr<gml::BlockLines> Lines(std::unique_ptr<char[]> data, std::size_t size, const std::string& path)
{
    if (size > static_cast<std::uint64_t>(kMostScriptChars)) FailOpen(path, kFileTooLarge);
    try {
        return std::make_unique<gml::BlockLines>(std::move(data), size);
    } catch (const std::length_error&) {
        FailOpen(path, kFileTooLarge);
    }
}

// The file's bytes, as the editor's load reads them (and fails).
std::unique_ptr<gml::BlockLines> ReadFile(const std::string& path)
{
    try {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > std::uintmax_t(kMostScriptChars)) FailOpen(path, kFileTooLarge);
        FileBytes bytes = ReadWholeFile(path);
        return Lines(std::move(bytes.data), bytes.size, path);
    } catch (const std::bad_alloc&) {
        FailOpen(path, kOutOfMemory);
    }
}

// Standard input to its end.
std::unique_ptr<gml::BlockLines> ReadStandardInput()
{
    std::size_t size = 0;
    std::size_t capacity = 1 << 16;
    std::unique_ptr<char[]> data(new char[capacity]);
    for (;;) {
        if (size == capacity) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), data.get(), size);
            data = std::move(bigger);
            capacity *= 2;
        }
        const ssize_t got = ::read(STDIN_FILENO, data.get() + size, capacity - size);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Failure(std::string("Cannot read standard input. ") + std::strerror(errno));
        }
        size += static_cast<std::size_t>(got);
    }
    return Lines(std::move(data), size, "<stdin>");
}

bool IsGml(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".gml";
}

bool Within(const fs::path& target, const fs::path& root)
{
    const auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return r == root.end();
}

// The .gml files under `dir` (whose real place is `root`), unsorted; a
// folder that cannot be read is named in `failures`.
void FindScripts(const fs::path& dir, const fs::path& root, std::vector<fs::path>& found,
                 std::vector<std::string>& failures)
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    const auto failed = [&] {
        failures.push_back("Cannot open folder \"" + FullPath(dir.string()) + "\". " + SystemErrorText(ec.value()));
    };
    if (ec) return failed();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return failed();
        const fs::path& p = it->path();
        std::error_code kindError;
        const fs::file_status kind = it->symlink_status(kindError);
        if (fs::is_symlink(kind)) {
            if (!IsGml(p)) continue;
            std::error_code linkError;
            const fs::path target = fs::canonical(p, linkError);
            if (!linkError && Within(target, root) && fs::is_regular_file(target, linkError)) found.push_back(p);
        } else if (fs::is_directory(kind)) {
            FindScripts(p, root, found, failures);
        } else if (fs::is_regular_file(kind) && IsGml(p)) {
            found.push_back(p);
        }
    }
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: scrivelle-check FILE|FOLDER... (\"-\" for standard input)\n");
        return 2;
    }
    int status = 0;
    const auto note = [&](int s) { status = std::max(status, s); };
    const auto checkFile = [&](const std::string& path) {
        try {
            note(Check(*ReadFile(path), path));
        } catch (const std::exception& failure) {
            Complain(failure.what());
            note(2);
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        if (path == "-") {
            try {
                note(Check(*ReadStandardInput(), "<stdin>"));
            } catch (const std::exception& failure) {
                Complain(failure.what());
                note(2);
            }
            continue;
        }
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            checkFile(path);
            continue;
        }
        std::vector<fs::path> found;
        std::vector<std::string> failures;
        const fs::path root = fs::canonical(path, ec);
        if (ec) failures.push_back("Cannot open folder \"" + FullPath(path) + "\". " + SystemErrorText(ec.value()));
        else FindScripts(path, root, found, failures);
        for (const std::string& why : failures) Complain(why);
        if (!failures.empty()) note(2);
        std::vector<std::string> names;
        for (const fs::path& p : found) names.push_back(p.string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) checkFile(name);
    }
    std::fflush(stdout);
    return status;
}

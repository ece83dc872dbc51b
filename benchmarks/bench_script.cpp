/*
 * Builds pseudo-random script text and writes it, along with files derived from it, into one
 * temporary folder for the benchmarks to load. The folder, the base script and the derived paths
 * are function-local statics, so the first caller pays for generating and writing, and later
 * callers get the stored path. Asking for the large file therefore creates the folder, then the
 * base script, then the copies. RemoveTempFolder() deletes the files but leaves these statics set,
 * so the paths must not be used after it.
 */
#include "bench_script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr std::size_t kTargetSize = 100'000'000;

// A small fixed pseudo-random sequence, so that every run measures the same
// script.
struct Sequence {
    // The seed must not be 0: the shifts and XORs in next() would keep a zero state at zero.
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s >> 16);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// gmlLine() picks from this array with below(16) and from kFunctions with below(10), so those
// numbers must change together with the array lengths.
const char* const kWords[] = {"hp", "speed", "target", "enemy", "count", "alarm", "sprite", "score",
                              "obj_player", "global.level", "other.x", "dir", "i", "j", "k", "image_index"};
const char* const kFunctions[] = {"instance_create", "draw_sprite", "point_direction", "random",
                                  "instance_destroy", "sound_play", "string", "floor", "abs", "max"};

std::string gmlLine(Sequence& r)
{
    std::string l;
    const auto word = [&] { return std::string(kWords[r.below(16)]); };
    switch (r.below(8)) {
    case 0: l = "var " + word() + " = " + std::to_string(r.below(1000)) + ";"; break;
    case 1: l = "if (" + word() + " > " + std::to_string(r.below(100)) + ") {"; break;
    case 2: l = "    " + std::string(kFunctions[r.below(10)]) + "(" + word() + ", " + word() + ");"; break;
    case 3: l = "}"; break;
    case 4: l = "// " + word() + " and " + word() + " here"; break;
    case 5: l = "\t" + word() + " += " + word() + " * 2;"; break;
    case 6: l = "with (" + word() + ") " + std::string(kFunctions[r.below(10)]) + "();"; break;
    default: l = word() + " = \"" + word() + "\";"; break;
    }
    const std::size_t want = 20 + r.below(21);
    if (l.size() < want) {
        // Filled up with a comment.
        l += " // ";
        while (l.size() < want) l += word() + " ";
    }
    // Trims the padding's overshoot, and also cuts statements that were too long, even inside a
    // word. With want = 20, "}" grows to "} // " (5 bytes), takes words until it has at least 20
    // bytes, and is cut to 20 here.
    l.resize(want);
    return l;
}

struct Folder {
    std::string path;
    Folder()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "scrivelle-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so templ holds the real folder name only after this
        // call.
        if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        path = templ;
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

struct Script {
    std::string path;
    std::size_t size = 0;
    Script() : path(TempPath("script.gml"))
    {
        std::string text;
        // The last line starts below the target and adds at most 41 bytes with its break, so 64
        // spare bytes prevent a reallocation of the whole text.
        text.reserve(kTargetSize + 64);
        Sequence r;
        while (text.size() < kTargetSize) {
            text += gmlLine(r);
            text += '\n';
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The text goes out in a single write, and a short count is treated as a failure.
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0 ||
            ::close(fd) != 0) {
            throw std::runtime_error("cannot write " + path);
        }
        size = text.size();
    }
};

Script& script()
{
    static Script s;
    return s;
}

} // namespace

void WriteFile(const std::string& path, const std::string& text, int times)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    // Each write continues at the file offset, which puts the copies one after another. An empty
    // text passes too, as 0 bytes written equals its size.
    for (int i = 0; ok && i < times; ++i) ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ok && ::fsync(fd) == 0;
    // The close comes before the test of ok, so the descriptor is also closed after a failed write
    // or sync.
    if (fd < 0 || ::close(fd) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

// The 100 MB script `times` over, in the file `name`.
std::string repeatedScript(const std::string& name, int times)
{
    const std::string p = TempPath(name);
    // One copy is held in memory and written repeatedly, so the buffer stays at about 100 MB even
    // for the 1 GB file.
    std::string text(ScriptSize(), '\0');
    const int fd = ::open(ScriptPath().c_str(), O_RDONLY);
    const bool read = fd >= 0 && ::read(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (!read) throw std::runtime_error("cannot read " + ScriptPath());
    WriteFile(p, text, times);
    return p;
}

const std::string& LargeScriptPath()
{
    static const std::string path = repeatedScript("script-500MB.gml", 5);
    return path;
}

const std::string& GigabyteScriptPath()
{
    static const std::string path = repeatedScript("script-1GB.gml", 10);
    return path;
}

const std::string& MegabyteScriptPath()
{
    static const std::string path = [] {
        const std::string p = TempPath("script-1MB.gml");
        std::string text(std::size_t(1) << 20, '\0');
        const int fd = ::open(ScriptPath().c_str(), O_RDONLY);
        const bool read = fd >= 0 && ::read(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        if (!read) throw std::runtime_error("cannot read " + ScriptPath());
        // The 1,048,576 bytes read may end inside a line; cutting after the last break drops at
        // most 40 bytes.
        text.resize(text.rfind('\n') + 1); // whole lines
        WriteFile(p, text, 1);
        return p;
    }();
    return path;
}

const std::string& EmptyScriptPath()
{
    static const std::string path = [] {
        const std::string p = TempPath("empty.gml");
        WriteFile(p, std::string(), 1);
        return p;
    }();
    return path;
}

const std::string& ScriptPath() { return script().path; }
std::size_t ScriptSize() { return script().size; }
std::string TempPath(const std::string& name) { return folder().path + "/" + name; }

void RemoveTempFolder()
{
    // With an error code, a failed removal is ignored instead of throwing during clean-up.
    std::error_code ec;
    std::filesystem::remove_all(folder().path, ec);
}

} // namespace bench

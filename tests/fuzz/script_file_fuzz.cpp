// Script files: any bytes load, and save back to exactly the bytes the
// format predicts.
//
// The expectations come from two small models of the format written here,
// apart from the reader and writer: one splits the bytes into lines, the
// other says what a load followed by a save gives back byte for byte (a file
// with one kind of line break comes back unchanged, any other with CR LF for
// every break). Saving again with another break, after editing some lines,
// or a file large enough for the writer to pass long runs of its lines on
// straight from the loaded block, must give the model's lines joined by that
// break.
#include "fuzz_input.h"

#include "core/script_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

using namespace scrivelle;
using fuzz::Shown;

namespace {

// A folder of this process's own for the two files, removed at exit.
std::string folder;

void RemoveFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

const std::string& Folder()
{
    if (folder.empty()) {
        const std::string base = ::access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                                  : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/scrivelle-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = pattern;
        std::atexit(RemoveFolder);
    }
    return folder;
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(in.good());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines a load makes of the bytes, and the break style it notes.
struct ModelFile {
    std::vector<std::string> lines;
    LineBreakStyle style = LineBreakStyle::CrLf;
};

ModelFile SplitModel(std::string_view d)
{
    ModelFile m;
    bool sawCr = false, sawLf = false;
    std::size_t i = 0;
    while (i < d.size()) {
        const std::size_t from = i;
        while (i < d.size() && d[i] != '\r' && d[i] != '\n') ++i;
        m.lines.emplace_back(d.substr(from, i - from));
        if (i == d.size()) break;
        if (d[i] == '\r') {
            sawCr = true;
            ++i;
        }
        if (i < d.size() && d[i] == '\n') {
            sawLf = true;
            ++i;
        }
        if (i == d.size()) m.lines.emplace_back(); // a final break: an empty last line
    }
    m.style = sawCr && !sawLf ? LineBreakStyle::Cr : sawLf && !sawCr ? LineBreakStyle::Lf : LineBreakStyle::CrLf;
    return m;
}

// What a load followed by a save writes, found from the breaks alone: the
// same bytes when every break is of one kind (CR LF, lone CR or lone LF),
// otherwise the bytes with CR LF for every break.
std::string RoundTripModel(std::string_view d)
{
    enum Kind { None, CrLf, Cr, Lf, Mixed } kind = None;
    std::string crlf;
    for (std::size_t i = 0; i < d.size(); ++i) {
        Kind k;
        if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') {
            k = CrLf;
            ++i;
        } else if (d[i] == '\r') {
            k = Cr;
        } else if (d[i] == '\n') {
            k = Lf;
        } else {
            crlf += d[i];
            continue;
        }
        crlf += "\r\n";
        kind = kind == None || kind == k ? k : Mixed;
    }
    return kind == Mixed ? crlf : std::string(d);
}

std::string_view BreakOf(LineBreakStyle style)
{
    return style == LineBreakStyle::CrLf ? "\r\n" : style == LineBreakStyle::Lf ? "\n" : "\r";
}

std::string Joined(const std::vector<std::string>& lines, LineBreakStyle style)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += BreakOf(style);
        out += lines[i];
    }
    return out;
}

void CheckLines(const LineBuffer& buffer, const std::vector<std::string>& lines)
{
    FUZZ_CHECK(buffer.count() == static_cast<int>(lines.size()),
               std::to_string(buffer.count()) + " lines, expected " + std::to_string(lines.size()));
    for (int n = 1; n <= buffer.count(); ++n)
        FUZZ_CHECK(buffer.text(LineNo(n)) == lines[static_cast<std::size_t>(n - 1)],
                   "line " + std::to_string(n) + ": " + Shown(buffer.text(LineNo(n))) + ", expected " +
                       Shown(lines[static_cast<std::size_t>(n - 1)]));
}

void CheckSave(const LineBuffer& buffer, LineBreakStyle style, const std::string& expected)
{
    const std::string out = Folder() + "/out.gml";
    WriteScriptFile(buffer, style, out, SaveOptions{.sync = false});
    const std::string got = ReadBytes(out);
    FUZZ_CHECK(got == expected, "wrote " + Shown(got.substr(0, 200)) + ", expected " + Shown(expected.substr(0, 200)));
}

// Load and save the bytes, then save again in every style and after edits.
void Check(std::string_view data, bool thorough)
{
    const std::string in = Folder() + "/in.gml";
    WriteBytes(in, data);
    LoadedScript loaded = ReadScriptFile(in);
    ModelFile model = SplitModel(data);
    CheckLines(loaded.lines, model.lines);
    FUZZ_CHECK(loaded.style == model.style);
    CheckSave(loaded.lines, loaded.style, RoundTripModel(data));
    FUZZ_CHECK(Joined(model.lines, model.style) == RoundTripModel(data)); // the two models agree

    for (LineBreakStyle style : {LineBreakStyle::CrLf, LineBreakStyle::Lf, LineBreakStyle::Cr}) {
        if (style != loaded.style) CheckSave(loaded.lines, style, Joined(model.lines, style));
    }
    if (!thorough || model.lines.empty()) return;

    // Edited lines leave the loaded block; the writer must mix both kinds.
    const std::size_t count = model.lines.size();
    const std::size_t changed = data.size() % count;
    model.lines[changed] += "!";
    loaded.lines.set(LineNo(static_cast<int>(changed) + 1), model.lines[changed]);
    const std::size_t inserted = (data.size() / 3) % (count + 1);
    model.lines.insert(model.lines.begin() + static_cast<std::ptrdiff_t>(inserted), "new");
    loaded.lines.insert(LineNo(static_cast<int>(inserted) + 1), "new");
    if (model.lines.size() > 2) {
        const std::size_t erased = (data.size() / 7) % model.lines.size();
        model.lines.erase(model.lines.begin() + static_cast<std::ptrdiff_t>(erased));
        loaded.lines.erase(LineNo(static_cast<int>(erased) + 1));
    }
    CheckLines(loaded.lines, model.lines);
    CheckSave(loaded.lines, loaded.style, Joined(model.lines, loaded.style));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes, true);
    // For one input in about 64 (by a hash of its bytes, so that a run of
    // the input alone does the same), the bytes over and over, past the size
    // of a run that the writer passes on without copying.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    if (size > 0 && hash % 64 == 0) {
        std::string big;
        while (big.size() < std::size_t(72) << 10) big += bytes;
        Check(big, false);
    }
    return 0;
}

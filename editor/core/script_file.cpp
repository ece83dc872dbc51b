// Reading and writing script files: the bytes of a file split into lines,
// and the lines written back with the break of the last load. What the
// operating system does to read and save a file is in file_access.h.
//
// A read takes the whole file in one block, which the line buffer keeps.
#include "script_file.h"

#include "failure.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

namespace scrivelle {

void FailOpen(const std::string& path, SystemError code)
{
    throw Failure("Cannot open file \"" + FullPath(path) + "\". " + SystemErrorText(code));
}

void FailReadInput(SystemError code) { throw Failure("Cannot read standard input. " + SystemErrorText(code)); }

void FailCreate(const std::string& path, SystemError code)
{
    throw Failure("Cannot create file \"" + FullPath(path) + "\". " + SystemErrorText(code));
}

void FailWrite(SystemError code) { throw Failure("Stream write error. " + SystemErrorText(code)); }

void FailCopyWrite(SystemError code)
{
    throw Failure("Stream write error. " + SystemErrorText(code) +
                  ". No copy of the text could be written, and the script is as it was");
}

void FailWriteKeptCopy(const std::string& copy, SystemError code)
{
    throw Failure("Stream write error. " + SystemErrorText(code) +
                  ". The script may be cut short; the whole text is in \"" + copy + "\"");
}

void ReadToEnd(FileBytes& bytes, std::size_t capacity, const ReadSome& readSome)
{
    for (;;) {
        if (bytes.size == capacity + 1) {
            const std::size_t bigger = std::max(capacity * 2 + 1, std::size_t(64) << 10);
            std::unique_ptr<char[]> grown(new char[bigger + 1]);
            std::memcpy(grown.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(grown);
            capacity = bigger;
        }
        const std::size_t n = readSome(bytes.data.get() + bytes.size, capacity + 1 - bytes.size, bytes.size);
        if (n == 0) return;
        bytes.size += n;
    }
}

namespace {

const char* breakOf(LineBreakStyle style)
{
    return style == LineBreakStyle::CrLf ? "\r\n" : style == LineBreakStyle::Lf ? "\n" : "\r";
}

// The number of bytes that writeLines writes.
std::uint64_t textSize(const LineBuffer& lines, LineBreakStyle style)
{
    if (lines.empty()) return 0;
    std::uint64_t size = std::uint64_t(std::strlen(breakOf(style))) * std::uint64_t(lines.count() - 1);
    lines.forEach(LineNo(1), [&](std::string_view line) { size += line.size(); });
    return size;
}

// Streams the lines with their breaks into the sink; false when it refuses.
// Lines that still lie side by side in the loaded file's block, separated by
// exactly the break to write, are passed on as one run straight from the
// block; everything else goes through the write buffer.
bool writeLines(const ByteSink& sink, const LineBuffer& lines, LineBreakStyle style)
{
    constexpr std::size_t kBufferSize = std::size_t(1) << 20;
    constexpr std::size_t kDirect = std::size_t(64) << 10; // written without copying
    const std::string_view brk = breakOf(style);
    const std::ptrdiff_t brkSize = std::ptrdiff_t(brk.size());
    if (lines.empty()) return true;

    std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    std::size_t used = 0;
    bool ok = true;
    const auto flush = [&] {
        ok = ok && (used == 0 || sink(std::string_view(buffer.get(), used)));
        used = 0;
    };
    const auto put = [&](std::string_view b) {
        if (b.empty()) return;
        if (used + b.size() > kBufferSize || b.size() >= kDirect) {
            flush();
            if (b.size() >= kDirect) {
                ok = ok && sink(b);
                return;
            }
        }
        std::memcpy(buffer.get() + used, b.data(), b.size());
        used += b.size();
    };

    const std::string_view block = lines.fileBlock();
    const std::less_equal<const char*> le;
    const auto inBlock = [&](const char* p) {
        return !block.empty() && le(block.data(), p) && le(p, block.data() + block.size());
    };
    const char* runBegin = nullptr; // a run of lines inside the block
    const char* runEnd = nullptr;
    bool first = true;
    lines.forEach(LineNo(1), [&](std::string_view line) {
        if (!ok) return;
        const char* at = line.data();
        if (!first) {
            if (runBegin && inBlock(at) && at - runEnd == brkSize && std::memcmp(runEnd, brk.data(), brk.size()) == 0) {
                runEnd = at + line.size();
                return;
            }
            if (runBegin) put(std::string_view(runBegin, std::size_t(runEnd - runBegin)));
            runBegin = nullptr;
            put(brk);
        }
        first = false;
        if (inBlock(at)) {
            runBegin = at;
            runEnd = at + line.size();
        } else {
            put(line);
        }
    });
    if (runBegin) put(std::string_view(runBegin, std::size_t(runEnd - runBegin)));
    flush();
    return ok;
}

} // namespace

LoadedScript ReadScriptFile(const std::string& path, std::int64_t mostChars)
{
    // Every byte is at least one character, so a file of more bytes is
    // refused before it takes any memory. What the size cannot tell (a lone
    // CR or LF counts two) is known once the lines are found. Memory that
    // runs out on the way fails the load like any other reason.
    try {
        std::error_code ec;
        const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
        if (!ec && fileSize > std::uintmax_t(mostChars)) FailOpen(path, kFileTooLarge);
        FileBytes bytes = ReadWholeFile(path);
        if (bytes.size > std::uint64_t(mostChars)) FailOpen(path, kFileTooLarge);
        LoadedScript script;
        try {
            script.style = script.lines.adoptFile(std::move(bytes.data), bytes.size, bytes.breaks);
        } catch (const std::length_error&) {
            FailOpen(path, kFileTooLarge);
        }
        const LineBuffer& lines = script.lines;
        if (!lines.empty() && lines.charsBefore(lines.last() + 1) - 2 > mostChars) FailOpen(path, kFileTooLarge);
        return script;
    } catch (const std::bad_alloc&) {
        FailOpen(path, kOutOfMemory);
    }
}

void WriteScriptFile(const LineBuffer& lines, LineBreakStyle style, const std::string& path, SaveOptions options)
{
    SaveWholeFile(
        path, [&] { return textSize(lines, style); },
        [&](const ByteSink& sink) { return writeLines(sink, lines, style); }, options.sync, options.written);
}

std::string WriteScriptCopy(const LineBuffer& lines, LineBreakStyle style, const std::string& path)
{
    return SaveCopy(path, [&](const ByteSink& sink) { return writeLines(sink, lines, style); });
}

std::string WriteLooseCopy(const LineBuffer& lines, LineBreakStyle style, const std::string& name)
{
    return SaveLooseCopy(name, [&](const ByteSink& sink) { return writeLines(sink, lines, style); });
}

} // namespace scrivelle

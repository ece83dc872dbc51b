// One keystroke on the loaded 100 MB script, at line 1, in the middle and
// at the end: a typed character, a Backspace and an Enter must each take
// less than 50 microseconds. Measured on the line buffer alone (set, insert,
// erase of one line, plus the lookup of the last line that a repaint or the
// highlighter would make next) and through the editor commands. Each
// keystroke is timed alone; the buffer is put back untimed afterwards.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "core/script_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr double kLimitUs = 50;

enum class Where { First, Middle, Last };
const char* const kWhereNames[] = {"line1", "middle", "end"};

LineBuffer& buffer()
{
    static LoadedScript s = ReadScriptFile(bench::ScriptPath());
    return s.lines;
}

EditorState& editor()
{
    static EditorState s = [] {
        EditorState e;
        LoadScriptFile(e, bench::ScriptPath());
        return e;
    }();
    return s;
}

LineNo lineFor(Where w, int count)
{
    switch (w) {
    case Where::First: return LineNo(1);
    case Where::Middle: return LineNo(count / 2);
    case Where::Last: break;
    }
    return LineNo(count);
}

template <class Timed, class Restore> void measure(benchmark::State& state, Timed timed, Restore restore)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        timed();
        const auto t1 = Clock::now();
        restore();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// Line buffer level.

void split(LineBuffer& b, LineNo n)
{
    const std::string line(b.text(n));
    const std::size_t at = line.size() / 2;
    b.set(n, std::string_view(line).substr(0, at));
    b.insert(n + 1, std::string_view(line).substr(at));
}

void join(LineBuffer& b, LineNo n)
{
    std::string line(b.text(n));
    line += b.text(n + 1);
    b.set(n, line);
    b.erase(n + 1);
}

void BufferType(benchmark::State& state, Where w)
{
    LineBuffer& b = buffer();
    const LineNo n = lineFor(w, b.count());
    std::size_t at = 0;
    measure(
        state,
        [&] {
            std::string line(b.text(n));
            at = std::min<std::size_t>(5, line.size());
            line.insert(at, 1, 'x');
            b.set(n, line);
            benchmark::DoNotOptimize(b.text(b.last()));
        },
        [&] {
            std::string line(b.text(n));
            line.erase(at, 1);
            b.set(n, line);
        });
}

void BufferEnter(benchmark::State& state, Where w)
{
    LineBuffer& b = buffer();
    const LineNo n = lineFor(w, b.count());
    measure(
        state,
        [&] {
            split(b, n);
            benchmark::DoNotOptimize(b.text(b.last()));
        },
        [&] { join(b, n); });
}

// Backspace at the start of a line joins it to the line above.
void BufferBackspace(benchmark::State& state, Where w)
{
    LineBuffer& b = buffer();
    const LineNo n = w == Where::Last ? b.last() - 1 : lineFor(w, b.count());
    measure(
        state,
        [&] {
            join(b, n);
            benchmark::DoNotOptimize(b.text(b.last()));
        },
        [&] { split(b, n); });
}

// Editor command level; each keystroke is taken back with Undo.

template <class Key> void command(benchmark::State& state, Pos caret, Key key)
{
    EditorState& s = editor();
    measure(
        state,
        [&] {
            s.caret = s.anchor = caret;
            key(s);
            benchmark::DoNotOptimize(s.lines().text(s.lines().last()));
        },
        [&] {
            Undo(s);
            s.doc.takeChangedFrom();
        });
}

Pos caretFor(Where w, int col)
{
    const int count = editor().lines().count();
    return Pos(lineFor(w, count), ColNo(col));
}

void CommandType(benchmark::State& state, Where w)
{
    command(state, caretFor(w, 6), [](EditorState& s) { TypeChar(s, 'x'); });
}

void CommandEnter(benchmark::State& state, Where w)
{
    command(state, caretFor(w, 10), [](EditorState& s) { Execute(s, Command::ecLineBreak); });
}

// On line 1 Backspace deletes a character; elsewhere it stands at column 1
// and joins the line to the one above.
void CommandBackspace(benchmark::State& state, Where w)
{
    command(state, caretFor(w, w == Where::First ? 12 : 1),
            [](EditorState& s) { Execute(s, Command::ecDeleteLastChar); });
}

using Body = void (*)(benchmark::State&, Where);
struct Kind {
    const char* name;
    const char* label;
    Body body;
};
const Kind kKinds[] = {
    {"Edit/BufferType", "Type a char, buffer", BufferType},
    {"Edit/BufferBackspace", "Backspace (join), buffer", BufferBackspace},
    {"Edit/BufferEnter", "Enter (split), buffer", BufferEnter},
    {"Edit/Type", "Type a char, TypeChar", CommandType},
    {"Edit/Backspace", "Backspace, ecDeleteLastChar", CommandBackspace},
    {"Edit/Enter", "Enter, ecLineBreak", CommandEnter},
};

[[maybe_unused]] const int kRegistered = [] {
    for (const Kind& k : kKinds) {
        for (Where w : {Where::First, Where::Middle, Where::Last}) {
            const std::string name = std::string(k.name) + "/" + kWhereNames[int(w)];
            benchmark::RegisterBenchmark(name.c_str(), k.body, w)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.2);
            bench::AddFigure({std::string(k.label) + " @ " + kWhereNames[int(w)], {name}, {}, kLimitUs, "us"});
        }
    }
    return 0;
}();

} // namespace

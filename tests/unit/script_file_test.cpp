// The script file format on every system: bytes split into lines and
// written back, and the save's stream of lines.
#include "script_file_fixture.h"

using namespace scrivelle;
using namespace scrivelle::script_fixture;
using namespace std::string_literals;

namespace {

// One row of the table: onDisk is read, lines and style are what reading must give, and saved is
// what writing them back must give. saved differs from onDisk where the breaks are mixed, since a
// buffer has one style for all its breaks.
struct RoundTrip {
    const char* name;
    std::string onDisk;
    std::vector<std::string> lines;
    LineBreakStyle style;
    std::string saved;
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

// A break at the end of the bytes opens one more, empty line, so "a\nb\n" has three lines, while
// an empty file has none. The s suffix keeps the NUL bytes, at which a plain literal would end.
const RoundTrip kRoundTrips[] = {
    {"CrLf", "a\r\nb\r\n"s, {"a", "b", ""}, LineBreakStyle::CrLf, "a\r\nb\r\n"s},
    {"Lf", "a\nb"s, {"a", "b"}, LineBreakStyle::Lf, "a\nb"s},
    {"LfFinal", "a\nb\n"s, {"a", "b", ""}, LineBreakStyle::Lf, "a\nb\n"s},
    {"Cr", "a\rb\r"s, {"a", "b", ""}, LineBreakStyle::Cr, "a\rb\r"s},
    {"MixedBecomesCrLf", "a\r\nb\nc"s, {"a", "b", "c"}, LineBreakStyle::CrLf, "a\r\nb\r\nc"s},
    {"LfCrIsTwoBreaks", "a\n\rb"s, {"a", "", "b"}, LineBreakStyle::CrLf, "a\r\n\r\nb"s},
    {"NoBreak", "only"s, {"only"}, LineBreakStyle::CrLf, "only"s},
    {"NulTabHighBytes", "\0x\ty\xff\x80\xe9\n\0"s, {"\0x\ty\xff\x80\xe9"s, "\0"s}, LineBreakStyle::Lf,
     "\0x\ty\xff\x80\xe9\n\0"s},
    {"EmptyFile", ""s, {}, LineBreakStyle::CrLf, ""s},
    {"OnlyBreak", "\r\n"s, {"", ""}, LineBreakStyle::CrLf, "\r\n"s},
};

class ScriptFileRoundTrip : public ScriptFileTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(ScriptFileRoundTrip, ReadsLinesAndWritesBack)
{
    const RoundTrip& c = GetParam();
    Spit(path("in.gml"), c.onDisk);
    LoadedScript s = ReadScriptFile(path("in.gml"));
    EXPECT_EQ(Lines(s.lines), c.lines);
    EXPECT_EQ(s.style, c.style);

    WriteScriptFile(s.lines, s.style, path("out.gml"));
    EXPECT_EQ(Slurp(path("out.gml")), c.saved);
    // Writing over the file that was read gives the same bytes.
    WriteScriptFile(s.lines, s.style, path("in.gml"));
    EXPECT_EQ(Slurp(path("in.gml")), c.saved);
    EXPECT_EQ(names(), (std::set<std::string>{"in.gml", "out.gml"}));
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// No lines and one empty line give the same bytes, so a reload cannot tell them apart. The old
// text is put there first so that a save that leaves the file untouched is noticed.
TEST_F(ScriptFileTest, EmptyBufferAndOneEmptyLineBothSaveAsNoBytes)
{
    Spit(path("s.gml"), "old text");
    WriteScriptFile(LineBuffer(), LineBreakStyle::CrLf, path("s.gml"));
    EXPECT_EQ(Slurp(path("s.gml")), "");
    Spit(path("s.gml"), "old text");
    WriteScriptFile(BufferOf({""}), LineBreakStyle::Lf, path("s.gml"));
    EXPECT_EQ(Slurp(path("s.gml")), "");
}

TEST_F(ScriptFileTest, ManyLinesPassTheWriteBufferIntact)
{
    // More than the write buffer holds, and one line bigger than it.
    std::vector<std::string> lines;
    std::string expected;
    for (int i = 0; i < 120000; ++i) {
        lines.push_back(i == 5000 ? std::string(3 << 20, 'L') : "line " + std::to_string(i));
        expected += lines.back();
        if (i + 1 < 120000) expected += "\r";
    }
    WriteScriptFile(BufferOf(lines), LineBreakStyle::Cr, path("big.gml"), SaveOptions{.sync = false});
    EXPECT_EQ(Slurp(path("big.gml")), expected);
}

} // namespace

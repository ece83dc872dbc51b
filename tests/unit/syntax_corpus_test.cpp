// Whole scripts written the ways Game Maker 6, 7 and 8 projects write them
// (tests/unit/gml_corpus): every one runs in Game Maker 8, so the syntax
// check passes every one, checked from the start and in pieces on threads.
#include "core/script_file.h"
#include "language/syntax_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;

#ifdef SCRIVELLE_GML_CORPUS

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SCRIVELLE_GML_CORPUS))
        if (entry.path().extension() == ".gml") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Describe(const std::vector<gml::SyntaxError>& errors)
{
    std::string s;
    for (const gml::SyntaxError& e : errors)
        s += std::to_string(e.line.v) + ":" + std::to_string(e.column.v) + ": " + e.message + "\n";
    return s;
}

class CorpusScript : public testing::TestWithParam<std::string> {};

TEST_P(CorpusScript, PassesTheCheck)
{
    const LoadedScript script = ReadScriptFile(GetParam());
    EXPECT_EQ(Describe(gml::CheckSyntax(script.lines, 1)), "") << GetParam();
    // Cut into pieces wherever the lines allow.
    EXPECT_EQ(Describe(gml::CheckSyntax(script.lines, 5, 1)), "") << GetParam();
}

std::string FileName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusScript, testing::ValuesIn(CorpusFiles()), FileName);

TEST(CorpusFolder, HoldsScripts) { EXPECT_GE(CorpusFiles().size(), 20u); }

// The whole corpus as one file of #define sections, as Game Maker's export
// of all scripts writes it: cut into pieces at every count of threads, the
// check still passes it, most cuts confirmed from their guesses.
LineBuffer WholeCorpus()
{
    LineBuffer lines;
    int n = 1;
    for (const std::string& file : CorpusFiles()) {
        const LoadedScript script = ReadScriptFile(file);
        lines.insert(LineNo(n++), "#define " + std::filesystem::path(file).stem().string());
        for (int k = 1; k <= script.lines.count(); ++k) lines.insert(LineNo(n++), script.lines.text(LineNo(k)));
    }
    return lines;
}

TEST(CorpusFolder, AllScriptsInOneFilePassInPieces)
{
    const LineBuffer lines = WholeCorpus();
    ASSERT_GT(lines.count(), 500);
    EXPECT_EQ(Describe(gml::CheckSyntax(lines, 1)), "");
    for (unsigned threads : {2u, 3u, 8u}) {
        gml::PieceCounts counts;
        EXPECT_EQ(Describe(gml::CheckSyntax(lines, threads, 1, &counts)), "") << threads << " threads";
        EXPECT_EQ(counts.confirmed + counts.redone, static_cast<int>(threads) - 1);
    }
}

// Real code with a fault put in here and there, which changes the state at
// the cuts after it (an open block, a string or comment left open, a stray
// 'end'): the check in pieces reports what the check from the start reports.
TEST(CorpusFolder, FaultsInRealCodeAreFoundTheSameInPieces)
{
    static const char* const kFaults[] = {"{", "}", "x = (", "s = \"open", "/* open", "end", "case 1:", "else"};
    const int count = WholeCorpus().count();
    int found = 0;
    for (int at = 2; at < count; at += 23)
        for (const char* fault : kFaults) {
            LineBuffer lines = WholeCorpus();
            lines.insert(LineNo(at), fault);
            const std::string whole = Describe(gml::CheckSyntax(lines, 1));
            found += !whole.empty();
            for (unsigned threads : {2u, 3u, 5u, 8u})
                ASSERT_EQ(Describe(gml::CheckSyntax(lines, threads, 1)), whole)
                    << "'" << fault << "' at line " << at << ", " << threads << " threads";
        }
    EXPECT_GT(found, 100);
}

#endif

} // namespace

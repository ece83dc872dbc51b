// The object name box holds one line of the script's code page: what an
// edit puts in keeps its first line, a NUL ends it like a line break, and
// characters the script cannot hold become "?", with the caret following.
#include "commands/name_box_text.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using namespace std::string_view_literals;

namespace {

// A code page for the tests: the first 256 characters but for the
// currency sign.
bool Latin1ButCurrency(char32_t c) { return c < 0x100 && c != 0xA4; }

struct Case {
    const char* name;
    std::u16string_view text; // after the edit
    std::size_t caret;        // after the edit
    std::u16string_view kept;
    std::size_t keptCaret;
};

const Case kCases[] = {
    {"AnOrdinaryLineStaysWhole", u"obj_wall", 3, u"obj_wall", 3},
    {"TheEmptyBoxStays", u"", 0, u"", 0},
    {"APasteKeepsItsFirstLine", u"p\r\nq", 4, u"p", 1},
    {"APasteInTheMiddleKeepsWhatFollows", u"abp\r\nqcd", 6, u"abpcd", 3},
    {"LoneLineFeedsAndReturns", u"p\nq\rr", 5, u"p", 1},
    {"ALineBreakFirstKeepsNothingOfThePaste", u"ab\r\nq", 5, u"ab", 2},
    {"ANulEndsThePaste", u"p\0q"sv, 3, u"p", 1},
    {"ANulAndABreak", u"xp\0q\ny"sv, 6, u"xp", 2},
    {"ABreakAfterTheCaretEndsTheText", u"ab\ncd", 1, u"ab", 1},
    {"CharactersTheScriptLacksBecomeQuestionMarks", u"a\u00a4\u0142b", 4, u"a??b", 4},
    {"CharactersItHoldsStay", u"\u00e9t\u00e9\t1", 2, u"\u00e9t\u00e9\t1", 2},
    {"ACharacterOutsideThePlaneIsOneQuestionMark", u"a\U0001F600b", 3, u"a?b", 2},
    {"AHalfOfAPairIsOneToo", u"a\xD83D" u"b\xDE00", 4, u"a?b?", 4},
    {"ReplacedAndCutTogether", u"x\u0142\r\n\u0142", 5, u"x?", 2},
    {"ACaretPastTheEndCountsAsTheEnd", u"ab", 9, u"ab", 2},
};

class NameBoxCases : public testing::TestWithParam<Case> {};

TEST_P(NameBoxCases, HoldsOneLineOfTheScriptsCodePage)
{
    const Case& c = GetParam();
    const NameBoxText got = OneScriptLine(c.text, c.caret, Latin1ButCurrency);
    EXPECT_TRUE(got.text == c.kept) << "kept " << got.text.size() << " units";
    EXPECT_EQ(got.caret, c.keptCaret);
    // What the box then holds needs no further change.
    EXPECT_TRUE(OneScriptLine(got.text, got.caret, Latin1ButCurrency) == got);
}

INSTANTIATE_TEST_SUITE_P(Table, NameBoxCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

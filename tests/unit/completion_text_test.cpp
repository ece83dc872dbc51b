// The current text in front of the caret, the end of the word at the caret
// and the matching of entries against the current text.
#include "core/completion_settings.h"
#include "core/completion_text.h"

#include <gtest/gtest.h>

using namespace scrivelle;

namespace {

// One row of the scan table. Columns are 1-based and the caret stands in front of the character at
// its column: in "x = dr" caret 7 is just behind the r, and the text "dr" starts at column 5.
struct ScanCase {
    const char* name;
    std::string_view line;
    int caret;
    int start;
    std::string_view text;
};

// GoogleTest finds this by argument-dependent lookup, so a failed row is reported by its name and
// not as a dump of the struct's bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class CurrentTextScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CurrentTextScan, TakesTheTextInFrontOfTheCaret)
{
    const ScanCase& c = GetParam();
    // The set holds the blank but no tab or control character; the table expects the scan to stop
    // at those as well, whatever the set says.
    const CurrentText t = ScanCurrentText(c.line, ColNo(c.caret), "()[]. ");
    EXPECT_EQ(t.start, ColNo(c.start));
    EXPECT_EQ(t.text, c.text);
}

// Names become part of the test names, so they must be unique and free of blanks. With "ab" the
// line end is column 3: caret 3 still yields "ab", while caret 4 yields an empty text that starts
// at the caret itself. The "\x01" literal is split because the hex escape would otherwise swallow
// the "cd" after it.
INSTANTIATE_TEST_SUITE_P(
    Completion, CurrentTextScan,
    ::testing::ValuesIn(std::vector<ScanCase>{
        {"AtLineStart", "abs", 1, 1, ""},
        {"WholeLineUpToCaret", "abs", 4, 1, "abs"},
        {"CharactersAfterTheCaretPlayNoPart", "abcdef", 3, 1, "ab"},
        {"StopsAtBlank", "x = dr", 7, 5, "dr"},
        {"StopsAtTabAndControlCharacters", "a\tb\x01" "cd", 7, 5, "cd"},
        {"StopsAtOpeningParenthesis", "foo(ab", 7, 5, "ab"},
        {"StopsAtEveryEndOfTokenCharacter", "a)b[c]d.ef", 11, 9, "ef"},
        {"EmptyRightAfterEndOfToken", "abs(", 5, 5, ""},
        {"PunctuationBelongsToTheText", "x=y,z", 6, 1, "x=y,z"},
        {"HighCharactersBelongToTheText", "\xE9t\xE9", 4, 1, "\xE9t\xE9"},
        {"RightAfterTheLineEnd", "ab", 3, 1, "ab"},
        {"BeyondTheLineEndIsEmpty", "ab", 4, 4, ""},
        {"FarBeyondTheLineEnd", "ab", 30, 30, ""},
        {"EmptyLine", "", 1, 1, ""},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionWordEnd, EndsAtTheFirstNonWordCharacter)
{
    // With the highlighter's word characters (0x21 up) only blanks, tabs and
    // control characters end a word; parentheses and commas do not.
    EXPECT_EQ(WordEnd("abs(x,y) + 1", ColNo(2), nullptr), ColNo(9));
    EXPECT_EQ(WordEnd("ab\tcd", ColNo(1), nullptr), ColNo(3));
    EXPECT_EQ(WordEnd("abc", ColNo(2), nullptr), ColNo(4));
    // A caret already on a non-word character gets its own column back, so the range to replace is
    // empty.
    EXPECT_EQ(WordEnd("ab cd", ColNo(3), nullptr), ColNo(3));
    // A caret beyond the line is pulled back to the column after the last character, here 2 + 1 =
    // 3.
    EXPECT_EQ(WordEnd("ab", ColNo(9), nullptr), ColNo(3));
    EXPECT_EQ(WordEnd("", ColNo(1), nullptr), ColNo(1));

    // A port that is passed in decides instead of the default: "(" now ends the word at column 3,
    // where the null port would run on to column 6.
    struct LettersOnly : SyntaxPort {
        bool isWordChar(unsigned char c) const override { return c >= 'a' && c <= 'z'; }
    } letters;
    EXPECT_EQ(WordEnd("ab(cd", ColNo(1), &letters), ColNo(3));
}

TEST(CompletionMatch, IgnoresTheCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(BeginsWith("abs(x)", "ABS"));
    EXPECT_TRUE(BeginsWith("Draw", "dRAW"));
    EXPECT_TRUE(BeginsWith("abs(x)", ""));
    // A text longer than the entry can't match, even when the entry is a prefix of it.
    EXPECT_FALSE(BeginsWith("ab", "abs"));
    // Characters above 0x7F and punctuation match only themselves.
    EXPECT_FALSE(BeginsWith("\xE9t\xE9", "\xC9"));
    EXPECT_TRUE(BeginsWith("\xE9t\xE9", "\xE9T"));
    // These pairs differ only in bit 0x20, just as upper and lower case letters do, so folding
    // case by that bit without a letter check would wrongly match them.
    EXPECT_FALSE(BeginsWith("[x", "{"));
    EXPECT_FALSE(BeginsWith("@", "`"));
}

TEST(CompletionMatch, KeepsListOrderAndDuplicates)
{
    const std::vector<std::string> items = {"b1", "a1", "B2", "a1", "c", "b1"};
    // Reused for every call below: MatchEntries must replace the old contents, since appending
    // would leave 0, 2, 5 in front of 1, 3. The results are 0-based indexes into the items.
    std::vector<int> shown;
    MatchEntries(items, "b", shown);
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 5}));
    MatchEntries(items, "A1", shown);
    EXPECT_EQ(shown, (std::vector<int>{1, 3}));
    MatchEntries(items, "", shown);
    EXPECT_EQ(shown.size(), items.size());
    MatchEntries(items, "zz", shown);
    EXPECT_TRUE(shown.empty());
}

TEST(CompletionMatch, BuiltInFunctionsShowTheDoubledWindowEntriesTwice)
{
    const CompletionSettings s = SynCompletionProposal1Settings();
    std::vector<int> shown;
    MatchEntries(s.itemList, "window_get_cursor", shown);
    // Must stop the test on failure, because the next line indexes both elements.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1] - shown[0], 17);
}

TEST(CompletionSettings, PopupsAsDescribedAndTheStartupAdjustment)
{
    CompletionSettings one = SynCompletionProposal1Settings();
    const CompletionSettings two = SynCompletionProposal2Settings();
    EXPECT_EQ(one.title, "Build-in functions");
    EXPECT_EQ(two.title, "Constants and variables");
    EXPECT_EQ(one.itemList.size(), 1022u);
    EXPECT_EQ(two.itemList.size(), 436u);
    EXPECT_EQ(one.triggerChars, ".");
    EXPECT_EQ(two.triggerChars, ".,(=-+*\\");
    EXPECT_EQ(one.endOfTokenChr, "()[]. ");
    EXPECT_EQ(two.endOfTokenChr, "()[]. ");
    EXPECT_EQ(one.shortCutKey, CompletionKey::F);
    EXPECT_EQ(two.shortCutKey, CompletionKey::G);
    EXPECT_EQ(one.shortCutModifiers, unsigned(Ctrl));
    EXPECT_EQ(one.timerInterval, 500);
    EXPECT_EQ(two.timerInterval, 500);

    // Only the first popup is adjusted; the second stays as built, for comparison.
    ApplyStartupAdjustment(one);
    ASSERT_EQ(one.itemList.size(), 1023u);
    EXPECT_EQ(one.itemList.back(), "constructor\\column()\\style(+B)blah\\style{-B}(AOwner: TCustomSynEdit)");
    // 26 letters in two cases make 52, so together with the loop below this proves that the former
    // "." trigger is gone.
    EXPECT_EQ(one.triggerChars.size(), 52u);
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_NE(one.triggerChars.find(c), std::string::npos);
        EXPECT_NE(one.triggerChars.find(static_cast<char>(c - 'a' + 'A')), std::string::npos);
        EXPECT_EQ(two.triggerChars.find(c), std::string::npos);
    }
}

} // namespace

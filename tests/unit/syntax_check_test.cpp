// The GML syntax check: scripts that Game Maker 8 runs pass, broken ones give
// their first error with line, column and message.
#include "language/syntax_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;
using scrivelle::gml::CheckSyntax;
using scrivelle::gml::SyntaxError;

// Cuts a script into numbered lines at each '\n', which is itself dropped. The number of lines is
// the number of '\n' plus one, so "a\n" becomes the two lines "a" and "", and an empty script
// becomes one empty line. The line numbers in the expected texts below rest on this count, which
// starts at 1.
LineBuffer Lines(const std::string& text)
{
    LineBuffer b;
    std::size_t from = 0;
    int n = 1;
    for (;;) {
        const std::size_t nl = text.find('\n', from);
        b.insert(LineNo(n++), std::string_view(text).substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        // Left only after the insert above, so that the text after the last '\n' is stored even
        // when it is empty. Testing before the insert would lose the last line of a script that
        // has no final newline.
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return b;
}

// Renders errors as text, one "LINE:COLUMN: message" per error, each ended by '\n', in the order
// given. No errors gives an empty string, so one string comparison checks the count, order,
// positions and wording together, and a failed one shows both lists in readable form.
std::string Describe(const std::vector<SyntaxError>& errors)
{
    std::string s;
    for (const SyntaxError& e : errors)
        s += std::to_string(e.line.v) + ":" + std::to_string(e.column.v) + ": " + e.message + "\n";
    return s;
}

// A script that must give no error. The description is used for the test's name through RowName,
// and the script is a C string, so it ends at its first zero byte and cannot hold one.
struct Valid {
    const char* what;
    const char* script;
};

// Every construct, in the forms real Game Maker 8 scripts write them.
const Valid kValid[] = {
    {"empty script", ""},
    {"blank lines and comments only", "\n  // nothing\n/* still\nnothing */\n"},
    {"assignment", "x = 1"},
    {"every assignment operator", "a = 1; a := 2; a += 3; a -= 4; a *= 5; a /= 6; a |= 7; a &= 8; a ^= 9;"},
    {"no semicolons at all", "a = 1 b = 2\nc = 3"},
    {"several semicolons", "a = 1;;; b = 2;"},
    {"numbers", "a = 12; b = 1.5; c = .5; d = $1F; e = $ff; f = 1.; g = 2e3"},
    {"strings in both quotes", "a = \"it's\"; b = 'say \"hi\"'; c = \"\"; d = ''"},
    {"doubled quotes inside strings", "a = 'it''s'; b = \"say \"\"hi\"\"\"; c = 'x\ny''z'"},
    {"a backslash is no escape", "a = \"C:\\\"; b = 'x\\'"},
    {"strings spanning lines", "a = \"one\ntwo\nthree\"; b = 'x\ny'"},
    {"line comment", "a = 1 // the first\n// another\nb = 2"},
    {"block comment over lines", "a = 1 /* one\ntwo */ b = 2"},
    {"unclosed block comment runs to the end", "a = 1 /* to the end\nb = "},
    {"comment markers inside strings", "a = \"/* not a comment\"; b = '//'"},
    {"a call", "show_message(\"hi\")"},
    {"a call without arguments", "instance_destroy()"},
    {"16 arguments", "f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)"},
    {"unknown names and functions", "my_script(foo, bar_baz(qux)); zzz = unknown_thing"},
    {"var and globalvar", "var a, b, c; globalvar score2, lives2\nvar i"},
    {"var list without semicolon", "var a, b\na = 1"},
    {"braces", "{ a = 1; { b = 2 } }"},
    {"begin and end", "begin a = 1 end"},
    {"mixed braces and begin/end", "begin a = 1 }\n{ b = 2 end"},
    {"if", "if (a) b = 1"},
    {"if without parentheses", "if a > 1 b = 2"},
    {"if then", "if a = 1 then b = 2"},
    {"if else", "if (a) b = 1 else b = 2"},
    {"if; else", "if (a) b = 1; else b = 2;"},
    {"if {} else {}", "if (a) { b = 1 } else { b = 2 }"},
    {"else if chain", "if a {b=1} else if c {b=2} else {b=3}"},
    {"if then begin end else", "if x then begin y = 1 end else begin y = 2 end"},
    {"nested if else", "if a if b c = 1 else c = 2"},
    {"repeat", "repeat (10) a += 1"},
    {"repeat with a block", "repeat 3 { a += 1 }"},
    {"while", "while (a < 10) a += 1"},
    {"while do", "while a < 10 do a += 1"},
    {"do until", "do a += 1 until a > 10"},
    {"do block until", "do { a += 1; } until (a > 10);"},
    {"do; until", "do a += 1; until a > 10"},
    {"for", "for (i = 0; i < 10; i += 1) a[i] = 0"},
    {"for without semicolons", "for (i = 0 i < 10 i += 1) a += i"},
    {"for with empty parts", "for (;;) break"},
    {"for with a block", "for (i = 0; i < n; i += 1) { s += i }"},
    {"for with a trailing semicolon", "for (i = 0; i < n; i += 1;) s += i"},
    {"switch", "switch (a) { case 1: b = 1; break; case 2: case 3: b = 2; break; default: b = 0 }"},
    {"switch with begin", "switch a begin case \"x\": b = 1 end"},
    {"case with a negative value", "switch (a) { case -1: b = 1 }"},
    {"statements directly after case", "switch (a) {\ncase 1:\n  b = 1\n  c = 2\n  break\ndefault:\n  exit\n}"},
    {"case inside braces within a switch", "switch (a) { case 1: { b = 1 } case 2: b = 2 }"},
    {"empty switch", "switch (a) {}"},
    {"with", "with (obj_enemy) hp -= 1"},
    {"with do", "with other do speed = 0"},
    {"with a block", "with (all) { x = 0; y = 0 }"},
    {"break continue exit", "while true { if a break; if b continue; exit }"},
    {"break outside a loop", "break"},
    {"return with a value", "return a + 1"},
    {"return without a value", "if a return; b = 1"},
    {"return at the end", "return"},
    {"return before a brace", "if a { return }"},
    {"exit", "exit;"},
    {"= compares in expressions", "if a = 1 && b = 2 c = (d = 3)"},
    {"every binary operator",
     "a = b && c and d || e or f ^^ g xor h < i <= j == k = l != m <> n >= o > p | q & r ^ s << t >> u + v - w * x / y div z mod aa % bb"},
    {"unary operators", "a = -b; a = +b; a = !b; a = not b; a = ~b; a = - -b; a = !-+~b"},
    {"parentheses", "a = ((b + c) * (d - e))"},
    {"array elements", "a[i] = 1; b[i, j] = 2; c = a[i + 1] + b[0, f(1)]"},
    {"members", "a.b = 1; a.b.c = 2; global.x = 3; other.x = 4; self.x = 5; d = obj.x.y"},
    {"member of an array element", "a[1].b = 2"},
    {"member of a number", "100001.x = 5; a = 100001.y"},
    {"member of a parenthesised expression", "(obj).x = 1; a = (b).c"},
    {"member of a call result", "instance_find(obj, 0).x = 1"},
    {"keywords as values", "a = self; b = other; c = all; d = noone; e = global; f = local"},
    {"true false pi", "a = true; b = false; c = pi"},
    {"keywords are case-sensitive", "Begin = 1; End = 2; If = 3"},
    {"#define sections", "#define scr_a\na = 1\n#define scr_b\nb = 2"},
    {"#define first, empty sections", "#define a\n#define b\n\n#define c"},
    {"a string left open is closed by nothing before #define", "a = 1\n#define b\nc = 2"},
    {"tabs and control characters are blanks", "a\t=\t1\x01\x0c b = 2"},
    {"call statement then assignment", "f(a)\nb = 2"},
    {"expression on several lines", "a = b +\n c *\n d"},
    {"newline splits statements", "a = b\n-c = 2"},
    // As released Game Maker 8 games write them.
    {"a trailing comma before a call's )", "room_goto(choose(2,2,112,))"},
    {"a trailing comma after indexed arguments", "draw_sprite(spr,0, view_xview[0]+160, view_yview[0]+30,)"},
    {"a trailing comma with ) on the next line", "draw_text(x, y,\n    \"Score: \" + string(score),\n)"},
    {"16 arguments and a trailing comma", "f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,)"},
    {"var list ending in a comma before ;", "var tAtk,;"},
    {"var list ending in a comma, ; on the next line", "var stars, max_stars,\n;"},
    {"var list ending in a comma, if on the next line", "var movhor,movver,t,\nif (t > 0) {\n  t -= 1\n}"},
    {"var list ending in a comma at the end", "var a,\n"},
    {"globalvar names going on over lines without a comma",
     "globalvar menu_list,path_index_list\nscriptmenu,scriptmenuitems,\nx = 1"},
    {"var names without commas", "var a b c; a = 1"},
    {"var, then an assignment on the next line", "var a\nb = 1"},
    {"var, then a call on the next line", "var a, b\nshow_message(a)"},
    {"var, then an element or a member assigned", "var i\nlist[i] = 0\nvar j\nother.x = j\nvar k\nk += 1"},
    {"a number of several dots", "a = 1.1.25+sizeMod"},
    {"a number of two dots in a row", "maxalpha=0..5"},
    {"a parenthesis after a condition starts the statement", "if (a) (obj).x = 1\nwith (b) (other).y = 2"},
    {"a parenthesis on the next line starts a statement", "x = f(1)\n(obj).y = 2"},
};

// Test names from the tables' descriptions.
template <class Row> std::string RowName(const testing::TestParamInfo<Row>& info)
{
    // GoogleTest wants parameter names that are unique and made of letters, digits and
    // underscores. The index keeps them unique where descriptions differ only in signs: "statement
    // starting with +" and "statement starting with )" both turn into "statement_starting_with__".
    // The first row of kValid becomes "0_empty_script". Inserting a row renumbers the ones after
    // it, which matters to a test filter that names them in full.
    std::string name = std::to_string(info.index) + "_";
    // The cast is needed because std::isalnum is undefined for negative values other than EOF,
    // which a plain char outside ASCII can be.
    for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Holds no state of its own. It ties a row of kValid to the test body, so that each row runs and
// is reported as a separate test.
class ValidScript : public testing::TestWithParam<Valid> {};

TEST_P(ValidScript, IsAccepted)
{
    // Kept in a named variable so that the lines live at least as long as the check that reads
    // them.
    const LineBuffer lines = Lines(GetParam().script);
    EXPECT_EQ(Describe(CheckSyntax(lines)), "") << GetParam().script;
}

// The template argument has to be written out, since RowName is passed as a function and the row
// type picks the version that fits the table.
INSTANTIATE_TEST_SUITE_P(Constructs, ValidScript, testing::ValuesIn(kValid), RowName<Valid>);

// A faulty script with the full text that Describe must give for it. The expected text holds one
// line for each #define section that has an error, in file order, and ends in '\n'; leaving that
// newline out makes the row fail.
struct Broken {
    const char* what;
    const char* script;
    const char* expected; // "LINE:COLUMN: message" lines
};

// Columns count from 1. An unexpected token on the same line is reported where it stands: in
// "f(1,,2)" that is the second comma, 1:5. When the script ends, or the next token is on a later
// line, the error stands just behind the last token instead: "y =\n}" gives 1:4, not 2:1, and "a =
// " also gives 1:4, because the blank after '=' does not count. Unclosed strings and comments are
// reported where they open.
const Broken kBroken[] = {
    {"unclosed parenthesis", "a = (1 + 2\nb = 3", "1:11: ')' expected to close the '(' at 1:5\n"},
    {"unclosed call", "f(1, 2\n", "1:7: ')' expected to close the '(' at 1:2\n"},
    {"unclosed index", "a[1 = 2", "1:8: ']' expected to close the '[' at 1:2\n"},
    {"else without if", "a = 1\nelse b = 2", "2:1: 'else' without 'if'\n"},
    {"else after a statement", "if a b = 1 c = 2 else d = 3", "1:18: 'else' without 'if'\n"},
    {"until without do", "until a", "1:1: 'until' without 'do'\n"},
    {"statement starting with +", "+a = 1", "1:1: a statement cannot start with '+'\n"},
    {"statement starting with )", "a = 1 )", "1:7: a statement cannot start with ')'\n"},
    {"statement starting with a string", "\"abc\"", "1:1: a statement cannot start with a string\n"},
    {"nothing to assign to", "= 5", "1:1: nothing to assign to\n"},
    {"nothing to assign to: a number", "5 = 3", "1:3: nothing to assign to\n"},
    {"a number alone", "a = 1 5", "1:7: a statement cannot start with '5'\n"},
    {"a call assigned to", "f(x) = 3", "1:6: a function call cannot be assigned to\n"},
    {"a name alone", "x\ny = 1", "1:1: an assignment operator expected after 'x'\n"},
    {"++ is not GML", "i++", "1:2: an assignment operator expected after 'i'\n"},
    {"== as assignment", "a == 1", "1:3: an assignment operator expected after 'a'\n"},
    {"missing value", "a = ", "1:4: a value expected before the end of the script\n"},
    {"missing value before ;", "a = ;", "1:5: a value expected before ';'\n"},
    {"operator without right side", "a = b *", "1:8: a value expected before the end of the script\n"},
    {"two operators", "a = b * / c", "1:9: a value expected before '/'\n"},
    {"unclosed brace", "{\na = 1", "2:6: '}' expected to close the '{' at 1:1\n"},
    {"unclosed begin", "if a begin\nb = 1\n", "2:6: 'end' expected to close the 'begin' at 1:6\n"},
    {"stray brace", "a = 1 }", "1:7: '}' without '{'\n"},
    {"stray end", "end", "1:1: 'end' without 'begin'\n"},
    {"unclosed string", "a = \"abc\nb = 1", "1:5: the string opened at 1:5 is never closed\n"},
    {"unclosed single-quoted string", "a = 'abc", "1:5: the string opened at 1:5 is never closed\n"},
    {"unexpected character", "a = 1 @ 2", "1:7: unexpected '@'\n"},
    {"unexpected byte", "a = \xA0", "1:5: unexpected character 0xA0\n"},
    {"hash outside #define", "a = #5", "1:5: unexpected '#'\n"},
    {"17 arguments", "f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", "1:41: a call takes at most 16 arguments\n"},
    {"three indices", "a[1, 2, 3] = 0", "1:7: an array takes at most two indices\n"},
    {"empty argument", "f(1,,2)", "1:5: a value expected before ','\n"},
    {"empty index", "a[] = 1", "1:3: a value expected before ']'\n"},
    {"member without a name", "a. = 1", "1:4: a name expected after '.'\n"},
    {"var without a name", "var ;", "1:5: a variable name expected after 'var'\n"},
    {"var with a value", "var a = 0", "1:7: 'var' declares names only; give the value in a statement of its own\n"},
    {"globalvar with a value", "globalvar g += 1",
     "1:13: 'globalvar' declares names only; give the value in a statement of its own\n"},
    {"do without until", "do a += 1\nb = 2", "1:10: 'until' expected to end the 'do' at 1:1\n"},
    {"for without (", "for i = 0", "1:5: '(' expected after 'for'\n"},
    {"for without )", "for (i = 0; i < 1; i += 1 { }", "1:27: ')' expected to close the '(' at 1:5\n"},
    {"switch without a block", "switch a b = 1", "1:10: '{' expected after the switch value\n"},
    {"case outside a switch", "case 1: a = 1", "1:1: 'case' outside a 'switch'\n"},
    {"default outside a switch", "default: a = 1", "1:1: 'default' outside a 'switch'\n"},
    {"case without a colon", "switch a { case 1 b = 1 }", "1:19: ':' expected after the case value\n"},
    {"default without a colon", "switch a { default b = 1 }", "1:20: ':' expected after 'default'\n"},
    {"if without a body", "if a", "1:5: a statement expected before the end of the script\n"},
    {"if body missing before }", "{ if a }", "1:8: a statement expected before '}'\n"},
    {"then alone", "then a = 1", "1:1: a statement cannot start with 'then'\n"},
    {"if without a condition", "if then a = 1", "1:4: a value expected before 'then'\n"},
    {"the first error of each section",
     "a = (\n#define two\nb = 1\n#define three\nc = )\nd = )",
     "1:6: a value expected before the end of the script\n5:5: a value expected before ')'\n"},
    {"an error at a section's end leaves the next section checked", "{\n#define b\n}",
     "1:2: '}' expected to close the '{' at 1:1\n3:1: '}' without '{'\n"},
    {"positions of the whole file", "#define a\n\n\n   x = = 1", "4:8: a value expected before '='\n"},
    // Not what released games do: the errors stay errors.
    {"a second trailing comma", "f(1,,)", "1:5: a value expected before ','\n"},
    {"a comma alone in a call", "f(,)", "1:3: a value expected before ','\n"},
    {"17 arguments and a trailing comma", "f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,)",
     "1:41: a call takes at most 16 arguments\n"},
    {"a trailing comma in an index", "a[1,] = 2", "1:5: a value expected before ']'\n"},
    {"a number of several dots is one token", "1.1.25 = 2", "1:8: nothing to assign to\n"},
    {"a merge-conflict line", "a = 1\n=======\nb = 2", "2:3: a value expected before '=='\n"},
    {"a call's ) missing before {", "if (a!=string(b) {\n}", "1:18: ')' expected to close the '(' at 1:4\n"},
    {"a number called", "x = 3(4)", "1:6: a number cannot be called\n"},
    {"a string called", "x = \"s\"(1)", "1:8: a string cannot be called\n"},
    {"a string indexed", "x = \"s\"[0]", "1:8: a string cannot be indexed\n"},
    {"a number indexed", "x = 2 + 5[1]", "1:10: a number cannot be indexed\n"},
    {"a call's result indexed", "x = f(1)[0]", "1:9: only a name can be indexed\n"},
    {"a parenthesis indexed", "x = (a)[1]", "1:8: only a name can be indexed\n"},
    // Where a part is missing at a line's end, the error stands there.
    {"a value missing before } on the next line", "y =\n}", "1:4: a value expected before '}'\n"},
    {"a value missing before if on the next line", "image_angle -=\nif a b = 1", "1:15: a value expected before 'if'\n"},
    {"a parenthesis left open at the end", "x = (1\n", "1:7: ')' expected to close the '(' at 1:5\n"},
    {"left open at the end, a comment after it", "x = (1 // one\n\n", "1:7: ')' expected to close the '(' at 1:5\n"},
    {"a statement missing before else on the next line", "if (a)\nelse b = 1", "1:7: a statement expected before 'else'\n"},
    // Messages that name the cause.
    {"if (a) else", "if (a) else", "1:8: a statement expected before 'else'\n"},
    {"do until", "do until a", "1:4: a statement expected before 'until'\n"},
    {"a comment never closed", "a = (1 /* to the end\nb = 2", "1:8: the comment opened at 1:8 is never closed\n"},
    {"a comment never closed in a block", "{\n  a = 1\n  /* to the end\n", "3:3: the comment opened at 3:3 is never closed\n"},
    {"a string never closed over lines", "a = 1\nb = 'one\ntwo", "2:5: the string opened at 2:5 is never closed\n"},
};

class BrokenScript : public testing::TestWithParam<Broken> {};

// The whole list is compared, not just its first entry, so a follow-up error reported from the
// same section fails the row too. In "the first error of each section", the bad ')' in "d = )"
// must stay unreported because "c = )" in that section already failed.
TEST_P(BrokenScript, ReportsItsFirstError)
{
    const LineBuffer lines = Lines(GetParam().script);
    EXPECT_EQ(Describe(CheckSyntax(lines)), GetParam().expected) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenScript, testing::ValuesIn(kBroken), RowName<Broken>);

// A check done in slices of any size finds what the whole check finds.
TEST(SyntaxCheckSlices, AnySliceSizeGivesTheSameErrors)
{
    // Three sections for the slices to stop in. The first is clean but has a comment over two
    // lines; the second has '{' at 4:7 where the ')' is missing; the third opens a string at 7:5
    // that runs over an empty line to the end. A pause can therefore fall between sections as well
    // as inside a comment or a string.
    const LineBuffer lines = Lines("a = 1 /* long\ncomment */\n#define b\nif (x {\n}\n#define c\ns = \"open\n\nstring");
    const std::string whole = Describe(CheckSyntax(lines));
    // Pins the reference down first. Without this the slices could agree with a whole check that
    // is itself wrong, or that finds nothing.
    ASSERT_EQ(whole, "4:7: ')' expected to close the '(' at 4:4\n7:5: the string opened at 7:5 is never closed\n");
    for (int slice : {1, 2, 3, 7}) {
        // A new check for each slice size, since the object keeps its place and its errors from
        // one work() call to the next.
        gml::SyntaxCheck check(lines);
        // Counts only the calls that came back with work left; the last call, which returns false,
        // is not included.
        int calls = 0;
        while (check.work(slice)) ++calls;
        EXPECT_EQ(Describe(check.errors()), whole) << slice;
        // Shows that the check really paused. If work() did everything in its first call, the
        // errors would still match and the slicing would go untested.
        EXPECT_GT(calls, 0);
    }
}

// A long comment or string does not hold up one slice: the lexer gives up
// after a bounded number of lines without a token.
TEST(SyntaxCheckSlices, ALongCommentIsCrossedInManySlices)
{
    LineBuffer lines;
    lines.insert(LineNo(1), "/*");
    for (int n = 2; n <= 20000; ++n) lines.insert(LineNo(n), "x");
    lines.insert(LineNo(20001), "*/ a = 1 +");
    gml::SyntaxCheck check(lines);
    int calls = 0;
    while (check.work(1)) ++calls;
    // The smallest slice must come back unfinished at least four times. A lexer that ran through
    // the comment in one go would hold the caller up for all 20,000 lines.
    EXPECT_GE(calls, 4);
    EXPECT_EQ(Describe(check.errors()), "20001:11: a value expected before the end of the script\n");
}

// Nesting beyond any real script is an error where the check's limit is
// reached (each "(" takes two frames of its stack), which bounds its memory;
// the next section is checked as usual.
TEST(SyntaxCheckDepth, NestingTooDeepIsAnErrorWhereItIsReached)
{
    // Far more parentheses than the limit allows, so the error must come from the depth and not
    // from the missing ')' at the end of the line.
    const std::string deep = "a = " + std::string(200000, '(');
    const LineBuffer lines = Lines(deep + "\n#define b\nc = )");
    // The first '(' stands at column 5, after "a = ". At two frames each, the limit is reached at
    // parenthesis number kMostDepth / 2, and the -1 is there because the first one already stands
    // at column 5. With a limit of 10, for example, it would be the fifth parenthesis, at 5 + 5 -
    // 1 = 9.
    const int col = 5 + static_cast<int>(gml::SyntaxCheck::kMostDepth / 2) - 1;
    const std::string expected = "1:" + std::to_string(col) + ": nested too deeply\n3:5: a value expected before ')'\n";
    EXPECT_EQ(Describe(CheckSyntax(lines)), expected);
    // The same on threads, where the pieces cannot tell the depth they
    // start at.
    std::string many;
    // Forty balanced lines ahead of the deep one give the cuts somewhere to fall. They move the
    // deep line to 41 and the faulty line of the next section from 3 to 43, while the columns stay
    // as they were.
    for (int i = 0; i < 40; ++i) many += "a = (b)\n";
    const LineBuffer split = Lines(many + deep + "\n#define b\nc = )");
    const std::string below = "41:" + std::to_string(col) + ": nested too deeply\n43:5: a value expected before ')'\n";
    // The default call and the one with four threads must both match the same fixed text, so
    // neither serves merely as the other's reference.
    EXPECT_EQ(Describe(CheckSyntax(split)), below);
    EXPECT_EQ(Describe(CheckSyntax(split, 4, 1)), below);
}

} // namespace

namespace {

// The reference for the tests with threads: it drives one SyntaxCheck from the first line to the
// last and never goes through CheckSyntax, so a fault in cutting or joining pieces cannot show up
// on both sides of a comparison.
std::vector<SyntaxError> Sequential(const LineBuffer& lines)
{
    gml::SyntaxCheck check(lines);
    // All the work happens in the condition, hence the empty body. The errors are read only once
    // work() returns false, because before that the list may still be incomplete.
    while (check.work(1000)) {
    }
    return check.errors();
}

// Scripts of pieces that cross lines in every way a cut between two lines can
// fall into: blocks, strings and comments over lines, an expression going on
// on the next line, case labels, if and else apart, sections, and errors.
std::string PieceScript(std::uint32_t seed, int pieces)
{
    // The order matters: the first 15 entries, up to the call with a trailing comma, are the ones
    // picked most of the time, and the 11 after them hold the faults and the fragments that depend
    // on what surrounds them. A new well-formed piece belongs before the lone "{\n{\n}\n", with
    // the 15 below raised to match. Pieces also act on each other: a string left open by "m =
    // \"open\n" can be closed by the quote of a later piece, which turns the text after it inside
    // out.
    static const char* const kPieces[] = {
        "a = 1\n",
        "b = c\n+ d\n",
        "if (x) {\n  y = 1\n}\nelse\n  y = 2\n",
        "with (o)\n{\n  hp -= 1;\n}\n",
        "s = \"one\ntwo\"\n",
        "t = 'it''s\n'\n",
        "/* a comment\nover lines */\n",
        "switch (k) {\ncase 1:\n  z = 1\n  break\ndefault:\n  z = 0\n}\n",
        "do\n  n += 1\nuntil n > 3\n",
        "for (i = 0;\n i < 3;\n i += 1)\n  q[i] = 0\n",
        "#define next\n",
        "begin\n  var u, v;\n  u = v\nend\n",
        "f(1,\n  2)\n",
        "var p, q,\nr\ns = p\n",
        "g(1,\n  2,\n)\n",
        "{\n{\n}\n",
        "}\n",
        "else e = 1\n",
        "w = (1 +\n",
        "case 2: r = 1\n",
        "m = \"open\n",
        "/* open\n",
        "return\n",
        "x = 100001\n.y\n",
        "x = 3(4)\n",
        "y = ((\n",
    };
    // Taken from the array, now 26, so that pieces added at the end are picked without a change
    // here.
    constexpr std::uint32_t kCount = sizeof kPieces / sizeof kPieces[0];
    std::string text;
    // The start depends only on the seed, so a seed named in a failure rebuilds the same script.
    // The unsigned product wraps modulo 2^32, and the + 1 gives seed 0 a nonzero start as well.
    // That matters because the shifts below turn zero into zero, and every pick would then be
    // piece 0.
    std::uint32_t s = seed * 2654435761u + 1;
    for (int i = 0; i < pieces; ++i) {
        // One round of the 32-bit xorshift generator, whose shifts of 13, 17 and 5 lead through
        // all nonzero states before repeating. Changing them changes every script, and with them
        // the totals that PiecesFindWhatTheWholeCheckFinds asks for.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Mostly valid pieces, so that errors do not end every section early.
        const std::uint32_t pick = s % 100 < 96 ? s % 15 : s % kCount;
        // A state of 50 has the remainder 50 by 100, below 96, and picks 50 % 15 = 5, the string
        // with a doubled quote. A state of 197 has the remainder 97 and picks from the full table,
        // 197 % 26 = 15, the block left open. About 4 picks in 100 use the full table, so roughly
        // two in five scripts of 30 pieces contain one of the last 11.
        text += kPieces[pick];
    }
    return text;
}

} // namespace

// The check in pieces on threads, each from a guess confirmed or redone,
// finds exactly what the check from the start finds, wherever the cuts fall.
TEST(SyntaxCheckThreads, PiecesFindWhatTheWholeCheckFinds)
{
    int withErrors = 0;
    // One object goes through all 900 calls, and the totals wanted at the end rely on each call
    // adding to it. A single call on at most seven threads could not come near 300.
    gml::PieceCounts counts;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const LineBuffer lines = Lines(PieceScript(seed, 30));
        // Worked out once per seed, then held against three thread counts and two runs on raw
        // bytes.
        const std::string whole = Describe(Sequential(lines));
        // Adds 1 for a script with errors and 0 for a clean one.
        withErrors += !whole.empty();
        for (unsigned threads : {2u, 3u, 7u})
            ASSERT_EQ(Describe(CheckSyntax(lines, threads, 1, &counts)), whole)
                << "seed " << seed << ", " << threads << " threads\n" << PieceScript(seed, 30);
        // The same from the file's bytes as they are, as scrivelle-check
        // reads them: without a line buffer, in pieces on threads too.
        const std::string text = PieceScript(seed, 30);
        // Exactly as many bytes as the text, with no terminating zero, so the length has to travel
        // beside the pointer. Reading past the last byte would leave the allocation, which a
        // memory checker can notice.
        std::unique_ptr<char[]> bytes(new char[text.size()]);
        std::memcpy(bytes.get(), text.data(), text.size());
        // Ownership of the bytes moves into the block, and the pointer is null afterwards. The
        // length comes from text, which still holds its own copy.
        const gml::BlockLines block(std::move(bytes), text.size());
        // The same block is checked on one thread and then on three, so a check must leave it as
        // it found it.
        ASSERT_EQ(Describe(CheckSyntax(block, 1)), whole) << "seed " << seed << ", bytes";
        ASSERT_EQ(Describe(CheckSyntax(block, 3, 1)), whole) << "seed " << seed << ", bytes, 3 threads";
    }
    // Both ways were taken often: errors and clean scripts, guesses that
    // held and pieces done again.
    EXPECT_GT(withErrors, 30);
    // With the bound above, at least 31 of the 300 scripts have errors and at least 31 are clean.
    // If a change to kPieces or the generator breaks this, the mix has become one-sided and the
    // comparisons prove less.
    EXPECT_LT(withErrors, 270);
    EXPECT_GT(counts.confirmed, 300);
    // A redone piece is one whose guessed starting state was wrong. Without enough of them, only
    // the easy way of joining pieces would have been compared.
    EXPECT_GT(counts.redone, 300);
}

// A piece that begins inside a block opened before it, where its guess
// holds, and ends the section: the block's error is still reported, at the
// section's end, as the check from the start reports it.
TEST(SyntaxCheckThreads, ASectionEndingInABlockOfThePieceBefore)
{
    std::string text = "{\n";
    for (int i = 0; i < 200; ++i) text += "a = 1\n";
    text += "#define b\nc = 1\n";
    const LineBuffer lines = Lines(text);
    const std::string whole = Describe(Sequential(lines));
    ASSERT_EQ(whole, "201:6: '}' expected to close the '{' at 1:1\n");
    gml::PieceCounts counts;
    EXPECT_EQ(Describe(CheckSyntax(lines, 4, 1, &counts)), whole);
    // Four threads make three cuts, and each guess must hold although the pieces begin inside a
    // block they have not seen opened. If a piece were redone, the errors would still agree, but
    // the joining of confirmed pieces would not have been tried.
    EXPECT_EQ(counts.confirmed, 3);

    // Its error stands after the section's last token, even where only a
    // comment follows it, or at a comment that runs to the section's end.
    struct {
        const char* tail;
        const char* expected;
    } const kEnds[] = {
        {"// done\n\n#define b\nc = 1\n", "201:6: '}' expected to close the '{' at 1:1\n"},
        {"/* open\n\n#define b\nc = 1\n", "202:1: the comment opened at 202:1 is never closed\n"},
    };
    for (const auto& end : kEnds) {
        std::string ending = "{\n";
        for (int i = 0; i < 200; ++i) ending += "a = 1\n";
        const LineBuffer endingLines = Lines(ending + end.tail);
        // Checks the reference against fixed text before the threads are compared with the same
        // text, so a failure here points at the sequential check and not at the pieces.
        ASSERT_EQ(Describe(Sequential(endingLines)), end.expected);
        // Fresh for each ending, because the numbers add up over calls and the first ending could
        // otherwise satisfy the bound for the second.
        gml::PieceCounts endCounts;
        EXPECT_EQ(Describe(CheckSyntax(endingLines, 4, 1, &endCounts)), end.expected);
        // At least two of the three guesses must hold; one piece may be done again without failing
        // the test.
        EXPECT_GE(endCounts.confirmed, 2);
    }
}

// Without a highlighter's own rules a word is a run of bytes from 0x21 on:
// the blank and the control bytes below it part words, '!' and every byte
// above, 0x7F and the upper half included, belong to them.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <string>

using namespace scrivelle;
using fixture::Make;

namespace {

TEST(WordChars, TheDefaultWordCharactersStartAt0x21)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(testing::Message() << "byte " << c);
        EXPECT_EQ(IsWordChar(nullptr, static_cast<unsigned char>(c)), c >= 0x21);
    }
}

// The word commands use the same boundary: a double click on "a?b" takes
// all three bytes when ? is a word character, Ctrl+Right stops behind it
// otherwise, and Ctrl+Backspace takes it along.
TEST(WordChars, TheWordCommandsPartWordsJustBelow0x21)
{
    for (const unsigned char c : {0x09, 0x1F, 0x20, 0x21, 0x22, 0x7F, 0xA0, 0xFF}) {
        SCOPED_TRACE(testing::Message() << "byte " << int(c));
        const bool word = c >= 0x21;
        std::string line = "ab";
        line += char(c);
        line += "cd";

        EditorState s = Make({line});
        SelectWordAt(s, At(1, 1));
        EXPECT_EQ(s.caret, At(1, word ? 6 : 3));

        s = Make({line});
        Execute(s, Command::ecWordRight);
        EXPECT_EQ(s.caret.line, LineNo(1));
        if (word) EXPECT_EQ(s.caret.col, ColNo(6));
        else EXPECT_LE(s.caret.col, ColNo(4));

        s = Make({line}, At(1, 6));
        Execute(s, Command::ecDeleteLastWord);
        EXPECT_EQ(fixture::Lines(s)[0], word ? std::string() : line.substr(0, 3));
    }
}

} // namespace

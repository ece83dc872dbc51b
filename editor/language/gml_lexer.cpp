/*
 * Turns script lines into tokens, one for each call of next(), with comments and strings running
 * on over line ends. loadLine() makes a line current and startLine() checks it for "#define",
 * which ends the section; a string still open there goes out before the SectionEnd. What has to
 * outlast a line is held in members, which state() copies out and the second constructor takes up
 * again, so a text can be lexed in pieces. Token texts are views into the lines, not copies.
 */
#include "gml_lexer.h"

#include "vocabulary/gml_chars.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace scrivelle::gml {

namespace {

enum Class : std::uint8_t { kBlank, kLetter, kDigit, kOther };

// The class of each byte value is worked out at compile time, so the inner loops need one lookup
// per character. Bytes 0 to 32, control characters included, count as blanks.
struct Classes {
    Class c[256];
    constexpr Classes() : c()
    {
        for (int i = 0; i < 256; ++i) {
            const auto b = static_cast<unsigned char>(i);
            if (i <= 32) c[i] = kBlank;
            else if (IsNameStart(b)) c[i] = kLetter;
            else if (IsDigit(b)) c[i] = kDigit;
            else c[i] = kOther;
        }
    }
};
constexpr Classes kClasses;

// The cast is needed where char is signed: a byte above 127 would otherwise index in front of the
// table.
inline Class ClassOf(char ch) { return kClasses.c[static_cast<unsigned char>(ch)]; }
// IsNameChar, through the table.
inline bool IsWord(char ch) { const Class k = ClassOf(ch); return k == kLetter || k == kDigit; }
inline bool Digit(char ch) { return IsDigit(static_cast<unsigned char>(ch)); }
inline bool HexDigit(char ch) { return IsHexDigit(static_cast<unsigned char>(ch)); }

// Blanks may stand before the word, and what follows it is not looked at.
bool IsDefineLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.size() - i >= 7 && std::memcmp(line.data() + i, "#define", 7) == 0;
}

// Up to 8 bytes packed into a number, the first in the lowest byte.
std::uint64_t Pack(std::string_view w)
{
    // "if" packs to 0x6669: "i" is 0x69 in the lowest byte, "f" is 0x66 in the next. Bytes after
    // the eighth are dropped, which is why Keyword() compares "globalvar" by itself.
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < w.size() && i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(w[i])) << (8 * i);
    return v;
}

// The keywords in a table of 64 slots, placed by a multiplicative hash of
// their packed bytes; the multiplier is searched once so that no two share a
// slot, and a word is then a keyword exactly when its slot holds it.
struct KeywordTable {
    struct Slot {
        std::uint64_t packed = 0;
        Tok tok = Tok::Name;
    };
    Slot slots[64];
    std::uint64_t multiplier = 0;

    // Takes the top 6 bits of the 64-bit product, a number from 0 to 63.
    static unsigned slotOf(std::uint64_t packed, std::uint64_t m) { return static_cast<unsigned>((packed * m) >> 58); }

    KeywordTable()
    {
        static const struct {
            const char* word;
            Tok tok;
        } kWords[] = {
            {"if", Tok::If},         {"do", Tok::Do},         {"or", Tok::Or},         {"for", Tok::For},
            {"var", Tok::Var},       {"not", Tok::Not},       {"and", Tok::And},       {"xor", Tok::Xor},
            {"div", Tok::Div},       {"mod", Tok::Mod},       {"end", Tok::RBrace},    {"then", Tok::Then},
            {"else", Tok::Else},     {"with", Tok::With},     {"case", Tok::Case},     {"exit", Tok::Exit},
            {"while", Tok::While},   {"until", Tok::Until},   {"break", Tok::Break},   {"begin", Tok::LBrace},
            {"repeat", Tok::Repeat}, {"switch", Tok::Switch}, {"return", Tok::Return}, {"default", Tok::Default},
            {"continue", Tok::Continue},
        };
        // Tries one multiplier after another until the words all land in different slots; there is
        // no other way out. A word listed twice would clash with itself under every multiplier,
        // more than 64 words could never fit, and a word of more than eight letters would lose its
        // tail in Pack().
        for (std::uint64_t m = 0x9E3779B97F4A7C15ull;; m += 0x632BE59BD9B4E019ull) {
            bool used[64] = {};
            bool clash = false;
            for (const auto& w : kWords) {
                const unsigned i = slotOf(Pack(w.word), m);
                if (used[i]) {
                    clash = true;
                    break;
                }
                used[i] = true;
            }
            if (clash) continue;
            multiplier = m;
            for (const auto& w : kWords) slots[slotOf(Pack(w.word), m)] = Slot{Pack(w.word), w.tok};
            return;
        }
    }
};

const KeywordTable kKeywords;

// `end` is the end of the line that holds the word.
inline Tok Keyword(std::string_view w, const char* end)
{
    // The shortest keyword has two letters and the longest nine; any other length is a name
    // without a lookup.
    if (w.size() < 2 || w.size() > 9) return Tok::Name;
    if (w.size() == 9) return w == "globalvar" ? Tok::Globalvar : Tok::Name;
    std::uint64_t v = 0;
    // Loads eight bytes at once where the line still has that many from the word's start, then
    // masks off what follows the word: for "if" the mask is 0xFFFF. Near the line's end Pack()
    // builds the same number without reading past it.
    if (std::endian::native == std::endian::little && end - w.data() >= 8) {
        std::memcpy(&v, w.data(), 8);
        if (w.size() < 8) v &= (std::uint64_t(1) << (8 * w.size())) - 1;
    } else {
        v = Pack(w);
    }
    const KeywordTable::Slot& slot = kKeywords.slots[KeywordTable::slotOf(v, kKeywords.multiplier)];
    // The comparison turns away names that merely hash to a keyword's slot. An unused slot holds
    // Name itself.
    return slot.packed == v ? slot.tok : Tok::Name;
}

// The end of a number's run of digits and dots from `q` on; a dot that a
// letter follows is not the number's.
inline const char* NumberEnd(const char* q, const char* e)
{
    while (q < e && (Digit(*q) || (*q == '.' && !(q + 1 < e && ClassOf(q[1]) == kLetter)))) ++q;
    return q;
}

} // namespace

// With the name's own end given as the line's, nothing behind the view is read.
Tok KeywordOf(std::string_view name) { return Keyword(name, name.data() + name.size()); }

namespace {

// Lines looked at per call of next() without a token before it gives up
// for the moment.
constexpr int kLinesPerCall = 4096;

} // namespace

Lexer::Lexer(const ScriptLines& lines) : reader_(lines.reader()), count_(lines.count()), endLine_(count_) {}

// The end is cut to the lines there are. When it lies short of the text's last line, next()
// finishes with PieceEnd instead of SectionEnd.
Lexer::Lexer(const ScriptLines& lines, const LexerState& from, LineNo lastLine)
    : reader_(lines.reader()), count_(lines.count()), endLine_(std::min(lastLine, LineNo(count_)))
{
    line_ = from.line;
    inComment_ = from.inComment;
    commentStart_ = from.commentStart;
    inString_ = from.inString;
    quote_ = from.quote;
    skipping_ = from.skipping;
    stringStart_ = from.stringStart;
    lastLine_ = from.lastLine;
    lastLen_ = from.lastLen;
}

// Holds a line but no column: a lexer built from it starts on the line after, so the rest of the
// current line is not read again.
LexerState Lexer::state() const
{
    LexerState s;
    s.line = line_;
    s.inComment = inComment_;
    s.commentStart = commentStart_;
    s.inString = inString_;
    s.quote = quote_;
    s.skipping = skipping_;
    s.stringStart = stringStart_;
    s.lastLine = lastLine_;
    s.lastLen = lastLen_;
    return s;
}

// Asks the reader for a new batch only when line n is outside the one at hand. On failure line_
// and text_ stay as they were, so the closing tokens can still be placed by them.
bool Lexer::loadLine(LineNo n)
{
    if (n > endLine_) return false;
    if (n < batchFirst_ || n >= batchFirst_ + batchCount_) {
        batchFirst_ = n;
        batchCount_ = reader_->views(n, batch_, kBatch);
        if (batchCount_ <= 0) return false;
    }
    line_ = n;
    text_ = batch_[n - batchFirst_];
    p_ = text_.data();
    return true;
}

// False means a "#define" line: nothing on it is lexed, and pendingEnd_ has the next call of
// next() close the section. The test runs on each new line before comments and strings are
// considered, so neither can hide a "#define". lastLine_ is left alone then, because sectionEnd()
// places its token by it.
bool Lexer::startLine()
{
    if (IsDefineLine(text_)) {
        pendingEnd_ = true;
        p_ = text_.data() + text_.size();
        return false;
    }
    lastLine_ = line_;
    lastLen_ = static_cast<int>(text_.size());
    return true;
}

// Stands behind the last character of the last line begun, or in column 1 when there has been
// none.
Token Lexer::sectionEnd()
{
    Token t;
    t.kind = Tok::SectionEnd;
    if (lastLine_ > LineNo(0)) {
        t.line = lastLine_;
        t.col = ColNo::fromOffset(lastLen_);
    } else {
        t.line = std::max(line_, LineNo(1));
        t.col = ColNo(1);
    }
    return t;
}

// Lines are still loaded and tested for "#define" while skipping, and that is where next() clears
// the flag.
void Lexer::skipSection()
{
    skipping_ = true;
    inComment_ = false;
    inString_ = false;
}

Token Lexer::next()
{
    // Once the text has ended, further calls give its SectionEnd again.
    if (done_) return sectionEnd();
    if (pendingEnd_) {
        // The "#define" line on line_ ends this section; the next one
        // starts after it.
        pendingEnd_ = false;
        // An open string takes two calls: this one returns OpenString and sets pendingEnd_ again,
        // and the following one, with inString_ now false, returns the SectionEnd.
        const Token t = inString_ ? openString() : sectionEnd();
        // Notes where a comment still open at the section's end began; a default Place stands for
        // none.
        if (t.kind == Tok::SectionEnd) endComment_ = inComment_ ? commentStart_ : Place{};
        inComment_ = inString_ = skipping_ = false;
        if (t.kind == Tok::OpenString) {
            pendingEnd_ = true; // the SectionEnd comes next
            return t;
        }
        // The "#define" line now counts as the last one begun, so a following section without
        // lines ends there.
        lastLine_ = line_;
        lastLen_ = static_cast<int>(text_.size());
        return t;
    }
    // Bounds the work of one call: in a very long comment, say, an empty Token goes out on the
    // 4096th new line. Nothing is lost by it, and the caller simply calls again.
    int budget = kLinesPerCall;
    const char* e = text_.data() + text_.size();
    for (;;) {
        if (p_ == e) {
            if (!loadLine(line_ + 1)) {
                if (endLine_ < LineNo(count_)) {
                    // The end of this piece of the text: the rest is someone
                    // else's.
                    Token t;
                    // An open string or comment is not reported here; it stays in the members for
                    // state() to hand on.
                    t.kind = Tok::PieceEnd;
                    t.line = std::max(line_, LineNo(1));
                    return t;
                }
                // With the flag cleared, the next call arrives here again and gives the
                // SectionEnd.
                if (inString_) {
                    inString_ = false;
                    return openString();
                }
                done_ = true;
                endComment_ = inComment_ ? commentStart_ : Place{};
                return sectionEnd();
            }
            // p_ has moved to another line, so `e` has to follow before the two are compared.
            e = text_.data() + text_.size();
            // pendingEnd_ is set by now, so this recursion goes one level deep and returns at
            // once.
            if (!startLine()) return next();
            if (--budget == 0) return Token{};
            continue;
        }
        if (skipping_) {
            p_ = e;
            continue;
        }
        if (inComment_) {
            const char* q = p_;
            for (;;) {
                q = static_cast<const char*>(std::memchr(q, '*', static_cast<std::size_t>(e - q)));
                // A star at the very end of a line closes nothing, since its "/" must stand on the
                // same line.
                if (!q || q + 1 >= e) {
                    q = nullptr;
                    break;
                }
                if (q[1] == '/') break;
                ++q;
            }
            if (!q) {
                p_ = e;
                continue;
            }
            p_ = q + 2;
            inComment_ = false;
            continue;
        }
        if (inString_) {
            const void* close = std::memchr(p_, quote_, static_cast<std::size_t>(e - p_));
            if (!close) {
                p_ = e;
                continue;
            }
            p_ = static_cast<const char*>(close) + 1;
            if (p_ < e && *p_ == quote_) {
                ++p_; // a doubled quote goes on with the string
                continue;
            }
            inString_ = false;
            // The token of the opening line goes out, its text reaching only to that line's end,
            // while p_ already stands behind the closing quote.
            return stringStart_;
        }

        const char* s = p_;
        const char ch = *s;
        Token t;
        t.line = line_;
        t.col = ColNo::fromOffset(static_cast<int>(s - text_.data()));
        switch (ClassOf(ch)) {
        case kBlank:
            ++p_;
            while (p_ < e && ClassOf(*p_) == kBlank) ++p_;
            continue;
        case kLetter: {
            const char* q = s + 1;
            while (q < e && IsWord(*q)) ++q;
            p_ = q;
            t.text = std::string_view(s, static_cast<std::size_t>(q - s));
            // Gets the line's end rather than the word's, which lets Keyword() load eight bytes at
            // once.
            t.kind = Keyword(t.text, e);
            return t;
        }
        case kDigit: {
            // The whole run of digits and dots, as Game Maker 8 reads a
            // number ("1.5", "1.", "1.1.25", "0..5"), but in "100001.x" the
            // dot is a member's.
            const char* q = NumberEnd(s + 1, e);
            // An exponent is taken only when digits follow it.
            if (q < e && (*q == 'e' || *q == 'E')) {
                // "1e-3" is one number, but in "1else" no digit follows the "e", so the number is
                // "1" and "else" is read next.
                const char* r = q + 1;
                if (r < e && (*r == '+' || *r == '-')) ++r;
                if (r < e && Digit(*r)) {
                    while (r < e && Digit(*r)) ++r;
                    q = r;
                }
            }
            p_ = q;
            t.kind = Tok::Number;
            t.text = std::string_view(s, static_cast<std::size_t>(q - s));
            return t;
        }
        case kOther: break;
        }
        // Punctuation, strings, comments and the rest.
        const char n1 = s + 1 < e ? s[1] : '\0';
        // An operator has at most two characters, so "<<=" comes out as Shl and Assign. At the
        // line's end n1 is NUL, which matches no second character, so operators do not join across
        // lines.
        int len = 1;
        switch (ch) {
        case '"':
        case '\'': {
            t.kind = Tok::String;
            // A doubled quote inside a string is read as part of it (where
            // Game Maker might see two strings side by side, the check
            // accepts either way).
            const char* from = s + 1;
            for (;;) {
                const void* close = std::memchr(from, ch, static_cast<std::size_t>(e - from));
                if (!close) break;
                from = static_cast<const char*>(close) + 1;
                // In 'it''s' the quote after "t" has another behind it, so the search goes on and
                // all seven characters make one token.
                if (from < e && *from == ch) {
                    ++from;
                    continue;
                }
                p_ = from;
                t.text = std::string_view(s, static_cast<std::size_t>(p_ - s));
                return t;
            }
            // It goes on over the next lines.
            t.text = std::string_view(s, static_cast<std::size_t>(e - s));
            // Nothing is returned yet: whether this becomes a String or an OpenString depends on
            // whether a closing quote comes before the section's end.
            stringStart_ = t;
            quote_ = ch;
            inString_ = true;
            p_ = e;
            continue;
        }
        case '/':
            if (n1 == '/') {
                p_ = e;
                continue;
            }
            if (n1 == '*') {
                p_ = s + 2;
                inComment_ = true;
                commentStart_ = Place{t.line, t.col};
                continue;
            }
            if (n1 == '=') t.kind = Tok::SlashAssign, len = 2;
            else t.kind = Tok::Slash;
            break;
        case '.':
            // ".5" is a number; a dot with no digit behind it is a Dot.
            if (Digit(n1)) {
                const char* q = NumberEnd(s + 1, e);
                p_ = q;
                t.kind = Tok::Number;
                t.text = std::string_view(s, static_cast<std::size_t>(q - s));
                return t;
            }
            t.kind = Tok::Dot;
            break;
        case '$': {
            const char* q = s + 1;
            while (q < e && HexDigit(*q)) ++q;
            p_ = q;
            t.kind = Tok::Number;
            t.text = std::string_view(s, static_cast<std::size_t>(q - s));
            return t;
        }
        case '{': t.kind = Tok::LBrace; break;
        case '}': t.kind = Tok::RBrace; break;
        case '(': t.kind = Tok::LParen; break;
        case ')': t.kind = Tok::RParen; break;
        case '[': t.kind = Tok::LBracket; break;
        case ']': t.kind = Tok::RBracket; break;
        case ',': t.kind = Tok::Comma; break;
        case ';': t.kind = Tok::Semicolon; break;
        case ':':
            if (n1 == '=') t.kind = Tok::ColonAssign, len = 2;
            else t.kind = Tok::Colon;
            break;
        case '=':
            if (n1 == '=') t.kind = Tok::EqEq, len = 2;
            else t.kind = Tok::Assign;
            break;
        case '+':
            if (n1 == '=') t.kind = Tok::PlusAssign, len = 2;
            else t.kind = Tok::Plus;
            break;
        case '-':
            if (n1 == '=') t.kind = Tok::MinusAssign, len = 2;
            else t.kind = Tok::Minus;
            break;
        case '*':
            if (n1 == '=') t.kind = Tok::StarAssign, len = 2;
            else t.kind = Tok::Star;
            break;
        case '|':
            if (n1 == '=') t.kind = Tok::OrAssign, len = 2;
            else if (n1 == '|') t.kind = Tok::OrOr, len = 2;
            else t.kind = Tok::Bar;
            break;
        case '&':
            if (n1 == '=') t.kind = Tok::AndAssign, len = 2;
            else if (n1 == '&') t.kind = Tok::AndAnd, len = 2;
            else t.kind = Tok::Amp;
            break;
        case '^':
            if (n1 == '=') t.kind = Tok::XorAssign, len = 2;
            else if (n1 == '^') t.kind = Tok::XorXor, len = 2;
            else t.kind = Tok::Caret;
            break;
        case '<':
            // "<>" gives the same kind as "!=", so a reader of tokens that must tell them apart
            // has to look at the text.
            if (n1 == '=') t.kind = Tok::LessEq, len = 2;
            else if (n1 == '>') t.kind = Tok::NotEq, len = 2;
            else if (n1 == '<') t.kind = Tok::Shl, len = 2;
            else t.kind = Tok::Less;
            break;
        case '>':
            if (n1 == '=') t.kind = Tok::GreaterEq, len = 2;
            else if (n1 == '>') t.kind = Tok::Shr, len = 2;
            else t.kind = Tok::Greater;
            break;
        case '!':
            if (n1 == '=') t.kind = Tok::NotEq, len = 2;
            else t.kind = Tok::Bang;
            break;
        case '~': t.kind = Tok::Tilde; break;
        case '%': t.kind = Tok::Percent; break;
        // Any other character still becomes a token of one byte, so reading moves on behind it.
        default: t.kind = Tok::BadChar; break;
        }
        p_ = s + len;
        t.text = std::string_view(s, static_cast<std::size_t>(len));
        return t;
    }
}

// Keeps the place and text of the opening line and changes only the kind.
Token Lexer::openString() const
{
    Token t = stringStart_;
    t.kind = Tok::OpenString;
    return t;
}

} // namespace scrivelle::gml

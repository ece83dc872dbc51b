#include "highlighter.h"

#include "failure.h"
#include "up_to_nul.h"
#include "vocabulary/gml_chars.h"
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <array>

namespace scrivelle {

namespace {

// What the first character of a token decides, in the normal state.
enum class Start : std::uint8_t { Other, Slash, Apostrophe, Letter, Digit, Dollar, Hash, Blank };

constexpr std::array<Start, 256> MakeStartTable()
{
    std::array<Start, 256> t{};
    for (int c = 0x01; c <= 0x20; ++c) t[c] = Start::Blank;
    for (int c = 0; c < 256; ++c) {
        if (gml::IsNameStart(static_cast<unsigned char>(c))) t[c] = Start::Letter;
        else if (gml::IsDigit(static_cast<unsigned char>(c))) t[c] = Start::Digit;
    }
    t['/'] = Start::Slash;
    t['\''] = Start::Apostrophe;
    t['$'] = Start::Dollar;
    t['#'] = Start::Hash;
    return t;
}
constexpr auto kStart = MakeStartTable();

using gml::IsDigit;
using gml::IsHexDigit;
constexpr unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The case-blind order of the keyword list. Keywords and candidates are made
// of A to Z, digits and the underscore, so comparing upper-cased bytes agrees
// with any locale's case-blind comparison where it matters: on equality.
int CompareCaseBlind(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Upper(static_cast<unsigned char>(a[i]));
        const unsigned char y = Upper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Where the block comment that has its body from `from` on ends: just behind
// its "*/", or npos when the line holds none.
std::size_t BlockCommentEnd(std::string_view line, std::size_t from)
{
    const std::size_t close = line.find("*/", from);
    return close == std::string_view::npos ? close : close + 2;
}

// Word characters: the identifier set of this program is every byte from
// 0x21 to 0xFF (gml::IsWordByte). The word-break set starts as 22
// punctuation characters and loses every character of the identifier set,
// which leaves it empty here.
void MakeWordChars(bool (&word)[256])
{
    bool identifier[256] = {};
    for (int c = 0; c < 256; ++c) identifier[c] = gml::IsWordByte(static_cast<unsigned char>(c));
    bool wordBreak[256] = {};
    for (unsigned char c : std::string_view("\"!'()*+,-./:;=?[\\]^{|}")) wordBreak[c] = true;
    for (int c = 0; c < 256; ++c)
        if (identifier[c]) wordBreak[c] = false;
    for (int c = 0; c < 256; ++c) word[c] = identifier[c] && !wordBreak[c];
}

} // namespace

void TokenProgressGuard::next(int tokenLength)
{
    if (tokenLength > 0) {
        lastWasEmpty_ = false;
        return;
    }
    if (lastWasEmpty_) throw Failure("The highlighter seems to be in an infinite loop");
    lastWasEmpty_ = true;
}

Highlighter::Highlighter() : Highlighter(vocabulary::Keywords()) {}

Highlighter::Highlighter(const std::vector<std::string_view>& keywords)
{
    for (std::string_view k : keywords) {
        std::string upper(k);
        for (char& c : upper) c = static_cast<char>(Upper(static_cast<unsigned char>(c)));
        keywords_.push_back(std::move(upper));
    }
    const auto less = [](const std::string& a, const std::string& b) { return CompareCaseBlind(a, b) < 0; };
    const auto same = [](const std::string& a, const std::string& b) { return CompareCaseBlind(a, b) == 0; };
    std::sort(keywords_.begin(), keywords_.end(), less);
    keywords_.erase(std::unique(keywords_.begin(), keywords_.end(), same), keywords_.end());
    MakeWordChars(wordChars_);
}

bool Highlighter::isKeyword(std::string_view word) const
{
    std::size_t lo = 0, hi = keywords_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = CompareCaseBlind(keywords_[mid], word);
        if (c == 0) return true;
        if (c < 0) lo = mid + 1;
        else hi = mid;
    }
    return false;
}

std::vector<Token> Highlighter::tokenize(std::string_view line, LineState start) const
{
    std::vector<Token> tokens;
    tokenize(line, start, tokens);
    return tokens;
}

LineState Highlighter::tokenize(std::string_view fullLine, LineState start, std::vector<Token>& out) const
{
    out.clear();
    const std::string_view line = UpToNul(fullLine);
    const std::size_t n = line.size();
    const auto at = [&](std::size_t i) -> unsigned char {
        return i < n ? static_cast<unsigned char>(line[i]) : 0;
    };
    LineState state = start;
    std::size_t pos = 0;
    TokenProgressGuard guard;
    const auto emit = [&](std::size_t end, TokenKind kind) {
        guard.next(static_cast<int>(end - pos));
        out.push_back(Token{static_cast<int>(pos), static_cast<int>(end - pos), kind});
        pos = end;
    };

    // A line that starts inside a block comment continues it up to its "*/".
    if (state == LineState::BlockComment && n > 0) {
        const std::size_t end = BlockCommentEnd(line, 0);
        if (end == std::string_view::npos) {
            emit(n, TokenKind::Comment);
            return state;
        }
        emit(end, TokenKind::Comment);
        state = LineState::Normal;
    }

    while (pos < n) {
        std::size_t end = pos + 1;
        switch (kStart[at(pos)]) {
        case Start::Slash:
            if (at(pos + 1) == '*') {
                // The "*" of the opening never also closes it.
                end = BlockCommentEnd(line, pos + 2);
                if (end == std::string_view::npos) {
                    emit(n, TokenKind::Comment);
                    return LineState::BlockComment;
                }
                emit(end, TokenKind::Comment);
            } else if (at(pos + 1) == '/') {
                emit(n, TokenKind::Comment);
            } else {
                emit(end, TokenKind::Symbol);
            }
            break;
        case Start::Apostrophe: {
            // Two apostrophes right after the opening one belong to the
            // string; a doubled apostrophe later on closes it.
            std::size_t from = pos + 1;
            if (at(from) == '\'' && at(from + 1) == '\'') from += 2;
            const std::size_t close = line.find('\'', std::min(from, n));
            emit(close == std::string_view::npos ? n : close + 1, TokenKind::String);
            break;
        }
        case Start::Letter: {
            while (gml::IsNameChar(at(end))) ++end;
            const bool keyword = isKeyword(line.substr(pos, end - pos));
            emit(end, keyword ? TokenKind::Keyword : TokenKind::Identifier);
            break;
        }
        case Start::Digit:
            for (;;) {
                const unsigned char c = at(end);
                if (IsDigit(c) || c == 'E' || c == 'e') {
                    ++end;
                } else if (c == '.' && at(end + 1) != '.') {
                    ++end;
                } else if (c == 'x') {
                    ++end;
                    while (IsHexDigit(at(end))) ++end;
                    break;
                } else {
                    break;
                }
            }
            emit(end, TokenKind::Number);
            break;
        case Start::Dollar:
            while (IsHexDigit(at(end))) ++end;
            emit(end, TokenKind::Number);
            break;
        case Start::Hash:
            while (IsDigit(at(end))) ++end;
            emit(end, TokenKind::String);
            break;
        case Start::Blank:
            while (at(end) >= 0x01 && at(end) <= 0x20) ++end;
            emit(end, TokenKind::Space);
            break;
        case Start::Other:
            emit(end, TokenKind::Symbol);
            break;
        }
    }
    return state;
}

} // namespace scrivelle

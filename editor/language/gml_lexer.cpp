#include "gml_lexer.h"

#include <cstring>

namespace scrivelle::gml {

namespace {

enum Class : std::uint8_t { kBlank, kLetter, kDigit, kOther };

struct Classes {
    Class c[256];
    constexpr Classes() : c()
    {
        for (int i = 0; i < 256; ++i) {
            if (i <= 32) c[i] = kBlank;
            else if ((i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z') || i == '_') c[i] = kLetter;
            else if (i >= '0' && i <= '9') c[i] = kDigit;
            else c[i] = kOther;
        }
    }
};
constexpr Classes kClasses;

inline Class ClassOf(char ch) { return kClasses.c[static_cast<unsigned char>(ch)]; }
inline bool IsWord(char ch) { const Class k = ClassOf(ch); return k == kLetter || k == kDigit; }
inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
inline bool IsHex(char ch) { return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }

bool IsDefineLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.size() - i >= 7 && std::memcmp(line.data() + i, "#define", 7) == 0;
}

Tok Keyword(std::string_view w)
{
    struct Entry { const char* word; Tok tok; };
    // By length, then by spelling.
    static constexpr Entry k2[] = {{"if", Tok::If}, {"do", Tok::Do}, {"or", Tok::Or}};
    static constexpr Entry k3[] = {{"for", Tok::For}, {"var", Tok::Var}, {"not", Tok::Not}, {"and", Tok::And},
                                   {"xor", Tok::Xor}, {"div", Tok::Div}, {"mod", Tok::Mod}, {"end", Tok::RBrace}};
    static constexpr Entry k4[] = {{"then", Tok::Then}, {"else", Tok::Else}, {"with", Tok::With},
                                   {"case", Tok::Case}, {"exit", Tok::Exit}};
    static constexpr Entry k5[] = {{"while", Tok::While}, {"until", Tok::Until}, {"break", Tok::Break},
                                   {"begin", Tok::LBrace}};
    static constexpr Entry k6[] = {{"repeat", Tok::Repeat}, {"switch", Tok::Switch}, {"return", Tok::Return}};
    static constexpr Entry k7[] = {{"default", Tok::Default}};
    static constexpr Entry k8[] = {{"continue", Tok::Continue}};
    static constexpr Entry k9[] = {{"globalvar", Tok::Globalvar}};
    const auto find = [&](const auto& table) {
        for (const Entry& e : table)
            if (std::memcmp(e.word, w.data(), w.size()) == 0) return e.tok;
        return Tok::Name;
    };
    switch (w.size()) {
    case 2: return find(k2);
    case 3: return find(k3);
    case 4: return find(k4);
    case 5: return find(k5);
    case 6: return find(k6);
    case 7: return find(k7);
    case 8: return find(k8);
    case 9: return find(k9);
    default: return Tok::Name;
    }
}

// Lines looked at per call of next() without a token before it gives up
// for the moment.
constexpr int kLinesPerCall = 4096;

} // namespace

Lexer::Lexer(const LineBuffer& lines) : lines_(lines) {}

bool Lexer::loadLine(int n)
{
    if (n < batchFirst_ || n >= batchFirst_ + batchCount_) {
        if (n > lines_.count()) return false;
        batchFirst_ = n;
        batchCount_ = lines_.views(LineNo(n), batch_, 256);
        if (batchCount_ <= 0) return false;
    }
    line_ = n;
    text_ = batch_[n - batchFirst_];
    p_ = text_.data();
    return true;
}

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

Token Lexer::sectionEnd()
{
    Token t;
    t.kind = Tok::SectionEnd;
    if (lastLine_ > 0) {
        t.line = lastLine_;
        t.col = lastLen_ + 1;
    } else {
        t.line = line_ > 0 ? line_ : 1;
        t.col = 1;
    }
    return t;
}

void Lexer::skipSection()
{
    skipping_ = true;
    inComment_ = false;
    inString_ = false;
}

Token Lexer::next()
{
    if (done_) return sectionEnd();
    if (pendingEnd_) {
        // The "#define" line on line_ ends this section; the next one
        // starts after it.
        pendingEnd_ = false;
        const Token t = inString_ ? openString() : sectionEnd();
        inComment_ = inString_ = skipping_ = false;
        if (t.kind == Tok::OpenString) {
            pendingEnd_ = true; // the SectionEnd comes next
            return t;
        }
        lastLine_ = line_;
        lastLen_ = static_cast<int>(text_.size());
        return t;
    }
    int budget = kLinesPerCall;
    const char* e = text_.data() + text_.size();
    for (;;) {
        if (p_ == e) {
            if (!loadLine(line_ + 1)) {
                if (inString_) {
                    inString_ = false;
                    return openString();
                }
                done_ = true;
                return sectionEnd();
            }
            e = text_.data() + text_.size();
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
            inString_ = false;
            return stringStart_;
        }

        const char* s = p_;
        const char ch = *s;
        Token t;
        t.line = line_;
        t.col = static_cast<int>(s - text_.data()) + 1;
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
            t.kind = Keyword(t.text);
            return t;
        }
        case kDigit: {
            const char* q = s + 1;
            while (q < e && IsDigit(*q)) ++q;
            // "1.5" and "1." are numbers, but in "100001.x" the dot is a
            // member's.
            if (q < e && *q == '.' && !(q + 1 < e && ClassOf(q[1]) == kLetter)) {
                ++q;
                while (q < e && IsDigit(*q)) ++q;
            }
            // An exponent is taken only when digits follow it.
            if (q < e && (*q == 'e' || *q == 'E')) {
                const char* r = q + 1;
                if (r < e && (*r == '+' || *r == '-')) ++r;
                if (r < e && IsDigit(*r)) {
                    while (r < e && IsDigit(*r)) ++r;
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
        int len = 1;
        switch (ch) {
        case '"':
        case '\'': {
            const void* close = std::memchr(s + 1, ch, static_cast<std::size_t>(e - s - 1));
            t.kind = Tok::String;
            if (close) {
                p_ = static_cast<const char*>(close) + 1;
                t.text = std::string_view(s, static_cast<std::size_t>(p_ - s));
                return t;
            }
            // It goes on over the next lines.
            t.text = std::string_view(s, static_cast<std::size_t>(e - s));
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
                continue;
            }
            if (n1 == '=') t.kind = Tok::SlashAssign, len = 2;
            else t.kind = Tok::Slash;
            break;
        case '.':
            if (IsDigit(n1)) {
                const char* q = s + 1;
                while (q < e && IsDigit(*q)) ++q;
                p_ = q;
                t.kind = Tok::Number;
                t.text = std::string_view(s, static_cast<std::size_t>(q - s));
                return t;
            }
            t.kind = Tok::Dot;
            break;
        case '$': {
            const char* q = s + 1;
            while (q < e && IsHex(*q)) ++q;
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
        default: t.kind = Tok::BadChar; break;
        }
        p_ = s + len;
        t.text = std::string_view(s, static_cast<std::size_t>(len));
        return t;
    }
}

Token Lexer::openString() const
{
    Token t = stringStart_;
    t.kind = Tok::OpenString;
    return t;
}

} // namespace scrivelle::gml

#include "search/matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <clocale>
#include <cstring>
#include <locale.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scrivelle::search {

namespace {

using Clock = std::chrono::steady_clock;

// The bound on backtracking at one place of a line: a sensible pattern
// needs a few hundred steps there, one that backtracks without end reaches
// it in about a tenth of a millisecond with the JIT (in about a millisecond
// without it).
constexpr std::uint32_t kMatchLimit = 100'000;
constexpr std::uint32_t kDepthLimit = 100'000;

// A long line is tried this many places at a time at first; a stretch that
// takes less than kStretchFast doubles the next, one that takes more than
// kStretchSlow shrinks it to what takes about kStretchFast. The size carries over from line to line, up to
// kLongestStretch places: a stretch of places each near its bound on
// backtracking still ends within a tenth of a second or so.
constexpr std::size_t kFirstStretch = 64;
constexpr std::size_t kLongestStretch = 16384;
constexpr auto kStretchFast = std::chrono::microseconds(1000);
constexpr auto kStretchSlow = std::chrono::microseconds(2000);
// Plain text with "Whole word": the deadline is looked at after this many
// candidates that were not whole words.
constexpr int kCandidatesBetweenLooks = 1024;

struct CaseTable {
    std::array<unsigned char, 256> other{};
    CaseTable()
    {
        for (int c = 0; c < 256; ++c) other[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
        const auto pair = [this](int upper, int lower) {
            other[static_cast<std::size_t>(upper)] = static_cast<unsigned char>(lower);
            other[static_cast<std::size_t>(lower)] = static_cast<unsigned char>(upper);
        };
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 0x20);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 0x20); // not the multiplication and division signs
        pair(0x8A, 0x9A); // Š š
        pair(0x8C, 0x9C); // Œ œ
        pair(0x8E, 0x9E); // Ž ž
        pair(0x9F, 0xFF); // Ÿ ÿ
    }
};

const CaseTable& Cases()
{
    static const CaseTable table;
    return table;
}

bool SameBytes(const char* a, const char* b, std::size_t n, bool fold)
{
    if (!fold) return std::memcmp(a, b, n) == 0;
    const auto& other = Cases().other;
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && other[x] != y) return false;
    }
    return true;
}

// PCRE2's character tables with the letters of Windows-1252 in its case
// tables, so that a pattern without "Match case" folds é and É as it folds e
// and E. The tables are made in the "C" locale (the program's own locale
// may be another), and only their first two parts change: the lower case
// of each byte and its other case. Should the tables not have the layout
// looked for, PCRE2's own stay in use.
const unsigned char* CodePageTables()
{
    static const unsigned char* tables = [] {
        std::uint32_t length = 0;
        pcre2_config(PCRE2_CONFIG_TABLES_LENGTH, &length);
#ifdef _WIN32
        // The C runtime's locale is "C" there: nothing in the program sets
        // another (Qt sets the user's only on POSIX systems).
        const std::uint8_t* made = pcre2_maketables(nullptr);
#else
        const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        const locale_t was = c ? uselocale(c) : static_cast<locale_t>(nullptr);
        const std::uint8_t* made = pcre2_maketables(nullptr);
        if (c) {
            uselocale(was);
            freelocale(c);
        }
#endif
        if (!made) return static_cast<const unsigned char*>(nullptr);
        auto* t = const_cast<std::uint8_t*>(made);
        unsigned char* lower = t;
        unsigned char* flip = t + 256;
        if (length < 512 || lower['A'] != 'a' || lower['a'] != 'a' || flip['a'] != 'A' || flip['A'] != 'a')
            return static_cast<const unsigned char*>(made);
        const auto& other = Cases().other;
        for (int b = 0x80; b < 256; ++b) {
            const unsigned char o = other[static_cast<std::size_t>(b)];
            if (o == b) continue;
            flip[b] = o;
            lower[b] = static_cast<unsigned char>(std::max(b, static_cast<int>(o))); // the small letter lies higher
        }
        return static_cast<const unsigned char*>(made);
    }();
    return tables;
}

bool IsLimit(int rc)
{
    return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
           rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY;
}

} // namespace

unsigned char OtherCase(unsigned char c) { return Cases().other[c]; }

std::size_t FindBytes(std::string_view hay, std::string_view needle, bool foldCase, std::size_t from)
{
    const std::size_t n = needle.size();
    if (n == 0) return from <= hay.size() ? from : std::string_view::npos;
    if (hay.size() < n || from > hay.size() - n) return std::string_view::npos;
    const char* h = hay.data();
    const auto first = static_cast<unsigned char>(needle[0]);
    const auto last = static_cast<unsigned char>(needle[n - 1]);
    // Each end byte is looked for in both its cases (the same byte twice
    // when it has no other case or case counts).
    const unsigned char first2 = foldCase ? OtherCase(first) : first;
    const unsigned char last2 = foldCase ? OtherCase(last) : last;
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(first));
    const __m128i f2 = _mm_set1_epi8(static_cast<char>(first2));
    const __m128i l1 = _mm_set1_epi8(static_cast<char>(last));
    const __m128i l2 = _mm_set1_epi8(static_cast<char>(last2));
    for (; i + n - 1 + 16 <= hay.size(); i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        const __m128i fa = _mm_or_si128(_mm_cmpeq_epi8(a, f1), _mm_cmpeq_epi8(a, f2));
        const __m128i lb = _mm_or_si128(_mm_cmpeq_epi8(b, l1), _mm_cmpeq_epi8(b, l2));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(fa, lb)));
        while (bits != 0) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(bits));
            if (n <= 2 || SameBytes(h + i + k + 1, needle.data() + 1, n - 2, foldCase)) return i + k;
            bits &= bits - 1;
        }
    }
#endif
    for (; i + n <= hay.size(); ++i) {
        const auto a = static_cast<unsigned char>(h[i]), b = static_cast<unsigned char>(h[i + n - 1]);
        if (a != first && a != first2) continue;
        if (b != last && b != last2) continue;
        if (n <= 2 || SameBytes(h + i + 1, needle.data() + 1, n - 2, foldCase)) return i;
    }
    return std::string_view::npos;
}

struct Matcher::Regex {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    bool jit = false;
    ~Regex()
    {
        if (stack) pcre2_jit_stack_free(stack);
        if (context) pcre2_match_context_free(context);
        if (data) pcre2_match_data_free(data);
        if (code) pcre2_code_free(code);
    }
};

// The same pattern over lines joined by their line breaks: ^ and $ at each
// line's start and end (CR, LF or CR LF), "." not across a break. A match
// of a line alone is then a match of the joined lines at the same place, as
// long as the pattern has nothing that tells the end of the text from a line
// break and never gives up what it took (negative look-arounds, \z \Z \A
// \G, atomic groups and possessive repeats, backtracking verbs, callouts)
// and sets no option that turns multiline off.
struct Matcher::BlockCode {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ~BlockCode()
    {
        if (data) pcre2_match_data_free(data);
        if (code) pcre2_code_free(code);
    }
};

namespace {

bool SameOnJoinedLines(std::string_view pattern)
{
    for (const char* no : {"(?!", "(?<!", "\\z", "\\Z", "\\A", "\\G", "(*", "(?C", "(?>", "*+", "++", "?+", "}+"})
        if (pattern.find(no) != std::string_view::npos) return false;
    // Options set inside the pattern may turn off what makes ^ and $ work at
    // each line: "(?^" resets them all, a '-' takes some away.
    for (std::size_t at = pattern.find("(?"); at != std::string_view::npos; at = pattern.find("(?", at + 2)) {
        std::size_t i = at + 2;
        if (i < pattern.size() && pattern[i] == '^') return false;
        while (i < pattern.size() && std::isalpha(static_cast<unsigned char>(pattern[i]))) ++i;
        if (i < pattern.size() && pattern[i] == '-') return false;
    }
    return true;
}

} // namespace

int Matcher::tryAt(const void* code, void* data, std::string_view subject, std::size_t from, std::size_t startLimit) const
{
    static const char empty = 0;
    const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data() ? subject.data() : &empty);
    auto* c = static_cast<const pcre2_code*>(code);
    auto* d = static_cast<pcre2_match_data*>(data);
    pcre2_set_offset_limit(re_->context, startLimit == std::string_view::npos ? PCRE2_UNSET : startLimit);
    return re_->jit ? pcre2_jit_match(c, s, subject.size(), from, 0, d, re_->context)
                    : pcre2_match(c, s, subject.size(), from, 0, d, re_->context);
}

LineSearch Matcher::searchCode(const void* code, void* data, std::string_view subject, std::size_t from,
                               const Deadline& deadline) const
{
    LineSearch r;
    std::size_t& stretch = stretch_;
    for (std::size_t pos = from; pos <= subject.size();) {
        const bool toEnd = subject.size() - pos < stretch;
        const std::size_t limit = toEnd ? std::string_view::npos : pos + stretch - 1;
        const Clock::time_point t0 = toEnd ? Clock::time_point() : Clock::now();
        const int rc = tryAt(code, data, subject, pos, limit);
        if (rc >= 0) {
            const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(static_cast<pcre2_match_data*>(data));
            // \K in a lookahead can end a match before its start; take it as empty.
            const std::size_t end = ov[1] < ov[0] ? ov[0] : ov[1];
            r.kind = LineSearch::Found;
            r.match = Match{ov[0], end - ov[0]};
            return r;
        }
        if (rc != PCRE2_ERROR_NOMATCH) {
            r.kind = IsLimit(rc) ? LineSearch::TooCostly : LineSearch::None;
            r.resume = pos;
            return r;
        }
        if (toEnd) return r;
        pos += stretch;
        const Clock::time_point t1 = Clock::now();
        if (t1 - t0 < kStretchFast) stretch = std::min(stretch * 2, kLongestStretch);
        else if (t1 - t0 > kStretchSlow)
            stretch = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(stretch) * kStretchFast.count() /
                                                                        std::chrono::duration<double, std::micro>(t1 - t0).count()));
        if (pos <= subject.size() && deadline.passed()) {
            r.kind = LineSearch::Paused;
            r.resume = pos;
            return r;
        }
    }
    return r;
}

Matcher::RunSearch Matcher::findInRun(std::string_view piece, std::size_t from, const Deadline& deadline) const
{
    RunSearch r;
    if (!blockCode_ || !re_) {
        r.kind = RunSearch::Unknown;
        r.at = from;
        return r;
    }
    const LineSearch s = searchCode(blockCode_->code, blockCode_->data, piece, from, deadline);
    switch (s.kind) {
    case LineSearch::Found: r.kind = RunSearch::Found; r.at = s.match.offset; break;
    case LineSearch::None: r.kind = RunSearch::None; break;
    case LineSearch::Paused: r.kind = RunSearch::Paused; r.at = s.resume; break;
    case LineSearch::TooCostly: r.kind = RunSearch::Unknown; r.at = s.resume; break;
    }
    return r;
}

Matcher::Matcher(std::string_view text, SearchOptions options) : text_(text), options_(options)
{
    if (text_.empty()) {
        error_ = "Nothing to find";
        return;
    }
    if (!options_.regex) return;
    re_ = std::make_unique<Regex>();
    int code = 0;
    PCRE2_SIZE at = 0;
    const std::uint32_t flags = (options_.matchCase ? 0 : PCRE2_CASELESS) | PCRE2_USE_OFFSET_LIMIT;
    pcre2_compile_context* lineContext = pcre2_compile_context_create(nullptr);
    if (const unsigned char* tables = CodePageTables()) pcre2_set_character_tables(lineContext, tables);
    re_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), flags, &code, &at, lineContext);
    pcre2_compile_context_free(lineContext);
    if (!re_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        error_ = std::string(reinterpret_cast<const char*>(message)) + " at offset " + std::to_string(at);
        re_.reset();
        return;
    }
    re_->jit = pcre2_jit_compile(re_->code, PCRE2_JIT_COMPLETE) == 0;
    re_->data = pcre2_match_data_create_from_pattern(re_->code, nullptr);
    re_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(re_->context, kMatchLimit);
    pcre2_set_depth_limit(re_->context, kDepthLimit);
    if (re_->jit) {
        re_->stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
        if (re_->stack) pcre2_jit_stack_assign(re_->context, nullptr, re_->stack);
    }
    if (SameOnJoinedLines(text_)) {
        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
        if (const unsigned char* tables = CodePageTables()) pcre2_set_character_tables(cc, tables);
        auto block = std::make_unique<BlockCode>();
        block->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), flags | PCRE2_MULTILINE,
                                    &code, &at, cc);
        pcre2_compile_context_free(cc);
        if (block->code && (!re_->jit || pcre2_jit_compile(block->code, PCRE2_JIT_COMPLETE) == 0)) {
            block->data = pcre2_match_data_create_from_pattern(block->code, nullptr);
            blockCode_ = std::move(block);
        }
    }
    // A byte that every match holds: the fixed first one, else the last
    // fixed one.
    std::uint32_t type = 0, unit = 0;
    if (pcre2_pattern_info(re_->code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(re_->code, PCRE2_INFO_FIRSTCODEUNIT, &unit);
    else if (pcre2_pattern_info(re_->code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(re_->code, PCRE2_INFO_LASTCODEUNIT, &unit);
    else
        type = 0;
    if (type == 1) {
        const auto b = static_cast<unsigned char>(unit);
        required_.push_back(static_cast<char>(b));
        // The pattern may turn case off for a part of itself: (?i).
        if (OtherCase(b) != b) required_.push_back(static_cast<char>(OtherCase(b)));
    }
}

Matcher::~Matcher() = default;
Matcher::Matcher(Matcher&&) noexcept = default;
Matcher& Matcher::operator=(Matcher&&) noexcept = default;

bool Matcher::WholeWordAt(std::string_view line, Match m)
{
    if (m.offset > 0 && IsNameChar(static_cast<unsigned char>(line[m.offset - 1]))) return false;
    const std::size_t end = m.offset + m.length;
    if (end < line.size() && IsNameChar(static_cast<unsigned char>(line[end]))) return false;
    return true;
}

LineSearch Matcher::search(std::string_view line, std::size_t from, const Deadline& deadline) const
{
    LineSearch r;
    if (!ok() || from > line.size()) return r;
    if (!re_) {
        if (text_.size() > line.size()) return r;
        for (int candidates = 0;; ++candidates) {
            const std::size_t at = FindBytes(line, text_, !options_.matchCase, from);
            if (at == std::string_view::npos) return r;
            const Match m{at, text_.size()};
            if (!options_.wholeWord || WholeWordAt(line, m)) {
                r.kind = LineSearch::Found;
                r.match = m;
                return r;
            }
            from = at + 1;
            if (candidates >= kCandidatesBetweenLooks) {
                candidates = 0;
                if (deadline.passed()) {
                    r.kind = LineSearch::Paused;
                    r.resume = from;
                    return r;
                }
            }
        }
    }
    while (from <= line.size()) {
        r = searchCode(re_->code, re_->data, line, from, deadline);
        if (r.kind != LineSearch::Found || !options_.wholeWord || WholeWordAt(line, r.match)) return r;
        from = r.match.offset + 1;
        r = LineSearch{};
        if (from <= line.size() && deadline.passed()) {
            r.kind = LineSearch::Paused;
            r.resume = from;
            return r;
        }
    }
    return r;
}

std::optional<Match> Matcher::next(std::string_view line, std::size_t from) const
{
    const LineSearch r = search(line, from, Deadline());
    if (r.kind == LineSearch::TooCostly) overLimit_ = true;
    if (r.kind != LineSearch::Found) return std::nullopt;
    return r.match;
}

std::optional<Match> Matcher::previous(std::string_view line, std::size_t before) const
{
    std::optional<Match> found;
    for (std::size_t from = 0; from < before && from <= line.size();) {
        const auto m = next(line, from);
        if (!m || m->offset >= before) break;
        found = m;
        from = m->offset + 1;
    }
    return found;
}

bool Matcher::fixedReplacement(std::string_view replacement) const
{
    if (!options_.regex) return true;
    for (std::size_t i = 0; i + 1 < replacement.size(); ++i) {
        if (replacement[i] == '\\') {
            ++i;
        } else if (replacement[i] == '$') {
            const char e = replacement[i + 1];
            if (e != '$') return false; // $1, ${name}, and a lone $ kept as it is: take the general way
            ++i;
        }
    }
    return true;
}

std::string Matcher::expand(std::string_view line, Match m, std::string_view replacement) const
{
    if (!options_.regex || !re_) return std::string(replacement);
    // The groups of this match: match again exactly there.
    static const char empty = 0;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(line.data() ? line.data() : &empty);
    pcre2_set_offset_limit(re_->context, PCRE2_UNSET);
    const int rc = re_->jit ? pcre2_jit_match(re_->code, subject, line.size(), m.offset, PCRE2_ANCHORED, re_->data, re_->context)
                            : pcre2_match(re_->code, subject, line.size(), m.offset, PCRE2_ANCHORED, re_->data, re_->context);
    const PCRE2_SIZE* ov = rc >= 0 ? pcre2_get_ovector_pointer(re_->data) : nullptr;
    const std::uint32_t pairs = rc >= 0 ? pcre2_get_ovector_count(re_->data) : 0;
    const auto group = [&](std::uint32_t n, std::string& out) {
        if (!ov || n >= pairs || ov[2 * n] == PCRE2_UNSET || ov[2 * n + 1] < ov[2 * n]) return;
        out.append(line.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]));
    };
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c == '\\' && i + 1 < replacement.size()) {
            const char e = replacement[++i];
            if (e == 'n') out += '\n';
            else if (e == 'r') out += '\r';
            else if (e == 't') out += '\t';
            else if (e == '\\') out += '\\';
            else {
                out += '\\';
                out += e;
            }
        } else if (c == '$' && i + 1 < replacement.size()) {
            const char e = replacement[i + 1];
            if (e == '$') {
                out += '$';
                ++i;
            } else if (e >= '0' && e <= '9') {
                group(static_cast<std::uint32_t>(e - '0'), out);
                ++i;
            } else if (e == '{') {
                const std::size_t close = replacement.find('}', i + 2);
                if (close == std::string_view::npos) {
                    out += c;
                    continue;
                }
                const std::string name(replacement.substr(i + 2, close - i - 2));
                int number = -1;
                if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 6)
                    number = std::stoi(name);
                else if (!name.empty())
                    number = pcre2_substring_number_from_name(re_->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
                if (number >= 0) group(static_cast<std::uint32_t>(number), out);
                i = close;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace scrivelle::search

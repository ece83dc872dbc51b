/*
 * Finds matches within a line, either by comparing bytes or through PCRE2. The constructor
 * compiles the text and settles the mode: an error message, no regex object for plain text, or a
 * compiled pattern with aids for skipping lines. Searches go through next(), which filters the raw
 * matches for whole words; previous() repeats it, and expand() matches once more to recover the
 * groups. The const methods share PCRE2 match data that each attempt overwrites, so one Matcher
 * must not be used from two threads at once.
 */
#include "search/matcher.h"

// Has to come before the include: it makes the plain pcre2_ names mean the 8-bit library, whose
// offsets count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scrivelle::search {

namespace {

// A bound on the work of one match attempt: far beyond what a sensible
// pattern needs on a line, reached in well under a second by one that
// backtracks without end.
constexpr std::uint32_t kMatchLimit = 5'000'000;
// Limits how deeply the interpreter may nest its backtracking. JIT code does not use this limit;
// its own stack size bounds it instead.
constexpr std::uint32_t kDepthLimit = 100'000;

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c; }

bool SameBytes(const char* a, const char* b, std::size_t n, bool fold)
{
    if (!fold) return std::memcmp(a, b, n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(static_cast<unsigned char>(a[i])) != Lower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

// Looks for places where the needle's first and last bytes both fit, and compares the bytes
// between them only there. That rules out more places than testing the first byte alone.
std::size_t FindBytes(std::string_view hay, std::string_view needle, bool foldCase, std::size_t from)
{
    const std::size_t n = needle.size();
    if (n == 0) return from <= hay.size() ? from : std::string_view::npos;
    // The size test comes first, since hay.size() - n would wrap around for a needle longer than
    // the text.
    if (hay.size() < n || from > hay.size() - n) return std::string_view::npos;
    const char* h = hay.data();
    const auto first = static_cast<unsigned char>(needle[0]);
    const auto last = static_cast<unsigned char>(needle[n - 1]);
    // A letter compares by its lower case: OR-ing 0x20 into a byte gives a
    // letter's lower case and leaves no other byte equal to it.
    const unsigned char firstMask = foldCase && IsLetter(first) ? 0x20 : 0;
    // Other bytes get a zero mask, because OR-ing 0x20 into '[' (0x5B) would make it equal to '{'
    // (0x7B). For 'K' the wanted value is 0x6B, which both 'K' and 'k' give.
    const unsigned char lastMask = foldCase && IsLetter(last) ? 0x20 : 0;
    const auto firstWant = static_cast<unsigned char>(first | firstMask);
    const auto lastWant = static_cast<unsigned char>(last | lastMask);
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i fm = _mm_set1_epi8(static_cast<char>(firstMask));
    const __m128i lm = _mm_set1_epi8(static_cast<char>(lastMask));
    const __m128i fw = _mm_set1_epi8(static_cast<char>(firstWant));
    const __m128i lw = _mm_set1_epi8(static_cast<char>(lastWant));
    // The second load reads 16 bytes from i + n - 1, which must lie inside the text. With 40 bytes
    // and a needle of 5, blocks start at 0 and 16; 32 would read up to 52, so the loop below takes
    // the starts 32 to 35.
    for (; i + n - 1 + 16 <= hay.size(); i += 16) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), fm);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1)), lm);
        // Bit k is set when the first byte fits at i + k and the last one at i + k + n - 1.
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, fw), _mm_cmpeq_epi8(b, lw))));
        while (bits != 0) {
            // The lowest bit is the earliest place, so candidates are tried from left to right and
            // the first hit can be returned.
            const unsigned k = static_cast<unsigned>(__builtin_ctz(bits));
            // Up to two bytes are fully checked by the first and last tests, and skipping the call
            // keeps n - 2 from wrapping for a needle of one byte.
            if (n <= 2 || SameBytes(h + i + k + 1, needle.data() + 1, n - 2, foldCase)) return i + k;
            bits &= bits - 1;
        }
    }
#endif
    // Takes the starts left over by the block loop, or the whole text where SSE2 is absent.
    for (; i + n <= hay.size(); ++i) {
        if (static_cast<unsigned char>(h[i] | firstMask) != firstWant) continue;
        if (static_cast<unsigned char>(h[i + n - 1] | lastMask) != lastWant) continue;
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
        // Each pointer may still be null, since construction can stop early and the stack exists
        // only with JIT.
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
// \G, atomic groups and possessive repeats, backtracking verbs, callouts).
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

// Looks at the raw pattern text without parsing it, so it also refuses harmless uses such as the
// class [*+]. That costs speed, not matches: findInRun then answers kBlockUnknown.
bool SameOnJoinedLines(std::string_view pattern)
{
    for (const char* no : {"(?!", "(?<!", "\\z", "\\Z", "\\A", "\\G", "(*", "(?C", "(?>", "*+", "++", "?+", "}+"})
        if (pattern.find(no) != std::string_view::npos) return false;
    return true;
}

} // namespace

long long Matcher::findInRun(std::string_view piece, std::size_t from) const
{
    if (!blockCode_ || !re_) return kBlockUnknown;
    // An empty view may hold a null pointer, which PCRE2 can reject as a subject.
    static const char empty = 0;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(piece.data() ? piece.data() : &empty);
    const int rc = re_->jit ? pcre2_jit_match(blockCode_->code, subject, piece.size(), from, 0, blockCode_->data, re_->context)
                            : pcre2_match(blockCode_->code, subject, piece.size(), from, 0, blockCode_->data, re_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return kNoBlockMatch;
    // Other errors, such as a reached limit, prove nothing about the piece, so the caller has to
    // look at its lines one by one. overLimit_ is left alone here.
    if (rc < 0) return kBlockUnknown;
    return static_cast<long long>(pcre2_get_ovector_pointer(blockCode_->data)[0]);
}

Matcher::Matcher(std::string_view text, SearchOptions options) : text_(text), options_(options)
{
    if (text_.empty()) {
        error_ = "Nothing to find";
        return;
    }
    // Plain text needs no compiling; the null re_ is what sends nextRaw() to FindBytes.
    if (!options_.regex) return;
    re_ = std::make_unique<Regex>();
    int code = 0;
    PCRE2_SIZE at = 0;
    const std::uint32_t flags = options_.matchCase ? 0 : PCRE2_CASELESS;
    re_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), flags, &code, &at, nullptr);
    if (!re_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(code, message, sizeof message);
        error_ = std::string(reinterpret_cast<const char*>(message)) + " at offset " + std::to_string(at);
        // Dropped so that no half-built regex remains; the non-empty error_ makes ok() false.
        re_.reset();
        return;
    }
    // When JIT compiling fails, the interpreter does the matching instead.
    re_->jit = pcre2_jit_compile(re_->code, PCRE2_JIT_COMPLETE) == 0;
    re_->data = pcre2_match_data_create_from_pattern(re_->code, nullptr);
    re_->context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(re_->context, kMatchLimit);
    pcre2_set_depth_limit(re_->context, kDepthLimit);
    if (re_->jit) {
        // Starts at 32 KB and can grow to 4 MB. A pattern that needs more fails with an error,
        // which nextRaw() records in overLimit_.
        re_->stack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
        if (re_->stack) pcre2_jit_stack_assign(re_->context, nullptr, re_->stack);
    }
    if (SameOnJoinedLines(text_)) {
        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
        auto block = std::make_unique<BlockCode>();
        block->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text_.data()), text_.size(), flags | PCRE2_MULTILINE,
                                    &code, &at, cc);
        pcre2_compile_context_free(cc);
        // findInRun() picks the JIT or the interpreter by re_->jit, so the joined form must be JIT
        // compiled whenever the main one is. If either compile fails, the joined form is dropped
        // without an error and single lines are still searched.
        if (block->code && (!re_->jit || pcre2_jit_compile(block->code, PCRE2_JIT_COMPLETE) == 0)) {
            block->data = pcre2_match_data_create_from_pattern(block->code, nullptr);
            blockCode_ = std::move(block);
        }
    }
    // A byte that every match holds: the fixed first one, else the last
    // fixed one.
    std::uint32_t type = 0, unit = 0;
    // Type 1 means that PCRE2 knows one fixed unit. For foo\d+ it is the first byte, f; \d+px has
    // no fixed first byte, so its last literal, x, is used.
    if (pcre2_pattern_info(re_->code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(re_->code, PCRE2_INFO_FIRSTCODEUNIT, &unit);
    else if (pcre2_pattern_info(re_->code, PCRE2_INFO_LASTCODETYPE, &type) == 0 && type == 1)
        pcre2_pattern_info(re_->code, PCRE2_INFO_LASTCODEUNIT, &unit);
    else
        type = 0;
    if (type == 1) {
        const auto b = static_cast<unsigned char>(unit);
        // A letter is stored in both cases by flipping bit 0x20: 'f' (0x66) adds 'F' (0x46).
        required_.push_back(static_cast<char>(b));
        // The pattern may turn case off for a part of itself: (?i).
        if (IsLetter(b)) required_.push_back(static_cast<char>(b ^ 0x20));
    }
}

// Defined here, where Regex and BlockCode are complete, because unique_ptr needs the full types to
// delete them.
Matcher::~Matcher() = default;
Matcher::Matcher(Matcher&&) noexcept = default;
Matcher& Matcher::operator=(Matcher&&) noexcept = default;

bool Matcher::WholeWordAt(std::string_view line, Match m)
{
    // The ends of the line count as word edges. In "cat_1" the match "cat" is refused, because an
    // underscore follows it.
    if (m.offset > 0 && IsNameChar(static_cast<unsigned char>(line[m.offset - 1]))) return false;
    const std::size_t end = m.offset + m.length;
    if (end < line.size() && IsNameChar(static_cast<unsigned char>(line[end]))) return false;
    return true;
}

std::optional<Match> Matcher::nextRaw(std::string_view line, std::size_t from) const
{
    if (from > line.size()) return std::nullopt;
    if (!re_) {
        const std::size_t at = FindBytes(line, text_, !options_.matchCase, from);
        if (at == std::string_view::npos) return std::nullopt;
        return Match{at, text_.size()};
    }
    static const char empty = 0;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(line.data() ? line.data() : &empty);
    // The whole line is the subject and from just the starting offset, so look-behinds see the
    // bytes before it and ^ does not match in mid-line.
    const int rc = re_->jit ? pcre2_jit_match(re_->code, subject, line.size(), from, 0, re_->data, re_->context)
                            : pcre2_match(re_->code, subject, line.size(), from, 0, re_->data, re_->context);
    if (rc < 0) {
        // The caller gets no match, as with a plain miss; overLimit_ is the one sign that the line
        // was not fully searched.
        if (rc != PCRE2_ERROR_NOMATCH) overLimit_ = true;
        return std::nullopt;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(re_->data);
    // \K in a lookahead can end a match before its start; take it as empty.
    const std::size_t end = ov[1] < ov[0] ? ov[0] : ov[1];
    return Match{ov[0], end - ov[0]};
}

std::optional<Match> Matcher::next(std::string_view line, std::size_t from) const
{
    if (!ok()) return std::nullopt;
    if (!options_.regex && text_.size() > line.size()) return std::nullopt;
    // from may equal the line's length, where an empty match is still possible.
    while (from <= line.size()) {
        const auto m = nextRaw(line, from);
        if (!m || !options_.wholeWord || WholeWordAt(line, *m)) return m;
        // Goes on one byte after the refused start, not after its end, so that overlapping places
        // get their turn. Searching "a a" in "xa a a" refuses offset 1 because of the x, then
        // accepts offset 3; jumping to the end at 4 would miss it.
        from = m->offset + 1;
    }
    return std::nullopt;
}

std::optional<Match> Matcher::previous(std::string_view line, std::size_t before) const
{
    std::optional<Match> found;
    // There is no backward matching, so this walks forward and keeps the last match before the
    // bound. Overlaps count: "aa" in "aaa" with before 3 gives offset 1. The bound may be npos,
    // hence the second test against the line's length.
    for (std::size_t from = 0; from < before && from <= line.size();) {
        const auto m = next(line, from);
        if (!m || m->offset >= before) break;
        found = m;
        from = m->offset + 1;
    }
    return found;
}

std::string Matcher::expand(std::string_view line, Match m, std::string_view replacement) const
{
    if (!options_.regex || !re_) return std::string(replacement);
    // The groups of this match: match again exactly there.
    static const char empty = 0;
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(line.data() ? line.data() : &empty);
    // line must be the text that m was found in, since the groups are read from this second
    // attempt.
    const int rc = re_->jit ? pcre2_jit_match(re_->code, subject, line.size(), m.offset, PCRE2_ANCHORED, re_->data, re_->context)
                            : pcre2_match(re_->code, subject, line.size(), m.offset, PCRE2_ANCHORED, re_->data, re_->context);
    const PCRE2_SIZE* ov = rc >= 0 ? pcre2_get_ovector_pointer(re_->data) : nullptr;
    // Counts the whole match as pair 0, so a pattern with two groups has three pairs and $0
    // inserts the full match.
    const std::uint32_t pairs = rc >= 0 ? pcre2_get_ovector_count(re_->data) : 0;
    const auto group = [&](std::uint32_t n, std::string& out) {
        if (!ov || n >= pairs || ov[2 * n] == PCRE2_UNSET || ov[2 * n + 1] < ov[2 * n]) return;
        out.append(line.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]));
    };
    std::string out;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c == '\\' && i + 1 < replacement.size()) {
            const char e = replacement[++i];
            if (e == 'n') out += '\n';
            else if (e == 't') out += '\t';
            else if (e == '\\') out += '\\';
            else {
                // An unknown escape keeps its backslash: \q stays \q.
                out += '\\';
                out += e;
            }
        } else if (c == '$' && i + 1 < replacement.size()) {
            const char e = replacement[i + 1];
            if (e == '$') {
                out += '$';
                ++i;
            } else if (e >= '0' && e <= '9') {
                // Takes a single digit: $12 is group 1 followed by a 2, while ${12} is group 12.
                group(static_cast<std::uint32_t>(e - '0'), out);
                ++i;
            } else if (e == '{') {
                const std::size_t close = replacement.find('}', i + 2);
                if (close == std::string_view::npos) {
                    // Without a closing brace the dollar is literal, and the loop copies the brace
                    // and what follows as ordinary text.
                    out += c;
                    continue;
                }
                const std::string name(replacement.substr(i + 2, close - i - 2));
                int number = -1;
                // At most five digits go to stoi, so the value fits an int. Longer numbers are
                // looked up as names.
                if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 6)
                    number = std::stoi(name);
                else if (!name.empty())
                    number = pcre2_substring_number_from_name(re_->code, reinterpret_cast<PCRE2_SPTR>(name.c_str()));
                // An unknown name gives a negative number and inserts nothing, but the whole
                // ${...} is still skipped.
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

/*
 * Checks GML syntax with an explicit stack of frames instead of recursive parsing, so that the
 * work can stop after any token and go on later. work() takes tokens from the lexer and feed()
 * offers each to the top frame, which takes it, opens frames above itself or gives way to the
 * frame below. The first fault in a section is recorded and the rest of that section skipped.
 * CheckSyntax() cuts a big text into pieces checked on several threads, each later piece from the
 * guess that it starts in a plain statement list; in text order, each guess is then confirmed
 * against the real state or the piece checked again.
 */
#include "syntax_check.h"

#include "vocabulary/gml_chars.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

namespace scrivelle::gml {

namespace {

// What a frame stands for; feed() has a branch for each. kBody lies at the bottom of the stack,
// and the frames above it are the constructs still open, innermost last.
enum Kind : std::uint8_t {
    kBody,       // a section's statements, up to its end
    kBlock,      // "{ ... }" or "begin ... end"
    kSwitchBody, // a switch's block: statements, case and default labels
    kStatement,  // one statement wanted here
    kVar,        // var / globalvar names
    kIf,
    kLoop,       // while, with (an optional "do" after the value) and repeat
    kDo,         // do ... until
    kFor,
    kSwitch,     // its value, then "{"
    kCase,       // case value or default, then ":"
    kReturn,
    kAssign,     // a statement that starts with a value: assignment or call
    kExpr,
    kParen,
    kCall,
    kIndex,
};

// Phases.
enum : std::uint8_t {
    // kVar: names with optional commas between them
    kWantName = 0, kAfterFirstName, kAfterName, kAfterComma,
    kPendingName, // a name that may be declared or start the next statement
    // kIf, kLoop, kSwitch, kCase: the value comes first
    kAfterValue = 0, kAfterBody, kDone,
    // kDo
    kDoAfterBody = 0, kDoDone,
    // kFor
    kForOpen = 0, kForInit, kForAfterInit, kForCond, kForAfterCond, kForStep, kForAfterStep, kForDone,
    // kAssign
    kAfterTarget = 0, kAfterAssignedValue,
    // kExpr
    kWantOperand = 0, kAfterOperand, kWantMember,
    // kParen, kCall, kIndex
    kInside = 0, kAfterItem, kAfterArgComma,
};

// Flags of a frame.
enum : std::uint8_t {
    // The same bit means different things in different kinds of frame, so a flag may be read only
    // after the kind is known. The phases above share their numbers in the same way.
    kBegin = 1,       // kBlock, kSwitchBody: opened by "begin"
    kGlobalvar = 1,   // kVar
    kDoAllowed = 1,   // kLoop: while and with take an optional "do"
    kDefault = 1,     // kCase
    // kExpr
    kChain = 1,       // a statement's start: no operators at its own level
    kLastName = 2,    // the last operand is a name: a call or index may follow
    kLiteral = 4,     // so far only a literal
    kLastCall = 8,    // the last thing is a call
};

// How a statement's start expression ended.
enum : std::uint8_t { kEndedOther, kEndedCall, kEndedLiteral };

std::string Quoted(const Token& t)
{
    switch (t.kind) {
    case Tok::SectionEnd: return "the end of the script";
    case Tok::String: return "a string";
    default: break;
    }
    // Keeps a message short when the token is very long.
    std::string_view s = t.text;
    if (s.size() > 32) s = s.substr(0, 32);
    std::string out;
    if (s.size() == 1 && (static_cast<unsigned char>(s[0]) < 32 || static_cast<unsigned char>(s[0]) >= 127)) {
        static const char kHex[] = "0123456789ABCDEF";
        // Made unsigned before the shift: a byte of 128 or more may be a negative char, which
        // would index before the table. The byte 0x80 becomes "character 0x80".
        const auto b = static_cast<unsigned char>(s[0]);
        out.append("character 0x");
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
        return out;
    }
    out.reserve(s.size() + 2);
    out.push_back('\'');
    out.append(s);
    out.push_back('\'');
    return out;
}

std::string At(LineNo line, ColNo col) { return std::to_string(line.v) + ":" + std::to_string(col.v); }

std::string NeverClosed(const Token& openString)
{
    return "the string opened at " + At(openString.line, openString.col) + " is never closed";
}

std::string CommentNeverClosed(Place open) { return "the comment opened at " + At(open.line, open.col) + " is never closed"; }

// The error of a section that ends while the check expected more: at the
// comment that runs to the end, never closed; else just after the section's
// last token; else at the end itself (a section of nothing).
SyntaxError ExpectedAtSectionEnd(Place openComment, Place lastEnd, Place end, std::string message)
{
    if (openComment.line > LineNo(0))
        return SyntaxError{openComment.line, openComment.col, 2, CommentNeverClosed(openComment)};
    if (lastEnd.line > LineNo(0)) return SyntaxError{lastEnd.line, lastEnd.col, 0, std::move(message)};
    return SyntaxError{end.line, end.col, 0, std::move(message)};
}

// A block that its section's end leaves open.
std::string BlockNotClosed(const SyntaxCheck::Frame& block)
{
    return std::string((block.flags & kBegin) ? "'end' expected to close the 'begin' at "
                                              : "'}' expected to close the '{' at ") +
           At(block.line, block.col);
}

// "'var' declares names only ...", or 'globalvar'.
std::string NamesOnly(bool globalvar)
{
    return std::string(globalvar ? "'globalvar'" : "'var'") + " declares names only; give the value in a statement of its own";
}

// "a number cannot be called", "a string cannot be indexed", ...
std::string NotCallable(const Token& before, bool call)
{
    // `before` is the token just before the bracket. In 5[0] it is the number, giving "a number
    // cannot be indexed"; in (a)[0] it is the ")", giving "only a name can be indexed".
    const char* what = before.kind == Tok::Number ? "a number" : before.kind == Tok::String ? "a string" : nullptr;
    const char* verb = call ? "called" : "indexed";
    return what ? std::string(what) + " cannot be " + verb : std::string("only a name can be ") + verb;
}

bool StartsValue(Tok t)
{
    return t == Tok::Number || t == Tok::String || t == Tok::Name || t == Tok::LParen || IsUnary(t);
}

} // namespace

// The lexer is built on *ownLines_, so ownLines_ must be declared before lexer_ in the class:
// members are initialised in the order of their declaration.
SyntaxCheck::SyntaxCheck(const LineBuffer& lines)
    : ownLines_(std::make_unique<BufferLines>(lines)), lexer_(*ownLines_)
{
    newSection();
}

SyntaxCheck::SyntaxCheck(const ScriptLines& lines) : lexer_(lines) { newSection(); }

// Three ways to start: without `from`, at the top of the text; with it, going on exactly where
// another check stopped; speculative, taking only the lexer's place from it and assuming an empty
// statement list.
SyntaxCheck::SyntaxCheck(const ScriptLines& lines, const Resume* from, LineNo lastLine, bool speculative)
    : lexer_(lines, from ? from->lexer : LexerState{}, lastLine)
{
    if (from && !speculative) {
        stack_ = from->stack;
        prev_ = from->prev;
        lastEnd_ = from->lastEnd;
        switches_ = from->switches;
        failed_ = from->failed;
        // newSection() would throw away the stack just taken over.
        return;
    }
    newSection();
    if (speculative) {
        speculative_ = true;
        // Set after newSection(), which puts the full limit back. CheckSyntax() accepts a guess
        // only if the real stack beneath it is at most the other half, so the two joined stay
        // within kMostDepth.
        depthLimit_ = kMostDepth / 2;
    }
}

SyntaxCheck::Resume SyntaxCheck::resume() const
{
    // chainEnd_ need not be carried over: it is set when a statement's start expression ends and
    // read by the kAssign frame below within the same feed().
    return Resume{lexer_.state(), stack_, prev_, lastEnd_, switches_, failed_};
}

// Tells whether t would start a statement in a statement list here. feed() closes the frames that
// t ends and stops before starting anything, so the stack is left as it would lie under that
// statement. A body wanted by "if" or a loop gives false, as it is not a list. The check is
// changed by this and cannot then go on as if t had not come.
bool SyntaxCheck::probe(const Token& t)
{
    probing_ = true;
    probeHit_ = false;
    const std::size_t errors = errors_.size();
    feed(t);
    probing_ = false;
    return probeHit_ && errors_.size() == errors && !failed_;
}

void SyntaxCheck::newSection()
{
    stack_.clear();
    stack_.push_back(Frame{kBody, 0, 0, 0, LineNo(1), ColNo(1)});
    switches_ = 0;
    failed_ = false;
    depthLimit_ = kMostDepth;
}

// Returns true while there is more to do. Each call of the lexer counts against maxTokens, those
// that give no token too, so a long comment cannot stretch one call.
bool SyntaxCheck::work(std::int64_t maxTokens)
{
    while (!done_ && maxTokens-- > 0) {
        const Token t = lexer_.next();
        if (t.kind == Tok::None) continue;
        // The lines given are used up, perhaps in the middle of a statement; the stack is left as
        // it stands for resume().
        if (t.kind == Tok::PieceEnd) {
            done_ = true;
            break;
        }
        // The token that the real state is later probed with. If the section ends before any
        // token, there is none and the guess is not confirmed.
        if (speculative_ && !guess_.haveFirst && t.kind != Tok::SectionEnd) {
            guess_.haveFirst = true;
            guess_.first = t;
        }
        // After a fault the section's remaining tokens are dropped, which keeps it to one error.
        if (failed_ && t.kind != Tok::SectionEnd) continue;
        feed(t);
        if (t.kind != Tok::SectionEnd) {
            // Moved on only after feed(), which needs the end of the token before t to place
            // errors and to tell whether t is on the same line.
            lastEnd_ = lexer_.tokenEnd();
            continue;
        }
        // The guess matters only up to the first section end, since the next section starts from a
        // known state whatever came before. Errors counted up to here, those found at the end
        // itself included, depend on the guess; later ones do not.
        if (speculative_) {
            speculative_ = false;
            guess_.sectionEnded = true;
            guess_.sectionEnd = t;
            guess_.errorsBefore = errors_.size();
            guess_.lastEnd = lastEnd_;
            guess_.openComment = lexer_.openCommentAtEnd();
        }
        if (lexer_.atEnd()) done_ = true;
        else newSection();
        // A fault found at the SectionEnd has asked the lexer to skip, and that would now swallow
        // the next section, so the request is taken back.
        lexer_.sectionStarts();
    }
    // No section ended in this piece, so all its errors rest on the guess.
    if (done_ && speculative_) guess_.errorsBefore = errors_.size();
    return !done_;
}

bool SyntaxCheck::workFor(std::chrono::nanoseconds budget)
{
    // The clock is read once per 2048 steps, so the budget may be overrun by one batch, and one
    // batch is done even for a budget of zero.
    const auto until = std::chrono::steady_clock::now() + budget;
    while (work(2048))
        if (std::chrono::steady_clock::now() >= until) return true;
    return false;
}

void SyntaxCheck::failAt(LineNo line, ColNo col, int length, std::string message)
{
    errors_.push_back(SyntaxError{line, col, length, std::move(message)});
    failed_ = true;
    // The lexer goes straight to the section's end, and feed() stops at its next look at failed_.
    lexer_.skipSection();
}

void SyntaxCheck::fail(const Token& at, std::string message)
{
    failAt(at.line, at.col, at.kind == Tok::SectionEnd ? 0 : static_cast<int>(at.text.size()), std::move(message));
}

// For something missing before `at`. If `at` is on a later line, the error goes just after the
// last token: with "x = (1" and "y = 2" on the next line, the missing ")" is reported behind the 1
// and not at y. On the same line the error is at the token itself.
void SyntaxCheck::failExpected(const Token& at, std::string message)
{
    if (at.kind == Tok::SectionEnd) {
        SyntaxError e =
            ExpectedAtSectionEnd(lexer_.openCommentAtEnd(), lastEnd_, Place{at.line, at.col}, std::move(message));
        return failAt(e.line, e.column, e.length, std::move(e.message));
    }
    if (lastEnd_.line > LineNo(0) && at.line > lastEnd_.line)
        return failAt(lastEnd_.line, lastEnd_.col, 0, std::move(message));
    fail(at, std::move(message));
}

// The frame keeps the token's place for messages such as "to close the '(' at 3:7".
void SyntaxCheck::push(std::uint8_t kind, std::uint8_t phase, const Token& at)
{
    stack_.push_back(Frame{kind, phase, 0, 0, at.line, at.col});
}

void SyntaxCheck::pushExpression(bool chain)
{
    // Expression frames carry no place, as no message names where an expression began.
    stack_.push_back(Frame{kExpr, kWantOperand, static_cast<std::uint8_t>(chain ? kChain : 0), 0, LineNo(0), ColNo(0)});
}

// Opens the frames for a statement whose first token is t, with the part wanted next on top:
// "while" puts a kLoop frame down and an expression over it. Statements of one token leave no
// frame.
void SyntaxCheck::startStatement(const Token& t)
{
    prev_ = t;
    switch (t.kind) {
    case Tok::LBrace:
        push(kBlock, 0, t);
        // Needed for messages only. The closing test looks at the token's kind, so "end" also
        // closes "{" and "}" also closes "begin".
        if (t.text == "begin") stack_.back().flags = kBegin;
        return;
    case Tok::Semicolon:
    case Tok::Break:
    case Tok::Continue:
    case Tok::Exit:
        return;
    case Tok::Var:
    case Tok::Globalvar:
        push(kVar, kWantName, t);
        if (t.kind == Tok::Globalvar) stack_.back().flags = kGlobalvar;
        return;
    case Tok::If:
        push(kIf, kAfterValue, t);
        pushExpression(false);
        return;
    case Tok::While:
    case Tok::With:
    case Tok::Repeat:
        push(kLoop, kAfterValue, t);
        if (t.kind != Tok::Repeat) stack_.back().flags = kDoAllowed;
        pushExpression(false);
        return;
    case Tok::Do:
        push(kDo, kDoAfterBody, t);
        // The body of "do" is one statement; the kDo frame beneath sees the token after it, which
        // should be "until".
        push(kStatement, 0, t);
        return;
    case Tok::For:
        push(kFor, kForOpen, t);
        return;
    case Tok::Switch:
        push(kSwitch, kAfterValue, t);
        pushExpression(false);
        return;
    case Tok::Case:
    case Tok::Default:
        // switches_ counts the switch blocks open anywhere on the stack, so a label inside a
        // further block within a switch is accepted.
        if (switches_ == 0) {
            if (speculative_) {
                // It may stand in a switch begun before these lines.
                guess_.broken = true;
                // No error is recorded, since the real state may allow the label; `broken` makes
                // CheckSyntax() check the piece again.
                failed_ = true;
                lexer_.skipSection();
                return;
            }
            fail(t, Quoted(t) + " outside a 'switch'");
            return;
        }
        push(kCase, kAfterValue, t);
        // "default" has no value, so its frame wants the ":" at once.
        if (t.kind == Tok::Default) stack_.back().flags = kDefault;
        else pushExpression(false);
        return;
    case Tok::Return:
        // Whether a value follows is decided by the next token, in feed().
        push(kReturn, 0, t);
        return;
    case Tok::Name:
    case Tok::Number:
    case Tok::LParen:
        push(kAssign, kAfterTarget, t);
        // The target is read as a chain, an expression without operators at its own level.
        // Otherwise the "=" in "x = 1", which also compares, would be taken as part of the target.
        // t itself is then fed again as the chain's first operand.
        pushExpression(true);
        feed(t);
        return;
    case Tok::Else: fail(t, "'else' without 'if'"); return;
    case Tok::Until: fail(t, "'until' without 'do'"); return;
    case Tok::RBrace: fail(t, t.text == "end" ? "'end' without 'begin'" : "'}' without '{'"); return;
    case Tok::String: fail(t, "a statement cannot start with a string"); return;
    case Tok::BadChar: fail(t, "unexpected " + Quoted(t)); return;
    case Tok::OpenString: fail(t, NeverClosed(t)); return;
    default:
        if (IsAssignment(t.kind)) fail(t, "nothing to assign to");
        else fail(t, "a statement cannot start with " + Quoted(t));
        return;
    }
}

// Offers t to the top frame until one takes it. "return" means t is used up, "continue" that the
// frame has moved on, opened another or closed, and t goes to the new top. In "x = 1 y = 2" the y
// ends the expression, then the assignment, and then starts a statement in the list beneath.
void SyntaxCheck::feed(const Token& t)
{
    // Faults of the lexer are faults wherever they come.
    if (t.kind == Tok::BadChar) return fail(t, "unexpected " + Quoted(t));
    if (t.kind == Tok::OpenString) return fail(t, NeverClosed(t));
    for (;;) {
        if (failed_) [[unlikely]] return;
        if (stack_.size() > depthLimit_) [[unlikely]] {
            // Deeper than any real script. A guess cannot tell how deep
            // the real state lies below its lines: the piece is checked
            // again from it.
            if (!speculative_) return fail(t, "nested too deeply");
            guess_.broken = true;
            failed_ = true;
            lexer_.skipSection();
            return;
        }
        // A push may move the stack's storage and leave f dangling, so the branches below change f
        // before they push and do not touch it afterwards.
        Frame& f = stack_.back();
        switch (f.kind) {
        case kBody:
            if (speculative_ && stack_.size() == 1) {
                // The guessed statement list: what lies below it is not
                // known here.
                if (t.kind == Tok::SectionEnd) {
                    // Whether this end is a fault depends on the blocks open before the piece, so
                    // it is only noted; CheckSyntax() adds the error once the real stack is known.
                    guess_.bareAtEnd = true;
                    return;
                }
                if (t.kind == Tok::RBrace) {
                    // The brace may close a block opened before the piece, which the guess cannot
                    // tell from a stray one.
                    guess_.broken = true;
                    failed_ = true;
                    lexer_.skipSection();
                    return;
                }
            }
            if (t.kind == Tok::SectionEnd) return;
            if (probing_) [[unlikely]] {
                probeHit_ = true;
                return;
            }
            return startStatement(t);
        case kBlock:
        case kSwitchBody:
            if (t.kind == Tok::RBrace) {
                // Keeps switches_ equal to the number of kSwitchBody frames, which the test for
                // stray labels relies on.
                if (f.kind == kSwitchBody) --switches_;
                stack_.pop_back();
                prev_ = t;
                return;
            }
            if (t.kind == Tok::SectionEnd) return failExpected(t, BlockNotClosed(f));
            if (probing_) [[unlikely]] {
                probeHit_ = true;
                return;
            }
            return startStatement(t);
        case kStatement:
            if (t.kind == Tok::SectionEnd || t.kind == Tok::RBrace || t.kind == Tok::Else || t.kind == Tok::Until)
                return failExpected(t, "a statement expected before " + Quoted(t));
            // Removed first, so that the statement's own frames lie directly on the "if", loop or
            // "for" that waits for it to end.
            stack_.pop_back();
            return startStatement(t);
        case kVar:
            // Game Maker 8 reads the names with or without commas between
            // them, also over lines, up to anything else; a name that an
            // assignment, "(", "." or "[" follows starts the next statement.
            switch (f.phase) {
            case kWantName:
                if (t.kind != Tok::Name) return failExpected(t, "a variable name expected after " + Quoted(prev_));
                f.phase = kAfterFirstName;
                prev_ = t;
                return;
            case kAfterFirstName:
                // Only the first name gets this message. In "var a = 1" the value is a fault, but
                // in "var a b = 1" the b starts a statement.
                if (IsAssignment(t.kind)) return fail(t, NamesOnly(f.flags & kGlobalvar));
                f.phase = kAfterName;
                continue;
            case kPendingName:
                if (IsAssignment(t.kind) || t.kind == Tok::LParen || t.kind == Tok::Dot || t.kind == Tok::LBracket) {
                    // A guess that this token starts a statement would be
                    // wrong: the name before it does.
                    if (probing_) [[unlikely]]
                        return;
                    // Copied, because feed() overwrites prev_ while it reads the name. In "var a b
                    // = 1" the "=" closes the var frame, b is fed to the frame below and opens an
                    // assignment, and the "=" then goes to that.
                    const Token name = prev_;
                    stack_.pop_back();
                    feed(name);
                    continue;
                }
                f.phase = kAfterName;
                continue;
            default: // kAfterName, kAfterComma
                if (t.kind == Tok::Comma) {
                    f.phase = kAfterComma;
                    prev_ = t;
                    return;
                }
                if (t.kind == Tok::Name) {
                    f.phase = kPendingName;
                    prev_ = t;
                    return;
                }
                // Reached after a comma too, so a list of names may end in one.
                stack_.pop_back();
                continue;
            }
        case kIf:
            if (f.phase == kAfterValue) {
                f.phase = kAfterBody;
                if (t.kind == Tok::Then) {
                    prev_ = t;
                    push(kStatement, 0, t);
                    return;
                }
                // "then" is optional: without it, t is already the first token of the body.
                push(kStatement, 0, t);
                continue;
            }
            if (f.phase == kAfterBody) {
                // Semicolons between the body and "else" are passed over, as in "if a b = 1; else
                // c = 2". If no "else" comes they were empty statements and nothing is lost.
                if (t.kind == Tok::Semicolon) {
                    prev_ = t;
                    return;
                }
                // The innermost "if" is on top of the stack and sees the "else" first, so it gets
                // it.
                if (t.kind == Tok::Else) {
                    f.phase = kDone;
                    prev_ = t;
                    push(kStatement, 0, t);
                    return;
                }
            }
            stack_.pop_back();
            continue;
        case kLoop:
            if (f.phase == kAfterValue) {
                f.phase = kDone;
                // For "repeat" the flag is not set, so a "do" after its value begins a do-until
                // statement as the body.
                if (t.kind == Tok::Do && (f.flags & kDoAllowed)) {
                    prev_ = t;
                    push(kStatement, 0, t);
                    return;
                }
                push(kStatement, 0, t);
                continue;
            }
            stack_.pop_back();
            continue;
        case kDo:
            if (f.phase == kDoAfterBody) {
                if (t.kind == Tok::Semicolon) {
                    prev_ = t;
                    return;
                }
                if (t.kind == Tok::Until) {
                    f.phase = kDoDone;
                    prev_ = t;
                    pushExpression(false);
                    return;
                }
                return failExpected(t, "'until' expected to end the 'do' at " + At(f.line, f.col));
            }
            stack_.pop_back();
            continue;
        case kFor:
            switch (f.phase) {
            case kForOpen:
                if (t.kind != Tok::LParen) return failExpected(t, "'(' expected after 'for'");
                f.phase = kForInit;
                // From here on the frame's place is that of the "(", which the message about a
                // missing ")" names.
                f.line = t.line;
                f.col = t.col;
                prev_ = t;
                return;
            case kForInit:
                // An empty first part. Otherwise the part is read as a whole statement, and its
                // semicolon is left for the next phase.
                if (t.kind == Tok::Semicolon) {
                    f.phase = kForCond;
                    prev_ = t;
                    return;
                }
                f.phase = kForAfterInit;
                push(kStatement, 0, t);
                continue;
            case kForAfterInit:
                // The semicolon is optional: the phase moves on either way, and any other token is
                // offered to the condition. The same holds after the condition.
                f.phase = kForCond;
                if (t.kind == Tok::Semicolon) {
                    prev_ = t;
                    return;
                }
                continue;
            case kForCond:
                if (t.kind == Tok::Semicolon) {
                    f.phase = kForStep;
                    prev_ = t;
                    return;
                }
                // Condition and step may both be left out. For "for (i = 0) x = 1" the ")" passes
                // on to the step phase, which takes it and asks for the body.
                if (t.kind == Tok::RParen) {
                    f.phase = kForStep;
                    continue;
                }
                f.phase = kForAfterCond;
                pushExpression(false);
                continue;
            case kForAfterCond:
                f.phase = kForStep;
                if (t.kind == Tok::Semicolon) {
                    prev_ = t;
                    return;
                }
                continue;
            case kForStep:
                if (t.kind == Tok::RParen) {
                    f.phase = kForDone;
                    prev_ = t;
                    push(kStatement, 0, t);
                    return;
                }
                f.phase = kForAfterStep;
                push(kStatement, 0, t);
                continue;
            case kForAfterStep:
                // The step is a statement that may bring its own semicolon, so any number of them
                // may stand before the ")".
                if (t.kind == Tok::Semicolon) {
                    prev_ = t;
                    return;
                }
                if (t.kind == Tok::RParen) {
                    f.phase = kForDone;
                    prev_ = t;
                    push(kStatement, 0, t);
                    return;
                }
                return failExpected(t, "')' expected to close the '(' at " + At(f.line, f.col));
            default:
                stack_.pop_back();
                continue;
            }
        case kSwitch:
            if (t.kind != Tok::LBrace) return failExpected(t, "'{' expected after the switch value");
            // The frame turns into the block's frame in place, and its position becomes that of
            // the brace, for the message about a block left open. From here labels are allowed.
            f.kind = kSwitchBody;
            f.flags = t.text == "begin" ? kBegin : 0;
            f.line = t.line;
            f.col = t.col;
            ++switches_;
            prev_ = t;
            return;
        case kCase:
            if (t.kind != Tok::Colon)
                return failExpected(t, (f.flags & kDefault) ? "':' expected after 'default'"
                                                            : "':' expected after the case value");
            // The label is complete at its colon; what follows are plain statements of the
            // switch's block.
            stack_.pop_back();
            prev_ = t;
            return;
        case kReturn:
            stack_.pop_back();
            // The return frame is gone already, so the value lies directly on the frame below.
            // Line ends play no part: a value on the next line still belongs to the "return".
            if (StartsValue(t.kind)) pushExpression(false);
            continue;
        case kAssign:
            if (f.phase == kAfterTarget) {
                // A call is a statement by itself. In "f(1).x = 2" the member name clears the call
                // flag, so the chain counts as a target and may be assigned to.
                if (chainEnd_ == kEndedCall) {
                    if (IsAssignment(t.kind)) return fail(t, "a function call cannot be assigned to");
                    stack_.pop_back();
                    continue;
                }
                if (chainEnd_ == kEndedLiteral) {
                    if (IsAssignment(t.kind)) return fail(t, "nothing to assign to");
                    return fail(prev_, "a statement cannot start with " + Quoted(prev_));
                }
                if (!IsAssignment(t.kind)) {
                    const std::string message = "an assignment operator expected after " + Quoted(prev_);
                    // When the operator is missing at the end of a line, the target is marked
                    // instead of an unrelated token further down.
                    if (t.kind == Tok::SectionEnd || t.line != prev_.line) return fail(prev_, message);
                    return fail(t, message);
                }
                f.phase = kAfterAssignedValue;
                prev_ = t;
                // An ordinary expression, so in "a = b = c" the second "=" compares.
                pushExpression(false);
                return;
            }
            stack_.pop_back();
            continue;
        case kExpr:
            if (f.phase == kWantOperand) {
                switch (t.kind) {
                case Tok::Number:
                case Tok::String:
                    f.phase = kAfterOperand;
                    // Keeps kChain, which belongs to the whole expression, and replaces what was
                    // known of the last operand.
                    f.flags = static_cast<std::uint8_t>((f.flags & kChain) | kLiteral);
                    prev_ = t;
                    return;
                case Tok::Name:
                    f.phase = kAfterOperand;
                    f.flags = static_cast<std::uint8_t>((f.flags & kChain) | kLastName);
                    prev_ = t;
                    return;
                case Tok::LParen:
                    f.phase = kAfterOperand;
                    // Neither a name nor a literal: a value in parentheses can be neither called
                    // nor indexed, but a member of it can be taken.
                    f.flags &= kChain;
                    prev_ = t;
                    push(kParen, kInside, t);
                    pushExpression(false);
                    return;
                default:
                    // The phase stays kWantOperand, so several unary operators may follow one
                    // another, as in "!-x".
                    if (IsUnary(t.kind) && !(f.flags & kChain)) {
                        prev_ = t;
                        return;
                    }
                    return failExpected(t, "a value expected before " + Quoted(t));
                }
            }
            if (f.phase == kWantMember) {
                if (t.kind != Tok::Name) return failExpected(t, "a name expected after '.'");
                f.phase = kAfterOperand;
                f.flags = static_cast<std::uint8_t>((f.flags & kChain) | kLastName);
                prev_ = t;
                return;
            }
            // After an operand.
            if (t.kind == Tok::Dot) {
                f.phase = kWantMember;
                prev_ = t;
                return;
            }
            if (t.kind == Tok::LParen || t.kind == Tok::LBracket) {
                const bool call = t.kind == Tok::LParen;
                if (f.flags & kLastName) {
                    // kLastName is dropped, so one bracket cannot follow another directly:
                    // "a[0][1]" is a fault, while "a[0].b[1]" is accepted because the member name
                    // sets the flag again.
                    f.flags = static_cast<std::uint8_t>((f.flags & kChain) | (call ? kLastCall : 0));
                    prev_ = t;
                    push(call ? kCall : kIndex, kInside, t);
                    // An index needs a value at once. A call may be empty, so its frame looks at
                    // the next token first.
                    if (!call) pushExpression(false);
                    return;
                }
                // Only a name is called or indexed. On the same line, "["
                // after anything else, and "(" right after a number or a
                // string, can only be meant so; a "(" after a parenthesis
                // may start the next statement, "(obj).x = 1".
                if (t.line == lastEnd_.line && (!call || (f.flags & kLiteral)))
                    return fail(t, NotCallable(prev_, call));
            }
            // Precedence does not matter to a syntax check, so "a + b * c" runs through one frame
            // that alternates between wanting an operand and having one.
            if (IsBinary(t.kind) && !(f.flags & kChain)) {
                f.phase = kWantOperand;
                prev_ = t;
                return;
            }
            // The expression ends before this token.
            if (f.flags & kChain)
                chainEnd_ = (f.flags & kLastCall) ? kEndedCall : (f.flags & kLiteral) ? kEndedLiteral : kEndedOther;
            stack_.pop_back();
            continue;
        case kParen:
            if (t.kind != Tok::RParen) return failExpected(t, "')' expected to close the '(' at " + At(f.line, f.col));
            stack_.pop_back();
            prev_ = t;
            return;
        case kCall:
            // ")" closes the call at once, after an argument, and after one
            // comma too, which the arguments are counted without.
            if (t.kind == Tok::RParen) {
                stack_.pop_back();
                prev_ = t;
                return;
            }
            if (f.phase == kInside) {
                f.phase = kAfterItem;
                f.count = 1;
                pushExpression(false);
                continue;
            }
            if (f.phase == kAfterArgComma) {
                // Tested when another argument begins and not at the comma, so a full list may
                // still end in a comma. The comma is the token marked.
                if (f.count >= kMostArguments) return fail(prev_, "a call takes at most 16 arguments");
                ++f.count;
                f.phase = kAfterItem;
                pushExpression(false);
                continue;
            }
            if (t.kind == Tok::Comma) {
                f.phase = kAfterArgComma;
                prev_ = t;
                return;
            }
            return failExpected(t, "')' expected to close the '(' at " + At(f.line, f.col));
        case kIndex:
            if (t.kind == Tok::RBracket) {
                stack_.pop_back();
                prev_ = t;
                return;
            }
            if (t.kind == Tok::Comma) {
                // count holds the commas seen: "a[1,2]" brings it to 1, and a second comma is the
                // fault. A value is wanted right after the comma, so "a[1,]" fails, unlike a
                // call's last comma.
                if (f.count >= 1) return fail(t, "an array takes at most two indices");
                ++f.count;
                prev_ = t;
                pushExpression(false);
                return;
            }
            return failExpected(t, "']' expected to close the '[' at " + At(f.line, f.col));
        }
        return;
    }
}

namespace {

void RunToEnd(SyntaxCheck& check)
{
    // Big batches, as nothing waits between them here.
    while (check.work(1 << 20)) {
    }
}

// Whether a piece starting at a line is likely to start where its guess
// holds: a statement beginning with a name at the line's start (not
// indented, so most likely outside any block), after a line that neither
// goes on in an expression or a var list nor opens a comment or a string.
// Only a likelihood: the guess is confirmed either way.
std::string_view FirstWord(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < line.size() && IsNameChar(static_cast<unsigned char>(line[end]))) ++end;
    return line.substr(at, end - at);
}

bool GoodCut(std::string_view before, std::string_view line)
{
    // The word must start in the first column; an indented line is probably inside a block.
    if (line.empty() || !IsNameStart(static_cast<unsigned char>(line[0]))) return false;
    switch (KeywordOf(FirstWord(line))) {
    case Tok::Case:
    case Tok::Default:
    case Tok::Else:
    case Tok::Until:
    case Tok::Then:
    case Tok::Do:
    case Tok::RBrace: // "end"
    case Tok::And:
    case Tok::Or:
    case Tok::Xor:
    case Tok::Not:
    case Tok::Div:
    case Tok::Mod: return false; // belongs to a construct begun before
    default: break;
    }
    const Tok declares = KeywordOf(FirstWord(before));
    if (declares == Tok::Var || declares == Tok::Globalvar) return false; // the names may go on
    int quotes = 0;
    // Both kinds of quote are counted together. An apostrophe in a comment may make the number odd
    // and turn down a good line, which costs only a look at the next.
    for (char b : before) quotes += b == '"' || b == '\'';
    if (quotes % 2 != 0 || before.find("/*") != std::string_view::npos || before.find("*/") != std::string_view::npos)
        return false;
    const std::size_t last = before.find_last_not_of(" \t");
    // A blank line before gives no sign that anything goes on.
    if (last == std::string_view::npos) return true;
    return std::string_view("+-*/%,(=&|<>!^~.[:").find(before[last]) == std::string_view::npos;
}

} // namespace

std::vector<SyntaxError> CheckSyntax(const LineBuffer& lines, unsigned threads, std::int64_t leastPieceSize,
                                     PieceCounts* counts)
{
    const BufferLines buffer(lines);
    return CheckSyntax(buffer, threads, leastPieceSize, counts);
}

// Gives the errors in text order, since the pieces' results are joined one after another on the
// calling thread.
std::vector<SyntaxError> CheckSyntax(const ScriptLines& lines, unsigned threads, std::int64_t leastPieceSize,
                                     PieceCounts* counts)
{
    PieceCounts ignored;
    if (!counts) counts = &ignored;
    const std::int64_t size = lines.size();
    if (threads == 0) threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    // At most one piece a thread, and none much below leastPieceSize: a size of 1000 with a least
    // size of 300 gives 3 pieces on 8 threads. The inner max keeps a least size of 0 from dividing
    // by zero.
    int pieces = static_cast<int>(std::min<std::int64_t>(threads, size / std::max<std::int64_t>(1, leastPieceSize)));
    // Too small to share out. Two lines or more for each piece also leave room for the bounds on
    // the cuts below.
    if (pieces < 2 || lines.count() < 2 * pieces) {
        SyntaxCheck check(lines);
        RunToEnd(check);
        return check.errors();
    }

    // Piece k holds lines first[k] .. first[k + 1] - 1.
    std::vector<LineNo> first(static_cast<std::size_t>(pieces) + 1);
    first[0] = LineNo(1);
    first[static_cast<std::size_t>(pieces)] = LineNo(lines.count() + 1);
    const std::unique_ptr<ScriptLines::Reader> looks = lines.reader();
    for (int k = 1; k < pieces; ++k) {
        // At least 2, so that there is a line before the cut to look at.
        LineNo at = std::max(LineNo(2), lines.lineAt(size * k / pieces));
        constexpr int kLook = 200;
        std::string_view near[kLook + 1];
        const int got = looks->views(at - 1, near, kLook + 1);
        // near[0] is the line before the cut, so near[i] is line at + i - 1. If none of these
        // lines will do, the even cut stands, and a wrong guess costs a second check of the piece.
        for (int i = 1; i < got; ++i)
            if (GoodCut(near[i - 1], near[i])) {
                at = at + (i - 1);
                break;
            }
        first[static_cast<std::size_t>(k)] = std::min(std::max(at, first[static_cast<std::size_t>(k) - 1] + 1),
                                                      LineNo(lines.count() - (pieces - 1 - k)));
    }
    const auto lastOf = [&](int k) { return first[static_cast<std::size_t>(k) + 1] - 1; };

    // Every piece but the first checked from a guess, all at once.
    std::vector<std::unique_ptr<SyntaxCheck>> guessed(static_cast<std::size_t>(pieces));
    {
        std::vector<std::thread> workers;
        for (int k = 1; k < pieces; ++k) {
            SyntaxCheck::Resume start;
            // The lexer reads from the line after this one.
            start.lexer.line = first[static_cast<std::size_t>(k)] - 1;
            // The vector has its full size already, so this reference stays valid for the worker.
            auto& slot = guessed[static_cast<std::size_t>(k)];
            slot = std::make_unique<SyntaxCheck>(lines, &start, lastOf(k), true);
            workers.emplace_back([&slot] { RunToEnd(*slot); });
        }
        // The first piece needs no guess, as the text's start is known, and is checked on this
        // thread meanwhile.
        guessed[0] = std::make_unique<SyntaxCheck>(lines, nullptr, lastOf(0), false);
        RunToEnd(*guessed[0]);
        for (std::thread& w : workers) w.join();
    }

    // Then, in order, each guess confirmed against the state the piece
    // before really ended in, or the piece checked again from that state.
    std::vector<SyntaxError> errors = guessed[0]->errors();
    SyntaxCheck::Resume state = guessed[0]->resume();
    for (int k = 1; k < pieces; ++k) {
        SyntaxCheck& g = *guessed[static_cast<std::size_t>(k)];
        const SyntaxCheck::Guess& guess = g.guess();
        const bool last = k == pieces - 1;
        bool confirmed = false;
        // Inside a comment, a string or a skipped section the piece's first token would be read
        // differently or dropped, so the guess cannot hold.
        if (state.lexer.clean() && !state.failed && !guess.broken && guess.haveFirst) {
            // The real state, given the piece's first token, must come to a
            // statement's start in a statement list, as the guess had it.
            SyntaxCheck real(lines, &state, LineNo(0), false);
            if (real.probe(guess.first) && real.stack_.size() <= SyntaxCheck::kMostDepth / 2) {
                confirmed = true;
                const auto firstErrors = g.errors().begin() + static_cast<std::ptrdiff_t>(guess.errorsBefore);
                errors.insert(errors.end(), g.errors().begin(), firstErrors);
                // errorsBefore must be 0 because a section reports one error at most: had the
                // piece found one, the open block would go unreported in a check from the start
                // too.
                if (guess.sectionEnded && guess.bareAtEnd && guess.errorsBefore == 0 &&
                    real.stack_.back().kind != kBody) {
                    // The section ends inside a block opened before the piece.
                    // Its error stands as the check from the start puts it:
                    // at the comment never closed, or after the section's
                    // last token, in the piece or before it.
                    const Place after = guess.lastEnd.line > LineNo(0) ? guess.lastEnd : state.lastEnd;
                    const Place end{guess.sectionEnd.line, guess.sectionEnd.col};
                    errors.push_back(
                        ExpectedAtSectionEnd(guess.openComment, after, end, BlockNotClosed(real.stack_.back())));
                }
                // Added last, so that the error of the open block stands before those of later
                // sections.
                errors.insert(errors.end(), firstErrors, g.errors().end());
                SyntaxCheck::Resume after = g.resume();
                if (!guess.sectionEnded) {
                    // Still the section the piece began in: the real frames
                    // under the guessed statement list.
                    std::vector<SyntaxCheck::Frame> stack = real.stack_;
                    // The guess's own kBody is left out, since the real list takes its place: real
                    // kBody, kBlock and guessed kBody, kIf give kBody, kBlock, kIf. The switch
                    // counts add up in the same way.
                    stack.insert(stack.end(), after.stack.begin() + 1, after.stack.end());
                    after.stack = std::move(stack);
                    after.switches += real.switches_;
                }
                state = std::move(after);
            }
        }
        ++(confirmed ? counts->confirmed : counts->redone);
        if (!confirmed) {
            // Goes on from the true state up to the piece's last line. The guess's errors are all
            // dropped, those of later sections too, as this check finds them anew.
            SyntaxCheck again(lines, &state, last ? LineNo(lines.count()) : lastOf(k), false);
            RunToEnd(again);
            errors.insert(errors.end(), again.errors().begin(), again.errors().end());
            state = again.resume();
        }
        // Frees the piece's check as soon as its results are taken over.
        guessed[static_cast<std::size_t>(k)].reset();
    }
    return errors;
}

} // namespace scrivelle::gml

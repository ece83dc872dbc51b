// What the editor core asks of the world around it: the clipboard and the
// syntax rules. The Qt layer and the highlighter implement these; the core
// never talks to either directly.
#pragma once

#include "coords.h"
#include "selection_mode.h"

#include <optional>
#include <string>

namespace scrivelle {

struct ClipboardContent {
    std::string text;          // bytes, line breaks as CR LF
    SelectionMode mode = SelectionMode::Normal;
    bool hasMode = false;      // true when it came from the private block format
};

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // Places the text in both formats. Throws Failure when it cannot.
    virtual void put(const ClipboardContent& content) = 0;
    // The content, or nothing when the clipboard holds no text. Throws
    // Failure when the private block cannot be read.
    virtual std::optional<ClipboardContent> get() = 0;
};

class EditorState;

class SyntaxPort {
public:
    virtual ~SyntaxPort() = default;
    // Word characters for word moves, word deletions and double-click.
    virtual bool isWordChar(unsigned char c) const { return c >= 0x21; }
    // Whether the character at `p` is code (not inside a comment or string
    // token), for bracket matching.
    virtual bool isCode(const EditorState& /*state*/, Pos /*p*/) const { return true; }
};

// Whether c is a word character of `syntax`, or of the plain rules above
// when there is none.
inline bool IsWordChar(const SyntaxPort* syntax, unsigned char c)
{
    static const SyntaxPort plain;
    return (syntax ? *syntax : plain).isWordChar(c);
}

// A clipboard held in memory, for tests and for running without a desktop.
class MemoryClipboard : public ClipboardPort {
public:
    void put(const ClipboardContent& c) override { content = c; }
    std::optional<ClipboardContent> get() override { return content; }
    std::optional<ClipboardContent> content;
};

} // namespace scrivelle

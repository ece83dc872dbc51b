/*
 * Packs clipboard content into the private block and unpacks it, checking a block's form before
 * its mode byte is cast.
 */
#include "clipboard_block.h"

#include "failure.h"

namespace scrivelle {

std::string EncodeClipboardBlock(const ClipboardContent& content)
{
    std::string block;
    block.reserve(content.text.size() + 2);
    block += static_cast<char>(content.mode);
    block += content.text;
    block += '\0';
    return block;
}

ClipboardContent DecodeClipboardBlock(std::string_view block)
{
    // The search starts at 1 because mode 0 is itself a NUL byte; the text ends at the first NUL
    // after it.
    const auto nul = block.size() > 1 ? block.find('\0', 1) : std::string_view::npos;
    if (block.empty() || static_cast<unsigned char>(block[0]) > 2 || nul == std::string_view::npos)
        throw Failure("Clipboard paste operation failed.");
    ClipboardContent content;
    content.mode = static_cast<SelectionMode>(block[0]);
    content.hasMode = true;
    content.text = std::string(block.substr(1, nul - 1));
    return content;
}

} // namespace scrivelle

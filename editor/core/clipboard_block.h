// The editor's private clipboard block: one byte for the selection mode
// (0 normal, 1 line, 2 column), the text, and a terminating NUL. It travels
// beside the plain text, so that a copy pastes back in the mode it was made in.
#pragma once

#include "ports.h"

#include <string>
#include <string_view>

namespace scrivelle {

std::string EncodeClipboardBlock(const ClipboardContent& content);
// The content of a block; a block without a mode byte, with an unknown mode
// or without its NUL fails with "Clipboard paste operation failed.".
ClipboardContent DecodeClipboardBlock(std::string_view block);

} // namespace scrivelle

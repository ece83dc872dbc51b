// A NUL byte ends text wherever the editor takes it in: typed, pasted and
// inserted text stops there, and so do a line's tokens and its line-end
// state.
#pragma once

#include <cstring>
#include <string_view>

namespace scrivelle {

// The text up to its first NUL (all of it when it holds none).
inline std::string_view UpToNul(std::string_view text)
{
    if (text.empty()) return text;
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

} // namespace scrivelle

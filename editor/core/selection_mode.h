#pragma once
#include <cstdint>

namespace scrivelle {

// The values are those of the private clipboard block's mode byte.
enum class SelectionMode : std::uint8_t { Normal = 0, Line = 1, Column = 2 };

} // namespace scrivelle

// Access letters of menu captions, assigned the way the menus show them:
// going down the menu, each caption takes its first character that is a
// digit or a letter A to Z and that no caption above it has taken, letters
// compared without regard to case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

// For each caption, in menu order, the offset of its access character, or
// nothing when it has none (separators have an empty caption).
std::vector<std::optional<std::size_t>> AssignAccessLetters(const std::vector<std::string_view>& captions);

// The caption as Qt's menus take it: "&" in front of the access character and
// every "&" of the caption itself doubled.
std::string MarkAccessLetter(std::string_view caption, std::optional<std::size_t> at);

} // namespace scrivelle

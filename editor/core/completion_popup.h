// The two completion popups, by the names the main window gives them, and
// the one way to number them for arrays that hold something per popup.
#pragma once

#include <array>
#include <cstddef>

namespace scrivelle {

enum class Popup {
    SynCompletionProposal1, // the built-in functions
    SynCompletionProposal2, // the constants and variables
};

inline constexpr std::size_t kPopupCount = 2;

// Both popups, in the order in which the machine looks at them.
inline constexpr std::array<Popup, kPopupCount> kPopups{Popup::SynCompletionProposal1, Popup::SynCompletionProposal2};

// The popup's place in an array of kPopupCount elements.
constexpr std::size_t Index(Popup p) { return static_cast<std::size_t>(p); }

} // namespace scrivelle

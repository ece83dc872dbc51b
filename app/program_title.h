// The texts of the failure box.
#pragma once

#include <string>
#include <string_view>

namespace scrivelle {

// The program title: the executable's file name without its folder, cut at
// its first full stop, every character after the first in lower case
// ("SCRIVELLE.EXE" gives "Scrivelle", "build/bin/scrivelle" gives
// "scrivelle").
std::string ProgramTitle(std::string_view executablePath);

// The message with a full stop appended when its last character comes after
// "." in character order: a message ending in a letter or digit gets one, one
// ending in a quote or a closing parenthesis does not.
std::string WithFullStop(std::string message);

} // namespace scrivelle

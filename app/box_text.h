// The text that the program's boxes show for the bytes of a message. A
// message holds the system's texts and paths as the system gives them:
// UTF-8 where they are UTF-8 (the system's texts, names made by UTF-8
// programs), and bytes of the script's code page elsewhere (a name
// written by a program of that code page, as Game Maker's are). Each run of
// bytes that is UTF-8 shows as such, and every other byte as the code
// page's character, so that no byte shows as a replacement character:
// "caf\xe9" reads "café", as does "caf\xc3\xa9".
#pragma once

#include <QString>

#include <string_view>

namespace scrivelle {

QString BoxText(std::string_view message);

} // namespace scrivelle

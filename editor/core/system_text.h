// The text the operating system gives for an error, as a failure message
// quotes it: without the blanks, line breaks and full stops it ends with,
// so that the message around it can go on after it. Both platform files use
// it; the launcher, in C, has its own one copy.
#pragma once

#include <string>

namespace scrivelle {

inline std::string TrimmedSystemText(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace scrivelle

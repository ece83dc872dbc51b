/*
 * Byte-wise string work for the failure box's texts, with no locale involved.
 */
#include "app/program_title.h"

namespace scrivelle {

std::string ProgramTitle(std::string_view path)
{
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
#ifdef _WIN32
    // A drive's colon ends the folder too: "C:tool.exe" gives "tool".
    if (const auto sep = path.find_last_of("\\:"); sep != std::string_view::npos) path.remove_prefix(sep + 1);
#endif
    if (const auto dot = path.find('.'); dot != std::string_view::npos) path = path.substr(0, dot);
    std::string title(path);
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

std::string WithFullStop(std::string message)
{
    // Compared unsigned, so that a UTF-8 tail byte such as 0xA9 counts as 169, above 46; an empty
    // message stays empty.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        message.push_back('.');
    return message;
}

} // namespace scrivelle

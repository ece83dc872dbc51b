// The system's error text as failure messages quote it: what it ends with
// of blanks, line breaks and full stops goes, nothing else.
#include "core/system_text.h"

#include <gtest/gtest.h>

using namespace scrivelle;

namespace {

TEST(TrimmedSystemText, DropsTrailingBlanksBreaksAndFullStops)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"No such file or directory", "No such file or directory"},
        {"Access is denied.\r\n", "Access is denied"},
        {"The system cannot find the file specified. \r\n", "The system cannot find the file specified"},
        {"Trailing dots...", "Trailing dots"},
        {"  leading blanks stay", "  leading blanks stay"},
        {"a. b.\n", "a. b"},
        {"tab stays\t", "tab stays\t"},
        {" .\r\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimmedSystemText(c.in), c.out) << '"' << c.in << '"';
}

} // namespace

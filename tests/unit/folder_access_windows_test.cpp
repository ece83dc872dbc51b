// Standard input on Windows: read to its end from a pipe, whose writer's
// close ends it, and from a file; no standard input at all fails with the
// system's reason.
#include "script_file_windows_fixture.h"

#include "core/file_access.h"

#include <cstring>
#include <string>
#include <thread>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// Standard input, read with `in` put in its place (and closed).
FileBytes StandardInputFrom(HANDLE in)
{
    const HANDLE saved = ::GetStdHandle(STD_INPUT_HANDLE);
    ::SetStdHandle(STD_INPUT_HANDLE, in);
    struct Restore {
        HANDLE saved, in;
        ~Restore()
        {
            ::SetStdHandle(STD_INPUT_HANDLE, saved);
            if (in != INVALID_HANDLE_VALUE && in != nullptr) ::CloseHandle(in);
        }
    } restore{saved, in};
    return ReadStandardInput();
}

std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = char('a' + i * 7 % 26);
    return text;
}

TEST(StandardInput, IsReadToItsEndFromAPipeLongerThanItsFirstBlock)
{
    const std::string text = Pattern(1 << 20);
    HANDLE read = nullptr, write = nullptr;
    ASSERT_TRUE(::CreatePipe(&read, &write, nullptr, 4096));
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size();) {
            DWORD n = 0;
            if (!::WriteFile(write, text.data() + at, DWORD(std::min<std::size_t>(text.size() - at, 4096)), &n, nullptr))
                break;
            at += n;
        }
        ::CloseHandle(write);
    });
    const FileBytes bytes = StandardInputFrom(read);
    writer.join();
    ASSERT_EQ(bytes.size, text.size());
    EXPECT_EQ(std::memcmp(bytes.data.get(), text.data(), text.size()), 0);
}

TEST_F(ScriptFileTest, StandardInputIsReadFromAFile)
{
    const std::string text = Pattern(100000);
    Spit(path("in.gml"), text);
    const FileBytes bytes =
        StandardInputFrom(Open(path("in.gml"), GENERIC_READ, kShareAll));
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), text);
}

TEST(StandardInput, NoneAtAllFailsWithTheSystemsReason)
{
    const std::string message = MessageOf([] { StandardInputFrom(nullptr); });
    EXPECT_EQ(message, "Cannot read standard input. " + SystemErrorText(ERROR_INVALID_HANDLE));
}

} // namespace

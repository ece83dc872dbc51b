// Files on Windows that are not disk files: devices and named pipes given
// as the script, to import or to save to. None of them may keep the window
// waiting or fill the memory, and reading one does nothing to its other end.
#include "script_file_windows_fixture.h"

#include <thread>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// A pipe name of its own for each test.
std::string PipeName()
{
    static int count = 0;
    return "\\\\.\\pipe\\scrivelle-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count);
}

// The server's end of a new pipe, which the test holds.
HANDLE MakePipe(const std::string& name)
{
    // One instance, with room for 4096 bytes.
    return ::CreateNamedPipeW(Wide(name).c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                              PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
}

// Waits for one overlapped step on the server's end, at most 5 seconds.
bool Finish(HANDLE pipe, OVERLAPPED& ov, BOOL started, DWORD* moved)
{
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return ::GetLastError() == ERROR_PIPE_CONNECTED;
    if (::WaitForSingleObject(ov.hEvent, 5000) != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &ov);
        ::GetOverlappedResult(pipe, &ov, moved, TRUE);
        return false;
    }
    return ::GetOverlappedResult(pipe, &ov, moved, TRUE) != 0;
}

// Everything a client writes into the pipe until it closes its end.
std::string ReadPipe(HANDLE pipe)
{
    const Held event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED ov{};
    ov.hEvent = event.h;
    DWORD moved = 0;
    if (!Finish(pipe, ov, ::ConnectNamedPipe(pipe, &ov), &moved)) return "(no client)";
    std::string got;
    char buf[4096];
    for (;;) {
        ov = OVERLAPPED{};
        ov.hEvent = event.h;
        if (!Finish(pipe, ov, ::ReadFile(pipe, buf, sizeof buf, nullptr, &ov), &moved)) break;
        got.append(buf, moved);
    }
    return got;
}

TEST(ScriptFileDevices, DevicesAndPipesAreNotReadAndTheirOtherEndIsLeftAlone)
{
    for (const char* device : {"NUL", "CON"}) {
        EXPECT_EQ(MessageOf([&] { ReadScriptFile(device); }),
                  Failed("Cannot open file", FullPath(device), ERROR_NOT_SUPPORTED));
    }
    const std::string name = PipeName();
    const Held server(MakePipe(name));
    ASSERT_NE(server.h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(MessageOf([&] { ReadScriptFile(name); }), Failed("Cannot open file", name, ERROR_NOT_SUPPORTED));
    // The pipe's one instance is still free for a client.
    const Held client(Open(name, GENERIC_WRITE, 0));
    EXPECT_NE(client.h, INVALID_HANDLE_VALUE);
}

TEST(ScriptFileDevices, DevicesAndPipesTakeTheSavedBytes)
{
    EXPECT_EQ(MessageOf([] { SaveNewText("NUL"); }), "(no failure)");

    const std::string name = PipeName();
    const Held server(MakePipe(name));
    ASSERT_NE(server.h, INVALID_HANDLE_VALUE);
    std::string received;
    std::thread reader([&] { received = ReadPipe(server.h); });
    const std::string message = MessageOf([&] {
        WriteScriptFile(BufferOf(std::vector<std::string>(3000, "new text")), LineBreakStyle::Lf, name);
    });
    reader.join();
    EXPECT_EQ(message, "(no failure)");
    std::string expected;
    for (int i = 0; i < 3000; ++i) expected += i ? "\nnew text" : "new text";
    EXPECT_EQ(received, expected);

    const std::string none = PipeName();
    EXPECT_EQ(MessageOf([&] { SaveNewText(none); }), Failed("Cannot create file", none, ERROR_FILE_NOT_FOUND));
}

TEST(ScriptFileDevices, PipeWhoseReaderTakesNothingFailsTheSave)
{
    const std::string name = PipeName();
    const Held server(MakePipe(name));
    ASSERT_NE(server.h, INVALID_HANDLE_VALUE);
    // 1 MiB, far more than the pipe holds.
    EXPECT_EQ(MessageOf([&] {
                  WriteScriptFile(BufferOf(std::vector<std::string>(110000, "new text")), LineBreakStyle::Lf, name);
              }),
              "Stream write error. " + SystemErrorText(ERROR_TIMEOUT));
}

// Wine shows the host's devices under disk names.
TEST(ScriptFileDevices, DeviceBehindADiskNameIsNotReadButWritten)
{
    if (!UnderWine()) GTEST_SKIP() << "only Wine shows devices under disk names";
    EXPECT_EQ(MessageOf([] { ReadScriptFile("Z:\\dev\\zero"); }),
              Failed("Cannot open file", "Z:\\dev\\zero", ERROR_NOT_SUPPORTED));
    EXPECT_EQ(MessageOf([] { SaveNewText("Z:\\dev\\null"); }), "(no failure)");
}

} // namespace

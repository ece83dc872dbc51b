// Script files on Windows: the system's texts in the failures, full paths,
// paths outside ASCII, scripts that another program holds open, read-only
// and hidden scripts, second names, a folder that refuses new files, pipes
// and devices, and a full disk.
#include "script_file_fixture.h"

#include <cstdlib>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <aclapi.h>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The UTF-8 path as the system's wide one, converted by the standard
// library.
std::wstring Wide(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

std::string Utf8(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The UTF-8 names in a folder given in UTF-8.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(fs::path(Wide(folder)))) out.insert(Utf8(e.path().filename()));
    return out;
}

// A handle the test holds, closed when it goes out of scope.
struct Held {
    HANDLE h;
    explicit Held(HANDLE handle) : h(handle) {}
    ~Held()
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr) ::CloseHandle(h);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

HANDLE Open(const std::string& path, DWORD access, DWORD share)
{
    return ::CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

std::string Failed(const char* what, const std::string& path, DWORD code)
{
    return std::string(what) + " \"" + path + "\". " + SystemErrorText(SystemError(code));
}

bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The system's texts in a language of choice, for this thread while it
// lives: Windows takes them in the thread's user-interface language, Wine
// in the language of its locale.
class UiLanguage {
public:
    explicit UiLanguage(LANGID language) : oldUi_(::GetThreadUILanguage()), oldLocale_(::GetThreadLocale())
    {
        ::SetThreadUILanguage(language);
        ::SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
    }
    ~UiLanguage()
    {
        ::SetThreadUILanguage(oldUi_);
        ::SetThreadLocale(oldLocale_);
    }
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;

private:
    LANGID oldUi_;
    LCID oldLocale_;
};

const LineBuffer kNewText = BufferOf({"new", "text"});

void SaveNewText(const std::string& path, bool sync = true)
{
    WriteScriptFile(kNewText, LineBreakStyle::CrLf, path, SaveOptions{.sync = sync});
}

struct SystemText {
    DWORD code;
    const char* windows;
    const char* wine;
};

TEST(SystemErrorText, IsTheSystemsTextWithoutTrailingBlanksBreaksOrFullStops)
{
    const UiLanguage english(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const SystemText texts[] = {
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified", "File not found"},
        {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified", "Path not found"},
        {ERROR_ACCESS_DENIED, "Access is denied", "Access denied"},
        {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process",
         "Sharing violation"},
        {ERROR_NOT_SUPPORTED, "The request is not supported", "Request not supported"},
        {ERROR_NO_UNICODE_TRANSLATION,
         "No mapping for the Unicode character exists in the target multi-byte code page", "No Unicode translation"},
    };
    for (const SystemText& t : texts) {
        const std::string text = SystemErrorText(SystemError(t.code));
        EXPECT_TRUE(text == t.windows || text == t.wine) << t.code << ": " << text;
    }
    for (DWORD code = 1; code < 1400; ++code) {
        const std::string t = SystemErrorText(SystemError(code));
        ASSERT_FALSE(t.empty()) << code;
        EXPECT_EQ(std::string(" .\r\n").find(t.back()), std::string::npos) << code << ": " << t;
    }
    // Codes with the customer bit are never the system's.
    EXPECT_EQ(SystemErrorText(0x20001234), "Unknown error 536875572");
}

TEST(SystemErrorText, ComesInUtf8)
{
    const UiLanguage german(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    const std::string text = SystemErrorText(ERROR_DISK_FULL);
    if (text.find("Datentr") == std::string::npos) GTEST_SKIP() << "this system has no German texts: " << text;
    EXPECT_NE(text.find("Datentr\xC3\xA4ger"), std::string::npos) << text;
}

struct FailureCase {
    const char* name;
    std::string (*make)(const std::string& dir); // returns the path to use
    bool save;
    const char* prefix;
    DWORD code;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

std::string Folder(const std::string& d)
{
    fs::create_directory(d + "\\folder");
    return d + "\\folder";
}

const FailureCase kFailures[] = {
    {"MissingFile", [](const std::string& d) { return d + "\\missing.gml"; }, false, "Cannot open file",
     ERROR_FILE_NOT_FOUND},
    {"FolderAsScript", Folder, false, "Cannot open file", ERROR_ACCESS_DENIED},
    {"SaveIntoMissingFolder", [](const std::string& d) { return d + "\\no\\such\\s.gml"; }, true,
     "Cannot create file", ERROR_PATH_NOT_FOUND},
    {"SaveOntoFolder", Folder, true, "Cannot create file", ERROR_ACCESS_DENIED},
};

class ScriptFileFailure : public ScriptFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFileFailure, NamesTheFullPathAndTheSystemText)
{
    const FailureCase& c = GetParam();
    // The path is given relative to the current folder and shown in full.
    const std::string given = c.make(dir_);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("sub");
    const std::string relative = ".\\sub\\.." + given.substr(dir_.size());
    const std::string message = MessageOf([&] {
        if (c.save) {
            SaveNewText(relative);
        } else {
            ReadScriptFile(relative);
        }
    });
    fs::current_path(cwd);
    EXPECT_EQ(message, Failed(c.prefix, given, c.code));
    // Nothing left behind.
    std::set<std::string> expected{"sub"};
    if (fs::exists(path("folder"))) expected.insert("folder");
    EXPECT_EQ(names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, FullPathIsTheSystemsWithoutATrailingSeparator)
{
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("sub");
    const std::pair<const char*, std::string> cases[] = {
        {".", dir_},
        {".\\", dir_},
        {"sub\\", path("sub")},
        {"sub/.", path("sub")},
        {"sub\\..", dir_},
        {"sub/a.gml", path("sub\\a.gml")},
        {"sub\\\\a.gml", path("sub\\a.gml")},
        {"C:\\", "C:\\"},
        {"C:\\windows\\", "C:\\windows"},
        {"NUL", "\\\\.\\NUL"},
    };
    for (const auto& [given, full] : cases) EXPECT_EQ(FullPath(given), full) << given;
    const std::string message = MessageOf([] { ReadScriptFile("."); });
    fs::current_path(cwd);
    EXPECT_EQ(message, Failed("Cannot open file", dir_, ERROR_ACCESS_DENIED));
}

TEST_F(ScriptFileTest, PathsOutsideAsciiAreUtf8)
{
    const std::string folder = path("Skripte Grüße");
    const std::string script = folder + "\\スクリプト 😀.gml";
    fs::create_directory(fs::path(Wide(folder)));
    WriteScriptFile(BufferOf({"a", "\xFC"}), LineBreakStyle::CrLf, script);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"スクリプト 😀.gml"});
    const LoadedScript s = ReadScriptFile(script);
    EXPECT_EQ(Lines(s.lines), (std::vector<std::string>{"a", "\xFC"}));
    SaveNewText(script);
    EXPECT_EQ(Lines(ReadScriptFile(script).lines), Lines(kNewText));
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"スクリプト 😀.gml"});

    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(Wide(folder)));
    EXPECT_EQ(FullPath("スクリプト 😀.gml"), script);
    fs::current_path(cwd);
    EXPECT_EQ(MessageOf([&] { ReadScriptFile(folder + "\\ü.gml"); }),
              Failed("Cannot open file", folder + "\\ü.gml", ERROR_FILE_NOT_FOUND));
    // Bytes that are not UTF-8 name no file.
    EXPECT_EQ(MessageOf([&] { ReadScriptFile(path("\xFC.gml")); }),
              Failed("Cannot open file", path("\xFC.gml"), ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MessageOf([&] { SaveNewText(path("\xFC.gml")); }),
              Failed("Cannot create file", path("\xFC.gml"), ERROR_NO_UNICODE_TRANSLATION));
}

struct HeldCase {
    const char* name;
    DWORD access; // of the other program's handle
    DWORD share;
    bool loads;
    DWORD saveError; // 0: saved
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

const HeldCase kHeld[] = {
    // Writing and letting others write, but not delete: the script must
    // stay the file that program has open.
    {"WriterSharingReadAndWrite", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true,
     ERROR_SHARING_VIOLATION},
    {"ReaderSharingEverything", GENERIC_READ, kShareAll, true, 0},
    {"ReaderSharingReadOnly", GENERIC_READ, FILE_SHARE_READ, true, ERROR_SHARING_VIOLATION},
    {"ReaderSharingNothing", GENERIC_READ, 0, false, ERROR_SHARING_VIOLATION},
};

class ScriptFileHeld : public ScriptFileTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(ScriptFileHeld, LoadAndSaveWhileAnotherProgramHasTheScriptOpen)
{
    const HeldCase& c = GetParam();
    const std::string script = path("s.gml");
    Spit(script, "old\r\ntext");
    std::string content;
    {
        const Held other(Open(script, c.access, c.share));
        ASSERT_NE(other.h, INVALID_HANDLE_VALUE);
        if (c.loads) {
            EXPECT_EQ(Lines(ReadScriptFile(script).lines), (std::vector<std::string>{"old", "text"}));
        } else {
            EXPECT_EQ(MessageOf([&] { ReadScriptFile(script); }),
                      Failed("Cannot open file", script, ERROR_SHARING_VIOLATION));
        }
        EXPECT_EQ(MessageOf([&] { SaveNewText(script); }),
                  c.saveError ? Failed("Cannot create file", script, c.saveError) : "(no failure)");
    }
    EXPECT_EQ(Slurp(script), c.saveError ? "old\r\ntext" : "new\r\ntext");
    EXPECT_EQ(names(), std::set<std::string>{"s.gml"});
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileHeld, testing::ValuesIn(kHeld),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, ReadOnlyScriptIsReadButNotReplaced)
{
    const std::string script = path("s.gml");
    Spit(script, "old");
    ASSERT_TRUE(::CreateHardLinkW(Wide(path("other.gml")).c_str(), Wide(script).c_str(), nullptr));
    ASSERT_TRUE(::SetFileAttributesW(Wide(script).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Lines(ReadScriptFile(script).lines), std::vector<std::string>{"old"});
    // Written in place or replaced, a read-only script stays as it is.
    for (const char* name : {"s.gml", "other.gml"}) {
        EXPECT_EQ(MessageOf([&] { SaveNewText(path(name)); }),
                  Failed("Cannot create file", path(name), ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(Slurp(script), "old");
    EXPECT_TRUE(Attributes(script) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(names(), (std::set<std::string>{"s.gml", "other.gml"}));
}

TEST_F(ScriptFileTest, SaveKeepsTheScriptsAttributesAndMarksItChanged)
{
    const std::string script = path("s.gml");
    for (const DWORD kept : {DWORD(FILE_ATTRIBUTE_HIDDEN), DWORD(FILE_ATTRIBUTE_SYSTEM),
                             DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), DWORD(FILE_ATTRIBUTE_NORMAL)}) {
        Spit(script, "old");
        ASSERT_TRUE(::SetFileAttributesW(Wide(script).c_str(), kept));
        const DWORD before = Attributes(script);
        const DWORD set = kept & ~DWORD(FILE_ATTRIBUTE_NORMAL);
        if ((before & set) != set) GTEST_SKIP() << "this disk keeps no attributes " << set;
        SaveNewText(script);
        EXPECT_EQ(Slurp(script), "new\r\ntext");
        // Archive: changed since the last backup.
        EXPECT_EQ(Attributes(script), (before & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_ARCHIVE) << before;
        EXPECT_EQ(names(), std::set<std::string>{"s.gml"});
    }
    // The hidden file of a save does not make a new script hidden.
    SaveNewText(path("fresh.gml"));
    EXPECT_EQ(Attributes(path("fresh.gml")), DWORD(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(ScriptFileTest, SecondNameOfTheScriptGetsTheNewTextToo)
{
    const std::string script = path("s.gml");
    Spit(script, "a much longer old text");
    ASSERT_TRUE(::CreateHardLinkW(Wide(path("other.gml")).c_str(), Wide(script).c_str(), nullptr));
    SaveNewText(script);
    EXPECT_EQ(Slurp(script), "new\r\ntext");
    EXPECT_EQ(Slurp(path("other.gml")), "new\r\ntext");
    const Held h(Open(script, GENERIC_READ, kShareAll));
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(::GetFileInformationByHandle(h.h, &info));
    EXPECT_EQ(info.nNumberOfLinks, 2u);
    EXPECT_EQ(names(), (std::set<std::string>{"s.gml", "other.gml"}));
}

// Denies everyone the making of new files in the folder.
bool DenyNewFiles(const std::string& folder)
{
    std::wstring name = Wide(folder);
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                                nullptr, &sd) != ERROR_SUCCESS) {
        return false;
    }
    BYTE everyone[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof everyone;
    EXPLICIT_ACCESS_W deny{};
    deny.grfAccessPermissions = FILE_ADD_FILE;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    PACL acl = nullptr;
    DWORD result = ERROR_INVALID_SID;
    if (::CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize)) {
        ::BuildTrusteeWithSidW(&deny.Trustee, everyone);
        result = ::SetEntriesInAclW(1, &deny, old, &acl);
    }
    if (result == ERROR_SUCCESS) {
        result = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                         acl, nullptr);
    }
    ::LocalFree(acl);
    ::LocalFree(sd);
    return result == ERROR_SUCCESS;
}

TEST_F(ScriptFileTest, FolderThatRefusesNewFilesGetsTheScriptRewrittenInPlace)
{
    const std::string folder = path("closed");
    fs::create_directory(folder);
    Spit(folder + "\\s.gml", "a much longer old text");
    const std::wstring probe = Wide(folder + "\\probe");
    const Held made(DenyNewFiles(folder) ? ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr)
                                         : INVALID_HANDLE_VALUE);
    if (made.h != INVALID_HANDLE_VALUE) {
        ::DeleteFileW(probe.c_str());
        GTEST_SKIP() << "this system lets the folder take new files whatever its access list says";
    }
    SaveNewText(folder + "\\s.gml");
    EXPECT_EQ(Slurp(folder + "\\s.gml"), "new\r\ntext");
    EXPECT_EQ(names("closed"), std::set<std::string>{"s.gml"});
}

// A pipe of its own for each test; the server's end, which the test holds.
std::string PipeName()
{
    static int count = 0;
    return "\\\\.\\pipe\\scrivelle-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count);
}

HANDLE MakePipe(const std::string& name)
{
    return ::CreateNamedPipeW(Wide(name).c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE | PIPE_WAIT,
                              1, 4096, 4096, 0, nullptr);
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
              "Stream write error");
}

// Wine shows the host's devices under disk names.
TEST(ScriptFileDevices, DeviceBehindADiskNameIsNotReadButWritten)
{
    if (!UnderWine()) GTEST_SKIP() << "only Wine shows devices under disk names";
    EXPECT_EQ(MessageOf([] { ReadScriptFile("Z:\\dev\\zero"); }),
              Failed("Cannot open file", "Z:\\dev\\zero", ERROR_NOT_SUPPORTED));
    EXPECT_EQ(MessageOf([] { SaveNewText("Z:\\dev\\null"); }), "(no failure)");
}

// A full disk, where the test run has one: a small file system that
// tests/windows/core_tests.sh mounts and names in SCRIVELLE_SMALL_DISK.
struct FullDiskCase {
    const char* name;
    bool hardLinked;
    int lines; // of the new text
    const char* message;
    friend void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }
};

const FullDiskCase kFullDisks[] = {
    {"Replaced", false, 3000, "Stream write error"},
    {"HardLinked", true, 3000, "Stream write error"},
    // The new text needs no more room than the old one has.
    {"HardLinkedShorterTextFits", true, 2, "(no failure)"},
};

class ScriptFileFullDisk : public testing::TestWithParam<FullDiskCase> {};

TEST_P(ScriptFileFullDisk, FailsWithStreamWriteErrorAndKeepsTheOldScript)
{
    const FullDiskCase& c = GetParam();
    const char* disk = std::getenv("SCRIVELLE_SMALL_DISK");
    if (!disk || !*disk) GTEST_SKIP() << "no small disk to fill (SCRIVELLE_SMALL_DISK; the Wine run makes one as root)";
    const std::string folder = std::string(disk) + "\\" + c.name;
    fs::create_directory(folder);
    struct Cleanup {
        const std::string& folder;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{folder};

    std::string old;
    for (int i = 0; i < 400; ++i) old += "old line " + std::to_string(i) + "\r\n";
    Spit(folder + "\\s.gml", old);
    ASSERT_EQ(Slurp(folder + "\\s.gml"), old);
    std::set<std::string> expectedNames{"s.gml", "fill"};
    if (c.hardLinked) {
        ASSERT_TRUE(::CreateHardLinkW(Wide(folder + "\\other.gml").c_str(), Wide(folder + "\\s.gml").c_str(), nullptr));
        expectedNames.insert("other.gml");
    }
    {
        std::ofstream fill(folder + "\\fill", std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }
    const std::vector<std::string> lines(std::size_t(c.lines), "a longer new line that does not fit");
    for (bool sync : {false, true}) {
        EXPECT_EQ(MessageOf([&] {
                      WriteScriptFile(BufferOf(lines), LineBreakStyle::CrLf, folder + "\\s.gml",
                                      SaveOptions{.sync = sync});
                  }),
                  c.message);
        if (std::string(c.message) == "(no failure)") {
            EXPECT_EQ(Lines(ReadScriptFile(folder + "\\s.gml").lines), lines);
        } else {
            EXPECT_EQ(Slurp(folder + "\\s.gml"), old);
        }
        EXPECT_EQ(NamesIn(folder), expectedNames);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFullDisk, testing::ValuesIn(kFullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

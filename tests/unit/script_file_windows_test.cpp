// Script files on Windows: the system's texts in the failures, full paths,
// paths outside ASCII, scripts that another program holds open, and
// read-only and hidden scripts.
#include "script_file_windows_fixture.h"

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// The system's texts in a language of choice, for this thread while it
// lives: Windows looks for them in the thread's locale and user-interface
// language. Wine keeps the language it was started in.
class UiLanguage {
public:
    // The initialisers read both old settings before the body changes either, so the destructor
    // can put the thread back as it was. Neither setter's result is checked: a language that is
    // not installed shows up only in the texts that come back.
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
    // A copy would restore the old language a second time, perhaps while another object still
    // relies on its own.
    UiLanguage(const UiLanguage&) = delete;
    UiLanguage& operator=(const UiLanguage&) = delete;

private:
    LANGID oldUi_;
    LCID oldLocale_;
};

// One error code with the two wordings accepted for it, both written without the closing full
// stop.
struct SystemText {
    DWORD code;
    const char* windows;
    const char* wine;
};

TEST(SystemErrorText, IsTheSystemsTextWithoutTrailingBlanksBreaksOrFullStops)
{
    // Must live through both loops below, as the wordings in the table are English.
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
        // Either wording passes on either system, so the test does not need to know which one it
        // runs on.
        const std::string text = SystemErrorText(SystemError(t.code));
        EXPECT_TRUE(text == t.windows || text == t.wine) << t.code << ": " << text;
    }
    // Covers codes 1 to 1399 without a table, including numbers the system has no message for:
    // those too must give some text that ends cleanly.
    for (DWORD code = 1; code < 1400; ++code) {
        const std::string t = SystemErrorText(SystemError(code));
        // Has to stop the test here, because back() on an empty string is undefined.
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
    // Searches only for the ASCII letters before the umlaut. A German text in the wrong encoding
    // therefore still gets past the skip and fails the check below, instead of passing for a
    // missing language.
    if (text.find("Datentr") == std::string::npos) GTEST_SKIP() << "this system has no German texts: " << text;
    // C3 A4 is the UTF-8 form of ä; in the Western European ANSI code page it would be the single
    // byte E4.
    EXPECT_NE(text.find("Datentr\xC3\xA4ger"), std::string::npos) << text;
}

// One failing load or save: make prepares the disk and returns the path, save picks the operation,
// and prefix and code give the expected message.
struct FailureCase {
    const char* name;
    // The result must begin with dir exactly as passed in, since the test cuts that many
    // characters off its front to form a relative path.
    std::string (*make)(const std::string& dir); // returns the path to use
    bool save;
    const char* prefix;
    DWORD code;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Creates the folder as well as naming it, so the path exists but is no file. The load row and the
// save row share it.
std::string Folder(const std::string& d)
{
    fs::create_directory(d + "\\folder");
    return d + "\\folder";
}

// A missing file in an existing folder gives ERROR_FILE_NOT_FOUND, a missing parent folder
// ERROR_PATH_NOT_FOUND, and a folder in the script's place ERROR_ACCESS_DENIED.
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
    // The current folder belongs to the whole process, so the old one is kept in cwd and put back
    // before the checks. Windows also refuses to remove a folder while it is some process's
    // current one.
    fs::current_path(dir_);
    fs::create_directory("sub");
    // For MissingFile, given is dir_ plus "\missing.gml", so this becomes ".\sub\..\missing.gml".
    // The message must still show the plain absolute path, with the detour through sub resolved.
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
    // Only the rows that use Folder create this one. Any further name, such as a temporary file of
    // a failed save, makes the comparison fail.
    if (fs::exists(path("folder"))) expected.insert("folder");
    EXPECT_EQ(names(), expected);
}

// GoogleTest builds the test names from these, so each name in the table must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ScriptFileFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, FullPathIsTheSystemsWithoutATrailingSeparator)
{
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("sub");
    // The relative rows count on dir_ being the current folder. A drive's root keeps its
    // separator, because "C:" alone means the current folder on that drive, while "C:\windows\"
    // loses it. A device name turns into a device path instead of a file in dir_.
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
    // The same rule seen through a failure: "." is reported as dir_ without a trailing separator,
    // and the code is the one for a folder.
    const std::string message = MessageOf([] { ReadScriptFile("."); });
    fs::current_path(cwd);
    EXPECT_EQ(message, Failed("Cannot open file", dir_, ERROR_ACCESS_DENIED));
}

TEST_F(ScriptFileTest, PathsOutsideAsciiAreUtf8)
{
    const std::string folder = path("Skripte Grüße");
    // Mixes a space, Japanese letters and an emoji. The emoji lies beyond U+FFFF and takes two
    // UTF-16 units, so a conversion that handles one unit per character would break it.
    const std::string script = folder + "\\スクリプト 😀.gml";
    // Goes through Wide because fs::path reads a narrow string in the system's own code page on
    // Windows, not as UTF-8.
    fs::create_directory(fs::path(Wide(folder)));
    // The second line is a lone FC byte, which is not valid UTF-8. It must come back unchanged:
    // the path is converted, the script's bytes are not.
    WriteScriptFile(BufferOf({"a", "\xFC"}), LineBreakStyle::CrLf, script);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"スクリプト 😀.gml"});
    const LoadedScript s = ReadScriptFile(script);
    EXPECT_EQ(Lines(s.lines), (std::vector<std::string>{"a", "\xFC"}));
    // This save meets an existing file, where the first one created it, so both ways have to
    // handle the name.
    SaveNewText(script);
    EXPECT_EQ(Lines(ReadScriptFile(script).lines), Lines(kNewText));
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"スクリプト 😀.gml"});

    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(Wide(folder)));
    // Here the current folder's own name lies outside ASCII too, so both halves of the full path
    // are put to the test.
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

// How another handle holds the script, and what a load and a save must then do. Where loads is
// false, the load must fail with a sharing violation.
struct HeldCase {
    const char* name;
    DWORD access; // of the other program's handle
    DWORD share;
    bool loads;
    DWORD saveError; // 0: saved
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

// What the holder shares decides the outcome: three of the rows can be loaded, but only the one
// that shares kShareAll can be saved over.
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
        // Lives in a block of its own so that the hold has ended before Slurp opens the file
        // below; a holder sharing nothing would shut that out as well.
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
    // A refused save must leave the old bytes whole, not cut short or half written.
    EXPECT_EQ(Slurp(script), c.saveError ? "old\r\ntext" : "new\r\ntext");
    EXPECT_EQ(names(), std::set<std::string>{"s.gml"});
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptFileHeld, testing::ValuesIn(kHeld),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, ReadOnlyScriptIsReadButNotReplaced)
{
    const std::string script = path("s.gml");
    Spit(script, "old");
    // Gives the same file a second name. The read-only attribute belongs to the file, so setting
    // it through one name covers both.
    ASSERT_TRUE(::CreateHardLinkW(Wide(path("other.gml")).c_str(), Wide(script).c_str(), nullptr));
    ASSERT_TRUE(::SetFileAttributesW(Wide(script).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Lines(ReadScriptFile(script).lines), std::vector<std::string>{"old"});
    // Written in place or replaced, a read-only script stays as it is.
    for (const char* name : {"s.gml", "other.gml"}) {
        EXPECT_EQ(MessageOf([&] { SaveNewText(path(name)); }),
                  Failed("Cannot create file", path(name), ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(Slurp(script), "old");
    // Still set, so the save did not clear the attribute to get its way and leave it off.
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
        // FILE_ATTRIBUTE_NORMAL (0x80) only means that no other attribute is set. In its row set
        // becomes 0, the skip cannot fire, and nothing but the archive bit is added. A file with
        // just HIDDEN (0x2) must end as 0x22.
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
    // Compares the whole value, so a hidden bit carried over from the save's own file would fail
    // here.
    EXPECT_EQ(Attributes(path("fresh.gml")), DWORD(FILE_ATTRIBUTE_ARCHIVE));
}

// A save removes the hidden files of earlier saves of the same script whose
// process is gone, and no other (a number past any process number's tells
// none); its own file is gone once it is done.
TEST_F(ScriptFileTest, LeftOversOfEndedSavesGoAndOthersStay)
{
    // A process number that no process has: numbers are multiples of 4.
    const std::string ended = "4294967293";
    // This test's own process, which is certainly alive while the save looks for left-overs.
    const std::string running = std::to_string(::GetCurrentProcessId());
    Spit(path("s.gml"), "old");
    // In turn: an ended process, a running one, no process number at all, a number too big for 32
    // bits, and an ended process's file for another script. Only the first may go.
    for (const std::string& n :
         {".s.gml.save-" + ended + "-abc123", ".s.gml.save-" + running + "-abc123", std::string(".s.gml.save-abc123"),
          std::string(".s.gml.save-9999999999-abc123"), ".t.gml.save-" + ended + "-abc123"})
        Spit(path(n), "left over");
    WriteScriptFile(BufferOf({"new"}), LineBreakStyle::Lf, path("s.gml"));
    EXPECT_EQ(Slurp(path("s.gml")), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"s.gml", ".s.gml.save-" + running + "-abc123", ".s.gml.save-abc123",
                                              ".s.gml.save-9999999999-abc123", ".t.gml.save-" + ended + "-abc123"}));
}

// A rewrite that keeps the size and puts the last write time back is
// another state of the file all the same: its change time tells.
TEST_F(ScriptFileTest, ARewriteThatPutsTheWriteTimeBackIsAnotherState)
{
    const std::string script = path("s.gml");
    Spit(script, "old");
    FILETIME written{};
    {
        // The handle is closed before the rewrite, so it cannot get in the way of Spit.
        const Held h(Open(script, GENERIC_READ, kShareAll));
        ASSERT_TRUE(::GetFileTime(h.h, nullptr, nullptr, &written));
    }
    const FileIdentity before = IdentityAt(script);
    ::Sleep(20);
    // Three bytes again, so the size gives nothing away. The pause before it is longer than the
    // usual system clock tick of about 16 ms, so the rewrite gets a time of its own.
    Spit(script, "OLD");
    {
        const Held h(Open(script, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, kShareAll));
        // The null arguments leave the creation and access times alone; only the last write time
        // goes back.
        ASSERT_TRUE(::SetFileTime(h.h, nullptr, nullptr, &written));
    }
    const FileIdentity after = IdentityAt(script);
    // Equal size and write time show that the disguise worked, so the inequality below cannot come
    // from either of them.
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_NE(after.changed, before.changed);
    EXPECT_FALSE(after == before);
}

} // namespace
